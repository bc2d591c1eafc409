#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// How the offset filter fills the pixels its shift uncovers.
enum class ImageEditorOffsetUndefinedAreaMode { wrapAround, repeatEdgePixels, transparent };

template <>
struct EnumNames<ImageEditorOffsetUndefinedAreaMode> {
    static constexpr std::array<std::string_view, 3> names{"wrapAround", "repeatEdgePixels", "transparent"};
    static constexpr std::string_view titlePrefix = "imageEditor.filter.offsetUndefinedArea.";
};

} // namespace nilt
