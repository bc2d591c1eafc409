#pragma once

#include "document/styles/ImageEditorLayerStyleSettingKinds.h"

#include <tuple>

// The layer style's fields as the editor and the readers use them: the
// settings the editor changes (the inspector's rows, the setters, the value
// readers and the automation tool read them), the colours an effect takes as
// it is switched on, what the two shadows share and the sizes a scale
// multiplies. The stored fields have a table of their own
// (ImageEditorLayerStyleStoredFields.h).

namespace nilt::ImageEditorLayerStyleSettings {

using Effect = ImageEditorLayerStyleEffect;
using Fill = ImageEditorStrokeFillType;
using Light = ImageEditorLayerLightEffect;
using NumberRule = ImageEditorLayerStyleNumberRule;
using ChoiceRule = ImageEditorLayerStyleChoiceRule;
using ColorRule = ImageEditorLayerStyleColorRule;
using S = ImageEditorLayerStyle;
template <typename E>
using Choice = ImageEditorLayerStyleChoice<E>;
using Number = ImageEditorLayerStyleNumber;
using Color = ImageEditorLayerStyleColor;
using Flag = ImageEditorLayerStyleFlag;
using Contour = ImageEditorLayerEffectContour;
inline constexpr double percent = 100;

// The common forms: a number, a choice or a colour of one effect.
constexpr Number number(const char* key, const char* phrase, Effect effect, double S::*member, NumberSetting setting,
                        double displayScale = 1)
{
    return {.key = key,
            .phrase = phrase,
            .effect = effect,
            .number = setting,
            .member = member,
            .displayScale = displayScale};
}

template <typename E>
constexpr Choice<E> choice(const char* key, const char* phrase, Effect effect, E S::*member, const char* argument,
                           const char* schemaText)
{
    return {.key = key,
            .phrase = phrase,
            .effect = effect,
            .member = member,
            .argument = argument,
            .schemaText = schemaText};
}

constexpr Color color(const char* key, const char* phrase, Effect effect, RGBAColor S::*member)
{
    return {.key = key, .phrase = phrase, .effect = effect, .member = member};
}

// A row that shows the selected layer's value alone, with no identifier.
constexpr Number selectedOnly(Number setting)
{
    setting.identifier = "";
    setting.reduced = false;
    return setting;
}

// The other component of an offset or a point.
constexpr Number verticalOf(Number horizontal, const char* key, const char* phrase)
{
    horizontal.key = key;
    horizontal.phrase = phrase;
    horizontal.vertical = true;
    return horizontal;
}

// A stroke setting of one fill type.
template <typename Setting>
constexpr Setting ofFill(Fill fill, Setting setting)
{
    setting.strokeFill = fill;
    return setting;
}

// Effect scale and stroke ------------------------------------------------------

inline constexpr Number effectScale{.key = "effectScale",
                                    .phrase = "",
                                    .textKey = "imageEditor.properties.layerEffectScaleValue",
                                    .reduced = false,
                                    .number = editedOnly(1, 1000, 5),
                                    .rule = NumberRule::styleScale};
inline constexpr Number strokeWidth =
    number("strokeWidth", "stroke width", Effect::stroke, &S::strokeWidth, editedOnly(1, 24, 1));
inline constexpr auto strokePosition =
    choice("strokePosition", "stroke position", Effect::stroke, &S::strokePosition, "position", "Stroke position");
inline constexpr Choice<ImageEditorStrokeFillType> strokeFillType{.key = "strokeFillType",
                                                                  .phrase = "stroke fill type",
                                                                  .member = &S::strokeFillType,
                                                                  .argument = "fillType",
                                                                  .schemaText = "Stroke fill type",
                                                                  .rule = ChoiceRule::strokeFill};
inline constexpr Color strokeGradientStartColor =
    ofFill(Fill::gradient, color("strokeGradientStartColor", "stroke gradient start color", Effect::stroke,
                                 &S::strokeGradientStartColor));
inline constexpr Color strokeGradientEndColor{.key = "strokeGradientEndColor",
                                              .phrase = "stroke gradient end color",
                                              .strokeFill = Fill::gradient,
                                              .member = &S::strokeGradientEndColor,
                                              .fromBackground = true};
inline constexpr auto strokeGradientStyle =
    ofFill(Fill::gradient, choice("strokeGradientStyle", "stroke gradient style", Effect::stroke,
                                  &S::strokeGradientStyle, "gradientStyle", "Stroke gradient style"));
inline constexpr Number strokeGradientAngle{.key = "strokeGradientAngle",
                                            .phrase = "stroke gradient angle",
                                            .strokeFill = Fill::gradient,
                                            .number = layerStyleAngle,
                                            .rule = NumberRule::wrappedDegrees,
                                            .member = &S::strokeGradientAngle};
inline constexpr auto strokePatternKind =
    ofFill(Fill::pattern, choice("strokePatternKind", "stroke pattern kind", Effect::stroke, &S::strokePatternKind,
                                 "patternKind", "Stroke pattern kind"));
inline constexpr Color strokePatternColor =
    ofFill(Fill::pattern, color("strokePatternColor", "stroke pattern color", Effect::stroke, &S::strokePatternColor));
inline constexpr Number strokePatternScale =
    ofFill(Fill::pattern, number("strokePatternScale", "stroke pattern scale", Effect::stroke, &S::strokePatternScale,
                                 numberSetting(6, 64, 2)));
inline constexpr Number strokePatternOffsetX{.key = "strokePatternOffsetX",
                                             .phrase = "stroke pattern X offset",
                                             .strokeFill = Fill::pattern,
                                             .number = numberSetting(-128, 128, 1),
                                             .offset = &S::strokePatternOffset};
inline constexpr Number strokePatternOffsetY =
    verticalOf(strokePatternOffsetX, "strokePatternOffsetY", "stroke pattern Y offset");
inline constexpr Number strokeOpacity =
    number("strokeOpacity", "stroke opacity", Effect::stroke, &S::strokeOpacity, numberSetting(0.05, 1, 0.05), percent);
inline constexpr Color strokeColor{.key = "strokeColor",
                                   .phrase = "stroke color",
                                   .strokeFill = Fill::color,
                                   .identifier = "",
                                   .member = &S::strokeColor,
                                   .foregroundFallback = RGBAColor::white()};

// Drop shadow ----------------------------------------------------------------

inline constexpr Number shadowOpacity =
    number("shadowOpacity", "shadow opacity", Effect::shadow, &S::shadowOpacity, editedOnly(0.05, 1, 0.05), percent);
inline constexpr Color shadowColor{.key = "shadowColor",
                                   .phrase = "shadow color",
                                   .effect = Effect::shadow,
                                   .identifier = "",
                                   .member = &S::shadowColor,
                                   .foregroundFallback = RGBAColor::black()};
inline constexpr Number shadowBlur =
    number("shadowBlur", "shadow blur", Effect::shadow, &S::shadowBlur, editedOnly(0, 30, 1));
inline constexpr Number shadowSpread =
    number("shadowSpread", "shadow spread", Effect::shadow, &S::shadowSpread, numberSetting(0, 24, 1));
inline constexpr Number shadowNoise =
    number("shadowNoise", "shadow noise", Effect::shadow, &S::shadowNoise, numberSetting(0, 1, 0.05), percent);
inline constexpr auto shadowContour = choice("shadowContour", "shadow contour", Effect::shadow, &S::shadowContour,
                                             "shadowContour", "Drop shadow contour");
inline constexpr Number shadowDistance{.key = "shadowDistance",
                                       .phrase = "shadow distance",
                                       .effect = Effect::shadow,
                                       .number = numberSetting(0, 80, 1),
                                       .rule = NumberRule::distanceAlongAngle,
                                       .member = &S::shadowDistance};
inline constexpr Number shadowAngle{.key = "shadowAngle",
                                    .phrase = "shadow angle",
                                    .effect = Effect::shadow,
                                    .number = layerStyleAngle,
                                    .rule = NumberRule::lightAngle,
                                    .member = &S::shadowAngle};
inline constexpr Flag shadowUsesGlobalLight{.key = "shadowUsesGlobalLight",
                                            .phrase = "shadow global-light linkage",
                                            .effect = Effect::shadow,
                                            .textKey = "imageEditor.properties.shadowUseGlobalLight",
                                            .identifier = "image-editor-shadow-global-light",
                                            .member = &S::shadowUsesGlobalLight,
                                            .light = Light::shadow};
inline constexpr Number globalLightAngle{.key = "globalLightAngle",
                                         .phrase = "",
                                         .reduced = false,
                                         .number = layerStyleAngle,
                                         .rule = NumberRule::globalLight};
// The offset as drawn: moving it unlinks the shadow from the global light.
inline constexpr Number shadowOffsetX{.key = "shadowOffsetX",
                                      .phrase = "shadow X offset",
                                      .effect = Effect::shadow,
                                      .identifier = "",
                                      .reduced = false,
                                      .number = numberSetting(-40, 40, 1),
                                      .rule = NumberRule::offsetComponent,
                                      .offset = &S::shadowOffset,
                                      .automated = false};
inline constexpr Number shadowOffsetY = verticalOf(shadowOffsetX, "shadowOffsetY", "shadow Y offset");

// Inner shadow ---------------------------------------------------------------

inline constexpr Number innerShadowOpacity = number("innerShadowOpacity", "inner shadow opacity", Effect::innerShadow,
                                                    &S::innerShadowOpacity, editedOnly(0.05, 1, 0.05), percent);
inline constexpr Number innerShadowBlur =
    number("innerShadowBlur", "inner shadow blur", Effect::innerShadow, &S::innerShadowBlur, editedOnly(0, 40, 1));
inline constexpr Number innerShadowChoke = number("innerShadowChoke", "inner shadow choke", Effect::innerShadow,
                                                  &S::innerShadowChoke, numberSetting(0, 24, 1));
inline constexpr Number innerShadowNoise = number("innerShadowNoise", "inner shadow noise", Effect::innerShadow,
                                                  &S::innerShadowNoise, numberSetting(0, 1, 0.05), percent);
inline constexpr auto innerShadowContour = choice("innerShadowContour", "inner shadow contour", Effect::innerShadow,
                                                  &S::innerShadowContour, "innerShadowContour", "Inner shadow contour");
inline constexpr Number innerShadowDistance = number(
    "innerShadowDistance", "inner shadow distance", Effect::innerShadow, &S::innerShadowDistance, editedOnly(0, 48, 1));
inline constexpr Number innerShadowAngle{.key = "innerShadowAngle",
                                         .phrase = "inner shadow angle",
                                         .effect = Effect::innerShadow,
                                         .number = layerStyleAngle,
                                         .rule = NumberRule::lightAngle,
                                         .member = &S::innerShadowAngle,
                                         .light = Light::innerShadow};
inline constexpr Flag innerShadowUsesGlobalLight{.key = "innerShadowUsesGlobalLight",
                                                 .phrase = "inner shadow global-light linkage",
                                                 .effect = Effect::innerShadow,
                                                 .textKey = "imageEditor.properties.innerShadowUseGlobalLight",
                                                 .identifier = "image-editor-inner-shadow-global-light",
                                                 .member = &S::innerShadowUsesGlobalLight,
                                                 .light = Light::innerShadow};

// Glows ----------------------------------------------------------------------

inline constexpr Number outerGlowOpacity = number("outerGlowOpacity", "outer glow opacity", Effect::outerGlow,
                                                  &S::outerGlowOpacity, editedOnly(0.05, 1, 0.05), percent);
inline constexpr Color outerGlowColor =
    color("outerGlowColor", "outer glow color", Effect::outerGlow, &S::outerGlowColor);
inline constexpr Number outerGlowBlur =
    number("outerGlowBlur", "outer glow blur", Effect::outerGlow, &S::outerGlowBlur, editedOnly(0, 40, 1));
inline constexpr Number outerGlowSpread =
    number("outerGlowSpread", "outer glow spread", Effect::outerGlow, &S::outerGlowSpread, editedOnly(0, 24, 1));
inline constexpr auto outerGlowTechnique = choice("outerGlowTechnique", "outer glow technique", Effect::outerGlow,
                                                  &S::outerGlowTechnique, "outerGlowTechnique", "Outer glow technique");
inline constexpr Number outerGlowNoise = number("outerGlowNoise", "outer glow noise", Effect::outerGlow,
                                                &S::outerGlowNoise, numberSetting(0, 1, 0.05), percent);
inline constexpr auto outerGlowContour = choice("outerGlowContour", "outer glow contour", Effect::outerGlow,
                                                &S::outerGlowContour, "outerGlowContour", "Outer glow contour");
inline constexpr Number outerGlowRange = number("outerGlowRange", "outer glow range", Effect::outerGlow,
                                                &S::outerGlowRange, numberSetting(0.01, 1, 0.05), percent);
inline constexpr Number outerGlowJitter = number("outerGlowJitter", "outer glow jitter", Effect::outerGlow,
                                                 &S::outerGlowJitter, numberSetting(0, 1, 0.05), percent);
inline constexpr Number innerGlowOpacity = number("innerGlowOpacity", "inner glow opacity", Effect::innerGlow,
                                                  &S::innerGlowOpacity, editedOnly(0.05, 1, 0.05), percent);
inline constexpr Color innerGlowColor =
    color("innerGlowColor", "inner glow color", Effect::innerGlow, &S::innerGlowColor);
inline constexpr Number innerGlowBlur =
    number("innerGlowBlur", "inner glow blur", Effect::innerGlow, &S::innerGlowBlur, editedOnly(0, 40, 1));
inline constexpr Number innerGlowChoke =
    number("innerGlowChoke", "inner glow choke", Effect::innerGlow, &S::innerGlowChoke, editedOnly(0, 24, 1));
inline constexpr auto innerGlowTechnique = choice("innerGlowTechnique", "inner glow technique", Effect::innerGlow,
                                                  &S::innerGlowTechnique, "innerGlowTechnique", "Inner glow technique");
inline constexpr Number innerGlowNoise = number("innerGlowNoise", "inner glow noise", Effect::innerGlow,
                                                &S::innerGlowNoise, numberSetting(0, 1, 0.05), percent);
inline constexpr auto innerGlowSource = choice("innerGlowSource", "inner glow source", Effect::innerGlow,
                                               &S::innerGlowSource, "source", "Inner glow source");
inline constexpr auto innerGlowContour = choice("innerGlowContour", "inner glow contour", Effect::innerGlow,
                                                &S::innerGlowContour, "innerGlowContour", "Inner glow contour");
inline constexpr Number innerGlowRange = number("innerGlowRange", "inner glow range", Effect::innerGlow,
                                                &S::innerGlowRange, numberSetting(0.01, 1, 0.05), percent);
inline constexpr Number innerGlowJitter = number("innerGlowJitter", "inner glow jitter", Effect::innerGlow,
                                                 &S::innerGlowJitter, numberSetting(0, 1, 0.05), percent);

// Overlays -------------------------------------------------------------------

inline constexpr Number colorOverlayOpacity =
    number("colorOverlayOpacity", "color overlay opacity", Effect::colorOverlay, &S::colorOverlayOpacity,
           editedOnly(0.05, 1, 0.05), percent);
inline constexpr Color colorOverlayColor{.key = "colorOverlayColor",
                                         .phrase = "color overlay color",
                                         .effect = Effect::colorOverlay,
                                         .identifier = "",
                                         .reduced = false,
                                         .member = &S::colorOverlayColor};
inline constexpr Number gradientOverlayOpacity =
    number("gradientOverlayOpacity", "gradient overlay opacity", Effect::gradientOverlay, &S::gradientOverlayOpacity,
           editedOnly(0.05, 1, 0.05), percent);
inline constexpr Choice<ImageEditorBlendMode> gradientOverlayBlendMode{.key = "gradientOverlayBlendMode",
                                                                       .phrase = "gradient overlay blend mode",
                                                                       .effect = Effect::gradientOverlay,
                                                                       .member = &S::gradientOverlayBlendMode,
                                                                       .argument = "blendMode",
                                                                       .schemaText = "Gradient overlay blend mode",
                                                                       .rule = ChoiceRule::layerBlendMode};
inline constexpr Color gradientOverlayStartColor{.key = "gradientOverlayStartColor",
                                                 .phrase = "gradient overlay start color",
                                                 .effect = Effect::gradientOverlay,
                                                 .identifier = "",
                                                 .reduced = false,
                                                 .member = &S::gradientOverlayStartColor,
                                                 .rule = ColorRule::overlayStart};
inline constexpr Color gradientOverlayEndColor{.key = "gradientOverlayEndColor",
                                               .phrase = "gradient overlay end color",
                                               .effect = Effect::gradientOverlay,
                                               .identifier = "",
                                               .reduced = false,
                                               .member = &S::gradientOverlayEndColor,
                                               .rule = ColorRule::overlayEnd,
                                               .fromBackground = true};
inline constexpr ImageEditorLayerStyleStops gradientOverlayStops{
    .key = "gradientOverlayStops", .phrase = "gradient overlay stops", .effect = Effect::gradientOverlay};
inline constexpr Number gradientOverlayScale =
    number("gradientOverlayScale", "gradient overlay scale", Effect::gradientOverlay, &S::gradientOverlayScale,
           numberSetting(0.25, 4, 0.05), percent);
inline constexpr Number gradientOverlayAngle{.key = "gradientOverlayAngle",
                                             .phrase = "gradient overlay angle",
                                             .effect = Effect::gradientOverlay,
                                             .number = layerStyleAngle,
                                             .rule = NumberRule::overlayAngle,
                                             .member = &S::gradientOverlayAngle};
inline constexpr Number gradientOverlayCenterX{.key = "gradientOverlayCenterX",
                                               .phrase = "gradient overlay center X",
                                               .effect = Effect::gradientOverlay,
                                               .number = numberSetting(-4, 5, 0.01),
                                               .rule = NumberRule::overlayCenter,
                                               .point = &S::gradientOverlayCenter,
                                               .displayScale = percent};
inline constexpr Number gradientOverlayCenterY =
    verticalOf(gradientOverlayCenterX, "gradientOverlayCenterY", "gradient overlay center Y");
inline constexpr auto gradientOverlayStyle =
    choice("gradientOverlayStyle", "gradient overlay style", Effect::gradientOverlay, &S::gradientOverlayStyle,
           "gradientOverlayStyle", "Gradient overlay style");
inline constexpr Flag gradientOverlayReverse{.key = "gradientOverlayReverse",
                                             .phrase = "gradient overlay reverse setting",
                                             .effect = Effect::gradientOverlay,
                                             .textKey = "imageEditor.gradientFill.reverse",
                                             .member = &S::gradientOverlayReverse};
inline constexpr Flag gradientOverlayDither{.key = "gradientOverlayDither",
                                            .phrase = "gradient overlay dither setting",
                                            .effect = Effect::gradientOverlay,
                                            .textKey = "imageEditor.gradientFill.dither",
                                            .member = &S::gradientOverlayDither};
inline constexpr auto patternOverlayKind = choice("patternOverlayKind", "pattern overlay kind", Effect::patternOverlay,
                                                  &S::patternOverlayKind, "patternOverlayKind", "Pattern overlay kind");
inline constexpr Color patternOverlayColor =
    color("patternOverlayColor", "pattern overlay color", Effect::patternOverlay, &S::patternOverlayColor);
inline constexpr Number patternOverlayOpacity =
    number("patternOverlayOpacity", "pattern overlay opacity", Effect::patternOverlay, &S::patternOverlayOpacity,
           editedOnly(0.05, 1, 0.05), percent);
inline constexpr Number patternOverlayScale =
    number("patternOverlayScale", "pattern overlay scale", Effect::patternOverlay, &S::patternOverlayScale,
           editedOnly(6, 64, 2));
inline constexpr Number patternOverlayOffsetX{.key = "patternOverlayOffsetX",
                                              .phrase = "pattern overlay X offset",
                                              .effect = Effect::patternOverlay,
                                              .number = numberSetting(-128, 128, 1),
                                              .offset = &S::patternOverlayOffset};
inline constexpr Number patternOverlayOffsetY =
    verticalOf(patternOverlayOffsetX, "patternOverlayOffsetY", "pattern overlay Y offset");

// Satin and bevel ------------------------------------------------------------

inline constexpr Number satinOpacity = selectedOnly(
    number("satinOpacity", "satin opacity", Effect::satin, &S::satinOpacity, editedOnly(0.05, 1, 0.05), percent));
inline constexpr Color satinColor{.key = "satinColor",
                                  .phrase = "satin color",
                                  .effect = Effect::satin,
                                  .identifier = "",
                                  .reduced = false,
                                  .member = &S::satinColor,
                                  .foregroundFallback = RGBAColor::black()};
inline constexpr Number satinDistance =
    selectedOnly(number("satinDistance", "satin distance", Effect::satin, &S::satinDistance, editedOnly(1, 48, 1)));
inline constexpr Number satinSize =
    selectedOnly(number("satinSize", "satin size", Effect::satin, &S::satinSize, editedOnly(0, 40, 1)));
inline constexpr Number satinAngle{.key = "satinAngle",
                                   .phrase = "satin angle",
                                   .effect = Effect::satin,
                                   .identifier = "",
                                   .reduced = false,
                                   .number = layerStyleAngle,
                                   .rule = NumberRule::wrappedDegrees,
                                   .member = &S::satinAngle};
inline constexpr Flag satinInvert{.key = "satinInvert",
                                  .phrase = "satin invert",
                                  .effect = Effect::satin,
                                  .identifier = "image-editor-satin-invert",
                                  .member = &S::satinInvert};
inline constexpr auto satinContour =
    choice("satinContour", "satin contour", Effect::satin, &S::satinContour, "satinContour", "Satin contour");
inline constexpr Number bevelSize =
    number("bevelSize", "bevel size", Effect::bevel, &S::bevelSize, editedOnly(1, 24, 1));
inline constexpr Number bevelOpacity =
    number("bevelOpacity", "bevel opacity", Effect::bevel, &S::bevelOpacity, editedOnly(0.05, 1, 0.05), percent);
inline constexpr Color bevelHighlightColor =
    color("bevelHighlightColor", "bevel highlight color", Effect::bevel, &S::bevelHighlightColor);
inline constexpr Color bevelShadowColor =
    color("bevelShadowColor", "bevel shadow color", Effect::bevel, &S::bevelShadowColor);
inline constexpr Number bevelSoften =
    number("bevelSoften", "bevel soften value", Effect::bevel, &S::bevelSoften, numberSetting(0, 24, 1));
inline constexpr Number bevelAngle{.key = "bevelAngle",
                                   .phrase = "bevel angle",
                                   .effect = Effect::bevel,
                                   .number = layerStyleAngle,
                                   .rule = NumberRule::lightAngle,
                                   .member = &S::bevelAngle,
                                   .light = Light::bevel};
inline constexpr Flag bevelUsesGlobalLight{.key = "bevelUsesGlobalLight",
                                           .phrase = "bevel global-light linkage",
                                           .effect = Effect::bevel,
                                           .textKey = "imageEditor.properties.bevelUseGlobalLight",
                                           .identifier = "image-editor-bevel-global-light",
                                           .member = &S::bevelUsesGlobalLight,
                                           .light = Light::bevel};
inline constexpr auto bevelDirection =
    choice("bevelDirection", "bevel direction", Effect::bevel, &S::bevelDirection, "bevelDirection", "Bevel direction");

} // namespace nilt::ImageEditorLayerStyleSettings

