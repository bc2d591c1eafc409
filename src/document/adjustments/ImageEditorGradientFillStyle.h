/*
 * Lists the five geometries a gradient can have and gives each its text name.
 */
#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The geometry of a gradient.
enum class ImageEditorGradientFillStyle { linear, radial, angle, reflected, diamond };

template <>
struct EnumNames<ImageEditorGradientFillStyle> {
    // Same order as the enumerators, from linear at 0 to diamond at 4.
    static constexpr std::array<std::string_view, 5> names{"linear", "radial", "angle", "reflected", "diamond"};
    static constexpr std::string_view titlePrefix = "imageEditor.gradientFill.style.";
};

} // namespace nilt
