#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Which part of the canvas the quick-mask overlay tints: the unselected
// (`maskedAreas`) or the selected part. It also decides the tone quick-mask
// painting lays down and whether the grey preview is inverted.
enum class ImageEditorQuickMaskOverlayTarget {
    maskedAreas,
    selectedAreas,
};

template <>
struct EnumNames<ImageEditorQuickMaskOverlayTarget> {
    static constexpr std::array<std::string_view, 2> names{"maskedAreas", "selectedAreas"};
    static constexpr std::string_view titlePrefix = "imageEditor.quickMask.target.";
};

} // namespace nilt
