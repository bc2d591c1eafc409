#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Which side of a bevel is lit.
enum class ImageEditorBevelDirection { up, down };

template <>
struct EnumNames<ImageEditorBevelDirection> {
    static constexpr std::array<std::string_view, 2> names{"up", "down"};
    static constexpr std::string_view titlePrefix = "imageEditor.bevelDirection.";
};

} // namespace nilt
