#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The kind of an adjustment: of an adjustment layer, of the adjustments
// panel's choice and of the destructive adjustment commands.
enum class ImageEditorAdjustment {
    brightness,
    contrast,
    brightnessContrast,
    saturation,
    vibrance,
    exposure,
    hue,
    hueSaturation,
    shadowsHighlights,
    invert,
    threshold,
    posterize,
    levels,
    curves,
    colorBalance,
    blackWhite,
    channelMixer,
    photoFilter,
    colorLookup,
    selectiveColor,
    gradientMap,
    blur,
    sharpen,
};

template <>
struct EnumNames<ImageEditorAdjustment> {
    static constexpr std::array<std::string_view, 23> names{
        "brightness",  "contrast",       "brightnessContrast", "saturation", "vibrance",     "exposure",
        "hue",         "hueSaturation",  "shadowsHighlights",  "invert",     "threshold",    "posterize",
        "levels",      "curves",         "colorBalance",       "blackWhite", "channelMixer", "photoFilter",
        "colorLookup", "selectiveColor", "gradientMap",        "blur",       "sharpen",
    };
    static constexpr std::string_view titlePrefix = "imageEditor.adjustment.";
};

} // namespace nilt
