#pragma once

#include "document/ImageEditorTool.h"
#include "editor/ImageEditorColorSampleTarget.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "editor/paint/ImageEditorHealingBrushMode.h"

#include <QPointF>
#include <Qt>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// The overlay state a canvas drag keeps in step as it goes: the eyedropper's
// ring and the dodge and burn airbrush. Times are seconds on a monotonic
// clock, handed in by the caller.
namespace ImageEditorDragOverlayState {

// Samples the colour into `target` and keeps the ring beside it: the ring's
// original colour stays the one the target had when this drag began.
void updateEyedropperSample(ImageEditorViewModel& viewModel, ImageEditorViewState& state,
                            ImageEditorColorSampleTarget target, QPointF imagePoint);

// One dodge or burn drag sample for the airbrush (reset while it is off).
void advanceToneAirbrushStroke(const ImageEditorViewModel& viewModel, ImageEditorViewState& state,
                               std::optional<double> pressure, QPointF imagePoint, double now);
// The release: the stroke's pulses, or none with the airbrush off or idle.
std::vector<ImageEditorBrushStrokeSample> finishToneAirbrushStroke(const ImageEditorViewModel& viewModel,
                                                                   ImageEditorViewState& state,
                                                                   std::optional<QPointF> imagePoint, double now);

// The gesture decisions, from the tool and the live modifier keys.
bool isSelectingRetouchSourceDecision(ImageEditorTool tool, ImageEditorHealingBrushMode healingMode,
                                      bool isSettingCloneSource, bool isSettingHealingSource,
                                      Qt::KeyboardModifiers modifiers);
bool isTemporaryEyedropperModifier(ImageEditorTool tool, Qt::KeyboardModifiers modifiers);
ImageEditorColorSampleTarget eyedropperGestureTargetDecision(ImageEditorTool tool, Qt::KeyboardModifiers modifiers,
                                                             std::optional<ImageEditorColorSampleTarget> current);

} // namespace ImageEditorDragOverlayState

} // namespace nilt
