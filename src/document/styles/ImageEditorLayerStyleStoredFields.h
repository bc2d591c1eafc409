#pragma once

#include "document/styles/ImageEditorLayerStyleFields.h"
#include "platform/NumberSetting.h"

#include <QLatin1StringView>

#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>

namespace nilt {

// How opening a stored field fills the editor's field. Saving always writes
// the editor's value as it is (colours in their project form).
enum class ImageEditorLayerStyleOpening : std::uint8_t {
    asStored, // an absent optional keeps the editor's default
    clamped, // to the range, upper bound first (each component of an offset)
    derived, // worked out by the conversion after the walk, from other fields too
};

struct ImageEditorLayerStyleOpeningRule {
    ImageEditorLayerStyleOpening kind = ImageEditorLayerStyleOpening::asStored;
    NumberRange range{};
    // What an absent clamped field opens as, before clamping; none: the
    // editor's default.
    std::optional<double> absent = std::nullopt;
};

// One stored field of the layer style, declared once: its key, whether a
// file must hold it (always written) or may leave it out, and how opening
// fills the editor's field.
struct ImageEditorLayerStyleStoredField {
    QLatin1StringView key{};
    bool required = false;
    ImageEditorLayerStyleOpeningRule opening{};
};

template <typename Member>
struct ImageEditorLayerStyleStoredEntry {
    Member ImageEditorLayerStyle::*member;
    ImageEditorLayerStyleStoredField field;
};

namespace ImageEditorLayerStyleStoredTable {

namespace Settings = ImageEditorLayerStyleSettings;
using S = ImageEditorLayerStyle;

constexpr ImageEditorLayerStyleOpeningRule clampedTo(NumberRange range, std::optional<double> absent = std::nullopt)
{
    return {ImageEditorLayerStyleOpening::clamped, range, absent};
}

inline constexpr ImageEditorLayerStyleOpeningRule derived{ImageEditorLayerStyleOpening::derived};
inline constexpr NumberRange degrees{-180, 180};

template <typename Member>
constexpr ImageEditorLayerStyleStoredEntry<Member> entry(Member S::*member, ImageEditorLayerStyleStoredField field)
{
    return {member, field};
}

#define NILT_FIELD(name, ...)                                                                                          \
    entry(&ImageEditorLayerStyle::name,                                                                                \
          ImageEditorLayerStyleStoredField{.key = QLatin1StringView(#name) __VA_OPT__(, ) __VA_ARGS__})

// Every stored field, in the order the reader takes them (its first failure
// is the one reported).
inline constexpr std::tuple fields{
    NILT_FIELD(effectsEnabled),
    NILT_FIELD(effectScale, .opening = clampedTo({S::minimumEffectScale, S::maximumEffectScale})),
    NILT_FIELD(strokeEnabled, .required = true),
    NILT_FIELD(strokeColor, .required = true),
    NILT_FIELD(strokeWidth, .required = true),
    NILT_FIELD(strokePosition),
    NILT_FIELD(strokeOpacity, .opening = clampedTo(Settings::strokeOpacity.number.stored)),
    NILT_FIELD(strokeFillType),
    NILT_FIELD(strokeGradientStartColor),
    NILT_FIELD(strokeGradientEndColor),
    NILT_FIELD(strokeGradientStyle),
    NILT_FIELD(strokeGradientAngle, .opening = clampedTo(degrees)),
    NILT_FIELD(strokePatternKind),
    NILT_FIELD(strokePatternColor),
    NILT_FIELD(strokePatternScale, .opening = clampedTo(Settings::strokePatternScale.number.stored)),
    NILT_FIELD(strokePatternOffset, .opening = clampedTo(Settings::strokePatternOffsetX.number.stored)),
    NILT_FIELD(shadowEnabled, .required = true),
    NILT_FIELD(shadowColor, .required = true),
    NILT_FIELD(shadowOpacity, .required = true),
    NILT_FIELD(shadowBlur, .required = true),
    NILT_FIELD(shadowSpread, .opening = clampedTo(Settings::shadowSpread.number.stored)),
    NILT_FIELD(shadowNoise, .opening = clampedTo(Settings::shadowNoise.number.stored)),
    NILT_FIELD(shadowContour),
    // Missing distance and angle come from the stored offset; the offset
    // always follows them.
    NILT_FIELD(shadowDistance, .opening = derived),
    NILT_FIELD(shadowAngle, .opening = derived),
    NILT_FIELD(shadowUsesGlobalLight),
    NILT_FIELD(shadowOffset, .required = true, .opening = derived),
    NILT_FIELD(innerShadowEnabled, .required = true),
    NILT_FIELD(innerShadowColor, .required = true),
    NILT_FIELD(innerShadowOpacity, .required = true),
    NILT_FIELD(innerShadowBlur, .required = true),
    NILT_FIELD(innerShadowChoke, .opening = clampedTo(Settings::innerShadowChoke.number.stored)),
    NILT_FIELD(innerShadowNoise, .opening = clampedTo(Settings::innerShadowNoise.number.stored)),
    NILT_FIELD(innerShadowContour),
    NILT_FIELD(innerShadowDistance, .required = true),
    NILT_FIELD(innerShadowAngle, .required = true),
    NILT_FIELD(innerShadowUsesGlobalLight),
    NILT_FIELD(outerGlowEnabled, .required = true),
    NILT_FIELD(outerGlowColor, .required = true),
    NILT_FIELD(outerGlowOpacity, .required = true),
    NILT_FIELD(outerGlowBlur, .required = true),
    NILT_FIELD(outerGlowSpread, .required = true),
    NILT_FIELD(outerGlowTechnique),
    NILT_FIELD(outerGlowNoise, .opening = clampedTo(Settings::outerGlowNoise.number.stored)),
    NILT_FIELD(outerGlowContour),
    NILT_FIELD(outerGlowRange, .opening = clampedTo(Settings::outerGlowRange.number.stored, 1)),
    NILT_FIELD(outerGlowJitter, .opening = clampedTo(Settings::outerGlowJitter.number.stored)),
    NILT_FIELD(innerGlowEnabled, .required = true),
    NILT_FIELD(innerGlowColor, .required = true),
    NILT_FIELD(innerGlowOpacity, .required = true),
    NILT_FIELD(innerGlowBlur, .required = true),
    NILT_FIELD(innerGlowChoke, .required = true),
    NILT_FIELD(innerGlowTechnique),
    NILT_FIELD(innerGlowNoise, .opening = clampedTo(Settings::innerGlowNoise.number.stored)),
    NILT_FIELD(innerGlowSource),
    NILT_FIELD(innerGlowContour),
    NILT_FIELD(innerGlowRange, .opening = clampedTo(Settings::innerGlowRange.number.stored, 1)),
    NILT_FIELD(innerGlowJitter, .opening = clampedTo(Settings::innerGlowJitter.number.stored)),
    NILT_FIELD(colorOverlayEnabled, .required = true),
    NILT_FIELD(colorOverlayColor, .required = true),
    NILT_FIELD(colorOverlayOpacity, .required = true),
    NILT_FIELD(gradientOverlayEnabled, .required = true),
    NILT_FIELD(gradientOverlayStartColor, .required = true),
    NILT_FIELD(gradientOverlayEndColor, .required = true),
    NILT_FIELD(gradientOverlayOpacity, .required = true),
    // A mode layers cannot take opens as normal.
    NILT_FIELD(gradientOverlayBlendMode, .opening = derived),
    NILT_FIELD(gradientOverlayStyle),
    NILT_FIELD(gradientOverlayScale, .opening = clampedTo(Settings::gradientOverlayScale.number.stored)),
    NILT_FIELD(gradientOverlayAngle, .required = true),
    NILT_FIELD(gradientOverlayReverse),
    NILT_FIELD(gradientOverlayDither),
    NILT_FIELD(gradientOverlayColorStops),
    // Clamped by the centre's own geometry.
    NILT_FIELD(gradientOverlayCenter, .opening = derived),
    NILT_FIELD(patternOverlayEnabled, .required = true),
    NILT_FIELD(patternOverlayKind, .required = true),
    NILT_FIELD(patternOverlayColor, .required = true),
    NILT_FIELD(patternOverlayOpacity, .required = true),
    NILT_FIELD(patternOverlayScale, .required = true),
    NILT_FIELD(patternOverlayOffset, .opening = clampedTo(Settings::patternOverlayOffsetX.number.stored)),
    NILT_FIELD(satinEnabled, .required = true),
    NILT_FIELD(satinColor, .required = true),
    NILT_FIELD(satinOpacity, .required = true),
    NILT_FIELD(satinDistance, .required = true),
    NILT_FIELD(satinSize, .required = true),
    NILT_FIELD(satinAngle, .required = true),
    NILT_FIELD(satinInvert),
    NILT_FIELD(satinContour),
    NILT_FIELD(bevelEnabled, .required = true),
    NILT_FIELD(bevelHighlightColor, .required = true),
    NILT_FIELD(bevelShadowColor, .required = true),
    NILT_FIELD(bevelOpacity, .required = true),
    NILT_FIELD(bevelSize, .required = true),
    NILT_FIELD(bevelSoften, .opening = clampedTo(Settings::bevelSoften.number.stored)),
    NILT_FIELD(bevelAngle, .opening = clampedTo(degrees)),
    NILT_FIELD(bevelUsesGlobalLight),
    NILT_FIELD(bevelDirection),
};

#undef NILT_FIELD

} // namespace ImageEditorLayerStyleStoredTable

// `visit(member, field)` for every stored field, in the table's order: the
// writer, the reader, the comparison and both conversions walk it.
template <typename Visit>
constexpr void forEachLayerStyleStoredField(Visit&& visit)
{
    std::apply([&](const auto&... entry) { (visit(entry.member, entry.field), ...); },
               ImageEditorLayerStyleStoredTable::fields);
}

// The place of `member` in the table.
template <typename T>
constexpr std::size_t layerStyleStoredIndex(T ImageEditorLayerStyle::*member)
{
    std::size_t index = 0;
    std::size_t found = std::tuple_size_v<decltype(ImageEditorLayerStyleStoredTable::fields)>;
    forEachLayerStyleStoredField([&](auto declared, const ImageEditorLayerStyleStoredField&) {
        if constexpr (std::is_same_v<decltype(declared), T ImageEditorLayerStyle::*>) {
            if (declared == member)
                found = index;
        }
        ++index;
    });
    return found;
}

} // namespace nilt
