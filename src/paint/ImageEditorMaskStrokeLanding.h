#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "editor/paint/ImageEditorBrushEdgeStyle.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "editor/paint/ImageEditorBrushStrokeSettings.h"
#include "paint/ImageEditorMaskPainting.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// A brush, pencil or eraser stroke into the Quick Mask or the mask being
// edited (a layer's or a smart filter's), with what it reads of the view
// model taken as it was released: its tone, blend mode and tip.
struct ImageEditorMaskStroke {
    enum class Target { quickMask, smartFilterMask, layerMask };
    Target target = Target::layerMask;
    std::vector<ImageEditorBrushStrokeSample> samples;
    std::vector<ImageEditorBrushStrokeSample> extraSamples;
    // 0 hides, 255 reveals.
    std::uint8_t tone = 0;
    ImageEditorBrushEdgeStyle edgeStyle = ImageEditorBrushEdgeStyle::antialiased;
    ImageEditorBlendMode mode = ImageEditorBlendMode::normal;
    // In canvas units: the mask it lands in scales it.
    ImageEditorBrushStrokeSettings tip;
    // An auto-erasing pencil on a layer's or a smart filter's mask: it
    // reveals where the mask it lands in is hidden under its first sample,
    // whatever `tone` says.
    bool autoErases = false;
};

// Lays the stroke at once, or, released while a layer's turn is having its
// pixels made on a worker, right after the turn lands, as a step of its
// own: the layer and its mask are the turned ones then, and what was laid
// ahead over them unturned (`laidAhead`) is let go; in the foreground (for
// automation), the turn lands first and then the stroke. Released while a
// reading given up at the press still reads the layer's mask, it lands
// once that reading ends, so that it writes the mask in place rather than
// copy it. Input lands both before
// it could pick another target; a stroke that would land on another layer,
// selection or mask than it was drawn on is dropped, saying so.
void commitMaskStroke(ImageEditorViewModel& viewModel, const ImageEditorMaskStroke& stroke,
                      const ImageEditorMaskStrokeLaidAhead& laidAhead);

// The bitmap a stroke released now writes in place: the selected layer's
// mask (`mask`) or pixels, a null one where it has none.
[[nodiscard]] const QImage& strokeWrittenBitmap(const ImageEditorViewModel& viewModel, bool mask);

} // namespace nilt
