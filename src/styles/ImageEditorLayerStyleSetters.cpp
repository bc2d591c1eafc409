#include "styles/ImageEditorLayerStyleSetters.h"

#include "document/ImageEditorDocument.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "document/paint/ImageEditorGradientOverlayCenterGeometry.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/styles/ImageEditorLayerStyle.h"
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
namespace StyleNumbers = ImageEditorLayerStyleNumbers;

int layerStyleSettersRefuse(ImageEditorViewModel& viewModel)
{
    setStatus(viewModel, "imageEditor.status.operationFailed");
    return 0;
}

// What a setter keeps of a number: the setting's edited range.
double styleSetterValue(double value, const NumberSetting& setting)
{
    return clampedStyleValue(value, setting.edited.lower, setting.edited.upper);
}

// A number limited once per call, written by `write` with the effect on.
int setNumber(ImageEditorViewModel& viewModel, double value, const NumberSetting& setting,
              void (*write)(Style&, double, const Context&))
{
    // A clamp passes NaN through and infinities to an end: neither is a
    // value the user asked for.
    if (!std::isfinite(value))
        return layerStyleSettersRefuse(viewModel);
    const double v = styleSetterValue(value, setting);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& c) { write(s, v, c); });
}

// Stroke setters that force a fill type fill in that type's colours when the
// layer had another.
void forceStrokeFill(Style& s, ImageEditorStrokeFillType type, const Context& c)
{
    s.strokeEnabled = true;
    if (s.strokeFillType == type)
        return;
    switch (type) {
    case ImageEditorStrokeFillType::color:
        s.strokeColor = colorOrFallback(c.foreground, RGBAColor::white());
        break;
    case ImageEditorStrokeFillType::gradient:
        s.strokeGradientStartColor = c.foreground;
        s.strokeGradientEndColor = colorOrFallback(c.background, RGBAColor::black());
        break;
    case ImageEditorStrokeFillType::pattern:
        s.strokePatternColor = colorOrFallback(c.foreground, RGBAColor::white());
        break;
    }
    s.strokeFillType = type;
}

// The inner shadow takes the foreground (or black) when it was off.
void enableInnerShadow(Style& s, const Context& c)
{
    if (!s.innerShadowEnabled)
        s.innerShadowColor = colorOrFallback(c.foreground, RGBAColor::black());
    s.innerShadowEnabled = true;
}

void enableSatin(Style& s, const RGBAColor& seed)
{
    if (!s.satinEnabled)
        s.satinColor = seed;
    s.satinEnabled = true;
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
    if (!stored.empty()) {
        const auto color = [](const ImageEditorGradientColorStop& stop) {
            return RGBAColor{stop.red, stop.green, stop.blue, stop.alpha};
        };
        s.gradientOverlayStartColor = color(stored.front());
        s.gradientOverlayEndColor = color(stored.back());
    }
}

} // namespace

RGBAColor colorOrFallback(const RGBAColor& color, const RGBAColor& fallback)
{
    return color.alpha > 0.01 ? color : fallback;
}

double clampedStyleValue(double value, double lo, double hi)
{
    if (std::isnan(value))
        return hi;
    return std::max(std::min(value, hi), lo);
}

double wrappedDegrees(double degrees) { return std::fmod(degrees, 360.0); }

int updateLayerStyleTargets(ImageEditorViewModel& viewModel, const ImageEditorLayerStyleChange& change)
{
    const std::vector<qsizetype> targets = layerStyleTargetIndices(viewModel);
    if (targets.empty()) {
        setStatus(viewModel, "imageEditor.status.layerLocked");
        return 0;
    }
    const ImageEditorDocument& current = viewModel.document.get();
    const Context context{viewModel.colors.foregroundColor.get(), viewModel.colors.backgroundColor.get(),
                          current.globalLightAngle};
    std::vector<std::pair<qsizetype, Style>> changes;
    for (qsizetype index : targets) {
        Style copy = current.layers[size_t(index)].style;
        change(copy, context);
        if (!sameLayerStyle(copy, current.layers[size_t(index)].style))
            changes.emplace_back(index, std::move(copy));
    }
    if (changes.empty())
        return layerStyleSettersRefuse(viewModel);

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    for (auto& [index, style] : changes)
        document.layers.edit(size_t(index)).style = std::move(style);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerStyle")));
    return int(changes.size());
}

