// The operations of the on-canvas gradient handles that other areas call on
// the editor view (the keyboard, the handles' menus and double clicks), and
// what Delete does to a selected handle.

#include "ui/workspace/ImageEditorView.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "input/ImageEditorCanvasDeletePolicies.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "vector/ImageEditorShapeGradientEdits.h"
#include "vector/ImageEditorShapeStyleEditing.h"
#include "workspace/options/ImageEditorActivationRequest.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QTimer>

#include <algorithm>

namespace nilt {

// Gate for the overlay's Delete, its menu context and stop removal. It is worked out afresh at
// each call, so a change of tab, tool or extras counts from the next key press.
bool ImageEditorView::isGradientOverlayEditableOnCanvas() const
{
    const ImageEditorViewModel& vm = viewModel();
    return vm.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::tools
           && effectiveCanvasTool() == ImageEditorTool::move && vm.document.get().areExtrasVisible
           && canEditGradientOverlayOnCanvas(vm);
}

ImageEditorDeleteMenuOwnedContext ImageEditorView::gradientOverlayDeleteContext() const
{
    if (!isGradientOverlayEditableOnCanvas())
        return ImageEditorDeleteMenuOwnedContext::absent;
    const ImageEditorViewModel& vm = viewModel();
    // A stored index counts only while a handle with that index is shown; otherwise the stop stays
    // empty here.
    std::optional<int> stop;
    if (const std::optional<int> index = state().selectedGradientOverlayStopIndex) {
        const auto handles = gradientOverlayStopHandlePoints(vm);
        if (std::ranges::any_of(handles, [&](const auto& handle) { return handle.index == *index; }))
            stop = index;
    }
    bool midpoint = false;
    if (const std::optional<int> index = state().selectedGradientOverlayMidpointIndex) {
        const auto handles = gradientOverlayMidpointHandlePoints(vm);
        midpoint = std::ranges::any_of(handles, [&](const auto& handle) { return handle.lowerStopIndex == *index; });
    }
    // The stop count goes along so that an end can be told from an inner stop: with three stops, 0
    // and 2 are the ends and 1 is inner.
    return ImageEditorDeleteMenuOwnedContextPolicy::context(stop, int(activeGradientOverlayStops(vm).size()), midpoint);
}

// Answers whether the key was taken, not whether a stop went: true for an end stop, which stays,
// and for an inner one that was removed; false without a matching handle or when the removal is
// refused.
bool ImageEditorView::deleteSelectedGradientOverlayStop()
{
    const std::optional<int> index = state().selectedGradientOverlayStopIndex;
    if (!index || !isGradientOverlayEditableOnCanvas())
        return false;
    const auto handles = gradientOverlayStopHandlePoints(viewModel());
    const auto handle = std::ranges::find_if(handles, [&](const auto& h) { return h.index == *index; });
    if (handle == handles.end())
        return false;
    // The ends of the gradient stay; Delete is still taken so nothing else goes.
    return handle->isEndpoint || removeGradientOverlayStop(*index);
}

bool ImageEditorView::deleteSelectedGradientOverlayMidpoint()
{
    const std::optional<int> index = state().selectedGradientOverlayMidpointIndex;
    if (!index || !isGradientOverlayEditableOnCanvas())
        return false;
    const auto handles = gradientOverlayMidpointHandlePoints(viewModel());
    if (std::ranges::none_of(handles, [&](const auto& handle) { return handle.lowerStopIndex == *index; }))
        return false;
    // A midpoint cannot be removed; Delete puts it back in the middle.
    nilt::resetGradientOverlayMidpoint(viewModel(), *index);
    return true;
}

bool ImageEditorView::canDeleteSelectedShapeGradientStop() const
{
    const ImageEditorViewModel& vm = viewModel();
    // With four stops the range below admits 1 and 2; with two it admits none, as 1 < 1 fails. The
    // size is cast to int before 1 is taken off, so an empty list gives -1 rather than wrapping to
    // a huge unsigned value.
    const int index = state().selectedShapeGradientStopIndex;
    // The first and the last stop hold the gradient's ends.
    return effectiveCanvasTool() == ImageEditorTool::move && vm.document.get().areExtrasVisible
           && canEditShapeGradient(vm) && !shapeGradientStopHandlePoints(vm).empty() && index >= 1
           && index < int(selectedShapeGradientColorStops(vm).size()) - 1;
}

bool ImageEditorView::deleteSelectedShapeGradientStop()
{
    if (!canDeleteSelectedShapeGradientStop())
        return false;
    // The view model changes first; its answer is the stop to select next, and an empty one leaves
    // the selection as it was.
    const std::optional<int> next = removeShapeGradientStop(viewModel(), state().selectedShapeGradientStopIndex);
    if (!next)
        return false;
    updateState([&](ImageEditorViewState& s) { s.selectedShapeGradientStopIndex = *next; });
    return true;
}

bool ImageEditorView::removeGradientOverlayStop(int index)
{
    ImageEditorViewModel& vm = viewModel();
    const auto handles = gradientOverlayStopHandlePoints(vm);
    // The stop's menu comes here without the checks the Delete key has made, so the index is
    // matched against the handles shown before anything is removed.
    if (!isGradientOverlayEditableOnCanvas()
        || std::ranges::none_of(handles, [index](const auto& handle) { return handle.index == index; }))
        return false;
    const std::optional<ImageEditorGradientOverlayStopRemovalResult> removed =
        nilt::removeGradientOverlayStop(vm, index);
    if (!removed)
        return false;
    // Both fields change in one update, so listeners hear a single stateChanged and do not meet an
    // old midpoint index beside the shortened list of stops.
    updateState([&](ImageEditorViewState& s) {
        s.selectedGradientOverlayStopIndex = removed->nextSelectedIndex;
        s.selectedGradientOverlayMidpointIndex.reset();
    });
    return true;
}

void ImageEditorView::resetGradientOverlayMidpoint(int lowerStopIndex)
{
    updateState([&](ImageEditorViewState& s) {
        s.selectedGradientOverlayStopIndex.reset();
        s.selectedGradientOverlayMidpointIndex = lowerStopIndex;
    });
    // After the gesture that asked has finished with the stops.
    QTimer::singleShot(0, this, [this, lowerStopIndex] {
        // Another handle may have been selected since: if midpoint 1 was asked for and 2 is
        // selected now, nothing is reset. A cleared selection compares unequal too.
        if (state().selectedGradientOverlayMidpointIndex == lowerStopIndex)
            nilt::resetGradientOverlayMidpoint(viewModel(), lowerStopIndex);
    });
}

void ImageEditorView::requestGradientOverlayStopColorActivation(int index)
{
    updateState([&](ImageEditorViewState& s) {
        s.selectedGradientOverlayStopIndex = index;
        s.selectedGradientOverlayMidpointIndex.reset();
    });
    // The view is passed as context, so the call is dropped if the view is destroyed before the
    // event loop turns.
    QTimer::singleShot(0, this, [this, index] {
        if (state().selectedGradientOverlayStopIndex == index)
            updateState([](ImageEditorViewState& s) {
                s.gradientOverlayStopColorActivationRequestID =
                    nextActivationRequestID(s.gradientOverlayStopColorActivationRequestID);
            });
    });
}

} // namespace nilt
