#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// How selective colour corrections apply; `relative` is the default everywhere.
enum class ImageEditorSelectiveColorMethod { relative, absolute };

template <>
struct EnumNames<ImageEditorSelectiveColorMethod> {
    static constexpr std::array<std::string_view, 2> names{"relative", "absolute"};
    static constexpr std::string_view titlePrefix = "imageEditor.selectiveColor.method.";
};

} // namespace nilt
