#pragma once

#include "platform/EnumNames.h"

#include <Qt>

namespace nilt {

// Horizontal alignment of the lines of a text layer.
enum class ImageEditorTextAlignment {
    left,
    center,
    right,
    justified,
};

template <>
struct EnumNames<ImageEditorTextAlignment> {
    static constexpr std::array<std::string_view, 4> names{"left", "center", "right", "justified"};
    static constexpr std::string_view titlePrefix = "imageEditor.textAlignment.";
};

// The paragraph alignment the text system lays lines out with.
constexpr Qt::Alignment paragraphAlignment(ImageEditorTextAlignment alignment)
{
    switch (alignment) {
    case ImageEditorTextAlignment::left:
        return Qt::AlignLeft;
    case ImageEditorTextAlignment::center:
        return Qt::AlignHCenter;
    case ImageEditorTextAlignment::right:
        return Qt::AlignRight;
    case ImageEditorTextAlignment::justified:
        return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

} // namespace nilt
