#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Which colour an eyedropper sample sets.
enum class ImageEditorColorSampleTarget { foreground, background };

template <>
struct EnumNames<ImageEditorColorSampleTarget> {
    static constexpr std::array<std::string_view, 2> names{"foreground", "background"};
};

} // namespace nilt
