#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The ink components of one selective colour range.
enum class ImageEditorSelectiveColorComponent { cyan, magenta, yellow, black };

template <>
struct EnumNames<ImageEditorSelectiveColorComponent> {
    static constexpr std::array<std::string_view, 4> names{"cyan", "magenta", "yellow", "black"};
    static constexpr std::string_view titlePrefix = "imageEditor.selectiveColor.component.";
};

} // namespace nilt
