#pragma once

#include <Qt>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The keys of the Gradient Overlay edited on the canvas: Tab steps through
// its colour stops and midpoints, the horizontal arrows (and Home and End)
// move the selected one.

// A stop, or the midpoint after the stop with that index.
struct ImageEditorGradientOverlayCanvasHandleSelection {
    enum class Kind { stop, midpoint };
    Kind kind = Kind::stop;
    int index = 0;
    friend bool operator==(const ImageEditorGradientOverlayCanvasHandleSelection&,
                           const ImageEditorGradientOverlayCanvasHandleSelection&) = default;
};

namespace ImageEditorGradientOverlayCanvasHandleSelectionPolicy {
// The handle after `current` in the order stop 0, midpoint 0, stop 1, ...,
// last stop (the other way round on a reversed overlay), wrapping at both
// ends; with none selected, the first (or, backward, the last). Nothing with
// fewer than two stops.
[[nodiscard]] std::optional<ImageEditorGradientOverlayCanvasHandleSelection>
next(std::optional<ImageEditorGradientOverlayCanvasHandleSelection> current, int stopCount, bool reversed,
     bool backward);
} // namespace ImageEditorGradientOverlayCanvasHandleSelectionPolicy

namespace ImageEditorGradientOverlayStopKeyboardAction {
// A horizontal arrow nudges the handle by dx hundredths of the gradient;
// any other offset is taken and does nothing.
struct Action {
    bool isNudge = false;
    double delta = 0;
    friend bool operator==(const Action&, const Action&) = default;
};
[[nodiscard]] Action forArrowOffset(double dx, double dy);
} // namespace ImageEditorGradientOverlayStopKeyboardAction

namespace ImageEditorGradientOverlayCanvasTabKeyPolicy {
// Tab (Shift allowed) while no text input has the keys.
[[nodiscard]] bool selectsNextHandle(int key, Qt::KeyboardModifiers modifiers, bool isTextInputFocused);
} // namespace ImageEditorGradientOverlayCanvasTabKeyPolicy

namespace ImageEditorGradientOverlayCanvasBoundaryKeyPolicy {
// Home -1, End +1, without modifiers and while no text input has the keys.
[[nodiscard]] std::optional<double> boundaryDirection(int key, Qt::KeyboardModifiers modifiers,
                                                      bool isTextInputFocused);
} // namespace ImageEditorGradientOverlayCanvasBoundaryKeyPolicy

// How many colour stops the overlay edited on the canvas is drawn with: its
// own list when it holds two or more, else its start and end colours.
[[nodiscard]] int activeGradientOverlayStopCount(const ImageEditorViewModel& viewModel);

} // namespace nilt
