/*
 * Decides what the keys do to the overlay's handles, without changing the view model. The key
 * tests and the arrow conversion work on their arguments alone, and the step to another handle
 * rebuilds the handle order from the stop count at each call. That count comes from the same
 * target layer as the canvas axis.
 */
#include "paint/ImageEditorGradientOverlayKeyboardPolicies.h"

#include "paint/ImageEditorGradientOverlayCanvasGeometry.h"

#include <cmath>
#include <vector>

namespace nilt {

namespace ImageEditorGradientOverlayCanvasHandleSelectionPolicy {

std::optional<ImageEditorGradientOverlayCanvasHandleSelection>
next(std::optional<ImageEditorGradientOverlayCanvasHandleSelection> current, int stopCount, bool reversed,
     bool backward)
{
    using Selection = ImageEditorGradientOverlayCanvasHandleSelection;
    if (stopCount < 2)
        return std::nullopt;
    // Stops and midpoints alternate, with no midpoint after the last stop: 3 stops give 5 handles.
    std::vector<Selection> order;
    for (int index = 0; index < stopCount; ++index) {
        order.push_back({Selection::Kind::stop, index});
        if (index + 1 < stopCount)
            order.push_back({Selection::Kind::midpoint, index});
    }
    const int count = int(order.size());
    // Going backward on a reversed overlay cancels out, so it walks the list forward.
    const bool forward = backward == reversed;
    int position = -1;
    for (int i = 0; current && i < count; ++i) {
        if (order[size_t(i)] == *current)
            position = i;
    }
    // A selection whose index is no longer in the list also lands here and counts as none.
    if (position < 0)
        return forward ? order.front() : order.back();
    // Adding count - 1 steps back without a negative remainder: of 5 handles, position 0 goes to
    // 4.
    return order[size_t((position + (forward ? 1 : count - 1)) % count)];
}

} // namespace ImageEditorGradientOverlayCanvasHandleSelectionPolicy

namespace ImageEditorGradientOverlayStopKeyboardAction {

Action forArrowOffset(double dx, double dy)
{
    // A NaN dy differs from 0 and so gives no nudge either.
    if (!std::isfinite(dx) || dx == 0 || dy != 0)
        return {};
    return {true, dx / 100};
}

} // namespace ImageEditorGradientOverlayStopKeyboardAction

namespace ImageEditorGradientOverlayCanvasTabKeyPolicy {

bool selectsNextHandle(int key, Qt::KeyboardModifiers modifiers, bool isTextInputFocused)
{
    // Qt usually reports Shift+Tab as Backtab, hence both keys.
    return (key == Qt::Key_Tab || key == Qt::Key_Backtab) && !isTextInputFocused
           && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace ImageEditorGradientOverlayCanvasTabKeyPolicy

namespace ImageEditorGradientOverlayCanvasBoundaryKeyPolicy {

std::optional<double> boundaryDirection(int key, Qt::KeyboardModifiers modifiers, bool isTextInputFocused)
{
    // Other modifiers, such as the keypad's, are masked out and do not block Home or End.
    const Qt::KeyboardModifiers set =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (isTextInputFocused || set != Qt::NoModifier)
        return std::nullopt;
    if (key == Qt::Key_Home)
        return -1.0;
    if (key == Qt::Key_End)
        return 1.0;
    return std::nullopt;
}

} // namespace ImageEditorGradientOverlayCanvasBoundaryKeyPolicy

int activeGradientOverlayStopCount(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = gradientOverlayCanvasTargetLayer(viewModel);
    if (!layer)
        return 0;
    const auto& stops = layer->style->gradientOverlayColorStops;
    // A list with a single stop counts as 2, like no list at all.
    return stops && stops->size() >= 2 ? int(stops->size()) : 2;
}

} // namespace nilt
