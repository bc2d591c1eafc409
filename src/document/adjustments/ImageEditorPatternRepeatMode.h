#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// How pattern tiles are laid next to each other.
enum class ImageEditorPatternRepeatMode { tile, mirror, brick, halfDrop, quarterDrop };

template <>
struct EnumNames<ImageEditorPatternRepeatMode> {
    static constexpr std::array<std::string_view, 5> names{"tile", "mirror", "brick", "halfDrop", "quarterDrop"};
    static constexpr std::string_view titlePrefix = "imageEditor.patternRepeat.";
};

} // namespace nilt
