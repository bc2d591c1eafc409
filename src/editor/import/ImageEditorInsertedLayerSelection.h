#pragma once

#include <QUuid>

#include <optional>
#include <set>

namespace nilt {

struct ImageEditorDocument;
class ImageEditorViewModel;

// The selection after layers were brought into `document`, the edit's:
// exactly the new layers, mask editing and the hotspot selection end, and an
// export set to the slice follows the new layers instead.
void selectInsertedLayers(ImageEditorViewModel& viewModel, ImageEditorDocument& document, const std::set<QUuid>& ids,
                          const std::optional<QUuid>& primaryID);

} // namespace nilt
