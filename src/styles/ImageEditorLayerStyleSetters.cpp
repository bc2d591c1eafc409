/*
 * Changes layer style settings on all targeted layers at once. A setter refuses numbers that are
 * not finite, brings its value into range and then hands a small change function to
 * updateLayerStyleTargets. That runs the function on a copy of each target's style and commits
 * only the styles that differ, as a single edit. The returned number is the count of layers
 * changed, with 0 for a refusal or no effect. Setters also switch the effect on, so a value set on
 * a layer without the effect takes hold.
 */
#include "styles/ImageEditorLayerStyleSetters.h"

#include "document/ImageEditorDocument.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "document/paint/ImageEditorGradientOverlayCenterGeometry.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "document/styles/ImageEditorLayerStyleFields.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorGradientOverlayStopDraftEditing.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {

namespace {

using Style = ImageEditorLayerStyle;
using Context = ImageEditorLayerStyleChangeContext;

// Stroke setters that force a fill type fill in that type's colours when the
// layer had another.
void forceStrokeFill(Style& s, ImageEditorStrokeFillType type, const Context& c)
{
    // Switched on even when the type already matches; in that case the colours stay as they are.
    enabledFlag(s, ImageEditorLayerStyleEffect::stroke) = true;
    if (s.strokeFillType == type)
        return;
    // The type has to be set before seeding, because seedLayerStyleColors picks the stroke seeds
    // by the type now in the style.
    s.strokeFillType = type;
    seedLayerStyleColors(s, ImageEditorLayerStyleEffect::stroke, c);
}

void seedLayerStyleColor(Style& s, const ImageEditorLayerStyleSeed& seed, const Context& c)
{
    const RGBAColor& from = seed.fromBackground ? c.background : c.foreground;
    // A seed with a fallback replaces a nearly transparent colour; one without takes the
    // foreground or background colour as it is.
    s.*seed.member = seed.fallback ? colorOrFallback(from, *seed.fallback) : from;
}

// A stop list as the gradient overlay stores it: the stops editor's own
// normalisation, so a list edited there and one set here store alike.
std::vector<ImageEditorGradientColorStop> normalizedOverlayStops(const std::vector<ImageEditorGradientColorStop>& stops)
{
    return ImageEditorGradientOverlayStopDraftEditing::normalized(stops);
}

void storeOverlayStops(Style& s, const std::vector<ImageEditorGradientColorStop>& stops)
{
    const std::vector<ImageEditorGradientColorStop> stored = normalizedOverlayStops(stops);
    s.gradientOverlayColorStops = stored;
    // The separate start and end colours follow the first and last stop, so both descriptions of
    // the gradient agree. An empty list has no ends to copy and leaves the two colours alone.
    if (!stored.empty()) {
        const auto color = [](const ImageEditorGradientColorStop& stop) {
            return RGBAColor{stop.red, stop.green, stop.blue, stop.alpha};
        };
        s.gradientOverlayStartColor = color(stored.front());
        s.gradientOverlayEndColor = color(stored.back());
    }
}

} // namespace

int refuseLayerStyleSetting(ImageEditorViewModel& viewModel)
{
    // Setters call this before looking at the targets, so a bad number gets this status even when
    // no layer could be changed.
    setStatus(viewModel, "imageEditor.status.valueNotFinite");
    return 0;
}

RGBAColor colorOrFallback(const RGBAColor& color, const RGBAColor& fallback)
{
    // An alpha of exactly 0.01 still takes the fallback; only more than that counts as visible.
    return color.alpha > 0.01 ? color : fallback;
}

double clampedStyleValue(double value, double lo, double hi)
{
    // Needs its own test, since comparisons with NaN are false and it would pass through min and
    // max unchanged. Infinities need none: they end at `hi` or `lo`.
    if (std::isnan(value))
        return hi;
    return std::max(std::min(value, hi), lo);
}

// Keeps the sign of the input: 450 becomes 90, -450 becomes -90, and 360 becomes 0.
double wrappedDegrees(double degrees) { return std::fmod(degrees, 360.0); }

