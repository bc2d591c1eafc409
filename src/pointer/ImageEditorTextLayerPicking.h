#pragma once

#include <QPointF>
#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Selects the topmost visible text layer whose frame, grown by `tolerance`
// document pixels, holds `point`, passing over `skippedLayerID`. False, with
// the selection untouched, when none is hit.
bool selectTextLayerAtPoint(ImageEditorViewModel& viewModel, const std::optional<QUuid>& skippedLayerID, QPointF point,
                            double tolerance);

} // namespace nilt
