/*
 * Lists a rectangle's corners clockwise from the top left, with their text names and title prefix
 * in the same order.
 */
#pragma once

#include "platform/EnumNames.h"

namespace nilt {

enum class ImageEditorRectangleCorner {
    topLeft,
    topRight,
    bottomRight,
    bottomLeft,
};

template <>
struct EnumNames<ImageEditorRectangleCorner> {
    static constexpr std::array<std::string_view, 4> names{"topLeft", "topRight", "bottomRight", "bottomLeft"};
    static constexpr std::string_view titlePrefix = "imageEditor.properties.shapeCorner.";
};

} // namespace nilt
