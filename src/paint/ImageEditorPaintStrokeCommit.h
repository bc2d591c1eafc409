#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"

#include <QPointF>

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The commits of a painting stroke on the selected pixel layer: one undo
// step and history entry per stroke, inside the selection when there is
// one. Samples are canvas points; the airbrush pulses of a brush stroke
// are laid down as extra dabs at the same size. A stroke on a locked layer,
// on a layer that is not a pixel layer, or of no samples changes nothing
// and says why in the status line.
enum class ImageEditorPaintStrokeTool { brush, pencil, eraser };


void commitPaintStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                       ImageEditorPaintStrokeTool tool,
                       const std::vector<ImageEditorBrushStrokeSample>& airbrushSamples = {});
void commitPencilStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples);
// A linear gradient from the foreground to the background colour (swapped
// when reversed) along the drag, over the whole selected layer and inside
// the selection; while its mask is edited, from white to clear into the
// mask instead. The tool opacity scales both colours. A drag shorter than a
// pixel, or one that changes no pixel, records nothing.
void applyGradientDrag(ImageEditorViewModel& viewModel, QPointF from, QPointF to);

} // namespace nilt
