#pragma once

#include "document/styles/ImageEditorLayerStyleSettingKinds.h"

#include <tuple>
#include <type_traits>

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
using Stops = ImageEditorLayerStyleStops;
inline constexpr double percent = 100;

// The kind of row a field of each type is written in.
template <typename T>
struct RowKind;
template <>
struct RowKind<double> {
    using type = Number;
};
template <>
struct RowKind<bool> {
    using type = Flag;
};
template <>
struct RowKind<RGBAColor> {
    using type = Color;
};
template <typename E>
requires std::is_enum_v<E>
struct RowKind<E> {
    using type = Choice<E>;
};
template <typename T>
using RowOf = typename RowKind<T>::type;

template <typename Row, typename T>
constexpr Row onMember(T S::*member, Row row)
{
    row.member = member;
    return row;
}

// The other component of an offset or a point.
constexpr Number verticalOf(Number horizontal, const char* key, const char* phrase)
{
    horizontal.key = key;
    horizontal.phrase = phrase;
    horizontal.vertical = true;
    return horizontal;
}

// One constant per row of the table, of the row's own name.
#define NILT_STYLE_FIELD(name, says, ...)                                                                              \
    inline constexpr auto name =                                                                                       \
        onMember(&S::name, RowOf<decltype(S::name)>{.key = #name, .phrase = says __VA_OPT__(, ) __VA_ARGS__});
#define NILT_STYLE_FIELD_OF(name, Kind, says, ...)                                                                     \
    inline constexpr Kind name{.key = #name, .phrase = says __VA_OPT__(, ) __VA_ARGS__};
#define NILT_STYLE_VERTICAL(name, horizontal, says) inline constexpr Number name = verticalOf(horizontal, #name, says);
#include "document/styles/ImageEditorLayerStyleFields.def"
#undef NILT_STYLE_FIELD
#undef NILT_STYLE_FIELD_OF
#undef NILT_STYLE_VERTICAL

// Every row once, in the table's order.
#define NILT_STYLE_FIELD(name, ...) &name,
#define NILT_STYLE_FIELD_OF(name, ...) &name,
#define NILT_STYLE_VERTICAL(name, ...) &name,
inline constexpr std::tuple every{
#include "document/styles/ImageEditorLayerStyleFields.def"
};
#undef NILT_STYLE_FIELD
#undef NILT_STYLE_FIELD_OF
#undef NILT_STYLE_VERTICAL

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
    std::apply([&](const auto*... settings) { (visit(*settings), ...); }, ImageEditorLayerStyleSettings::every);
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
