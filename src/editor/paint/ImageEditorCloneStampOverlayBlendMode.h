#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// How the clone source overlay under the brush is drawn over the canvas.
enum class ImageEditorCloneStampOverlayBlendMode {
    normal,
    darken,
    lighten,
    difference,
};

template <>
struct EnumNames<ImageEditorCloneStampOverlayBlendMode> {
    static constexpr std::array<std::string_view, 4> names{"normal", "darken", "lighten", "difference"};
    static constexpr std::string_view titlePrefix = "imageEditor.cloneSourceOverlayBlendMode.";
};

} // namespace nilt
