#pragma once

#include "document/styles/ImageEditorBlendMode.h"

#include <QImage>
#include <QRect>
#include <QSizeF>

#include <optional>

namespace nilt {

struct ImageEditorDocument;
struct ImageEditorLayer;
struct ImageEditorPatternFillContent;
struct ImageEditorSelection;

// A pattern composited through the selection's coverage into a layer that
// is its own working bitmap, worked out only where the coverage reaches:
// `after` the pixels of `box` (the layer's) as compositing over the whole
// image would leave them, `before` those pixels as they are.
struct ImageEditorPatternBox {
    QRect box;
    QImage before;
    QImage after;
};

struct ImageEditorPatternBoxOptions {
    bool knocksOutMotif = false;
    ImageEditorBlendMode mode = ImageEditorBlendMode::normal;
    double opacity = 1;
    double feather = 0;
    bool keepsTransparency = false;
};

// `pattern` is placed for the layer already (aligned with it or the
// canvas). Nothing when the boxed way cannot give the whole image's bytes
// (a scaled or fractionally placed layer, a tagged bitmap, a raster mask
// of another size): the whole image is then the way. An empty box when
// nothing of the layer is covered.
[[nodiscard]] std::optional<ImageEditorPatternBox> boxedPatternComposite(const ImageEditorDocument& document,
                                                                         const ImageEditorLayer& layer,
                                                                         const ImageEditorPatternFillContent& pattern,
                                                                         const ImageEditorPatternBoxOptions& options);
// The same through `selection` over a canvas of `canvasSize`, for work
// that holds no document.
[[nodiscard]] std::optional<ImageEditorPatternBox>
boxedPatternComposite(const ImageEditorSelection& selection, QSizeF canvasSize, const ImageEditorLayer& layer,
                      const ImageEditorPatternFillContent& pattern, const ImageEditorPatternBoxOptions& options);

// Writes the box's `after` rows into `bitmap` (the layer's size).
void writePatternBoxRows(QImage& bitmap, const ImageEditorPatternBox& patch);

} // namespace nilt
