#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Where a gradient's start and end colours come from when it has no stops.
enum class ImageEditorGradientFillPreset { blackWhite, sunset, blueOrange, purpleTeal, foregroundBackground, custom };

template <>
struct EnumNames<ImageEditorGradientFillPreset> {
    static constexpr std::array<std::string_view, 6> names{"blackWhite",           "sunset", "blueOrange", "purpleTeal",
                                                           "foregroundBackground", "custom"};
    static constexpr std::string_view titlePrefix = "imageEditor.gradientFill.preset.";
};

} // namespace nilt
