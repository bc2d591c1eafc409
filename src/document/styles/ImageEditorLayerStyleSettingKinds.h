#pragma once

#include "document/styles/ImageEditorLayerStyle.h"
#include "document/styles/ImageEditorLayerStyleEffect.h"
#include "platform/NumberSetting.h"

#include <limits>
#include <optional>

// The kinds of row the layer style's settings table is written in: what
// each setting names and how its setter keeps a value.

namespace nilt {

inline constexpr NumberRange keptAsStored{-std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::infinity()};

// A number the editor keeps in range and a file keeps as it is.
constexpr NumberSetting editedOnly(double lower, double upper, double step)
{
    return {keptAsStored, {lower, upper}, step};
}

inline constexpr NumberSetting layerStyleAngle = numberSetting(-180, 180, 15);

// What every setting names. `key` is the automation's property; the
// inspector's text key ("imageEditor.properties.<key>Value" for a number,
// "imageEditor.properties.<key>" otherwise) and accessibility id
// ("image-editor-layer-style-<key in kebab case>") follow from it unless
// `textKey` or `identifier` say otherwise ("" for no identifier). `phrase`
// is what the automation's refusal names. A setter switches `effect` on; a
// stroke setting of one fill type makes `strokeFill` the layer's fill.
// `reduced` rows show the value over the style targets, the others the
// selected layer's alone.
#define NILT_LAYER_STYLE_SETTING_NAMES                                                                                 \
    const char* key;                                                                                                   \
    const char* phrase;                                                                                                \
    ImageEditorLayerStyleEffect effect = ImageEditorLayerStyleEffect::stroke;                                          \
    std::optional<ImageEditorStrokeFillType> strokeFill = std::nullopt;                                                \
    const char* textKey = nullptr;                                                                                     \
    const char* identifier = nullptr;                                                                                  \
    bool reduced = true;

// How a number setter keeps its value. From `overlayCenter` on, each has a
// setter of its own, as it moves other fields or the document too.
enum class ImageEditorLayerStyleNumberRule {
    clamped,
    wrappedDegrees, // the remainder of 360, its sign kept
    overlayCenter, // one component, the other clamped as well
    distanceAlongAngle, // the drop shadow's distance, its offset following
    offsetComponent, // one component of the drawn offset, unlinking the light
    lightAngle,
    overlayAngle,
    globalLight,
    styleScale, // the scale of every size
};

struct ImageEditorLayerStyleNumber {
    NILT_LAYER_STYLE_SETTING_NAMES
    NumberSetting number{};
    ImageEditorLayerStyleNumberRule rule = ImageEditorLayerStyleNumberRule::clamped;
    // The field: a number, or one component (`vertical`) of an offset or a point.
    double ImageEditorLayerStyle::*member = nullptr;
    QSizeF ImageEditorLayerStyle::*offset = nullptr;
    QPointF ImageEditorLayerStyle::*point = nullptr;
    bool vertical = false;
    // 100 for fractions shown as percent.
    double displayScale = 1;
    ImageEditorLayerLightEffect light = ImageEditorLayerLightEffect::shadow;
    // Only the inspector offers it.
    bool automated = true;
};

// A closed set of cases. The automation reads it from `argument`, which its
// schema describes as `schemaText`.
enum class ImageEditorLayerStyleChoiceRule {
    plain,
    strokeFill, // the stroke's fill type itself
    layerBlendMode, // the layer blend modes only, never pass-through
};

template <typename E>
struct ImageEditorLayerStyleChoice {
    NILT_LAYER_STYLE_SETTING_NAMES
    E ImageEditorLayerStyle::*member = nullptr;
    const char* argument = nullptr;
    const char* schemaText = nullptr;
    ImageEditorLayerStyleChoiceRule rule = ImageEditorLayerStyleChoiceRule::plain;
};

// The gradient overlay's ends keep their stops' ends in step.
enum class ImageEditorLayerStyleColorRule { plain, overlayStart, overlayEnd };

struct ImageEditorLayerStyleColor {
    NILT_LAYER_STYLE_SETTING_NAMES
    RGBAColor ImageEditorLayerStyle::*member = nullptr;
    ImageEditorLayerStyleColorRule rule = ImageEditorLayerStyleColorRule::plain;
    // The automation sets the background colour, else the foreground one.
    bool fromBackground = false;
    // The inspector's from-foreground button, with the colour it takes while
    // the foreground is clear.
    std::optional<RGBAColor> foregroundFallback = std::nullopt;
};

struct ImageEditorLayerStyleFlag {
    NILT_LAYER_STYLE_SETTING_NAMES
    bool ImageEditorLayerStyle::*member = nullptr;
    // The effect's link to the document's global light.
    std::optional<ImageEditorLayerLightEffect> light = std::nullopt;
};

// The gradient overlay's stop list, read from the automation's `stops`.
struct ImageEditorLayerStyleStops {
    NILT_LAYER_STYLE_SETTING_NAMES
};

#undef NILT_LAYER_STYLE_SETTING_NAMES

} // namespace nilt
