#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// How the objects a move-tool box drag takes combine with the layer selection.
enum class ImageEditorObjectBoxSelectionMode { replace, add, subtract, intersect };

template <>
struct EnumNames<ImageEditorObjectBoxSelectionMode> {
    static constexpr std::array<std::string_view, 4> names{"replace", "add", "subtract", "intersect"};
};

} // namespace nilt
