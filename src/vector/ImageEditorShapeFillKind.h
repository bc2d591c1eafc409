/*
 * Maps between the fill choices of the style controls and the optional gradient style of a shape's
 * fill, with `solid` standing for no style. The two functions undo each other for the five
 * gradient styles, so a new style needs a case in both, an enumerator and a name.
 */
#pragma once

#include "document/adjustments/ImageEditorGradientFillStyle.h"
#include "platform/EnumNames.h"

#include <optional>

namespace nilt {

// A shape's fill as the style controls offer it: a solid colour or one of
// the five gradient styles.
enum class ImageEditorShapeFillKind {
    solid,
    linearGradient,
    radialGradient,
    angleGradient,
    reflectedGradient,
    diamondGradient,
};

template <>
struct EnumNames<ImageEditorShapeFillKind> {
    // The names stand in the order of the enumerators, six of each; keep both lists in step when
    // adding a kind.
    static constexpr std::array<std::string_view, 6> names{"solid",         "linearGradient",    "radialGradient",
                                                           "angleGradient", "reflectedGradient", "diamondGradient"};
    static constexpr std::string_view titlePrefix = "imageEditor.properties.shapeFillKind.";
};

// The gradient style of a gradient fill kind; nothing for `solid`.
constexpr std::optional<ImageEditorGradientFillStyle> gradientStyle(ImageEditorShapeFillKind kind)
{
    // There is no default case, so a compiler that checks switches can point out an enumerator
    // left out here.
    switch (kind) {
    case ImageEditorShapeFillKind::solid:
        return std::nullopt;
    case ImageEditorShapeFillKind::linearGradient:
        return ImageEditorGradientFillStyle::linear;
    case ImageEditorShapeFillKind::radialGradient:
        return ImageEditorGradientFillStyle::radial;
    case ImageEditorShapeFillKind::angleGradient:
        return ImageEditorGradientFillStyle::angle;
    case ImageEditorShapeFillKind::reflectedGradient:
        return ImageEditorGradientFillStyle::reflected;
    case ImageEditorShapeFillKind::diamondGradient:
        return ImageEditorGradientFillStyle::diamond;
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it then counts as
    // having no gradient.
    return std::nullopt;
}

// The gradient fill kind of a gradient style.
constexpr ImageEditorShapeFillKind shapeFillKind(ImageEditorGradientFillStyle style)
{
    switch (style) {
    case ImageEditorGradientFillStyle::linear:
        return ImageEditorShapeFillKind::linearGradient;
    case ImageEditorGradientFillStyle::radial:
        return ImageEditorShapeFillKind::radialGradient;
    case ImageEditorGradientFillStyle::angle:
        return ImageEditorShapeFillKind::angleGradient;
    case ImageEditorGradientFillStyle::reflected:
        return ImageEditorShapeFillKind::reflectedGradient;
    case ImageEditorGradientFillStyle::diamond:
        return ImageEditorShapeFillKind::diamondGradient;
    }
    // The return type has no empty value, so a style outside the enumerators falls back to linear.
    return ImageEditorShapeFillKind::linearGradient;
}

} // namespace nilt
