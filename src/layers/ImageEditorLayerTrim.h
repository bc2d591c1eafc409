#pragma once

#include <QRectF>
#include <QUuid>

#include <map>
#include <optional>
#include <set>

namespace nilt {

class ImageEditorViewModel;

// The trim that crops pixel layers to their visible pixels.
// NOTE: plans nothing until the trim itself lands.
[[nodiscard]] std::optional<std::map<QUuid, QRectF>> trimTransparentPixelsPlan(const ImageEditorViewModel& viewModel,
                                                                               const std::set<QUuid>& ids);
bool trimTransparentPixelsOfSelectedLayers(ImageEditorViewModel& viewModel);

} // namespace nilt
