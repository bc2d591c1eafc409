#include "document/styles/ImageEditorLayerStyleRenderBounds.h"

#include "document/styles/ImageEditorLayerStyle.h"
#include "document/styles/ImageEditorLayerStyleFields.h"
#include "platform/ImageLimits.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace nilt {

namespace {

// A reach that is not a number adds nothing rather than poisoning the maximum.
double marginReachOrZero(double value) { return std::isnan(value) ? 0.0 : value; }

} // namespace

// The effect scale, the render bounds and the margin walk the table's sizes,
// which the record's own file cannot include.
ImageEditorLayerStyle effectScaled(const ImageEditorLayerStyle& style)
{
    double s = style.effectScale;
    // A scale that is not a number would turn every size into NaN; it acts as 1.
    if (std::isnan(s))
        return style;
    if (s < ImageEditorLayerStyle::minimumEffectScale)
        s = ImageEditorLayerStyle::minimumEffectScale;
    if (s >= ImageEditorLayerStyle::maximumEffectScale)
        s = ImageEditorLayerStyle::maximumEffectScale;
    if (std::abs(s - 1) <= 0.0001)
        return style;

    ImageEditorLayerStyle r = style;
    forEachLayerStyleSize([&](auto member, const ImageEditorLayerStyleSize&) { scaleLayerStyleSize(r.*member, s); });
    r.effectScale = 1;
    return r;
}

ImageEditorLayerStyle boundedForRendering(const ImageEditorLayerStyle& style)
{
    ImageEditorLayerStyle r = style;
    forEachLayerStyleSize([&](auto member, const ImageEditorLayerStyleSize& size) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(r.*member)>, double>) {
            if (!size.bound)
                return;
            const double limit = size.bound->edited.upper * ImageEditorLayerStyle::maximumEffectScale;
            r.*member = std::isnan(r.*member) ? 0.0 : std::clamp(r.*member, -limit, limit);
        }
    });
    return r;
}

int effectMargin(const ImageEditorLayerStyle& style, std::optional<double> globalLightAngle)
{
    if (!hasVisibleEffect(style))
        return 0;
    const ImageEditorLayerStyle s = boundedForRendering(effectScaled(style));

    double strokeReach = 0;
    if (s.strokeEnabled) {
        switch (s.strokePosition) {
        case ImageEditorStrokePosition::outside:
            strokeReach = std::ceil(s.strokeWidth);
            break;
        case ImageEditorStrokePosition::center:
            strokeReach = std::ceil(s.strokeWidth / 2);
            break;
        case ImageEditorStrokePosition::inside:
            strokeReach = 0;
            break;
        }
    }
    double shadowReach = 0;
    if (s.shadowEnabled) {
        const QPointF offset = shadowVector(s, globalLightAngle);
        shadowReach = s.shadowSpread + 2 * s.shadowBlur + std::max(std::abs(offset.x()), std::abs(offset.y()));
    }
    double glowReach = 0;
    if (s.outerGlowEnabled)
        glowReach = s.outerGlowSpread + 2 * s.outerGlowBlur;

    const double reach =
        std::max({0.0, marginReachOrZero(strokeReach), marginReachOrZero(shadowReach), marginReachOrZero(glowReach)});
    // No canvas grown further than an image side can be made; the cap keeps
    // the conversion defined for absurd stored sizes.
    const double margin = std::min(std::ceil(reach + 2), double(ImageLimits::maximumSide));
    return int(margin);
}

int effectMarginIgnoringGlobalLight(const ImageEditorLayerStyle& style) { return effectMargin(style, std::nullopt); }

} // namespace nilt
