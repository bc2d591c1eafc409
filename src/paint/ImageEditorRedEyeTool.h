#pragma once

#include <QPointF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// A click of the red-eye tool: corrects the selected pixel layer in a disc
// of the brush size around `point` (a canvas point), at the brush opacity,
// inside the selection, as one undo step. Nothing without a point; a
// refusal (a layer mask being edited, no pixel layer whose pixels may
// change, nothing red enough in the disc) changes nothing and says why in
// the status line.
void applyRedEye(ImageEditorViewModel& viewModel, std::optional<QPointF> point);

} // namespace nilt
