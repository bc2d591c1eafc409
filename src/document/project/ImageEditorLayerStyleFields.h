#pragma once

#include "document/styles/ImageEditorLayerStyle.h"

#include <QLatin1String>

#include <optional>

namespace nilt {

// How opening a stored field fills the editor's field. Saving always copies
// the editor's value (colours in their project form).
namespace ImageEditorLayerStyleFieldRule {
// Taken as stored; an absent optional takes the editor record's default.
struct AsStored {};
// Clamped to `range`, upper bound first (each component of an offset); an
// absent optional takes `absent`, else the editor's default.
struct Clamped {
    NumberRange range;
    std::optional<double> absent = std::nullopt;
};
// Worked out by the conversions after the walk, from other fields too.
struct Derived {};
} // namespace ImageEditorLayerStyleFieldRule

// Every field of a layer style once: its key, its member in the stored
// form and in the editor's record, and how opening a file fills it, in the
// order the reader takes them (its first failure is the one reported). The
// writer, the reader, the comparison and both conversions walk this list.
// Called with ImageEditorProjectLayerStyle: taking it as a parameter keeps
// this header free of the stored form, so the stored form's own file can
// include it.
template <typename Stored, typename Visit>
void forEachLayerStyleField(Visit&& visit)
{
    using Edited = ImageEditorLayerStyle;
    using AsStored = ImageEditorLayerStyleFieldRule::AsStored;
    using Clamped = ImageEditorLayerStyleFieldRule::Clamped;
    using Derived = ImageEditorLayerStyleFieldRule::Derived;
    namespace Numbers = ImageEditorLayerStyleNumbers;
#define NILT_STYLE_FIELD(name, rule) visit(QLatin1String(#name), &Stored::name, &Edited::name, rule)
    NILT_STYLE_FIELD(effectsEnabled, AsStored{});
    NILT_STYLE_FIELD(effectScale, (Clamped{{Edited::minimumEffectScale, Edited::maximumEffectScale}}));
    NILT_STYLE_FIELD(strokeEnabled, AsStored{});
    NILT_STYLE_FIELD(strokeColor, AsStored{});
    NILT_STYLE_FIELD(strokeWidth, AsStored{});
    NILT_STYLE_FIELD(strokePosition, AsStored{});
    NILT_STYLE_FIELD(strokeOpacity, (Clamped{Numbers::strokeOpacity.stored}));
    NILT_STYLE_FIELD(strokeFillType, AsStored{});
    NILT_STYLE_FIELD(strokeGradientStartColor, AsStored{});
    NILT_STYLE_FIELD(strokeGradientEndColor, AsStored{});
    NILT_STYLE_FIELD(strokeGradientStyle, AsStored{});
    NILT_STYLE_FIELD(strokeGradientAngle, (Clamped{{-180, 180}}));
    NILT_STYLE_FIELD(strokePatternKind, AsStored{});
    NILT_STYLE_FIELD(strokePatternColor, AsStored{});
    NILT_STYLE_FIELD(strokePatternScale, (Clamped{Numbers::strokePatternScale.stored}));
    NILT_STYLE_FIELD(strokePatternOffset, (Clamped{Numbers::strokePatternOffset.stored}));
    NILT_STYLE_FIELD(shadowEnabled, AsStored{});
    NILT_STYLE_FIELD(shadowColor, AsStored{});
    NILT_STYLE_FIELD(shadowOpacity, AsStored{});
    NILT_STYLE_FIELD(shadowBlur, AsStored{});
    NILT_STYLE_FIELD(shadowSpread, (Clamped{Numbers::shadowSpread.stored}));
    NILT_STYLE_FIELD(shadowNoise, (Clamped{Numbers::shadowNoise.stored}));
    NILT_STYLE_FIELD(shadowContour, AsStored{});
    // Missing distance and angle come from the stored offset; the offset
    // always follows them.
    NILT_STYLE_FIELD(shadowDistance, Derived{});
    NILT_STYLE_FIELD(shadowAngle, Derived{});
    NILT_STYLE_FIELD(shadowUsesGlobalLight, AsStored{});
    NILT_STYLE_FIELD(shadowOffset, Derived{});
    NILT_STYLE_FIELD(innerShadowEnabled, AsStored{});
    NILT_STYLE_FIELD(innerShadowColor, AsStored{});
    NILT_STYLE_FIELD(innerShadowOpacity, AsStored{});
    NILT_STYLE_FIELD(innerShadowBlur, AsStored{});
    NILT_STYLE_FIELD(innerShadowChoke, (Clamped{Numbers::innerShadowChoke.stored}));
    NILT_STYLE_FIELD(innerShadowNoise, (Clamped{Numbers::innerShadowNoise.stored}));
    NILT_STYLE_FIELD(innerShadowContour, AsStored{});
    NILT_STYLE_FIELD(innerShadowDistance, AsStored{});
    NILT_STYLE_FIELD(innerShadowAngle, AsStored{});
    NILT_STYLE_FIELD(innerShadowUsesGlobalLight, AsStored{});
    NILT_STYLE_FIELD(outerGlowEnabled, AsStored{});
    NILT_STYLE_FIELD(outerGlowColor, AsStored{});
    NILT_STYLE_FIELD(outerGlowOpacity, AsStored{});
    NILT_STYLE_FIELD(outerGlowBlur, AsStored{});
    NILT_STYLE_FIELD(outerGlowSpread, AsStored{});
    NILT_STYLE_FIELD(outerGlowTechnique, AsStored{});
    NILT_STYLE_FIELD(outerGlowNoise, (Clamped{Numbers::outerGlowNoise.stored}));
    NILT_STYLE_FIELD(outerGlowContour, AsStored{});
    NILT_STYLE_FIELD(outerGlowRange, (Clamped{Numbers::outerGlowRange.stored, 1}));
    NILT_STYLE_FIELD(outerGlowJitter, (Clamped{Numbers::outerGlowJitter.stored}));
    NILT_STYLE_FIELD(innerGlowEnabled, AsStored{});
    NILT_STYLE_FIELD(innerGlowColor, AsStored{});
    NILT_STYLE_FIELD(innerGlowOpacity, AsStored{});
    NILT_STYLE_FIELD(innerGlowBlur, AsStored{});
    NILT_STYLE_FIELD(innerGlowChoke, AsStored{});
    NILT_STYLE_FIELD(innerGlowTechnique, AsStored{});
    NILT_STYLE_FIELD(innerGlowNoise, (Clamped{Numbers::innerGlowNoise.stored}));
    NILT_STYLE_FIELD(innerGlowSource, AsStored{});
    NILT_STYLE_FIELD(innerGlowContour, AsStored{});
    NILT_STYLE_FIELD(innerGlowRange, (Clamped{Numbers::innerGlowRange.stored, 1}));
    NILT_STYLE_FIELD(innerGlowJitter, (Clamped{Numbers::innerGlowJitter.stored}));
    NILT_STYLE_FIELD(colorOverlayEnabled, AsStored{});
    NILT_STYLE_FIELD(colorOverlayColor, AsStored{});
    NILT_STYLE_FIELD(colorOverlayOpacity, AsStored{});
    NILT_STYLE_FIELD(gradientOverlayEnabled, AsStored{});
    NILT_STYLE_FIELD(gradientOverlayStartColor, AsStored{});
    NILT_STYLE_FIELD(gradientOverlayEndColor, AsStored{});
    NILT_STYLE_FIELD(gradientOverlayOpacity, AsStored{});
    // A mode layers cannot take opens as normal.
    NILT_STYLE_FIELD(gradientOverlayBlendMode, Derived{});
    NILT_STYLE_FIELD(gradientOverlayStyle, AsStored{});
    NILT_STYLE_FIELD(gradientOverlayScale, (Clamped{Numbers::gradientOverlayScale.stored}));
    NILT_STYLE_FIELD(gradientOverlayAngle, AsStored{});
    NILT_STYLE_FIELD(gradientOverlayReverse, AsStored{});
    NILT_STYLE_FIELD(gradientOverlayDither, AsStored{});
    NILT_STYLE_FIELD(gradientOverlayColorStops, AsStored{});
    // Clamped by the centre's own geometry.
    NILT_STYLE_FIELD(gradientOverlayCenter, Derived{});
    NILT_STYLE_FIELD(patternOverlayEnabled, AsStored{});
    NILT_STYLE_FIELD(patternOverlayKind, AsStored{});
    NILT_STYLE_FIELD(patternOverlayColor, AsStored{});
    NILT_STYLE_FIELD(patternOverlayOpacity, AsStored{});
    NILT_STYLE_FIELD(patternOverlayScale, AsStored{});
    NILT_STYLE_FIELD(patternOverlayOffset, (Clamped{Numbers::patternOverlayOffset.stored}));
    NILT_STYLE_FIELD(satinEnabled, AsStored{});
    NILT_STYLE_FIELD(satinColor, AsStored{});
    NILT_STYLE_FIELD(satinOpacity, AsStored{});
    NILT_STYLE_FIELD(satinDistance, AsStored{});
    NILT_STYLE_FIELD(satinSize, AsStored{});
    NILT_STYLE_FIELD(satinAngle, AsStored{});
    NILT_STYLE_FIELD(satinInvert, AsStored{});
    NILT_STYLE_FIELD(satinContour, AsStored{});
    NILT_STYLE_FIELD(bevelEnabled, AsStored{});
    NILT_STYLE_FIELD(bevelHighlightColor, AsStored{});
    NILT_STYLE_FIELD(bevelShadowColor, AsStored{});
    NILT_STYLE_FIELD(bevelOpacity, AsStored{});
    NILT_STYLE_FIELD(bevelSize, AsStored{});
    NILT_STYLE_FIELD(bevelSoften, (Clamped{Numbers::bevelSoften.stored}));
    NILT_STYLE_FIELD(bevelAngle, (Clamped{{-180, 180}}));
    NILT_STYLE_FIELD(bevelUsesGlobalLight, AsStored{});
    NILT_STYLE_FIELD(bevelDirection, AsStored{});
#undef NILT_STYLE_FIELD
}

} // namespace nilt
