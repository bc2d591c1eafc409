#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The ten effects in the order every list and query uses.
enum class ImageEditorLayerStyleEffect {
    stroke,
    shadow,
    innerShadow,
    outerGlow,
    innerGlow,
    colorOverlay,
    gradientOverlay,
    patternOverlay,
    satin,
    bevel
};

template <>
struct EnumNames<ImageEditorLayerStyleEffect> {
    static constexpr std::array<std::string_view, 10> names{
        "stroke",       "shadow",          "innerShadow",    "outerGlow", "innerGlow",
        "colorOverlay", "gradientOverlay", "patternOverlay", "satin",     "bevel"};
};

// The effects that can follow the document's global light.
enum class ImageEditorLayerLightEffect { shadow, innerShadow, bevel };

template <>
struct EnumNames<ImageEditorLayerLightEffect> {
    static constexpr std::array<std::string_view, 3> names{"shadow", "innerShadow", "bevel"};
};

// The effect a light effect is.
constexpr ImageEditorLayerStyleEffect styleEffect(ImageEditorLayerLightEffect effect)
{
    switch (effect) {
    case ImageEditorLayerLightEffect::shadow:
        return ImageEditorLayerStyleEffect::shadow;
    case ImageEditorLayerLightEffect::innerShadow:
        return ImageEditorLayerStyleEffect::innerShadow;
    case ImageEditorLayerLightEffect::bevel:
        break;
    }
    return ImageEditorLayerStyleEffect::bevel;
}

} // namespace nilt
