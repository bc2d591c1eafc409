/*
 * Pairs three shape kinds with their text names, listed in the same order as the enumerators they
 * belong to.
 */
#pragma once

#include "platform/EnumNames.h"

namespace nilt {

enum class ImageEditorShapeKind {
    rectangle,
    ellipse,
    path,
};

template <>
struct EnumNames<ImageEditorShapeKind> {
    static constexpr std::array<std::string_view, 3> names{"rectangle", "ellipse", "path"};
    static constexpr std::string_view titlePrefix = "imageEditor.shape.";
};

} // namespace nilt
