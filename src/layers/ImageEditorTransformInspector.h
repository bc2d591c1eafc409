#pragma once

#include <QRectF>
#include <QString>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The X, Y, W and H fields of the transform inspector and the one-line
// description of the selected objects in the info readout, both read from
// the transform bounds.

// Min x, min y, width and height of the selection's transform bounds;
// nothing without bounds or while a layer mask is being edited.
[[nodiscard]] std::optional<double> transformInspectorX(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<double> transformInspectorY(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<double> transformInspectorWidth(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<double> transformInspectorHeight(const ImageEditorViewModel& viewModel);

// One inspector edit, one undo step. A field sends its own value alone: a
// new X or Y moves the layers, a new W or H scales them about the bounds'
// origin (with `aspectLocked` the other side follows). Ignored during a
// canvas gesture, for values that are not finite, for layers that may not
// move (or transform, for a size) and when nothing would change. A size
// beyond the bitmap limits is refused with "layerFitTooLarge" before
// anything is drawn.
void applyTransformInspector(ImageEditorViewModel& viewModel, std::optional<double> x, std::optional<double> y,
                             std::optional<double> width, std::optional<double> height, bool aspectLocked);
// Moves the selection so `bounds` starts at (x, y); a missing coordinate
// stays.
void applyTransformInspectorPosition(ImageEditorViewModel& viewModel, std::optional<double> x, std::optional<double> y,
                                     const QRectF& bounds);

// "X: … Y: … W: … H: …" of the moving or selected bounds, with the live
// offset, size change or angle while a gesture runs and the object count for
// more than one selected layer.
[[nodiscard]] QString transformInfoText(const ImageEditorViewModel& viewModel);
// A whole number within 0.005 prints as an integer, anything else with one
// decimal in the current locale.
[[nodiscard]] QString transformInfoNumberText(double value);

} // namespace nilt
