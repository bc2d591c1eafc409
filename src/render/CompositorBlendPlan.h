#pragma once

#include "pixels/ImageRowSpans.h"
#include "render/CompositorWalkLayers.h"
#include "render/ImageEditorBlendRows.h"
#include "render/ImageEditorCompositorEngine.h"
#include "render/LayerRowSweep.h"

#include <QImage>
#include <QRect>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace nilt::compositing {

// What a blend of the waiting layers works out once, before its bands walk
// the rows: each layer's row kernels, the spans it knows or will find, its
// entry for the walk and the rows it crosses, and how the canvas's rows are
// made and go out. The bands only read it.
struct BlendPlan {
    // `known` holds each layer's spans kept from an earlier composite, and
    // is given the spans a laid layer's rows tell; `canvas` is the backdrop,
    // made already, and `fresh` whether it was made for this blend.
    BlendPlan(const DirectBlends& pending, std::vector<std::shared_ptr<const ImageRowSpans::Spans>>& known,
              const QImage& canvas, bool fresh, const QRect& wholeCanvas);

    std::size_t count = 0;
    bool fresh = false;
    // The canvas rows and columns the layers reach: the whole canvas when
    // it is made here.
    QRect span;
    std::vector<ImageEditorBlendRows> rows;
    bool copiesBottom = false;
    std::vector<char> hides;
    // The spans each layer searched whole finds as the bands walk, to be
    // kept afterwards.
    std::vector<std::shared_ptr<ImageRowSpans::Spans>> found;
    std::vector<WalkLayer> walkLayers;
    bool anyLaid = false;
    std::vector<const TransformedRows*> laidOf;
    std::optional<LayerRowSweep> sweep;
    bool streams = false;
    bool straight = false;
};

// The rows each waiting layer crosses for the walk: its area's, but for a
// copied bottom layer, which starts every row's walk over `span`.
std::vector<LayerRows> walkedRowsOf(const DirectBlends& pending, bool copiesBottom, const QRect& span);

// Where each band of the rows of `span` begins, counted from its top, the
// span's height last: bands of `bands`' share of the pixels (the canvas
// row's and those of the columns of each of `layers` over it) for
// `threads`, smaller towards the end, none of fewer than `minimumRows` rows.
std::vector<int> bandStarts(const QRect& span, std::span<const WalkLayer> layers, int threads, int bands,
                            int minimumRows);

} // namespace nilt::compositing