// Stroke ------------------------------------------------------------------

int setLayerStyleStrokeColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        s.strokeEnabled = true;
        s.strokeFillType = ImageEditorStrokeFillType::color;
        s.strokeColor = color;
    });
}

int setLayerStyleStrokeColorFromForeground(ImageEditorViewModel& viewModel)
{
    return setLayerStyleStrokeColor(viewModel,
                                    colorOrFallback(viewModel.colors.foregroundColor.get(), RGBAColor::white()));
}

int setLayerStyleStrokeWidth(ImageEditorViewModel& viewModel, double width)
{
    return setNumber(viewModel, width, StyleNumbers::strokeWidth, [](Style& s, double v, const Context&) {
        s.strokeEnabled = true;
        s.strokeWidth = v;
    });
}

int setLayerStyleStrokePosition(ImageEditorViewModel& viewModel, ImageEditorStrokePosition position)
{
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        s.strokeEnabled = true;
        s.strokePosition = position;
    });
}

int setLayerStyleStrokeOpacity(ImageEditorViewModel& viewModel, double opacity)
{
    return setNumber(viewModel, opacity, StyleNumbers::strokeOpacity, [](Style& s, double v, const Context&) {
        s.strokeEnabled = true;
        s.strokeOpacity = v;
    });
}

int setLayerStyleStrokeFillType(ImageEditorViewModel& viewModel, ImageEditorStrokeFillType fillType)
{
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& c) { forceStrokeFill(s, fillType, c); });
}

int setLayerStyleStrokeGradientStartColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    const RGBAColor end = colorOrFallback(viewModel.colors.backgroundColor.get(), RGBAColor::black());
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        s.strokeEnabled = true;
        if (s.strokeFillType != ImageEditorStrokeFillType::gradient)
            s.strokeGradientEndColor = end;
        s.strokeFillType = ImageEditorStrokeFillType::gradient;
        s.strokeGradientStartColor = color;
    });
}

int setLayerStyleStrokeGradientEndColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    const RGBAColor start = viewModel.colors.foregroundColor.get();
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        s.strokeEnabled = true;
        if (s.strokeFillType != ImageEditorStrokeFillType::gradient)
            s.strokeGradientStartColor = start;
        s.strokeFillType = ImageEditorStrokeFillType::gradient;
        s.strokeGradientEndColor = color;
    });
}

int setLayerStyleStrokeGradientStyle(ImageEditorViewModel& viewModel, ImageEditorGradientFillStyle style)
{
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& c) {
        forceStrokeFill(s, ImageEditorStrokeFillType::gradient, c);
        s.strokeGradientStyle = style;
    });
}

int setLayerStyleStrokeGradientAngle(ImageEditorViewModel& viewModel, double degrees)
{
    if (!std::isfinite(degrees))
        return layerStyleSettersRefuse(viewModel);
    const double a = wrappedDegrees(degrees);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& c) {
        forceStrokeFill(s, ImageEditorStrokeFillType::gradient, c);
        s.strokeGradientAngle = a;
    });
}

int setLayerStyleStrokePatternKind(ImageEditorViewModel& viewModel, ImageEditorPatternOverlayKind kind)
{
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& c) {
        forceStrokeFill(s, ImageEditorStrokeFillType::pattern, c);
        s.strokePatternKind = kind;
    });
}

int setLayerStyleStrokePatternColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        s.strokeEnabled = true;
        s.strokeFillType = ImageEditorStrokeFillType::pattern;
        s.strokePatternColor = color;
    });
}

