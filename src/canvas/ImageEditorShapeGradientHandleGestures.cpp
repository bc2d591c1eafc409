/*
 * Routes a drag on one of four kinds of gradient handle (linear, radial, colour stop, midpoint) to
 * the begin, update and commit calls of the view model. The view state holds one optional per
 * kind, and that optional is the record of a running drag. dragChanged fills it once the begin is
 * accepted and then sends updates while it matches the target. dragEnded sends a last update,
 * commits and empties it, and does nothing for a handle whose drag is not running.
 */
#include "canvas/ImageEditorShapeGradientHandleGestures.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/vector/ImageEditorShapeGradientEdit.h"
#include "vector/ImageEditorShapeGradientEdits.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {
namespace {

using Target = ImageEditorShapeGradientHandleTarget;

// Tries the begin while no drag of the kind runs; answers whether this
// handle's drag is the running one.
template <typename Value, typename Begin>
bool takes(std::optional<Value>& active, Value handle, Begin&& begin)
{
    // The short circuit keeps the begin from being called during a running drag. With stop 1
    // active and handle 2 passed in, nothing begins, stop 1 stays active and the answer is false.
    if (!active && begin())
        active = handle;
    // An empty optional equals no handle, so a refused begin also answers false.
    return active == handle;
}

// Callers check isRunning first: the stop and midpoint updates carry no index, so they rely on the
// begin having named the one being dragged. Shift reaches the linear handles alone.
void update(ImageEditorViewModel& viewModel, const Target& target, QPointF point, bool shift)
{
    if (const auto* linear = std::get_if<ImageEditorShapeGradientHandle>(&target.value))
        updateShapeGradientHandleDrag(viewModel, *linear, shift, point);
    else if (const auto* radial = std::get_if<ImageEditorShapeRadialGradientHandle>(&target.value))
        updateShapeRadialGradientHandleDrag(viewModel, *radial, point);
    else if (std::holds_alternative<Target::StopHandle>(target.value))
        updateShapeGradientStopDrag(viewModel, point);
    else if (std::holds_alternative<Target::MidpointHandle>(target.value))
        updateShapeGradientMidpointDrag(viewModel, point);
}

// Whether the drag of `target` is the one the view state holds as running.
bool isRunning(const ImageEditorViewState& state, const Target& target)
{
    // Comparing the optional with a value is false while it is empty, so no separate test for a
    // running drag is needed.
    if (const auto* linear = std::get_if<ImageEditorShapeGradientHandle>(&target.value))
        return state.activeShapeGradientHandle == *linear;
    if (const auto* radial = std::get_if<ImageEditorShapeRadialGradientHandle>(&target.value))
        return state.activeShapeRadialGradientHandle == *radial;
    if (const auto* stop = std::get_if<Target::StopHandle>(&target.value))
        return state.activeShapeGradientStopIndex == stop->index;
    // A midpoint is known by the index of its lower stop. It has a field of its own, so midpoint 1
    // is not mistaken for stop 1.
    if (const auto* midpoint = std::get_if<Target::MidpointHandle>(&target.value))
        return state.activeShapeGradientMidpointIndex == midpoint->lowerStopIndex;
    return false;
}

// Empties the field of the target's own kind and leaves the other three as they are.
void clearRunning(ImageEditorViewState& state, const Target& target)
{
    if (std::holds_alternative<ImageEditorShapeGradientHandle>(target.value))
        state.activeShapeGradientHandle.reset();
    else if (std::holds_alternative<ImageEditorShapeRadialGradientHandle>(target.value))
        state.activeShapeRadialGradientHandle.reset();
    else if (std::holds_alternative<Target::StopHandle>(target.value))
        state.activeShapeGradientStopIndex.reset();
    else if (std::holds_alternative<Target::MidpointHandle>(target.value))
        state.activeShapeGradientMidpointIndex.reset();
}

} // namespace

void ImageEditorShapeGradientHandleGestures::dragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel,
                                                         const Target& target, QPointF point, bool shift)
{
    // The answers of takes are dropped in these branches, because isRunning below asks the same
    // question for every kind.
    if (const auto* linear = std::get_if<ImageEditorShapeGradientHandle>(&target.value)) {
        takes(state.activeShapeGradientHandle, *linear,
              [&] { return beginShapeGradientHandleDrag(viewModel, *linear); });
    } else if (const auto* radial = std::get_if<ImageEditorShapeRadialGradientHandle>(&target.value)) {
        takes(state.activeShapeRadialGradientHandle, *radial,
              [&] { return beginShapeRadialGradientHandleDrag(viewModel, *radial); });
    } else if (const auto* stop = std::get_if<Target::StopHandle>(&target.value)) {
        // A press on a stop selects it, whether or not it may move.
        state.selectedShapeGradientStopIndex = stop->index;
        takes(state.activeShapeGradientStopIndex, stop->index,
              [&] { return beginShapeGradientStopDrag(viewModel, stop->index); });
    } else if (const auto* midpoint = std::get_if<Target::MidpointHandle>(&target.value)) {
        // Dragging a midpoint selects its lower stop, even when the begin is refused.
        state.selectedShapeGradientStopIndex = midpoint->lowerStopIndex;
        takes(state.activeShapeGradientMidpointIndex, midpoint->lowerStopIndex,
              [&] { return beginShapeGradientMidpointDrag(viewModel, midpoint->lowerStopIndex); });
    }
    // Runs in the same call as an accepted begin, so the first point of the drag is applied too.
    if (isRunning(state, target))
        update(viewModel, target, point, shift);
}

void ImageEditorShapeGradientHandleGestures::dragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel,
                                                       const Target& target, QPointF point, bool shift)
{
    // A release after a refused begin, or on a handle other than the active one, must not commit
    // an edit.
    if (!isRunning(state, target))
        return;
    // The release point has to be applied before the commit for it to be part of the committed
    // edit.
    update(viewModel, target, point, shift);
    commitShapeGradientEdit(viewModel);
    // If the field stayed set, takes would not ask for another begin of this kind.
    clearRunning(state, target);
}

void ImageEditorShapeGradientHandleGestures::axisDoubleClicked(ImageEditorViewState& state,
                                                               ImageEditorViewModel& viewModel, QPointF point)
{
    // The test is on the optional, not on the number, so a stop inserted at index 0 is selected as
    // well. An empty result keeps the former selection.
    if (const std::optional<int> index = insertShapeGradientStop(viewModel, point))
        state.selectedShapeGradientStopIndex = *index;
}

} // namespace nilt