int updateLayerStyleTargets(ImageEditorViewModel& viewModel, const ImageEditorLayerStyleChange& change)
{
    const std::vector<qsizetype> targets = layerStyleTargetIndices(viewModel);
    if (targets.empty()) {
        reportLayerStyleRefusal(viewModel);
        return 0;
    }
    const ImageEditorDocument& current = viewModel.document.get();
    // Colours and light angle are read once, so every target is changed from the same values.
    const Context context{viewModel.colors.foregroundColor.get(), viewModel.colors.backgroundColor.get(),
                          current.globalLightAngle};
    std::vector<std::pair<qsizetype, Style>> changes;
    for (qsizetype index : targets) {
        Style copy = current.layers[size_t(index)].style;
        change(copy, context);
        // Compared by value, so setting what a layer already has does not count as a change.
        if (!sameLayerStyle(copy, current.layers[size_t(index)].style))
            changes.emplace_back(index, std::move(copy));
    }
    // Decided before an edit is opened, so a call without effect adds no history entry.
    if (changes.empty()) {
        setStatus(viewModel, "imageEditor.status.layerStyleUnchanged");
        return 0;
    }

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    for (auto& [index, style] : changes)
        document.layers.edit(size_t(index)).style = std::move(style);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerStyle")),
                L10n::string(QStringLiteral("imageEditor.status.layerStyleUpdated")));
    return int(changes.size());
}

void seedLayerStyleColors(Style& s, ImageEditorLayerStyleEffect effect, const Context& c)
{
    // A seed tied to one stroke fill type applies only while the style has that type; one without
    // a type applies to the effect in general.
    for (const ImageEditorLayerStyleSeed& seed : layerStyleSeeds)
        if (seed.effect == effect && (!seed.strokeFill || seed.strokeFill == s.strokeFillType))
            seedLayerStyleColor(s, seed, c);
}

void switchLayerStyleEffectOn(Style& s, ImageEditorLayerStyleEffect effect,
                              std::optional<ImageEditorStrokeFillType> strokeFill, const Context& c)
{
    // An explicit fill type takes its own path, where colours are seeded when the type changes,
    // not when the effect was off.
    if (effect == ImageEditorLayerStyleEffect::stroke && strokeFill) {
        forceStrokeFill(s, *strokeFill, c);
        return;
    }
    // Colours are filled in only on the step from off to on, so an effect already on keeps the
    // user's colours. The flag is therefore set after this test.
    if (!enabledFlag(s, effect))
        for (const ImageEditorLayerStyleSeed& seed : layerStyleSeeds)
            if (seed.effect == effect && seed.bySetters)
                seedLayerStyleColor(s, seed, c);
    enabledFlag(s, effect) = true;
}

int setLayerStyleShadowDistance(ImageEditorViewModel& viewModel, double distance)
{
    if (!std::isfinite(distance))
        return refuseLayerStyleSetting(viewModel);
    const double v = ImageEditorLayerStyleSettings::shadowDistance.number.edited.clamped(distance);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& c) {
        enabledFlag(s, ImageEditorLayerStyleEffect::shadow) = true;
        s.shadowDistance = v;
        // Distance and angle are also stored as an x/y offset, which has to be worked out again
        // here. This happens per layer, because each may have its own angle.
        const QPointF offset =
            Style::polarOffset(v, effectiveAngle(s, ImageEditorLayerLightEffect::shadow, c.globalLightAngle));
        s.shadowOffset = QSizeF(offset.x(), offset.y());
    });
}

int setLayerStyleUsesGlobalLight(ImageEditorViewModel& viewModel, bool usesGlobalLight,
                                 ImageEditorLayerLightEffect effect)
{
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& c) {
        // Read before the flag changes: when the global light is turned off, the angle in force
        // until then becomes the effect's own. With a global angle of 120, turning it on stores
        // 120 as the own angle too.
        const double a = usesGlobalLight ? c.globalLightAngle : effectiveAngle(s, effect, c.globalLightAngle);
        usesGlobalLightFlag(s, effect) = usesGlobalLight;
        switchLayerStyleEffectOn(s, styleEffect(effect), std::nullopt, c);
        setOwnLightAngle(s, effect, a);
    });
}

