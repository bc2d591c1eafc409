#pragma once

#include "document/project/ImageEditorProjectColor.h"
#include "document/styles/ImageEditorLayerStyle.h"

#include <optional>
#include <type_traits>

// Every stored field of a layer style once, in the order the reader takes
// them (its first failure is the one reported): `FIELD(presence, name,
// rule)`, the name the key, the member of the editor's record and of the
// stored form. A `required` field is always written and must be present; an
// `optional` one may be absent. The rule says how opening a file fills the
// editor's field (ImageEditorLayerStyleFieldRule, with the settings of
// ImageEditorLayerStyleFields.h); the stored form's members and the walks of
// the writer, the reader, the comparison and both conversions expand it.
// clang-format off
#define NILT_LAYER_STYLE_STORED_FIELDS(FIELD) \
    FIELD(optional, effectsEnabled, AsStored{}) \
    FIELD(optional, effectScale, (Clamped{{Edited::minimumEffectScale, Edited::maximumEffectScale}})) \
    FIELD(required, strokeEnabled, AsStored{}) \
    FIELD(required, strokeColor, AsStored{}) \
    FIELD(required, strokeWidth, AsStored{}) \
    FIELD(optional, strokePosition, AsStored{}) \
    FIELD(optional, strokeOpacity, (Clamped{Settings::strokeOpacity.number.stored})) \
    FIELD(optional, strokeFillType, AsStored{}) \
    FIELD(optional, strokeGradientStartColor, AsStored{}) \
    FIELD(optional, strokeGradientEndColor, AsStored{}) \
    FIELD(optional, strokeGradientStyle, AsStored{}) \
    FIELD(optional, strokeGradientAngle, (Clamped{{-180, 180}})) \
    FIELD(optional, strokePatternKind, AsStored{}) \
    FIELD(optional, strokePatternColor, AsStored{}) \
    FIELD(optional, strokePatternScale, (Clamped{Settings::strokePatternScale.number.stored})) \
    FIELD(optional, strokePatternOffset, (Clamped{Settings::strokePatternOffsetX.number.stored})) \
    FIELD(required, shadowEnabled, AsStored{}) \
    FIELD(required, shadowColor, AsStored{}) \
    FIELD(required, shadowOpacity, AsStored{}) \
    FIELD(required, shadowBlur, AsStored{}) \
    FIELD(optional, shadowSpread, (Clamped{Settings::shadowSpread.number.stored})) \
    FIELD(optional, shadowNoise, (Clamped{Settings::shadowNoise.number.stored})) \
    FIELD(optional, shadowContour, AsStored{}) \
    /* Missing distance and angle come from the stored offset; the offset \
       always follows them. */ \
    FIELD(optional, shadowDistance, Derived{}) \
    FIELD(optional, shadowAngle, Derived{}) \
    FIELD(optional, shadowUsesGlobalLight, AsStored{}) \
    FIELD(required, shadowOffset, Derived{}) \
    FIELD(required, innerShadowEnabled, AsStored{}) \
    FIELD(required, innerShadowColor, AsStored{}) \
    FIELD(required, innerShadowOpacity, AsStored{}) \
    FIELD(required, innerShadowBlur, AsStored{}) \
    FIELD(optional, innerShadowChoke, (Clamped{Settings::innerShadowChoke.number.stored})) \
    FIELD(optional, innerShadowNoise, (Clamped{Settings::innerShadowNoise.number.stored})) \
    FIELD(optional, innerShadowContour, AsStored{}) \
    FIELD(required, innerShadowDistance, AsStored{}) \
    FIELD(required, innerShadowAngle, AsStored{}) \
    FIELD(optional, innerShadowUsesGlobalLight, AsStored{}) \
    FIELD(required, outerGlowEnabled, AsStored{}) \
    FIELD(required, outerGlowColor, AsStored{}) \
    FIELD(required, outerGlowOpacity, AsStored{}) \
    FIELD(required, outerGlowBlur, AsStored{}) \
    FIELD(required, outerGlowSpread, AsStored{}) \
    FIELD(optional, outerGlowTechnique, AsStored{}) \
    FIELD(optional, outerGlowNoise, (Clamped{Settings::outerGlowNoise.number.stored})) \
    FIELD(optional, outerGlowContour, AsStored{}) \
    FIELD(optional, outerGlowRange, (Clamped{Settings::outerGlowRange.number.stored, 1})) \
    FIELD(optional, outerGlowJitter, (Clamped{Settings::outerGlowJitter.number.stored})) \
    FIELD(required, innerGlowEnabled, AsStored{}) \
    FIELD(required, innerGlowColor, AsStored{}) \
    FIELD(required, innerGlowOpacity, AsStored{}) \
    FIELD(required, innerGlowBlur, AsStored{}) \
    FIELD(required, innerGlowChoke, AsStored{}) \
    FIELD(optional, innerGlowTechnique, AsStored{}) \
    FIELD(optional, innerGlowNoise, (Clamped{Settings::innerGlowNoise.number.stored})) \
    FIELD(optional, innerGlowSource, AsStored{}) \
    FIELD(optional, innerGlowContour, AsStored{}) \
    FIELD(optional, innerGlowRange, (Clamped{Settings::innerGlowRange.number.stored, 1})) \
    FIELD(optional, innerGlowJitter, (Clamped{Settings::innerGlowJitter.number.stored})) \
    FIELD(required, colorOverlayEnabled, AsStored{}) \
    FIELD(required, colorOverlayColor, AsStored{}) \
    FIELD(required, colorOverlayOpacity, AsStored{}) \
    FIELD(required, gradientOverlayEnabled, AsStored{}) \
    FIELD(required, gradientOverlayStartColor, AsStored{}) \
    FIELD(required, gradientOverlayEndColor, AsStored{}) \
    FIELD(required, gradientOverlayOpacity, AsStored{}) \
    /* A mode layers cannot take opens as normal. */ \
    FIELD(optional, gradientOverlayBlendMode, Derived{}) \
    FIELD(optional, gradientOverlayStyle, AsStored{}) \
    FIELD(optional, gradientOverlayScale, (Clamped{Settings::gradientOverlayScale.number.stored})) \
    FIELD(required, gradientOverlayAngle, AsStored{}) \
    FIELD(optional, gradientOverlayReverse, AsStored{}) \
    FIELD(optional, gradientOverlayDither, AsStored{}) \
    FIELD(optional, gradientOverlayColorStops, AsStored{}) \
    /* Clamped by the centre's own geometry. */ \
    FIELD(optional, gradientOverlayCenter, Derived{}) \
    FIELD(required, patternOverlayEnabled, AsStored{}) \
    FIELD(required, patternOverlayKind, AsStored{}) \
    FIELD(required, patternOverlayColor, AsStored{}) \
    FIELD(required, patternOverlayOpacity, AsStored{}) \
    FIELD(required, patternOverlayScale, AsStored{}) \
    FIELD(optional, patternOverlayOffset, (Clamped{Settings::patternOverlayOffsetX.number.stored})) \
    FIELD(required, satinEnabled, AsStored{}) \
    FIELD(required, satinColor, AsStored{}) \
    FIELD(required, satinOpacity, AsStored{}) \
    FIELD(required, satinDistance, AsStored{}) \
    FIELD(required, satinSize, AsStored{}) \
    FIELD(required, satinAngle, AsStored{}) \
    FIELD(optional, satinInvert, AsStored{}) \
    FIELD(optional, satinContour, AsStored{}) \
    FIELD(required, bevelEnabled, AsStored{}) \
    FIELD(required, bevelHighlightColor, AsStored{}) \
    FIELD(required, bevelShadowColor, AsStored{}) \
    FIELD(required, bevelOpacity, AsStored{}) \
    FIELD(required, bevelSize, AsStored{}) \
    FIELD(optional, bevelSoften, (Clamped{Settings::bevelSoften.number.stored})) \
    FIELD(optional, bevelAngle, (Clamped{{-180, 180}})) \
    FIELD(optional, bevelUsesGlobalLight, AsStored{}) \
    FIELD(optional, bevelDirection, AsStored{})
// clang-format on

namespace nilt {

// The stored form of one field of the editor's record: colours in their
// project form, an optional field as an optional unless it is one already.
template <typename Edited>
struct ImageEditorStoredLayerStyleValue {
    using type = Edited;
};

template <>
struct ImageEditorStoredLayerStyleValue<RGBAColor> {
    using type = ImageEditorProjectColor;
};

template <typename Edited>
struct ImageEditorStoredLayerStyleOptional {
    using type = std::optional<typename ImageEditorStoredLayerStyleValue<Edited>::type>;
};

template <typename T>
struct ImageEditorStoredLayerStyleOptional<std::optional<T>> {
    using type = std::optional<T>;
};

namespace ImageEditorLayerStyleFieldPresence {
template <typename Edited>
using required = typename ImageEditorStoredLayerStyleValue<Edited>::type;
template <typename Edited>
using optional = typename ImageEditorStoredLayerStyleOptional<Edited>::type;
} // namespace ImageEditorLayerStyleFieldPresence

} // namespace nilt