int setLayerStyleStrokePatternScale(ImageEditorViewModel& viewModel, double scale)
{
    return setNumber(viewModel, scale, StyleNumbers::strokePatternScale, [](Style& s, double v, const Context& c) {
        forceStrokeFill(s, ImageEditorStrokeFillType::pattern, c);
        s.strokePatternScale = v;
    });
}

int setLayerStyleStrokePatternOffsetX(ImageEditorViewModel& viewModel, double x)
{
    return setNumber(viewModel, x, StyleNumbers::strokePatternOffset, [](Style& s, double v, const Context& c) {
        forceStrokeFill(s, ImageEditorStrokeFillType::pattern, c);
        s.strokePatternOffset.setWidth(v);
    });
}

int setLayerStyleStrokePatternOffsetY(ImageEditorViewModel& viewModel, double y)
{
    return setNumber(viewModel, y, StyleNumbers::strokePatternOffset, [](Style& s, double v, const Context& c) {
        forceStrokeFill(s, ImageEditorStrokeFillType::pattern, c);
        s.strokePatternOffset.setHeight(v);
    });
}

// Drop shadow -------------------------------------------------------------

int setLayerStyleShadowColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        s.shadowEnabled = true;
        s.shadowColor = color;
    });
}

int setLayerStyleShadowColorFromForeground(ImageEditorViewModel& viewModel)
{
    return setLayerStyleShadowColor(viewModel,
                                    colorOrFallback(viewModel.colors.foregroundColor.get(), RGBAColor::black()));
}

#define NILT_STYLE_NUMBER_SETTER(Name, flag, field)                                                                    \
    int setLayerStyle##Name(ImageEditorViewModel& viewModel, double value)                                             \
    {                                                                                                                  \
        return setNumber(viewModel, value, StyleNumbers::field, [](Style& s, double v, const Context&) {               \
            s.flag = true;                                                                                             \
            s.field = v;                                                                                               \
        });                                                                                                            \
    }

NILT_STYLE_NUMBER_SETTER(ShadowOpacity, shadowEnabled, shadowOpacity)
NILT_STYLE_NUMBER_SETTER(ShadowBlur, shadowEnabled, shadowBlur)
NILT_STYLE_NUMBER_SETTER(ShadowSpread, shadowEnabled, shadowSpread)
NILT_STYLE_NUMBER_SETTER(ShadowNoise, shadowEnabled, shadowNoise)
NILT_STYLE_NUMBER_SETTER(OuterGlowOpacity, outerGlowEnabled, outerGlowOpacity)
NILT_STYLE_NUMBER_SETTER(OuterGlowBlur, outerGlowEnabled, outerGlowBlur)
NILT_STYLE_NUMBER_SETTER(OuterGlowSpread, outerGlowEnabled, outerGlowSpread)
NILT_STYLE_NUMBER_SETTER(OuterGlowNoise, outerGlowEnabled, outerGlowNoise)
NILT_STYLE_NUMBER_SETTER(OuterGlowRange, outerGlowEnabled, outerGlowRange)
NILT_STYLE_NUMBER_SETTER(OuterGlowJitter, outerGlowEnabled, outerGlowJitter)
NILT_STYLE_NUMBER_SETTER(InnerGlowOpacity, innerGlowEnabled, innerGlowOpacity)
NILT_STYLE_NUMBER_SETTER(InnerGlowBlur, innerGlowEnabled, innerGlowBlur)
NILT_STYLE_NUMBER_SETTER(InnerGlowChoke, innerGlowEnabled, innerGlowChoke)
NILT_STYLE_NUMBER_SETTER(InnerGlowNoise, innerGlowEnabled, innerGlowNoise)
NILT_STYLE_NUMBER_SETTER(InnerGlowRange, innerGlowEnabled, innerGlowRange)
NILT_STYLE_NUMBER_SETTER(InnerGlowJitter, innerGlowEnabled, innerGlowJitter)
NILT_STYLE_NUMBER_SETTER(ColorOverlayOpacity, colorOverlayEnabled, colorOverlayOpacity)
NILT_STYLE_NUMBER_SETTER(GradientOverlayOpacity, gradientOverlayEnabled, gradientOverlayOpacity)
NILT_STYLE_NUMBER_SETTER(GradientOverlayScale, gradientOverlayEnabled, gradientOverlayScale)
NILT_STYLE_NUMBER_SETTER(PatternOverlayOpacity, patternOverlayEnabled, patternOverlayOpacity)
NILT_STYLE_NUMBER_SETTER(PatternOverlayScale, patternOverlayEnabled, patternOverlayScale)
NILT_STYLE_NUMBER_SETTER(BevelOpacity, bevelEnabled, bevelOpacity)
NILT_STYLE_NUMBER_SETTER(BevelSize, bevelEnabled, bevelSize)
NILT_STYLE_NUMBER_SETTER(BevelSoften, bevelEnabled, bevelSoften)

