#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Which layers a move-tool box drag takes: those whose frame the box
// touches, or those it contains entirely.
enum class ImageEditorObjectBoxSelectionInclusion {
    touching,
    contained,
};

template <>
struct EnumNames<ImageEditorObjectBoxSelectionInclusion> {
    static constexpr std::array<std::string_view, 2> names{"touching", "contained"};
    static constexpr std::string_view titlePrefix = "imageEditor.option.moveBoxSelectionInclusion.";
};

} // namespace nilt
