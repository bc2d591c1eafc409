#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The groups the new-canvas sheet shows its presets in. Not stored.
enum class NiltCanvasPresetCategory {
    phone,
    tablet,
    web,
    desktop,
    social,
};

template <>
struct EnumNames<NiltCanvasPresetCategory> {
    static constexpr std::array<std::string_view, 5> names{"phone", "tablet", "web", "desktop", "social"};
    static constexpr std::string_view titlePrefix = "nilt.canvasPresetCategory.";
};

} // namespace nilt
