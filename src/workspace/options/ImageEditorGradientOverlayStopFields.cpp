/*
 * Finds the gradient overlay stop or midpoint that the view state has selected and builds the
 * model its options bar field shows, then writes a typed position back. Both lookups pass the same
 * gate and match the selected index against the current canvas handles, so a selection without a
 * handle gives no field. A commit changes the selection only after the edit has succeeded.
 */
#include "workspace/options/ImageEditorGradientOverlayStopFields.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorTool.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

bool overlayRowsApply(const ImageEditorViewModel& viewModel)
{
    return viewModel.tool.selectedTool.get() == ImageEditorTool::move && viewModel.document.get().areExtrasVisible
           && canEditGradientOverlayOnCanvas(viewModel);
}

} // namespace

std::optional<ImageEditorGradientOverlayStopFieldsModel>
gradientOverlayStopFields(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state)
{
    if (!state.selectedGradientOverlayStopIndex || !overlayRowsApply(viewModel))
        return std::nullopt;
    const int index = *state.selectedGradientOverlayStopIndex;
    // Matches on the handle's own index, not its place in the list. An index left over from a
    // removed stop matches nothing and ends in nullopt.
    for (const ImageEditorGradientOverlayStopHandlePoint& handle : gradientOverlayStopHandlePoints(viewModel)) {
        if (handle.index != index)
            continue;
        // On a reversed overlay a stop stored at 0.25 shows as 0.75. The model's stop keeps the
        // stored position; only shownPosition is mirrored.
        const double shown = gradientOverlayCanvasReverse(viewModel) ? 1 - handle.stop.position : handle.stop.position;
        return ImageEditorGradientOverlayStopFieldsModel{index, handle.stop, !handle.isEndpoint, shown};
    }
    return std::nullopt;
}

std::optional<ImageEditorGradientOverlayMidpointFieldModel>
gradientOverlayMidpointField(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state)
{
    if (!state.selectedGradientOverlayMidpointIndex || !overlayRowsApply(viewModel))
        return std::nullopt;
    const int index = *state.selectedGradientOverlayMidpointIndex;
    for (const ImageEditorGradientOverlayMidpointHandlePoint& handle : gradientOverlayMidpointHandlePoints(viewModel)) {
        if (handle.lowerStopIndex == index)
            return ImageEditorGradientOverlayMidpointFieldModel{index, handle.midpoint};
    }
    return std::nullopt;
}

void commitGradientOverlayStopPositionField(ImageEditorViewModel& viewModel, ImageEditorViewState& state, int index,
                                            double shownPosition)
{
    // The position is passed on as shown, without undoing the mirroring here. An empty result
    // leaves both selections as they were.
    const std::optional<int> moved = setGradientOverlayStopPosition(viewModel, index, shownPosition);
    if (!moved)
        return;
    state.selectedGradientOverlayStopIndex = *moved;
    state.selectedGradientOverlayMidpointIndex.reset();
}

int gradientPercent(double value)
{
    const double percent = std::round(value * 100);
    // Tested after the multiplication, so a finite value that overflows when scaled also gives 0.
    if (!std::isfinite(percent))
        return 0;
    // The clamp keeps the cast within int, as converting a larger double would be undefined. 0.125
    // becomes 12.5 and then 13.
    return int(std::clamp(percent, -1e9, 1e9));
}

} // namespace nilt
