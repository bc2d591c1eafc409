#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The zoom of the export preview.
enum class ImageEditorPreviewZoomMode {
    fit,
    actualPixels,
    doublePixels,
};

template <>
struct EnumNames<ImageEditorPreviewZoomMode> {
    static constexpr std::array<std::string_view, 3> names{"fit", "actualPixels", "doublePixels"};
};

} // namespace nilt