#undef NILT_STYLE_NUMBER_SETTER

#define NILT_STYLE_VALUE_SETTER(Name, Type, flag, field)                                                               \
    int setLayerStyle##Name(ImageEditorViewModel& viewModel, Type value)                                               \
    {                                                                                                                  \
        return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {                                      \
            s.flag = true;                                                                                             \
            s.field = value;                                                                                           \
        });                                                                                                            \
    }

NILT_STYLE_VALUE_SETTER(ShadowContour, ImageEditorLayerEffectContour, shadowEnabled, shadowContour)
NILT_STYLE_VALUE_SETTER(OuterGlowColor, const RGBAColor&, outerGlowEnabled, outerGlowColor)
NILT_STYLE_VALUE_SETTER(OuterGlowTechnique, ImageEditorGlowTechnique, outerGlowEnabled, outerGlowTechnique)
NILT_STYLE_VALUE_SETTER(OuterGlowContour, ImageEditorLayerEffectContour, outerGlowEnabled, outerGlowContour)
NILT_STYLE_VALUE_SETTER(InnerGlowColor, const RGBAColor&, innerGlowEnabled, innerGlowColor)
NILT_STYLE_VALUE_SETTER(InnerGlowTechnique, ImageEditorGlowTechnique, innerGlowEnabled, innerGlowTechnique)
NILT_STYLE_VALUE_SETTER(InnerGlowSource, ImageEditorInnerGlowSource, innerGlowEnabled, innerGlowSource)
NILT_STYLE_VALUE_SETTER(InnerGlowContour, ImageEditorLayerEffectContour, innerGlowEnabled, innerGlowContour)
NILT_STYLE_VALUE_SETTER(ColorOverlayColor, const RGBAColor&, colorOverlayEnabled, colorOverlayColor)
NILT_STYLE_VALUE_SETTER(GradientOverlayStyle, ImageEditorGradientFillStyle, gradientOverlayEnabled,
                        gradientOverlayStyle)
NILT_STYLE_VALUE_SETTER(GradientOverlayReverse, bool, gradientOverlayEnabled, gradientOverlayReverse)
NILT_STYLE_VALUE_SETTER(GradientOverlayDither, bool, gradientOverlayEnabled, gradientOverlayDither)
NILT_STYLE_VALUE_SETTER(PatternOverlayKind, ImageEditorPatternOverlayKind, patternOverlayEnabled, patternOverlayKind)
NILT_STYLE_VALUE_SETTER(PatternOverlayColor, const RGBAColor&, patternOverlayEnabled, patternOverlayColor)
NILT_STYLE_VALUE_SETTER(BevelHighlightColor, const RGBAColor&, bevelEnabled, bevelHighlightColor)
NILT_STYLE_VALUE_SETTER(BevelShadowColor, const RGBAColor&, bevelEnabled, bevelShadowColor)
NILT_STYLE_VALUE_SETTER(BevelDirection, ImageEditorBevelDirection, bevelEnabled, bevelDirection)

