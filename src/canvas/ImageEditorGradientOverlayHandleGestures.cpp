/*
 * Turns the change and end events of drags on the Gradient Overlay handles into begin, update and
 * finish calls on the view model's edits, and keeps the drag fields and the selection in the view
 * state in step with them. There is no separate press event: a drag begins at a change, and that
 * same change can already move the handle. An end applies its own location, or removes the stop
 * dragged away, and then finishes the edit. The cancel marker is tested before any edit, so the
 * rest of a cancelled press edits nothing. An end clears the drag fields whatever happened, ready
 * for the next press.
 */
#include "canvas/ImageEditorGradientOverlayHandleGestures.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "paint/ImageEditorGradientOverlayStopGesturePolicy.h"
#include "workspace/state/ImageEditorViewState.h"

#include <optional>

namespace nilt {
namespace {

using Event = ImageEditorGradientOverlayDragEvent;

// Compares exactly, where QPointF's own == tolerates small differences. The start location serves
// as the identity of a press, so a marker at (10, 20) must not match a press that began at
// (10.001, 20).
bool sameLocation(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }

// The cancelled-drag rule at a change: true when the change belongs to the
// cancelled press and is to be ignored. A marker of an earlier press is
// dropped.
bool ignoresChange(std::optional<QPointF>& cancelledStart, const Event& event)
{
    if (!cancelledStart)
        return false;
    // The marker stays set here: more changes of the same press may follow, and its end has to
    // match too.
    if (sameLocation(*cancelledStart, event.startLocation))
        return true;
    cancelledStart.reset();
    return false;
}

// The rule at an end: true (and the marker cleared) when the end closes the
// cancelled press.
bool endsCancelledPress(std::optional<QPointF>& cancelledStart, const Event& event)
{
    if (!cancelledStart)
        return false;
    // Compared before the reset, which empties the marker.
    const bool same = sameLocation(*cancelledStart, event.startLocation);
    // Cleared on a mismatch as well, since a marker that does not match this press is from an
    // earlier one.
    cancelledStart.reset();
    return same;
}

// The centre and axis drags share their shape: a flag, a start location and
// a cancel marker, and the view model's begin, update and finish.
struct PlainDrag {
    // Pointers to members, so that one pair of functions can serve both drags on whichever view
    // state is passed in.
    bool ImageEditorViewState::*isActive;
    std::optional<QPointF> ImageEditorViewState::*startLocation;
    std::optional<QPointF> ImageEditorViewState::*cancelledStartLocation;
    // Returns false when the edit is refused; update and finish are then not called.
    bool (*begin)(ImageEditorViewModel&);
    void (*update)(ImageEditorViewModel&, const Event&);
    void (*finish)(ImageEditorViewModel&);
};

// Fits the common update signature; Shift has no effect on a centre drag.
void updateCenter(ImageEditorViewModel& viewModel, const Event& event)
{
    updateGradientOverlayCenterEdit(viewModel, event.documentPoint);
}

// Passes the live Shift key on at every event, so pressing or releasing it in mid-drag takes
// effect at the next one.
void updateAxis(ImageEditorViewModel& viewModel, const Event& event)
{
    updateGradientOverlayAxisEdit(viewModel, event.shift, event.documentPoint);
}

// Begin and finish already have the signatures PlainDrag wants; update alone needs the adapter
// above.
constexpr PlainDrag centerDrag{&ImageEditorViewState::isGradientOverlayCenterDragActive,
                               &ImageEditorViewState::gradientOverlayCenterDragStartLocation,
                               &ImageEditorViewState::cancelledGradientOverlayCenterDragStartLocation,
                               beginGradientOverlayCenterEdit,
                               updateCenter,
                               finishGradientOverlayCenterEdit};
constexpr PlainDrag axisDrag{&ImageEditorViewState::isGradientOverlayAxisDragActive,
                             &ImageEditorViewState::gradientOverlayAxisDragStartLocation,
                             &ImageEditorViewState::cancelledGradientOverlayAxisDragStartLocation,
                             beginGradientOverlayAxisEdit,
                             updateAxis,
                             finishGradientOverlayAxisEdit};

// Begins the edit at the first change the view model accepts, then updates it at that change and
// each later one.
void plainDragChanged(const PlainDrag& drag, ImageEditorViewState& state, ImageEditorViewModel& viewModel,
                      const Event& event)
{
    if (ignoresChange(state.*drag.cancelledStartLocation, event))
        return;
    if (!(state.*drag.isActive)) {
        // Noted before begin is called, and taken back if begin refuses, so a start location does
        // not outlive a drag that never became active.
        state.*drag.startLocation = event.startLocation;
        // A refused begin is asked again at the next change.
        if (!drag.begin(viewModel)) {
            (state.*drag.startLocation).reset();
            return;
        }
        state.*drag.isActive = true;
    }
    // Reached by the beginning change too, so its movement is not lost.
    drag.update(viewModel, event);
}

void plainDragEnded(const PlainDrag& drag, ImageEditorViewState& state, ImageEditorViewModel& viewModel,
                    const Event& event)
{
    // The marker test has to come first: it clears the marker, and && would skip it for a drag
    // that is not active, as a cancelled one may be.
    if (!endsCancelledPress(state.*drag.cancelledStartLocation, event) && state.*drag.isActive) {
        // The release can lie elsewhere than the last change, so its location is applied before
        // the edit is closed.
        drag.update(viewModel, event);
        drag.finish(viewModel);
    }
    state.*drag.isActive = false;
    (state.*drag.startLocation).reset();
}

// Readies the state for the next press. The selection and the cancel marker are left alone: the
// selection outlasts the drag, and the marker has its own rules.
void resetStopDrag(ImageEditorViewState& state)
{
    state.activeGradientOverlayStopIndex.reset();
    state.gradientOverlayStopDragStartLocation.reset();
    state.gradientOverlayStopDragDuplicates = false;
    state.isGradientOverlayStopDuplicateDragBlocked = false;
    state.isGradientOverlayStopDragRemovalPreview = false;
}

} // namespace

namespace ImageEditorGradientOverlayHandleGestures {

void centerDragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const Event& event)
{
    plainDragChanged(centerDrag, state, viewModel, event);
}

void centerDragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const Event& event)
{
    plainDragEnded(centerDrag, state, viewModel, event);
}

void axisDragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const Event& event)
{
    plainDragChanged(axisDrag, state, viewModel, event);
}

void axisDragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const Event& event)
{
    plainDragEnded(axisDrag, state, viewModel, event);
}

// Takes a press on a stop through selection, an optional copy, the begin of the edit, and then
// either moves or the removal preview. The index is that of the handle pressed and must stay the
// same for the whole drag.
void stopDragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int index, bool isEndpoint,
                     QPointF axisStart, QPointF axisEnd, const Event& event)
{
    // A press on a stop selects it, whatever happens next.
    if (!state.activeGradientOverlayStopIndex && !state.gradientOverlayStopDragStartLocation) {
        // Both drag fields are empty only until the press is under way, so later changes do not
        // put the selection back from a copy, or from the index an update returned, to the pressed
        // stop.
        state.selectedGradientOverlayStopIndex = index;
        state.selectedGradientOverlayMidpointIndex.reset();
    }
    // The first and the last stop never move on the canvas.
    if (isEndpoint)
        return;
    if (ignoresChange(state.cancelledGradientOverlayStopDragStartLocation, event))
        return;
    if (!state.gradientOverlayStopDragStartLocation) {
        state.gradientOverlayStopDragStartLocation = event.startLocation;
        // Option is read once, at the start: pressing or releasing it later does not switch
        // between moving and copying.
        state.gradientOverlayStopDragDuplicates = event.option;
    }
    if (!state.activeGradientOverlayStopIndex) {
        if (state.gradientOverlayStopDragDuplicates) {
            // Until the pointer has gone far enough for the policy, nothing is begun. Released
            // before that, the press has only selected the stop, as no active index is set.
            if (!ImageEditorGradientOverlayStopDuplicateGesturePolicy::shouldDuplicate(event.startLocation,
                                                                                       event.location))
                return;
            const std::optional<int> copy =
                beginGradientOverlayStopDuplicateEdit(viewModel, index, event.documentPoint);
            // The pressed index, not the copy's: the following events still come with the index of
            // the handle pressed, and are matched against this. It is set even for a refused copy,
            // so that no second copy is tried.
            state.activeGradientOverlayStopIndex = index;
            if (!copy) {
                // Nothing more of this press: the copy was refused.
                state.isGradientOverlayStopDuplicateDragBlocked = true;
                return;
            }
            state.selectedGradientOverlayStopIndex = *copy;
        } else {
            if (!beginGradientOverlayStopEdit(viewModel, index)) {
                // Asked again at the next change, Option read again.
                state.gradientOverlayStopDragStartLocation.reset();
                return;
            }
            state.activeGradientOverlayStopIndex = index;
        }
    }
    // Drops events for another stop than the one being dragged, and the rest of a press whose copy
    // was refused.
    if (state.activeGradientOverlayStopIndex != index || state.isGradientOverlayStopDuplicateDragBlocked)
        return;
    state.isGradientOverlayStopDragRemovalPreview =
        ImageEditorGradientOverlayStopRemovalGesturePolicy::isRemovalPreview(event.location, axisStart, axisEnd);
    // No update while the pointer is in the removal zone: the stop stays in the edit, and coming
    // back out resumes moving it.
    if (state.isGradientOverlayStopDragRemovalPreview)
        return;
    // The selection follows the index the update returns, while the active index keeps the pressed
    // one.
    state.selectedGradientOverlayStopIndex = updateGradientOverlayStopEdit(viewModel, event.shift, event.documentPoint);
}

void stopDragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int index, QPointF axisStart,
                   QPointF axisEnd, const Event& event)
{
    if (!endsCancelledPress(state.cancelledGradientOverlayStopDragStartLocation, event)
        && state.activeGradientOverlayStopIndex == index && !state.isGradientOverlayStopDuplicateDragBlocked) {
        // Decided again from the release location, not from the preview flag, which reflects the
        // last change and may be out of date.
        const bool removes =
            ImageEditorGradientOverlayStopRemovalGesturePolicy::isRemovalPreview(event.location, axisStart, axisEnd);
        state.selectedGradientOverlayStopIndex =
            removes ? removeEditedGradientOverlayStop(viewModel)
                    : updateGradientOverlayStopEdit(viewModel, event.shift, event.documentPoint);
        // A removal is part of the same edit, so it needs the finish just as a move does.
        finishGradientOverlayStopEdit(viewModel);
    }
    resetStopDrag(state);
}

void midpointDragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int lowerStopIndex,
                         const Event& event)
{
    // Runs at every change, ahead of the cancel test, so even a cancelled or refused press leaves
    // this midpoint selected and no stop.
    state.selectedGradientOverlayStopIndex.reset();
    state.selectedGradientOverlayMidpointIndex = lowerStopIndex;
    if (ignoresChange(state.cancelledGradientOverlayMidpointDragStartLocation, event))
        return;
    // Keyed on the active index, so a refused begin is tried again at the next change.
    if (!state.activeGradientOverlayMidpointIndex) {
        state.gradientOverlayMidpointDragStartLocation = event.startLocation;
        if (!beginGradientOverlayMidpointEdit(viewModel, lowerStopIndex)) {
            state.gradientOverlayMidpointDragStartLocation.reset();
            return;
        }
        state.activeGradientOverlayMidpointIndex = lowerStopIndex;
    }
    if (state.activeGradientOverlayMidpointIndex == lowerStopIndex)
        updateGradientOverlayMidpointEdit(viewModel, event.shift, event.documentPoint);
}

void midpointDragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int lowerStopIndex,
                       const Event& event)
{
    // As for the other drags, the marker is tested first so that it is cleared even when no
    // midpoint is active.
    if (!endsCancelledPress(state.cancelledGradientOverlayMidpointDragStartLocation, event)
        && state.activeGradientOverlayMidpointIndex == lowerStopIndex) {
        updateGradientOverlayMidpointEdit(viewModel, event.shift, event.documentPoint);
        finishGradientOverlayMidpointEdit(viewModel);
    }
    state.activeGradientOverlayMidpointIndex.reset();
    state.gradientOverlayMidpointDragStartLocation.reset();
}

void axisDoubleClicked(ImageEditorViewState& state, ImageEditorViewModel& viewModel, QPointF documentPoint)
{
    // Cleared whether or not the stop is added, so a refused double click leaves neither a stop
    // nor a midpoint selected.
    state.selectedGradientOverlayMidpointIndex.reset();
    state.selectedGradientOverlayStopIndex = addGradientOverlayStop(viewModel, documentPoint);
}

} // namespace ImageEditorGradientOverlayHandleGestures

} // namespace nilt
