#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// How quick mask mode shows the selection: a tinted overlay over the
// document, or a grey picture of the mask in its place.
enum class ImageEditorQuickMaskPreviewMode {
    overlay,
    grayscale,
};

template <>
struct EnumNames<ImageEditorQuickMaskPreviewMode> {
    static constexpr std::array<std::string_view, 2> names{"overlay", "grayscale"};
    static constexpr std::string_view titlePrefix = "imageEditor.quickMask.preview.";
};

} // namespace nilt
