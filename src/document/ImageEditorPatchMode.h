#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// What the patch tool's selection stands for: the area to repair (`source`)
// or the patch laid over another area (`destination`).
enum class ImageEditorPatchMode {
    source,
    destination,
};

template <>
struct EnumNames<ImageEditorPatchMode> {
    static constexpr std::array<std::string_view, 2> names{"source", "destination"};
    static constexpr std::string_view titlePrefix = "imageEditor.patchMode.";
};

} // namespace nilt
