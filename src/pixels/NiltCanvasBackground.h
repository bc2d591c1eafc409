#pragma once

#include "platform/EnumNames.h"
#include "platform/RGBAColor.h"

namespace nilt {

// The background a new canvas is filled with.
enum class NiltCanvasBackground {
    white,
    transparent,
};

template <>
struct EnumNames<NiltCanvasBackground> {
    static constexpr std::array<std::string_view, 2> names{"white", "transparent"};
    static constexpr std::string_view titlePrefix = "nilt.canvasBackground.";
};

// Opaque white, or the fully transparent clear colour.
constexpr RGBAColor color(NiltCanvasBackground background)
{
    return background == NiltCanvasBackground::white ? RGBAColor::white() : RGBAColor::clear();
}

} // namespace nilt
