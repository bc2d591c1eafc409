#pragma once

#include "platform/EnumNames.h"

#include <QString>

#include <optional>

namespace nilt {

enum class ImageEditorStrokeJoin {
    miter,
    round,
    bevel,
};

template <>
struct EnumNames<ImageEditorStrokeJoin> {
    static constexpr std::array<std::string_view, 3> names{"miter", "round", "bevel"};
};

// From a Figma stroke join text: "MITER" and "BEVEL" by name, anything else
// (absent included) `round`.
ImageEditorStrokeJoin strokeJoinFromFigma(const std::optional<QString>& figmaStrokeJoin);

} // namespace nilt
