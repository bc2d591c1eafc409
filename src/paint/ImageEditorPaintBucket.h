#pragma once

#include <QPointF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// A click of the paint bucket: fills the selected layer's pixels that match
// the clicked one (connected to it, or all of them) with the foreground
// colour at the brush opacity, inside the selection, as one undo step. A
// click off the layer or off the selection, or a fill that would change no
// pixel the user can see, changes nothing and says so.
void applyPaintBucket(ImageEditorViewModel& viewModel, std::optional<QPointF> point);

// Whether a click there would reach the fill; the canvas picks its pointer
// from it. Changes nothing.
[[nodiscard]] bool canApplyPaintBucket(const ImageEditorViewModel& viewModel, std::optional<QPointF> point);

// Without a selection every point; with one, a point on a pixel the
// selection covers at all, inside the canvas.
[[nodiscard]] bool isCanvasPointSelected(const ImageEditorViewModel& viewModel, QPointF point);

} // namespace nilt
