#pragma once

#include "editor/paint/ImageEditorPresetUsagePolicy.h"

namespace nilt {

// The favourite and recent layer style presets; ids may name built-in
// presets as well as custom ones.
struct ImageEditorLayerStylePresetUsageKind {
    static constexpr QLatin1String defaultsKey{"trelm.nilt.imageEditor.layerStylePresetUsage"};
};
using ImageEditorLayerStylePresetUsagePreferences =
    ImageEditorPresetUsagePreferences<ImageEditorLayerStylePresetUsageKind>;

} // namespace nilt
