#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// What a move-tool click with auto-select picks: the outermost group
// enclosing the hit layer, or the hit layer itself.
enum class ImageEditorMoveAutoSelectTarget {
    group,
    layer,
};

template <>
struct EnumNames<ImageEditorMoveAutoSelectTarget> {
    static constexpr std::array<std::string_view, 2> names{"group", "layer"};
    static constexpr std::string_view titlePrefix = "imageEditor.option.moveAutoSelectTarget.";
};

} // namespace nilt
