#include "document/styles/ImageEditorLayerStyle.h"

#include <cmath>
#include <numbers>

namespace nilt {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

double effectiveAngle(bool usesGlobalLight, double ownAngle, std::optional<double> globalLightAngle)
{
    return usesGlobalLight && globalLightAngle ? *globalLightAngle : ownAngle;
}

} // namespace

ImageEditorLayerStyle::ImageEditorLayerStyle() = default;
ImageEditorLayerStyle::ImageEditorLayerStyle(const ImageEditorLayerStyle&) = default;
ImageEditorLayerStyle::ImageEditorLayerStyle(ImageEditorLayerStyle&&) noexcept = default;
ImageEditorLayerStyle& ImageEditorLayerStyle::operator=(const ImageEditorLayerStyle&) = default;
ImageEditorLayerStyle& ImageEditorLayerStyle::operator=(ImageEditorLayerStyle&&) noexcept = default;
ImageEditorLayerStyle::~ImageEditorLayerStyle() = default;
bool operator==(const ImageEditorLayerStyle&, const ImageEditorLayerStyle&) = default;

bool hasEnabledEffect(const ImageEditorLayerStyle& s)
{
    return s.strokeEnabled || s.shadowEnabled || s.innerShadowEnabled || s.outerGlowEnabled || s.innerGlowEnabled
           || s.colorOverlayEnabled || s.gradientOverlayEnabled || s.patternOverlayEnabled || s.satinEnabled
           || s.bevelEnabled;
}

bool hasVisibleEffect(const ImageEditorLayerStyle& style) { return style.effectsEnabled && hasEnabledEffect(style); }

double effectiveShadowAngle(const ImageEditorLayerStyle& style, std::optional<double> globalLightAngle)
{
    return effectiveAngle(style.shadowUsesGlobalLight, style.shadowAngle, globalLightAngle);
}

double effectiveInnerShadowAngle(const ImageEditorLayerStyle& style, std::optional<double> globalLightAngle)
{
    return effectiveAngle(style.innerShadowUsesGlobalLight, style.innerShadowAngle, globalLightAngle);
}

double effectiveBevelAngle(const ImageEditorLayerStyle& style, std::optional<double> globalLightAngle)
{
    return effectiveAngle(style.bevelUsesGlobalLight, style.bevelAngle, globalLightAngle);
}

QPointF shadowVector(const ImageEditorLayerStyle& style, std::optional<double> globalLightAngle)
{
    return ImageEditorLayerStyle::polarOffset(style.shadowDistance, effectiveShadowAngle(style, globalLightAngle));
}

QPointF shadowVectorFromOwnAngle(const ImageEditorLayerStyle& style)
{
    return ImageEditorLayerStyle::polarOffset(style.shadowDistance, style.shadowAngle);
}

QPointF ImageEditorLayerStyle::polarOffset(double distance, double angleDegrees)
{
    const double a = radians(angleDegrees);
    return {distance * std::cos(a), distance * std::sin(a)};
}

double ImageEditorLayerStyle::vectorLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

double ImageEditorLayerStyle::vectorAngleDegrees(double dx, double dy)
{
    return std::atan2(dy, dx) * 180 / std::numbers::pi;
}

} // namespace nilt