// Moving one offset component detaches the shadow from the global light.
int setLayerStyleShadowOffsetComponent(ImageEditorViewModel& viewModel, double value, bool vertical)
{
    if (!std::isfinite(value))
        return refuseLayerStyleSetting(viewModel);
    // The limits of the x offset serve for both components.
    const double v = ImageEditorLayerStyleSettings::shadowOffsetX.number.edited.clamped(value);
    const double cap = ImageEditorLayerStyleSettings::shadowDistance.number.edited.upper;
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& c) {
        // The other component comes from the vector in force now, so it must be read before the
        // global light flag is cleared.
        const QPointF current = shadowVector(s, c.globalLightAngle);
        const double x = vertical ? current.x() : v;
        const double y = vertical ? v : current.y();
        enabledFlag(s, ImageEditorLayerStyleEffect::shadow) = true;
        usesGlobalLightFlag(s, ImageEditorLayerLightEffect::shadow) = false;
        const double length = Style::vectorLength(x, y);
        s.shadowDistance = std::min(length, cap);
        s.shadowAngle = std::clamp(Style::vectorAngleDegrees(x, y), -180.0, 180.0);
        // A capped distance caps the stored offset too, so the offset shown
        // and the one drawn agree.
        const double k = length > cap ? cap / length : 1.0;
        s.shadowOffset = QSizeF(x * k, y * k);
    });
}

int setLayerStyleGradientOverlayEndpointColor(ImageEditorViewModel& viewModel, const RGBAColor& color, bool start)
{
    const RGBAColor opaque = color.withAlpha(1);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        enabledFlag(s, ImageEditorLayerStyleEffect::gradientOverlay) = true;
        (start ? s.gradientOverlayStartColor : s.gradientOverlayEndColor) = opaque;
        // Without a stop list the endpoint colours alone describe the gradient, so nothing more
        // needs updating.
        if (!s.gradientOverlayColorStops)
            return;
        std::vector<ImageEditorGradientColorStop> stops = normalizedOverlayStops(*s.gradientOverlayColorStops);
        ImageEditorGradientColorStop& end = start ? stops.front() : stops.back();
        // Only red, green and blue are replaced; the stop keeps its alpha. storeOverlayStops then
        // copies the end stops back into the endpoint colours, so with a stop list the endpoint
        // takes the stop's alpha, not the 1 set above.
        end.red = opaque.red;
        end.green = opaque.green;
        end.blue = opaque.blue;
        storeOverlayStops(s, stops);
    });
}

int setLayerStyleGradientOverlayColorStops(ImageEditorViewModel& viewModel,
                                           const std::vector<ImageEditorGradientColorStop>& stops)
{
    const std::vector<ImageEditorGradientColorStop> normalizedStops = normalizedOverlayStops(stops);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        enabledFlag(s, ImageEditorLayerStyleEffect::gradientOverlay) = true;
        // Also renews the start and end colours from the new list, replacing endpoint colours set
        // earlier.
        storeOverlayStops(s, normalizedStops);
    });
}

int setLayerStyleGradientOverlayCenterComponent(ImageEditorViewModel& viewModel, double value, bool vertical)
{
    if (!std::isfinite(value))
        return refuseLayerStyleSetting(viewModel);
    namespace Center = ImageEditorGradientOverlayCenterGeometry;
    const double v = Center::clampedComponent(value);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        enabledFlag(s, ImageEditorLayerStyleEffect::gradientOverlay) = true;
        const QPointF current = s.gradientOverlayCenter;
        // The untouched component is clamped as well, so a stored centre outside the range is
        // brought back in when either coordinate is set.
        s.gradientOverlayCenter = vertical ? QPointF(Center::clampedComponent(current.x()), v)
                                           : QPointF(v, Center::clampedComponent(current.y()));
    });
}

} // namespace nilt
