/*
 * Gives access to a layer style's switches and light settings by effect, and does the angle
 * arithmetic for shadow offsets. Two tables of member pointers, indexed by the effect enums, let
 * one function serve every effect in place of a switch statement. Angles are resolved in
 * effectiveAngle, which shadowVector feeds into polarOffset to get an offset. The functions work
 * on the style they are given and share no mutable state.
 */
#include "document/styles/ImageEditorLayerStyle.h"

#include "document/styles/ImageEditorLayerStyleEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace nilt {

namespace {

// Each effect's own switch, in the order of ImageEditorLayerStyleEffect.
constexpr std::array<bool ImageEditorLayerStyle::*, 10> layerStyleEffectSwitches{
    &ImageEditorLayerStyle::strokeEnabled,          &ImageEditorLayerStyle::shadowEnabled,
    &ImageEditorLayerStyle::innerShadowEnabled,     &ImageEditorLayerStyle::outerGlowEnabled,
    &ImageEditorLayerStyle::innerGlowEnabled,       &ImageEditorLayerStyle::colorOverlayEnabled,
    &ImageEditorLayerStyle::gradientOverlayEnabled, &ImageEditorLayerStyle::patternOverlayEnabled,
    &ImageEditorLayerStyle::satinEnabled,           &ImageEditorLayerStyle::bevelEnabled,
};

// The link to the global light and the own angle of each light effect, in
// the order of ImageEditorLayerLightEffect.
struct LayerStyleLightFields {
    // These are member pointers, so one constant entry serves every style object through
    // style.*field.
    bool ImageEditorLayerStyle::*usesGlobalLight;
    double ImageEditorLayerStyle::*angle;
};

constexpr std::array<LayerStyleLightFields, 3> lightFieldsOfEffects{{
    {&ImageEditorLayerStyle::shadowUsesGlobalLight, &ImageEditorLayerStyle::shadowAngle},
    {&ImageEditorLayerStyle::innerShadowUsesGlobalLight, &ImageEditorLayerStyle::innerShadowAngle},
    {&ImageEditorLayerStyle::bevelUsesGlobalLight, &ImageEditorLayerStyle::bevelAngle},
}};

// The enum value is the table index and is not range-checked, so a new light effect needs its
// entry at the matching position.
const LayerStyleLightFields& layerStyleLightFields(ImageEditorLayerLightEffect effect)
{
    return lightFieldsOfEffects[size_t(effect)];
}

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

} // namespace

// Defaulted member by member, so a field added to the record is copied, moved and compared without
// a change here.
ImageEditorLayerStyle::ImageEditorLayerStyle() = default;
ImageEditorLayerStyle::ImageEditorLayerStyle(const ImageEditorLayerStyle&) = default;
ImageEditorLayerStyle::ImageEditorLayerStyle(ImageEditorLayerStyle&&) noexcept = default;
ImageEditorLayerStyle& ImageEditorLayerStyle::operator=(const ImageEditorLayerStyle&) = default;
ImageEditorLayerStyle& ImageEditorLayerStyle::operator=(ImageEditorLayerStyle&&) noexcept = default;
ImageEditorLayerStyle::~ImageEditorLayerStyle() = default;
bool operator==(const ImageEditorLayerStyle&, const ImageEditorLayerStyle&) = default;

// Returns a reference into the style, so callers can assign through it; it is valid as long as the
// style is. The table order must match the enum, or another effect's switch would be changed.
bool& enabledFlag(ImageEditorLayerStyle& style, ImageEditorLayerStyleEffect effect)
{
    return style.*layerStyleEffectSwitches[size_t(effect)];
}

bool enabledFlag(const ImageEditorLayerStyle& style, ImageEditorLayerStyleEffect effect)
{
    return style.*layerStyleEffectSwitches[size_t(effect)];
}

std::vector<ImageEditorLayerStyleEffect> enabledEffects(const ImageEditorLayerStyle& style)
{
    std::vector<ImageEditorLayerStyleEffect> effects;
    for (ImageEditorLayerStyleEffect effect : allCases<ImageEditorLayerStyleEffect>())
        if (enabledFlag(style, effect))
            effects.push_back(effect);
    return effects;
}

// Walks the switch table directly and stops at the first one that is on, without building the list
// enabledEffects makes.
bool hasEnabledEffect(const ImageEditorLayerStyle& style)
{
    return std::ranges::any_of(layerStyleEffectSwitches, [&](auto enabled) { return style.*enabled; });
}

bool hasVisibleEffect(const ImageEditorLayerStyle& style) { return style.effectsEnabled && hasEnabledEffect(style); }

bool& usesGlobalLightFlag(ImageEditorLayerStyle& style, ImageEditorLayerLightEffect effect)
{
    return style.*layerStyleLightFields(effect).usesGlobalLight;
}

bool usesGlobalLightFlag(const ImageEditorLayerStyle& style, ImageEditorLayerLightEffect effect)
{
    return style.*layerStyleLightFields(effect).usesGlobalLight;
}

// The link to the global light is left as it is, so effectiveAngle returns the new angle where
// that link is off or no global angle is given.
void setOwnLightAngle(ImageEditorLayerStyle& style, ImageEditorLayerLightEffect effect, double degrees)
{
    enabledFlag(style, styleEffect(effect)) = true;
    style.*layerStyleLightFields(effect).angle = degrees;
    // Must follow the angle assignment, because the offset is computed from the stored
    // shadowAngle. With distance 10 and 90 degrees it becomes about (0, 10). The other light
    // effects have no stored offset to update.
    if (effect == ImageEditorLayerLightEffect::shadow) {
        const QPointF offset = shadowVectorFromOwnAngle(style);
        style.shadowOffset = QSizeF(offset.x(), offset.y());
    }
}

double effectiveAngle(const ImageEditorLayerStyle& style, ImageEditorLayerLightEffect effect,
                      std::optional<double> globalLightAngle)
{
    const LayerStyleLightFields& fields = layerStyleLightFields(effect);
    // The optional is tested for presence, not value, so a global angle of 0 still overrides the
    // effect's own.
    return style.*fields.usesGlobalLight && globalLightAngle ? *globalLightAngle : style.*fields.angle;
}

QPointF shadowVector(const ImageEditorLayerStyle& style, std::optional<double> globalLightAngle)
{
    return ImageEditorLayerStyle::polarOffset(
        style.shadowDistance, effectiveAngle(style, ImageEditorLayerLightEffect::shadow, globalLightAngle));
}

// Ignores the global light even when the shadow is linked to it, which keeps the stored
// shadowOffset a function of the shadow's own fields.
QPointF shadowVectorFromOwnAngle(const ImageEditorLayerStyle& style)
{
    return ImageEditorLayerStyle::polarOffset(style.shadowDistance, style.shadowAngle);
}

// With the default shadow, distance 10 at -45 degrees, this gives about (7.07, -7.07); y is
// negative because angles run counter-clockwise with y up. A negative distance points the opposite
// way.
QPointF ImageEditorLayerStyle::polarOffset(double distance, double angleDegrees)
{
    const double a = radians(angleDegrees);
    return {distance * std::cos(a), distance * std::sin(a)};
}

double ImageEditorLayerStyle::vectorLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// The inverse of polarOffset for the angle: dx 7 and dy -7 give -45. Results lie within -180 to
// 180, so an angle of 270 turned into an offset comes back as -90. A zero offset has no direction
// to recover, and atan2 gives 0 for plain zeros.
double ImageEditorLayerStyle::vectorAngleDegrees(double dx, double dy)
{
    return std::atan2(dy, dx) * 180 / std::numbers::pi;
}

} // namespace nilt
