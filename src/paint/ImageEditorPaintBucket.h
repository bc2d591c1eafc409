#pragma once

#include <QPointF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// A click of the paint bucket: fills the selected layer's pixels that match
// the clicked one (connected to it, or all of them) with the foreground
// colour at the brush opacity, inside the selection, as one undo step.
// Every click that does not fill says why in the status line: off the
// canvas, the layer or the selection, on a mask, a hidden layer or one
// without pixels of its own, a lock, a fill that would change no pixel the
// user can see, or too little memory.
void applyPaintBucket(ImageEditorViewModel& viewModel, std::optional<QPointF> point);

// Whether a click there would reach the fill; the canvas picks its pointer
// from it. Changes nothing.
[[nodiscard]] bool canApplyPaintBucket(const ImageEditorViewModel& viewModel, std::optional<QPointF> point);

// Without a selection every point; with one, a point on a pixel the
// selection covers at all, inside the canvas.
[[nodiscard]] bool isCanvasPointSelected(const ImageEditorViewModel& viewModel, QPointF point);

} // namespace nilt
