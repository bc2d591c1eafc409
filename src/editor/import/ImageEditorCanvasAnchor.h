#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The point of the old canvas that stays fixed when the canvas size
// changes; the cases read a 3 by 3 grid row by row.
enum class ImageEditorCanvasAnchor {
    topLeft,
    top,
    topRight,
    left,
    center,
    right,
    bottomLeft,
    bottom,
    bottomRight,
};

template <>
struct EnumNames<ImageEditorCanvasAnchor> {
    static constexpr std::array<std::string_view, 9> names{"topLeft", "top",        "topRight", "left",       "center",
                                                           "right",   "bottomLeft", "bottom",   "bottomRight"};
    static constexpr std::string_view titlePrefix = "imageEditor.canvasAnchor.";
};

} // namespace nilt
