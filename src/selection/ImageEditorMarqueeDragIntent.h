#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Whether a marquee drag draws a new selection or moves the existing one;
// decided at the drag's first sample.
enum class ImageEditorMarqueeDragIntent { createSelection, moveExistingSelection };

template <>
struct EnumNames<ImageEditorMarqueeDragIntent> {
    static constexpr std::array<std::string_view, 2> names{"createSelection", "moveExistingSelection"};
};

} // namespace nilt