#undef NILT_STYLE_VALUE_SETTER

int setLayerStyleShadowDistance(ImageEditorViewModel& viewModel, double distance)
{
    return setNumber(viewModel, distance, StyleNumbers::shadowDistance, [](Style& s, double v, const Context& c) {
        s.shadowEnabled = true;
        s.shadowDistance = v;
        const QPointF offset = Style::polarOffset(v, effectiveShadowAngle(s, c.globalLightAngle));
        s.shadowOffset = QSizeF(offset.x(), offset.y());
    });
}

int setLayerStyleUsesGlobalLight(ImageEditorViewModel& viewModel, bool usesGlobalLight,
                                 ImageEditorLayerLightEffect effect)
{
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& c) {
        double a = 0;
        switch (effect) {
        case ImageEditorLayerLightEffect::shadow:
            a = effectiveShadowAngle(s, c.globalLightAngle);
            break;
        case ImageEditorLayerLightEffect::innerShadow:
            a = effectiveInnerShadowAngle(s, c.globalLightAngle);
            break;
        case ImageEditorLayerLightEffect::bevel:
            a = effectiveBevelAngle(s, c.globalLightAngle);
            break;
        }
        usesGlobalLightFlag(s, effect) = usesGlobalLight;
        if (usesGlobalLight)
            a = c.globalLightAngle;
        switch (effect) {
        case ImageEditorLayerLightEffect::shadow: {
            s.shadowEnabled = true;
            s.shadowAngle = a;
            const QPointF offset = Style::polarOffset(s.shadowDistance, a);
            s.shadowOffset = QSizeF(offset.x(), offset.y());
            break;
        }
        case ImageEditorLayerLightEffect::innerShadow:
            enableInnerShadow(s, c);
            s.innerShadowAngle = a;
            break;
        case ImageEditorLayerLightEffect::bevel:
            s.bevelEnabled = true;
            s.bevelAngle = a;
            break;
        }
    });
}

namespace {

// Moving one offset component detaches the shadow from the global light.
int setShadowOffsetComponent(ImageEditorViewModel& viewModel, double value, bool horizontal)
{
    if (!std::isfinite(value))
        return layerStyleSettersRefuse(viewModel);
    const double v = clampedStyleValue(value, -40, 40);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& c) {
        const QPointF current = shadowVector(s, c.globalLightAngle);
        const double x = horizontal ? v : current.x();
        const double y = horizontal ? current.y() : v;
        s.shadowEnabled = true;
        s.shadowUsesGlobalLight = false;
        const double length = Style::vectorLength(x, y);
        s.shadowDistance = std::min(length, 80.0);
        s.shadowAngle = std::clamp(Style::vectorAngleDegrees(x, y), -180.0, 180.0);
        // A capped distance caps the stored offset too, so the offset shown
        // and the one drawn agree.
        const double k = length > 80.0 ? 80.0 / length : 1.0;
        s.shadowOffset = QSizeF(x * k, y * k);
    });
}

} // namespace

int setLayerStyleShadowOffsetX(ImageEditorViewModel& viewModel, double x)
{
    return setShadowOffsetComponent(viewModel, x, true);
}
int setLayerStyleShadowOffsetY(ImageEditorViewModel& viewModel, double y)
{
    return setShadowOffsetComponent(viewModel, y, false);
}

// Inner shadow --------------------------------------------------------------

#define NILT_INNER_SHADOW_SETTER(Name, field)                                                                          \
    int setLayerStyle##Name(ImageEditorViewModel& viewModel, double value)                                             \
    {                                                                                                                  \
        return setNumber(viewModel, value, StyleNumbers::field, [](Style& s, double v, const Context& c) {             \
            enableInnerShadow(s, c);                                                                                   \
            s.field = v;                                                                                               \
        });                                                                                                            \
    }

