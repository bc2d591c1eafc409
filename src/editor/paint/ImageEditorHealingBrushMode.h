#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Healing from a source point the user set (`source`) or from the
// surroundings of the stroke (`spot`).
enum class ImageEditorHealingBrushMode {
    source,
    spot,
};

template <>
struct EnumNames<ImageEditorHealingBrushMode> {
    static constexpr std::array<std::string_view, 2> names{"source", "spot"};
    static constexpr std::string_view titlePrefix = "imageEditor.healingMode.";
};

} // namespace nilt
