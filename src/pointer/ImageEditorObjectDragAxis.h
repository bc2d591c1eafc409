#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The axis a Shift-constrained drag keeps.
enum class ImageEditorObjectDragAxis { horizontal, vertical };

template <>
struct EnumNames<ImageEditorObjectDragAxis> {
    static constexpr std::array<std::string_view, 2> names{"horizontal", "vertical"};
};

} // namespace nilt
