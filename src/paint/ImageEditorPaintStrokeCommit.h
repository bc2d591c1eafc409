#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"

#include <QPainter>
#include <QPointF>
#include <QString>

#include <functional>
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

// Paints into the selected pixel layer through `draw`, whose painter takes
// canvas coordinates and is clipped to the selection, as one undo step
// with the history entry `historyKey`. False, with the reason in the
// status line, when there is no pixel layer whose pixels may change.
bool paintSelectedPixelLayer(ImageEditorViewModel& viewModel, const QString& historyKey,
                             const std::function<void(QPainter&)>& draw);

void commitPaintStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                       ImageEditorPaintStrokeTool tool,
                       const std::vector<ImageEditorBrushStrokeSample>& airbrushSamples = {});
void commitPencilStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples);
// A linear gradient from the foreground to the background colour (swapped
// when reversed) along the drag, over the whole selected pixel layer. A drag
// shorter than a pixel changes nothing.
void applyGradientDrag(ImageEditorViewModel& viewModel, QPointF from, QPointF to);

} // namespace nilt