namespace nilt {

// What the drop shadow and the inner shadow share, for the readers of other
// formats' shadows: the spread is the inner shadow's choke.
struct ImageEditorLayerStyleShadowFields {
    ImageEditorLayerLightEffect effect;
    RGBAColor ImageEditorLayerStyle::*color;
    double ImageEditorLayerStyle::*opacity;
    double ImageEditorLayerStyle::*blur;
    double ImageEditorLayerStyle::*spread;
    double ImageEditorLayerStyle::*distance;
};

inline constexpr ImageEditorLayerStyleShadowFields dropShadowFields{
    ImageEditorLayerLightEffect::shadow, &ImageEditorLayerStyle::shadowColor,  &ImageEditorLayerStyle::shadowOpacity,
    &ImageEditorLayerStyle::shadowBlur,  &ImageEditorLayerStyle::shadowSpread, &ImageEditorLayerStyle::shadowDistance};
inline constexpr ImageEditorLayerStyleShadowFields innerShadowFields{
    ImageEditorLayerLightEffect::innerShadow,   &ImageEditorLayerStyle::innerShadowColor,
    &ImageEditorLayerStyle::innerShadowOpacity, &ImageEditorLayerStyle::innerShadowBlur,
    &ImageEditorLayerStyle::innerShadowChoke,   &ImageEditorLayerStyle::innerShadowDistance};

// A colour an effect takes from the editor's colours as it is switched on:
// the foreground, or the background (`fromBackground`), or `fallback`
// while that colour is clear. A stroke's colours seed with their own fill
// type only. Toggling an effect on seeds all of its colours; a setter that
// switches it on seeds only those marked `bySetters`, and only when the
// effect was off.
struct ImageEditorLayerStyleSeed {
    ImageEditorLayerStyleEffect effect;
    RGBAColor ImageEditorLayerStyle::*member;
    std::optional<RGBAColor> fallback = std::nullopt;
    bool fromBackground = false;
    std::optional<ImageEditorStrokeFillType> strokeFill = std::nullopt;
    bool bySetters = false;
};

inline constexpr ImageEditorLayerStyleSeed layerStyleSeeds[] = {
    {ImageEditorLayerStyleEffect::stroke, &ImageEditorLayerStyle::strokeColor, RGBAColor::white(), false,
     ImageEditorStrokeFillType::color},
    {ImageEditorLayerStyleEffect::stroke, &ImageEditorLayerStyle::strokeGradientStartColor, std::nullopt, false,
     ImageEditorStrokeFillType::gradient},
    {ImageEditorLayerStyleEffect::stroke, &ImageEditorLayerStyle::strokeGradientEndColor, RGBAColor::black(), true,
     ImageEditorStrokeFillType::gradient},
    {ImageEditorLayerStyleEffect::stroke, &ImageEditorLayerStyle::strokePatternColor, RGBAColor::white(), false,
     ImageEditorStrokeFillType::pattern},
    {.effect = ImageEditorLayerStyleEffect::innerShadow,
     .member = &ImageEditorLayerStyle::innerShadowColor,
     .fallback = RGBAColor::black(),
     .bySetters = true},
    {ImageEditorLayerStyleEffect::colorOverlay, &ImageEditorLayerStyle::colorOverlayColor},
    {ImageEditorLayerStyleEffect::gradientOverlay, &ImageEditorLayerStyle::gradientOverlayStartColor},
    {ImageEditorLayerStyleEffect::gradientOverlay, &ImageEditorLayerStyle::gradientOverlayEndColor, RGBAColor::white(),
     true},
    {ImageEditorLayerStyleEffect::patternOverlay, &ImageEditorLayerStyle::patternOverlayColor, RGBAColor::white()},
    {.effect = ImageEditorLayerStyleEffect::satin,
     .member = &ImageEditorLayerStyle::satinColor,
     .fallback = RGBAColor::black(),
     .bySetters = true},
};

// Every setting once, in the order of the automation's schema.
template <typename Visit>
void forEachLayerStyleSetting(Visit&& visit)
{
    namespace S = ImageEditorLayerStyleSettings;
    const auto each = [&](const auto&... settings) { (visit(settings), ...); };
    each(S::effectScale, S::strokeWidth, S::strokePosition, S::strokeFillType, S::strokeGradientStartColor,
         S::strokeGradientEndColor, S::strokeGradientStyle, S::strokeGradientAngle, S::strokePatternKind,
         S::strokePatternColor, S::strokePatternScale, S::strokePatternOffsetX, S::strokePatternOffsetY,
         S::strokeOpacity, S::strokeColor, S::shadowOpacity, S::shadowColor, S::shadowBlur, S::shadowSpread,
         S::shadowNoise, S::shadowContour, S::shadowDistance, S::shadowAngle, S::shadowUsesGlobalLight,
         S::globalLightAngle, S::shadowOffsetX, S::shadowOffsetY, S::innerShadowOpacity, S::innerShadowBlur,
         S::innerShadowChoke, S::innerShadowNoise, S::innerShadowContour, S::innerShadowDistance, S::innerShadowAngle,
         S::innerShadowUsesGlobalLight, S::outerGlowOpacity, S::outerGlowColor, S::outerGlowBlur, S::outerGlowSpread,
         S::outerGlowTechnique, S::outerGlowNoise, S::outerGlowContour, S::outerGlowRange, S::outerGlowJitter,
         S::innerGlowOpacity, S::innerGlowColor, S::innerGlowBlur, S::innerGlowChoke, S::innerGlowTechnique,
         S::innerGlowNoise, S::innerGlowSource, S::innerGlowContour, S::innerGlowRange, S::innerGlowJitter,
         S::colorOverlayOpacity, S::colorOverlayColor, S::gradientOverlayOpacity, S::gradientOverlayBlendMode,
         S::gradientOverlayStartColor, S::gradientOverlayEndColor, S::gradientOverlayStops, S::gradientOverlayScale,
         S::gradientOverlayAngle, S::gradientOverlayCenterX, S::gradientOverlayCenterY, S::gradientOverlayStyle,
         S::gradientOverlayReverse, S::gradientOverlayDither, S::patternOverlayKind, S::patternOverlayColor,
         S::patternOverlayOpacity, S::patternOverlayScale, S::patternOverlayOffsetX, S::patternOverlayOffsetY,
         S::satinOpacity, S::satinColor, S::satinDistance, S::satinSize, S::satinAngle, S::satinInvert, S::satinContour,
         S::bevelSize, S::bevelOpacity, S::bevelHighlightColor, S::bevelShadowColor, S::bevelSoften, S::bevelAngle,
         S::bevelUsesGlobalLight, S::bevelDirection);
}

// Two rows on one line while the inspector's column has room.
template <typename First, typename Second>
struct ImageEditorLayerStyleLine {
    const First& first;
    const Second& second;
};

// Spelled out for compilers that deduce no aggregate's arguments by themselves.
template <typename First, typename Second>
ImageEditorLayerStyleLine(const First&, const Second&) -> ImageEditorLayerStyleLine<First, Second>;

enum class ImageEditorLayerStyleRows { head, dropShadow, innerShadow, glows, overlays, satin, bevel };

// The inspector's rows of one group, in their order.
template <typename Visit>
void forEachLayerStyleRow(ImageEditorLayerStyleRows rows, Visit&& visit)
{
    namespace S = ImageEditorLayerStyleSettings;
    using Rows = ImageEditorLayerStyleRows;
    const auto each = [&](const auto&... settings) { (visit(settings), ...); };
    const auto line = [](const auto& first, const auto& second) { return ImageEditorLayerStyleLine{first, second}; };
    switch (rows) {
    case Rows::head:
        return each(S::effectScale, S::strokeWidth, S::strokePosition, S::strokeOpacity, S::strokeFillType,
                    S::strokeColor, S::strokeGradientStartColor, S::strokeGradientEndColor, S::strokeGradientStyle,
                    S::strokeGradientAngle, S::strokePatternColor, S::strokePatternKind, S::strokePatternScale,
                    S::strokePatternOffsetX, S::strokePatternOffsetY);
    case Rows::dropShadow:
        // The opacity stands with the rest of the shadow's rows, so the part
        // an added shadow opens at holds them all.
        return each(S::shadowOpacity, S::shadowColor, S::shadowBlur, S::shadowSpread, S::shadowNoise, S::shadowContour,
                    S::shadowUsesGlobalLight, S::globalLightAngle, line(S::shadowDistance, S::shadowAngle),
                    line(S::shadowOffsetX, S::shadowOffsetY));
    case Rows::innerShadow:
        return each(S::innerShadowOpacity, line(S::innerShadowBlur, S::innerShadowChoke),
                    line(S::innerShadowDistance, S::innerShadowNoise), S::innerShadowContour, S::innerShadowAngle,
                    S::innerShadowUsesGlobalLight);
    case Rows::glows:
        return each(S::outerGlowColor, S::outerGlowOpacity, S::outerGlowBlur, S::outerGlowSpread, S::outerGlowNoise,
                    S::outerGlowTechnique, S::outerGlowContour, S::outerGlowRange, S::outerGlowJitter,
                    S::innerGlowColor, S::innerGlowOpacity, S::innerGlowBlur, S::innerGlowChoke, S::innerGlowNoise,
                    S::innerGlowTechnique, S::innerGlowSource, S::innerGlowContour, S::innerGlowRange,
                    S::innerGlowJitter);
    case Rows::overlays:
        return each(S::colorOverlayColor, S::colorOverlayOpacity, S::gradientOverlayStartColor,
                    S::gradientOverlayEndColor, S::gradientOverlayStops, S::gradientOverlayOpacity,
                    S::gradientOverlayAngle, S::gradientOverlayScale, S::gradientOverlayStyle,
                    S::gradientOverlayBlendMode, line(S::gradientOverlayCenterX, S::gradientOverlayCenterY),
                    S::gradientOverlayReverse, S::gradientOverlayDither, S::patternOverlayKind, S::patternOverlayColor,
                    S::patternOverlayOpacity, S::patternOverlayScale, S::patternOverlayOffsetX,
                    S::patternOverlayOffsetY);
    case Rows::satin:
        return each(S::satinColor, S::satinOpacity, S::satinDistance, S::satinSize, S::satinAngle, S::satinInvert,
                    S::satinContour);
    case Rows::bevel:
        return each(S::bevelHighlightColor, S::bevelShadowColor, S::bevelSize, S::bevelOpacity, S::bevelSoften,
                    S::bevelAngle, S::bevelUsesGlobalLight, S::bevelDirection);
    }
}

// How one size of a layer style follows a scale.
struct ImageEditorLayerStyleSize {
    // What is rendered is bounded by this setting's edited upper end times
    // the largest effect scale; none where the renderer clamps it itself.
    const NumberSetting* bound = nullptr;
    // Resizing the layer multiplies it too; a factor of the layer's own size
    // (the gradient overlay's scale) follows only the effect scale.
    bool followsLayerSize = true;
};

template <typename Member>
struct ImageEditorLayerStyleSizeEntry {
    Member ImageEditorLayerStyle::*member;
    ImageEditorLayerStyleSize size;
};

namespace ImageEditorLayerStyleSizeTable {

namespace Settings = ImageEditorLayerStyleSettings;

template <typename Member>
constexpr ImageEditorLayerStyleSizeEntry<Member> entry(Member ImageEditorLayerStyle::*member,
                                                       ImageEditorLayerStyleSize size)
{
    return {member, size};
}

#define NILT_SIZE(name, ...) entry(&ImageEditorLayerStyle::name, ImageEditorLayerStyleSize{__VA_ARGS__})

// Every size of a layer style once, a number or an offset (both components
// scale). The effect scale, resizing a layer and the render bounds walk it.
inline constexpr std::tuple sizes{
    NILT_SIZE(strokeWidth, .bound = &Settings::strokeWidth.number),
    NILT_SIZE(strokePatternScale),
    NILT_SIZE(strokePatternOffset),
    NILT_SIZE(shadowBlur, .bound = &Settings::shadowBlur.number),
    NILT_SIZE(shadowSpread, .bound = &Settings::shadowSpread.number),
    NILT_SIZE(shadowDistance, .bound = &Settings::shadowDistance.number),
    NILT_SIZE(shadowOffset),
    NILT_SIZE(innerShadowBlur, .bound = &Settings::innerShadowBlur.number),
    NILT_SIZE(innerShadowChoke, .bound = &Settings::innerShadowChoke.number),
    NILT_SIZE(innerShadowDistance, .bound = &Settings::innerShadowDistance.number),
    NILT_SIZE(outerGlowBlur, .bound = &Settings::outerGlowBlur.number),
    NILT_SIZE(outerGlowSpread, .bound = &Settings::outerGlowSpread.number),
    NILT_SIZE(innerGlowBlur, .bound = &Settings::innerGlowBlur.number),
    NILT_SIZE(innerGlowChoke, .bound = &Settings::innerGlowChoke.number),
    NILT_SIZE(gradientOverlayScale, .followsLayerSize = false),
    NILT_SIZE(patternOverlayScale),
    NILT_SIZE(patternOverlayOffset),
    NILT_SIZE(satinDistance, .bound = &Settings::satinDistance.number),
    NILT_SIZE(satinSize, .bound = &Settings::satinSize.number),
    NILT_SIZE(bevelSize, .bound = &Settings::bevelSize.number),
    NILT_SIZE(bevelSoften, .bound = &Settings::bevelSoften.number),
};

#undef NILT_SIZE

} // namespace ImageEditorLayerStyleSizeTable

// `visit(member, size)` for every size, in the table's order.
template <typename Visit>
constexpr void forEachLayerStyleSize(Visit&& visit)
{
    std::apply([&](const auto&... entry) { (visit(entry.member, entry.size), ...); },
               ImageEditorLayerStyleSizeTable::sizes);
}

// The size multiplied by `factor`, each component of an offset.
inline void scaleLayerStyleSize(double& size, double factor) { size *= factor; }
inline void scaleLayerStyleSize(QSizeF& offset, double factor)
{
    offset = QSizeF(offset.width() * factor, offset.height() * factor);
}

} // namespace nilt
