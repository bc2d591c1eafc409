#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// What fills the stroke of a layer style.
enum class ImageEditorStrokeFillType { color, gradient, pattern };

template <>
struct EnumNames<ImageEditorStrokeFillType> {
    static constexpr std::array<std::string_view, 3> names{"color", "gradient", "pattern"};
    static constexpr std::string_view titlePrefix = "imageEditor.strokeFillType.";
};

} // namespace nilt
