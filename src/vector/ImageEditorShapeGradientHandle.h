#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The end handles of a shape's linear gradient on the canvas.
enum class ImageEditorShapeGradientHandle { start, end };

template <>
struct EnumNames<ImageEditorShapeGradientHandle> {
    static constexpr std::array<std::string_view, 2> names{"start", "end"};
};

// The handles of a shape's radial gradient on the canvas.
enum class ImageEditorShapeRadialGradientHandle { center, radius };

template <>
struct EnumNames<ImageEditorShapeRadialGradientHandle> {
    static constexpr std::array<std::string_view, 2> names{"center", "radius"};
};

} // namespace nilt
