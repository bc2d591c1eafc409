#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Placement of text inside a paragraph box of fixed height.
enum class ImageEditorTextVerticalAlignment {
    top,
    center,
    bottom,
};

template <>
struct EnumNames<ImageEditorTextVerticalAlignment> {
    static constexpr std::array<std::string_view, 3> names{"top", "center", "bottom"};
    static constexpr std::string_view titlePrefix = "imageEditor.textVerticalAlignment.";
};

} // namespace nilt
