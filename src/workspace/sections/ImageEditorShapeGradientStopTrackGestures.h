#pragma once

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// What the inspector's shape gradient stop track does with clicks, drags
// and double clicks on its handles and band. The track is `width` wide, its
// insets included; every x is in the track's own coordinates. The selected
// stop and the drag the view model accepted live in the window's view
// state, so the canvas handles and the track point at the same stop.
namespace ImageEditorShapeGradientStopTrackGestures {

// The stored selected index clamped into the `count` stops shown.
[[nodiscard]] int selectedIndex(const ImageEditorViewState& state, int count);
// An inner stop of a list of at least three.
[[nodiscard]] bool canRemove(int selected, int count);

// A click on stop handle `index`, or on the midpoint after stop `index`.
void select(ImageEditorViewState& state, int index);

// Each change of a drag of stop handle `index` out of `count`: the stop is
// selected; an inner stop asks the view model to begin (once it accepts)
// and follows the pointer. End stops are only selected.
void stopDragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int index, int count, double x,
                     double width);
void stopDragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int index, double x, double width);
// The same for the midpoint between stop `index` and the next: every
// midpoint may move, unless its two stops share a position.
void midpointDragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int index, double x,
                         double width);
void midpointDragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int index, double x, double width);

// A stop where the band was double clicked; the view model refuses a full
// list, a place before the first stop and a gap with no room.
std::optional<int> bandDoubleClicked(ImageEditorViewState& state, ImageEditorViewModel& viewModel, double x,
                                     double width);
// The add and remove buttons; each selects the index that comes back.
std::optional<int> addStop(ImageEditorViewState& state, ImageEditorViewModel& viewModel);
std::optional<int> removeSelectedStop(ImageEditorViewState& state, ImageEditorViewModel& viewModel);

} // namespace ImageEditorShapeGradientStopTrackGestures
} // namespace nilt