NILT_INNER_SHADOW_SETTER(InnerShadowOpacity, innerShadowOpacity)
NILT_INNER_SHADOW_SETTER(InnerShadowBlur, innerShadowBlur)
NILT_INNER_SHADOW_SETTER(InnerShadowChoke, innerShadowChoke)
NILT_INNER_SHADOW_SETTER(InnerShadowNoise, innerShadowNoise)
NILT_INNER_SHADOW_SETTER(InnerShadowDistance, innerShadowDistance)

#undef NILT_INNER_SHADOW_SETTER

int setLayerStyleInnerShadowContour(ImageEditorViewModel& viewModel, ImageEditorLayerEffectContour contour)
{
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& c) {
        enableInnerShadow(s, c);
        s.innerShadowContour = contour;
    });
}

// Gradient overlay ----------------------------------------------------------

int setLayerStyleGradientOverlayEndpointColor(ImageEditorViewModel& viewModel, const RGBAColor& color, bool start)
{
    const RGBAColor opaque = color.withAlpha(1);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        s.gradientOverlayEnabled = true;
        (start ? s.gradientOverlayStartColor : s.gradientOverlayEndColor) = opaque;
        if (!s.gradientOverlayColorStops)
            return;
        std::vector<ImageEditorGradientColorStop> stops = normalizedOverlayStops(*s.gradientOverlayColorStops);
        ImageEditorGradientColorStop& end = start ? stops.front() : stops.back();
        end.red = opaque.red;
        end.green = opaque.green;
        end.blue = opaque.blue;
        storeOverlayStops(s, stops);
    });
}

int setLayerStyleGradientOverlayStartColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    return setLayerStyleGradientOverlayEndpointColor(viewModel, color, true);
}

int setLayerStyleGradientOverlayEndColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    return setLayerStyleGradientOverlayEndpointColor(viewModel, color, false);
}

int setLayerStyleGradientOverlayBlendMode(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode)
{
    if (mode == ImageEditorBlendMode::passThrough)
        return layerStyleSettersRefuse(viewModel);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        s.gradientOverlayEnabled = true;
        s.gradientOverlayBlendMode = mode;
    });
}

int setLayerStyleGradientOverlayColorStops(ImageEditorViewModel& viewModel,
                                           const std::vector<ImageEditorGradientColorStop>& stops)
{
    const std::vector<ImageEditorGradientColorStop> normalizedStops = normalizedOverlayStops(stops);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        s.gradientOverlayEnabled = true;
        storeOverlayStops(s, normalizedStops);
    });
}

int setLayerStyleGradientOverlayCenterX(ImageEditorViewModel& viewModel, double x)
{
    if (!std::isfinite(x))
        return layerStyleSettersRefuse(viewModel);
    const double v = ImageEditorGradientOverlayCenterGeometry::clampedComponent(x);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        s.gradientOverlayEnabled = true;
        s.gradientOverlayCenter =
            QPointF(v, ImageEditorGradientOverlayCenterGeometry::clampedComponent(s.gradientOverlayCenter.y()));
    });
}

int setLayerStyleGradientOverlayCenterY(ImageEditorViewModel& viewModel, double y)
{
    if (!std::isfinite(y))
        return layerStyleSettersRefuse(viewModel);
    const double v = ImageEditorGradientOverlayCenterGeometry::clampedComponent(y);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        s.gradientOverlayEnabled = true;
        s.gradientOverlayCenter =
            QPointF(ImageEditorGradientOverlayCenterGeometry::clampedComponent(s.gradientOverlayCenter.x()), v);
    });
}

int toggleLayerStyleGradientOverlayReverse(ImageEditorViewModel& viewModel)
{
    return setLayerStyleGradientOverlayReverse(viewModel, layerStyleGradientOverlayReverseState(viewModel)
                                                              != ImageEditorLayerStyleSelectionState::on);
}

