#pragma once

#include "platform/EnumNames.h"

#include <span>

namespace nilt {

// The gradient of the gradient map adjustment.
enum class ImageEditorGradientMapPreset { blackWhite, sepia, blueOrange, purpleTeal, custom };

template <>
struct EnumNames<ImageEditorGradientMapPreset> {
    static constexpr std::array<std::string_view, 5> names{"blackWhite", "sepia", "blueOrange", "purpleTeal", "custom"};
    static constexpr std::string_view titlePrefix = "imageEditor.gradientMap.preset.";
};

// One stop of a gradient map: position and colour, all 0...1.
struct ImageEditorGradientMapStop {
    double position = 0;
    double red = 0;
    double green = 0;
    double blue = 0;

    friend bool operator==(const ImageEditorGradientMapStop&, const ImageEditorGradientMapStop&) = default;
};

// The stops of a fixed preset, in order. `custom` has none here: its two
// stops are the shadow and highlight colours of the adjustment settings.
std::span<const ImageEditorGradientMapStop> fixedStops(ImageEditorGradientMapPreset preset);

} // namespace nilt
