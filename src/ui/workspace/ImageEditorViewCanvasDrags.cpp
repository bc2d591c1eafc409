/*
 * Connects the canvas's drag handlers to the drag helpers, lending them the view model and the
 * view's own state. Operations that may write the state run inside updateState, so one
 * stateChanged follows the helper's work, while the lookups and the overlay geometry are const and
 * emit nothing. A delivery drag goes through begin, update and finish, tied together by
 * state_.deliveryDrag; a tone airbrush stroke goes through advance and finish, which share one
 * clock.
 */
#include "ui/workspace/ImageEditorView.h"

#include "canvas/ImageEditorDeliveryObjectDrag.h"
#include "canvas/ImageEditorDragOverlayState.h"
#include "canvas/ImageEditorSampledBrushOverlaysContent.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "platform/MonotonicClock.h"

namespace nilt {

std::optional<ImageEditorDeliveryObjectReference> ImageEditorView::deliveryObjectReference(QPointF imagePoint) const
{
    return ImageEditorDeliveryObjectDrag::deliveryObjectReference(viewModel(), imagePoint);
}

std::optional<QRectF> ImageEditorView::deliveryObjectFrame(const ImageEditorDeliveryObjectReference& reference) const
{
    return ImageEditorDeliveryObjectDrag::deliveryObjectFrame(viewModel(), reference);
}

bool ImageEditorView::beginDeliveryObjectDrag(QPointF imagePoint)
{
    // The helper's answer comes back through updateState, and stateChanged goes out even when that
    // answer is false.
    return updateState([&](ImageEditorViewState& state) {
        return ImageEditorDeliveryObjectDrag::beginDeliveryObjectDrag(viewModel(), state, imagePoint);
    });
}

void ImageEditorView::updateDeliveryObjectDrag(QSizeF translation, QSizeF viewSize)
{
    // Without a drag under way there is nothing to move, and returning before updateState keeps
    // stateChanged from going out for it.
    if (!state_.deliveryDrag)
        return;
    updateState([&](ImageEditorViewState& state) {
        ImageEditorDeliveryObjectDrag::updateDeliveryObjectDrag(viewModel(), state, translation, viewSize);
    });
}

void ImageEditorView::finishDeliveryObjectDrag()
{
    if (!state_.deliveryDrag)
        return;
    updateState([&](ImageEditorViewState& state) {
        ImageEditorDeliveryObjectDrag::finishDeliveryObjectDrag(viewModel(), state);
    });
}

void ImageEditorView::updateEyedropperSample(ImageEditorColorSampleTarget target, QPointF imagePoint)
{
    updateState([&](ImageEditorViewState& state) {
        ImageEditorDragOverlayState::updateEyedropperSample(viewModel(), state, target, imagePoint);
    });
}

void ImageEditorView::advanceToneAirbrushStroke(std::optional<double> pressure, QPointF imagePoint)
{
    // Pulses follow a monotonic clock: a wall clock set back or forward
    // mid-stroke would drop pulses or pour out a burst of them.
    updateState([&](ImageEditorViewState& state) {
        ImageEditorDragOverlayState::advanceToneAirbrushStroke(viewModel(), state, pressure, imagePoint,
                                                               MonotonicClock::seconds());
    });
}

std::vector<ImageEditorBrushStrokeSample> ImageEditorView::finishToneAirbrushStroke(std::optional<QPointF> imagePoint)
{
    return updateState([&](ImageEditorViewState& state) {
        return ImageEditorDragOverlayState::finishToneAirbrushStroke(viewModel(), state, imagePoint,
                                                                     MonotonicClock::seconds());
    });
}

std::optional<ImageEditorSampledBrushOverlayGeometry> ImageEditorView::sampledBrushOverlayGeometry() const
{
    // The qualifier is needed: inside the member, the bare name finds the member itself, which
    // takes no arguments.
    return nilt::sampledBrushOverlayGeometry(
        viewModel(), state_, ImageEditorStylusToolOverride::effectiveTool(viewModel(), state_.stylusProximity));
}

} // namespace nilt
