#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"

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
// Erases to transparency. (Erasing back to a history state arrives with the
// history brush; until then the latch is carried but erases all the same.)
void commitEraserStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                        bool restoresHistory);

} // namespace nilt
