#pragma once

#include "commands/NiltMenuModel.h"

#include <vector>

namespace nilt {

class ImageEditorViewModel;
class NiltCommandContext;

// The Window menu's brush presets: favourites, recents, built-in and custom
// presets (a star on favourites, a check on the one the brush matches), then
// the commands on presets and on the selected one.
[[nodiscard]] std::vector<NiltMenuItem> brushPresetMenuItems(NiltCommandContext* context, ImageEditorViewModel* model);

} // namespace nilt
