#pragma once

#include "platform/EnumNames.h"

#include <QString>

#include <optional>

namespace nilt {

enum class ImageEditorStrokeCap {
    butt,
    round,
    square,
};

template <>
struct EnumNames<ImageEditorStrokeCap> {
    static constexpr std::array<std::string_view, 3> names{"butt", "round", "square"};
};

// From a Figma stroke cap text, compared in upper case; absent and unknown
// texts (and the arrow caps, which are decorations) give `round`.
ImageEditorStrokeCap strokeCapFromFigma(const std::optional<QString>& figmaStrokeCap);

} // namespace nilt
