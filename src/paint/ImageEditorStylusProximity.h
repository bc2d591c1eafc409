#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Which end of a stylus is near the tablet.
enum class ImageEditorStylusProximity { none, pen, eraser };

template <>
struct EnumNames<ImageEditorStylusProximity> {
    static constexpr std::array<std::string_view, 3> names{"none", "pen", "eraser"};
};

constexpr bool isPen(ImageEditorStylusProximity proximity) { return proximity == ImageEditorStylusProximity::pen; }

constexpr bool isEraser(ImageEditorStylusProximity proximity)
{
    return proximity == ImageEditorStylusProximity::eraser;
}

} // namespace nilt
