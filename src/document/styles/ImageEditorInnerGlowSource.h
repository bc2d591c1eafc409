#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Where an inner glow starts.
enum class ImageEditorInnerGlowSource { edge, center };

template <>
struct EnumNames<ImageEditorInnerGlowSource> {
    static constexpr std::array<std::string_view, 2> names{"edge", "center"};
    static constexpr std::string_view titlePrefix = "imageEditor.innerGlowSource.";
};

} // namespace nilt
