#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Whether the sponge adds or removes saturation.
enum class ImageEditorSpongeMode {
    saturate,
    desaturate,
};

template <>
struct EnumNames<ImageEditorSpongeMode> {
    static constexpr std::array<std::string_view, 2> names{"saturate", "desaturate"};
    static constexpr std::string_view titlePrefix = "imageEditor.spongeMode.";
};

} // namespace nilt
