#pragma once

#include "platform/EnumNames.h"

#include <QString>

namespace nilt {

// The marquee tool's shape option.
enum class ImageEditorMarqueeShape {
    rectangle,
    square,
    ellipse,
    circle,
};

template <>
struct EnumNames<ImageEditorMarqueeShape> {
    static constexpr std::array<std::string_view, 4> names{"rectangle", "square", "ellipse", "circle"};
    static constexpr std::string_view titlePrefix = "imageEditor.marqueeShape.";
};

QString symbolName(ImageEditorMarqueeShape shape);

// Selects the ellipse selection instead of the rectangle one.
bool isElliptical(ImageEditorMarqueeShape shape);

// The drag keeps width and height equal.
bool isConstrained(ImageEditorMarqueeShape shape);

} // namespace nilt
