#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// How a previewed layer mask is shown: alone as a grey image, or as a
// tinted overlay on the composite.
enum class ImageEditorLayerMaskPreviewMode {
    solo,
    rubylith,
};

template <>
struct EnumNames<ImageEditorLayerMaskPreviewMode> {
    static constexpr std::array<std::string_view, 2> names{"solo", "rubylith"};
};

} // namespace nilt
