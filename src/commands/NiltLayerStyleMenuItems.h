#pragma once

#include "commands/NiltMenuModel.h"

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The layer style commands, shown by the Layer menu's style submenu and by
// the Window menu's styles entry after its own panel item.
[[nodiscard]] std::vector<NiltMenuItem> layerStyleMenuItems(ImageEditorViewModel* model);
// The style presets: favourites, recents, built-in and custom presets, each
// with its thumbnail, the favourite's star and the matching one checked;
// then create, delete the matching custom preset, and manage.
[[nodiscard]] std::vector<NiltMenuItem> layerStylePresetMenuItems(ImageEditorViewModel* model);

} // namespace nilt
