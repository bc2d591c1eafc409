#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The channel the levels and curves editors show. Editor state only; not
// part of the settings record.
enum class ImageEditorLevelsChannel { rgb, red, green, blue };

template <>
struct EnumNames<ImageEditorLevelsChannel> {
    static constexpr std::array<std::string_view, 4> names{"rgb", "red", "green", "blue"};
    static constexpr std::string_view titlePrefix = "imageEditor.levels.channel.";
};

} // namespace nilt
