#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// What the move tool's align and distribute commands align to.
enum class ImageEditorMoveAlignmentTarget {
    selectedLayers,
    canvas,
    pixelSelection,
};

template <>
struct EnumNames<ImageEditorMoveAlignmentTarget> {
    static constexpr std::array<std::string_view, 3> names{"selectedLayers", "canvas", "pixelSelection"};
    static constexpr std::string_view titlePrefix = "imageEditor.option.moveAlignmentTarget.";
};

} // namespace nilt
