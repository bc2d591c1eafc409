#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// What the export preview shows behind transparent pixels.
enum class ImageEditorPreviewBackdrop {
    checkerboard,
    white,
    black,
};

template <>
struct EnumNames<ImageEditorPreviewBackdrop> {
    static constexpr std::array<std::string_view, 3> names{"checkerboard", "white", "black"};
};

} // namespace nilt