int toggleLayerStyleGradientOverlayDither(ImageEditorViewModel& viewModel)
{
    return setLayerStyleGradientOverlayDither(viewModel, layerStyleGradientOverlayDitherState(viewModel)
                                                             != ImageEditorLayerStyleSelectionState::on);
}

// Pattern overlay -----------------------------------------------------------

int setLayerStylePatternOverlayOffsetX(ImageEditorViewModel& viewModel, double x)
{
    return setNumber(viewModel, x, StyleNumbers::patternOverlayOffset, [](Style& s, double v, const Context&) {
        s.patternOverlayEnabled = true;
        s.patternOverlayOffset.setWidth(v);
    });
}

int setLayerStylePatternOverlayOffsetY(ImageEditorViewModel& viewModel, double y)
{
    return setNumber(viewModel, y, StyleNumbers::patternOverlayOffset, [](Style& s, double v, const Context&) {
        s.patternOverlayEnabled = true;
        s.patternOverlayOffset.setHeight(v);
    });
}

// Satin ---------------------------------------------------------------------

int setLayerStyleSatinColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        s.satinEnabled = true;
        s.satinColor = color;
    });
}

int setLayerStyleSatinColorFromForeground(ImageEditorViewModel& viewModel)
{
    return setLayerStyleSatinColor(viewModel,
                                   colorOrFallback(viewModel.colors.foregroundColor.get(), RGBAColor::black()));
}

namespace {

int setSatin(ImageEditorViewModel& viewModel, const std::function<void(Style&)>& write)
{
    const RGBAColor seed = colorOrFallback(viewModel.colors.foregroundColor.get(), RGBAColor::black());
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context&) {
        enableSatin(s, seed);
        write(s);
    });
}

} // namespace

int setLayerStyleSatinOpacity(ImageEditorViewModel& viewModel, double opacity)
{
    if (!std::isfinite(opacity))
        return layerStyleSettersRefuse(viewModel);
    const double v = styleSetterValue(opacity, StyleNumbers::satinOpacity);
    return setSatin(viewModel, [v](Style& s) { s.satinOpacity = v; });
}

int setLayerStyleSatinDistance(ImageEditorViewModel& viewModel, double distance)
{
    if (!std::isfinite(distance))
        return layerStyleSettersRefuse(viewModel);
    const double v = styleSetterValue(distance, StyleNumbers::satinDistance);
    return setSatin(viewModel, [v](Style& s) { s.satinDistance = v; });
}

int setLayerStyleSatinSize(ImageEditorViewModel& viewModel, double size)
{
    if (!std::isfinite(size))
        return layerStyleSettersRefuse(viewModel);
    const double v = styleSetterValue(size, StyleNumbers::satinSize);
    return setSatin(viewModel, [v](Style& s) { s.satinSize = v; });
}

int setLayerStyleSatinAngle(ImageEditorViewModel& viewModel, double degrees)
{
    if (!std::isfinite(degrees))
        return layerStyleSettersRefuse(viewModel);
    const double a = wrappedDegrees(degrees);
    return setSatin(viewModel, [a](Style& s) { s.satinAngle = a; });
}

int setLayerStyleSatinInvert(ImageEditorViewModel& viewModel, bool invert)
{
    return setSatin(viewModel, [invert](Style& s) { s.satinInvert = invert; });
}

int toggleLayerStyleSatinInvert(ImageEditorViewModel& viewModel)
{
    return setLayerStyleSatinInvert(viewModel,
                                    layerStyleSatinInvertState(viewModel) != ImageEditorLayerStyleSelectionState::on);
}

int setLayerStyleSatinContour(ImageEditorViewModel& viewModel, ImageEditorLayerEffectContour contour)
{
    return setSatin(viewModel, [contour](Style& s) { s.satinContour = contour; });
}

} // namespace nilt
