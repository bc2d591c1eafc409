#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// What a colour sampled in the Color Range sheet does to its colour lists.
enum class ImageEditorColorRangeSampleMode {
    replace,
    add,
    subtract,
};

template <>
struct EnumNames<ImageEditorColorRangeSampleMode> {
    static constexpr std::array<std::string_view, 3> names{"replace", "add", "subtract"};
    static constexpr std::string_view titlePrefix = "imageEditor.colorRange.sampleMode.";
};

} // namespace nilt
