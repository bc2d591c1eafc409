// The operations of the on-canvas gradient handles that other areas call on
// the editor view (the keyboard, the handles' menus and double clicks).

#include "ui/workspace/ImageEditorView.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "workspace/options/ImageEditorActivationRequest.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QTimer>

#include <algorithm>

namespace nilt {

bool ImageEditorView::removeGradientOverlayStop(int index)
{
    ImageEditorViewModel& vm = viewModel();
    const bool isShown = vm.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::tools
        && ImageEditorStylusToolOverride::effectiveTool(vm, state().stylusProximity) == ImageEditorTool::move
        && vm.document.get().areExtrasVisible && canEditGradientOverlayOnCanvas(vm);
    const auto handles = gradientOverlayStopHandlePoints(vm);
    if (!isShown || std::ranges::none_of(handles, [index](const auto& handle) { return handle.index == index; }))
        return false;
    const std::optional<ImageEditorGradientOverlayStopRemovalResult> removed = nilt::removeGradientOverlayStop(vm, index);
    if (!removed)
        return false;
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
    QTimer::singleShot(0, this, [this, index] {
        if (state().selectedGradientOverlayStopIndex == index)
            updateState([](ImageEditorViewState& s) {
                s.gradientOverlayStopColorActivationRequestID =
                    nextActivationRequestID(s.gradientOverlayStopColorActivationRequestID);
            });
    });
}

} // namespace nilt
