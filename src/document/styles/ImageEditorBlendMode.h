#pragma once

#include "platform/EnumNames.h"

#include <QPainter>

#include <vector>

namespace nilt {

// How a layer, a smart filter, a brush or an effect mixes with what lies
// below it. The colour math of each mode lives with the compositor
// (render/ImageEditorBlendModeMath.h).
enum class ImageEditorBlendMode {
    passThrough,
    normal,
    dissolve,
    multiply,
    screen,
    overlay,
    darken,
    lighten,
    darkerColor,
    lighterColor,
    colorDodge,
    colorBurn,
    linearDodge,
    linearBurn,
    subtract,
    divide,
    softLight,
    hardLight,
    vividLight,
    linearLight,
    pinLight,
    hardMix,
    difference,
    exclusion,
    hue,
    saturation,
    color,
    luminosity,
};

template <>
struct EnumNames<ImageEditorBlendMode> {
    static constexpr std::array<std::string_view, 28> names{
        "passThrough", "normal",      "dissolve",     "multiply",   "screen",     "overlay",     "darken",
        "lighten",     "darkerColor", "lighterColor", "colorDodge", "colorBurn",  "linearDodge", "linearBurn",
        "subtract",    "divide",      "softLight",    "hardLight",  "vividLight", "linearLight", "pinLight",
        "hardMix",     "difference",  "exclusion",    "hue",        "saturation", "color",       "luminosity",
    };
    static constexpr std::string_view titlePrefix = "imageEditor.blend.";
};

// The modes offered for layers, layer-style effects, smart filters, selection
// fill and automation: every mode but passThrough, in case order.
std::vector<ImageEditorBlendMode> layerBlendModes();

// The modes offered for painting: every mode but passThrough and dissolve.
std::vector<ImageEditorBlendMode> paintBlendModes();

// The drawing operation used when a layer is drawn directly with QPainter
// instead of through the compositor. Modes QPainter could draw but the table
// sends to source-over (exclusion and the HSL modes) stay source-over.
QPainter::CompositionMode compositingOperation(ImageEditorBlendMode mode);

} // namespace nilt
