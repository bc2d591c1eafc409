#pragma once

#include "editor/styles/ImageEditorLayerStylePreset.h"

#include <vector>

namespace nilt::ImageEditorLayerStyleBuiltInPresetCatalog {

// The six built-in presets in catalogue order: soft shadow, clean outline,
// glass button, gold bevel, neon glow and sticker. Built on every call, so
// the names follow the current localisation; the ids and styles never change.
std::vector<ImageEditorLayerStylePreset> presets();

} // namespace nilt::ImageEditorLayerStyleBuiltInPresetCatalog
