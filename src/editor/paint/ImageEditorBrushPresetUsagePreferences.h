#pragma once

#include "editor/paint/ImageEditorPresetUsagePolicy.h"

namespace nilt {

// The favourite and recent brush presets.
struct ImageEditorBrushPresetUsageKind {
    static constexpr QLatin1String defaultsKey{"trelm.nilt.imageEditor.brushPresetUsage"};
};
using ImageEditorBrushPresetUsagePreferences = ImageEditorPresetUsagePreferences<ImageEditorBrushPresetUsageKind>;

} // namespace nilt
