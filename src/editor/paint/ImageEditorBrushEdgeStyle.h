#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// How a tip meets the pixels at its rim: soft sub-pixel edges for the brush
// and the eraser, all-or-nothing pixels for the pencil.
enum class ImageEditorBrushEdgeStyle { antialiased, aliased };

template <>
struct EnumNames<ImageEditorBrushEdgeStyle> {
    static constexpr std::array<std::string_view, 2> names{"antialiased", "aliased"};
};

} // namespace nilt
