#pragma once

#include "platform/EnumNames.h"

#include <QString>

#include <optional>

namespace nilt {

// The mark drawn at an end of an open path.
enum class ImageEditorStrokeDecoration {
    none,
    openArrow,
    filledArrow,
    filledTriangle,
    filledDiamond,
    filledCircle,
};

template <>
struct EnumNames<ImageEditorStrokeDecoration> {
    static constexpr std::array<std::string_view, 6> names{"none",           "openArrow",     "filledArrow",
                                                           "filledTriangle", "filledDiamond", "filledCircle"};
};

// From a Figma stroke cap text, compared in upper case: the arrow and filled
// caps give their mark, anything else `none`.
ImageEditorStrokeDecoration strokeDecorationFromFigma(const std::optional<QString>& figmaStrokeCap);

} // namespace nilt
