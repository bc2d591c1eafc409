#pragma once

#include "platform/EnumNames.h"

#include <array>
#include <string_view>

namespace nilt {

// The four lock flags of a layer, so that a command can take the kind as an
// argument: full (`isLocked`), pixels, position and transparent pixels.
enum class ImageEditorLayerLockKind { full, pixels, position, transparentPixels };

template <>
struct EnumNames<ImageEditorLayerLockKind> {
    static constexpr std::array<std::string_view, 4> names{"full", "pixels", "position", "transparentPixels"};
};

} // namespace nilt
