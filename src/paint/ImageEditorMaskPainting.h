#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "editor/paint/ImageEditorBrushEdgeStyle.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "editor/paint/ImageEditorBrushStrokeSettings.h"

#include <functional>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;

namespace ImageEditorBrushStrokeKernel {
class StrokeRaster;
}

// Brush, pencil and eraser strokes while a mask is being edited: they paint
// one of two tones into it, hiding (0) in the foreground role and revealing
// (255) in the background role, whatever the colours are. The change stays
// inside the selection; an unchanged mask records nothing.

// Whether `layer`'s mask can take paint: the layer is not locked, itself or
// through a group, and has a mask; without one, mask editing ends. False
// with the reason in the status line.
bool prepareLayerMaskPaint(ImageEditorViewModel& viewModel, const ImageEditorLayer& layer);

// Into the selected layer's mask, placed over the canvas for a group and
// over the layer's frame otherwise. Pixel locks do not stop it; a full
// layer lock does.
// What the stroke laid while it was drawn (`laidAhead` gives it for the
// layer and the settings it is laid in over the mask, or null) is taken
// when it was laid as the release would lay it. The tip is `tip` (canvas
// units) when given, as a stroke's release took it, and the brush's as it
// stands otherwise; so too below.
using ImageEditorMaskStrokeLaidAhead = std::function<ImageEditorBrushStrokeKernel::StrokeRaster*(
    const ImageEditorLayer&, const ImageEditorBrushStrokeSettings&)>;
void applyLayerMaskPaintStroke(ImageEditorViewModel& viewModel,
                               const std::vector<ImageEditorBrushStrokeSample>& samples, bool paintsWithBackground,
                               ImageEditorBrushEdgeStyle edgeStyle, ImageEditorBlendMode mode,
                               const std::vector<ImageEditorBrushStrokeSample>& extraSamples = {},
                               const ImageEditorMaskStrokeLaidAhead& laidAhead = {},
                               const std::optional<ImageEditorBrushStrokeSettings>& tip = std::nullopt);

// The settings a stroke begun now on the selected layer's mask is laid in
// over the mask's pixels while it is drawn, when its release would write
// the mask in place from what was laid; nothing otherwise.
[[nodiscard]] std::optional<ImageEditorBrushStrokeSettings>
layerMaskStrokeLaidAhead(const ImageEditorViewModel& viewModel, ImageEditorBrushEdgeStyle edgeStyle);

// Begins looking the selected layer's mask over on a worker, when a stroke
// is begun on it while it is edited, for what the stroke's release would
// otherwise read of it whole (whether its pixels are plain grey).
void lookOverLayerMaskAhead(const ImageEditorViewModel& viewModel);

// Into the mask of the smart filter being edited, on the layer image's
// pixel grid. A target that is gone or cannot take paint ends the editing.
void applySmartFilterMaskPaintStroke(ImageEditorViewModel& viewModel,
                                     const std::vector<ImageEditorBrushStrokeSample>& samples,
                                     bool paintsWithBackground, ImageEditorBrushEdgeStyle edgeStyle,
                                     ImageEditorBlendMode mode,
                                     const std::vector<ImageEditorBrushStrokeSample>& extraSamples = {},
                                     const std::optional<ImageEditorBrushStrokeSettings>& tip = std::nullopt);

} // namespace nilt
