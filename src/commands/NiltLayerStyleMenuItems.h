#pragma once

#include "commands/NiltMenuModel.h"

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The layer style commands, shown by the Layer menu's style submenu and by
// the Window menu's styles entry after its own panel item.
[[nodiscard]] std::vector<NiltMenuItem> layerStyleMenuItems(ImageEditorViewModel* model);

} // namespace nilt
