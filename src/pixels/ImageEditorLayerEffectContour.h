#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Fixed curves that remap an effect's coverage. `cone` and `ring` are not
// monotonic: at full coverage they make a solid area transparent.
enum class ImageEditorLayerEffectContour { linear, soft, steep, cone, ring };

template <>
struct EnumNames<ImageEditorLayerEffectContour> {
    static constexpr std::array<std::string_view, 5> names{"linear", "soft", "steep", "cone", "ring"};
    static constexpr std::string_view titlePrefix = "imageEditor.layerEffectContour.";
};

// x clamped to 0...1 (NaN counts as 0), then linear x, soft x^1.7,
// steep x^0.55, cone sin(πx), ring sin(2πx)².
double curveValue(ImageEditorLayerEffectContour contour, double x);

} // namespace nilt
