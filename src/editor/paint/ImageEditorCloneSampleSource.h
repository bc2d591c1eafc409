#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The pixels a sampling tool (clone stamp, healing brush, patch, smudge)
// reads: the target layer alone, it and the layers below, or everything
// visible. Menus list the cases in this order.
enum class ImageEditorCloneSampleSource {
    currentLayer,
    currentAndBelow,
    allVisible,
};

template <>
struct EnumNames<ImageEditorCloneSampleSource> {
    static constexpr std::array<std::string_view, 3> names{"currentLayer", "currentAndBelow", "allVisible"};
    static constexpr std::string_view titlePrefix = "imageEditor.cloneSampleSource.";
};

} // namespace nilt
