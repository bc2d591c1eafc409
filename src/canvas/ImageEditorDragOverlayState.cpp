/*
 * Keeps the view state's eyedropper ring and tone airbrush stroke current during a drag, and
 * decides from tool and modifier keys what a gesture means. The ring is rebuilt on each sample and
 * carries one colour over from its predecessor. The airbrush stroke begins on its first sample,
 * advances on later ones and is turned into brush samples on release. The decision functions at
 * the end touch no state and depend on their arguments alone.
 */
#include "canvas/ImageEditorDragOverlayState.h"

#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorCanvasCursorDecision.h"
#include "panels/ImageEditorColorSampling.h"
#include "workspace/state/ImageEditorEyedropperSamplingRingState.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt::ImageEditorDragOverlayState {

void updateEyedropperSample(ImageEditorViewModel& viewModel, ImageEditorViewState& state,
                            ImageEditorColorSampleTarget target, QPointF imagePoint)
{
    // Before sampling changes them.
    const RGBAColor foreground = viewModel.colors.foregroundColor.get();
    const RGBAColor background = viewModel.colors.backgroundColor.get();
    // Runs even when the ring is switched off, since the ring setting governs only the display and
    // not the picking of the colour.
    const std::optional<RGBAColor> sampled = sampleColor(viewModel, target, imagePoint);
    if (!sampled || !viewModel.colors.eyedropperShowsSamplingRing.get()) {
        state.eyedropperSamplingRing.reset();
        return;
    }
    ImageEditorEyedropperSamplingRingState ring =
        ImageEditorEyedropperSamplingRingState::make(target, foreground, background, *sampled, imagePoint);
    // From the second sample on, the colours read above are already the result of the previous
    // sample. If a drag starts on red and first picks blue, the new ring would take blue as its
    // original; copying from the old ring keeps red. A different target, or a ring reset in
    // between, starts again from the current colour.
    if (state.eyedropperSamplingRing && state.eyedropperSamplingRing->target == target)
        ring.originalColor = state.eyedropperSamplingRing->originalColor;
    state.eyedropperSamplingRing = ring;
}

void advanceToneAirbrushStroke(const ImageEditorViewModel& viewModel, ImageEditorViewState& state,
                               std::optional<double> pressure, QPointF imagePoint, double now)
{
    // Checked on each sample, so switching the airbrush off in the middle of a drag discards the
    // stroke gathered so far.
    if (!viewModel.brush.toneBrushAirbrushEnabled.get()) {
        state.toneAirbrushStroke.reset();
        return;
    }
    // No separate press call is needed: the first sample after a reset begins the stroke.
    if (state.toneAirbrushStroke.isActive())
        state.toneAirbrushStroke.advance(pressure, imagePoint, now);
    else
        state.toneAirbrushStroke.begin(pressure, imagePoint, now);
}

std::vector<ImageEditorBrushStrokeSample> finishToneAirbrushStroke(const ImageEditorViewModel& viewModel,
                                                                   ImageEditorViewState& state,
                                                                   std::optional<QPointF> imagePoint, double now)
{
    ImageEditorToneAirbrushStroke& stroke = state.toneAirbrushStroke;
    if (!viewModel.brush.toneBrushAirbrushEnabled.get() || !stroke.isActive()) {
        stroke.reset();
        return {};
    }
    // A release without a position ends the stroke at the last point it recorded. With neither
    // there is nowhere to place it, and it is dropped.
    const std::optional<QPointF> point = imagePoint ? imagePoint : stroke.currentPoint;
    if (!point) {
        stroke.reset();
        return {};
    }
    // Left finished: the drag's common reset clears it after the commit.
    return stroke.finish(stroke.currentPressure, *point, now);
}

bool isSelectingRetouchSourceDecision(ImageEditorTool tool, ImageEditorHealingBrushMode healingMode,
                                      bool isSettingCloneSource, bool isSettingHealingSource,
                                      Qt::KeyboardModifiers modifiers)
{
    const bool option = ImageEditorCanvasCursorDecision::isOptionModifier(modifiers);
    switch (tool) {
    case ImageEditorTool::healingBrush:
        // Outside source mode the healing brush has no source to pick, so neither the modifier nor
        // the setting flag counts.
        if (healingMode != ImageEditorHealingBrushMode::source)
            return false;
        return isSettingHealingSource || option;
    case ImageEditorTool::cloneStamp:
        return option || isSettingCloneSource;
    default:
        return false;
    }
}

bool isTemporaryEyedropperModifier(ImageEditorTool tool, Qt::KeyboardModifiers modifiers)
{
    return (tool == ImageEditorTool::brush || tool == ImageEditorTool::pencil)
           && ImageEditorCanvasCursorDecision::isOptionModifier(modifiers);
}

ImageEditorColorSampleTarget eyedropperGestureTargetDecision(ImageEditorTool tool, Qt::KeyboardModifiers modifiers,
                                                             std::optional<ImageEditorColorSampleTarget> current)
{
    // A target already chosen wins over the keys, so pressing or releasing the modifier during a
    // drag does not switch the colour being sampled.
    if (current)
        return *current;
    if (tool == ImageEditorTool::eyedropper && ImageEditorCanvasCursorDecision::isOptionModifier(modifiers))
        return ImageEditorColorSampleTarget::background;
    return ImageEditorColorSampleTarget::foreground;
}

} // namespace nilt::ImageEditorDragOverlayState
