/*
 * Lists the stroke dash presets, their names in the same order as the enumerators, and the lengths
 * each one stands for.
 */
#pragma once

#include "platform/EnumNames.h"

#include <vector>

namespace nilt {

enum class ImageEditorStrokeDashPreset {
    solid,
    dash,
    dot,
    longDash,
    custom,
};

template <>
struct EnumNames<ImageEditorStrokeDashPreset> {
    static constexpr std::array<std::string_view, 5> names{"solid", "dash", "dot", "longDash", "custom"};
    static constexpr std::string_view titlePrefix = "imageEditor.properties.shapeStrokeDash.";
};

// The preset's dash and gap lengths in pixels; empty for a continuous line.
inline std::vector<double> pattern(ImageEditorStrokeDashPreset preset)
{
    switch (preset) {
    case ImageEditorStrokeDashPreset::solid:
        return {};
    case ImageEditorStrokeDashPreset::dash:
        return {6, 3};
    case ImageEditorStrokeDashPreset::dot:
        return {2, 2};
    case ImageEditorStrokeDashPreset::longDash:
        return {12, 4};
    // Custom carries no lengths of its own, so its result equals that of solid and callers must
    // check the preset to tell them apart.
    case ImageEditorStrokeDashPreset::custom:
        return {};
    }
    // Reached only by a value outside the enumerators.
    return {};
}

} // namespace nilt
