#include "document/project/ImageEditorProjectLayerStyle.h"

#include "document/paint/ImageEditorGradientOverlayCenterGeometry.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/JsonGeometry.h"

#include <QJsonArray>

#include <algorithm>

namespace nilt {
namespace {

// Upper bound first, then lower, as the reader's table says.
double clamped(double value, double lower, double upper)
{
    return std::max(std::min(value, upper), lower);
}

QSizeF clampedComponents(QSizeF size, double lower, double upper)
{
    return {clamped(size.width(), lower, upper), clamped(size.height(), lower, upper)};
}

QSizeF shadowOffsetFor(double distance, double angleDegrees)
{
    const QPointF offset = ImageEditorLayerStyle::polarOffset(distance, angleDegrees);
    return {offset.x(), offset.y()};
}

QJsonArray stopsToJson(const std::vector<ImageEditorGradientColorStop>& stops)
{
    QJsonArray array;
    for (const ImageEditorGradientColorStop& stop : stops)
        array.append(toJson(stop));
    return array;
}

std::expected<std::vector<ImageEditorGradientColorStop>, QString> stopsFromJson(const QJsonValue& value)
{
    return decodeArray<ImageEditorGradientColorStop>(value, fromJson<ImageEditorGradientColorStop>);
}

// Exact comparisons: QSizeF and QPointF compare fuzzily on their own.
template <typename T>
bool same(const T& a, const T& b)
{
    return a == b;
}

bool same(QSizeF a, QSizeF b)
{
    return a.width() == b.width() && a.height() == b.height();
}

bool same(QPointF a, QPointF b)
{
    return a.x() == b.x() && a.y() == b.y();
}

template <typename T>
bool same(const std::optional<T>& a, const std::optional<T>& b)
{
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

} // namespace

ImageEditorProjectLayerStyle ImageEditorProjectLayerStyle::make(const ImageEditorLayerStyle& style)
{
    ImageEditorProjectLayerStyle record;
    record.effectsEnabled = style.effectsEnabled;
    record.effectScale = style.effectScale;
    record.strokeEnabled = style.strokeEnabled;
    record.strokeColor = ImageEditorProjectColor::make(style.strokeColor);
    record.strokeWidth = style.strokeWidth;
    record.strokePosition = style.strokePosition;
    record.strokeOpacity = style.strokeOpacity;
    record.strokeFillType = style.strokeFillType;
    record.strokeGradientStartColor = ImageEditorProjectColor::make(style.strokeGradientStartColor);
    record.strokeGradientEndColor = ImageEditorProjectColor::make(style.strokeGradientEndColor);
    record.strokeGradientStyle = style.strokeGradientStyle;
    record.strokeGradientAngle = style.strokeGradientAngle;
    record.strokePatternKind = style.strokePatternKind;
    record.strokePatternColor = ImageEditorProjectColor::make(style.strokePatternColor);
    record.strokePatternScale = style.strokePatternScale;
    record.strokePatternOffset = style.strokePatternOffset;
    record.shadowEnabled = style.shadowEnabled;
    record.shadowColor = ImageEditorProjectColor::make(style.shadowColor);
    record.shadowOpacity = style.shadowOpacity;
    record.shadowBlur = style.shadowBlur;
    record.shadowSpread = style.shadowSpread;
    record.shadowNoise = style.shadowNoise;
    record.shadowContour = style.shadowContour;
    record.shadowDistance = style.shadowDistance;
    record.shadowAngle = style.shadowAngle;
    record.shadowUsesGlobalLight = style.shadowUsesGlobalLight;
    record.shadowOffset = shadowOffsetFor(style.shadowDistance, style.shadowAngle);
    record.innerShadowEnabled = style.innerShadowEnabled;
    record.innerShadowColor = ImageEditorProjectColor::make(style.innerShadowColor);
    record.innerShadowOpacity = style.innerShadowOpacity;
    record.innerShadowBlur = style.innerShadowBlur;
    record.innerShadowChoke = style.innerShadowChoke;
    record.innerShadowNoise = style.innerShadowNoise;
    record.innerShadowContour = style.innerShadowContour;
    record.innerShadowDistance = style.innerShadowDistance;
    record.innerShadowAngle = style.innerShadowAngle;
    record.innerShadowUsesGlobalLight = style.innerShadowUsesGlobalLight;
    record.outerGlowEnabled = style.outerGlowEnabled;
    record.outerGlowColor = ImageEditorProjectColor::make(style.outerGlowColor);
    record.outerGlowOpacity = style.outerGlowOpacity;
    record.outerGlowBlur = style.outerGlowBlur;
    record.outerGlowSpread = style.outerGlowSpread;
    record.outerGlowTechnique = style.outerGlowTechnique;
    record.outerGlowNoise = style.outerGlowNoise;
    record.outerGlowContour = style.outerGlowContour;
    record.outerGlowRange = style.outerGlowRange;
    record.outerGlowJitter = style.outerGlowJitter;
    record.innerGlowEnabled = style.innerGlowEnabled;
    record.innerGlowColor = ImageEditorProjectColor::make(style.innerGlowColor);
    record.innerGlowOpacity = style.innerGlowOpacity;
    record.innerGlowBlur = style.innerGlowBlur;
    record.innerGlowChoke = style.innerGlowChoke;
    record.innerGlowTechnique = style.innerGlowTechnique;
    record.innerGlowNoise = style.innerGlowNoise;
    record.innerGlowSource = style.innerGlowSource;
    record.innerGlowContour = style.innerGlowContour;
    record.innerGlowRange = style.innerGlowRange;
    record.innerGlowJitter = style.innerGlowJitter;
    record.colorOverlayEnabled = style.colorOverlayEnabled;
    record.colorOverlayColor = ImageEditorProjectColor::make(style.colorOverlayColor);
    record.colorOverlayOpacity = style.colorOverlayOpacity;
    record.gradientOverlayEnabled = style.gradientOverlayEnabled;
    record.gradientOverlayStartColor = ImageEditorProjectColor::make(style.gradientOverlayStartColor);
    record.gradientOverlayEndColor = ImageEditorProjectColor::make(style.gradientOverlayEndColor);
    record.gradientOverlayOpacity = style.gradientOverlayOpacity;
    record.gradientOverlayBlendMode = style.gradientOverlayBlendMode;
    record.gradientOverlayStyle = style.gradientOverlayStyle;
    record.gradientOverlayScale = style.gradientOverlayScale;
    record.gradientOverlayAngle = style.gradientOverlayAngle;
    record.gradientOverlayReverse = style.gradientOverlayReverse;
    record.gradientOverlayDither = style.gradientOverlayDither;
    record.gradientOverlayColorStops = style.gradientOverlayColorStops;
    record.gradientOverlayCenter = style.gradientOverlayCenter;
    record.patternOverlayEnabled = style.patternOverlayEnabled;
    record.patternOverlayKind = style.patternOverlayKind;
    record.patternOverlayColor = ImageEditorProjectColor::make(style.patternOverlayColor);
    record.patternOverlayOpacity = style.patternOverlayOpacity;
    record.patternOverlayScale = style.patternOverlayScale;
    record.patternOverlayOffset = style.patternOverlayOffset;
    record.satinEnabled = style.satinEnabled;
    record.satinColor = ImageEditorProjectColor::make(style.satinColor);
    record.satinOpacity = style.satinOpacity;
    record.satinDistance = style.satinDistance;
    record.satinSize = style.satinSize;
    record.satinAngle = style.satinAngle;
    record.satinInvert = style.satinInvert;
    record.satinContour = style.satinContour;
    record.bevelEnabled = style.bevelEnabled;
    record.bevelHighlightColor = ImageEditorProjectColor::make(style.bevelHighlightColor);
    record.bevelShadowColor = ImageEditorProjectColor::make(style.bevelShadowColor);
    record.bevelOpacity = style.bevelOpacity;
    record.bevelSize = style.bevelSize;
    record.bevelSoften = style.bevelSoften;
    record.bevelAngle = style.bevelAngle;
    record.bevelUsesGlobalLight = style.bevelUsesGlobalLight;
    record.bevelDirection = style.bevelDirection;
    return record;
}

bool operator==(const ImageEditorProjectLayerStyle& a, const ImageEditorProjectLayerStyle& b)
{
    return same(a.effectsEnabled, b.effectsEnabled)
        && same(a.effectScale, b.effectScale)
        && same(a.strokeEnabled, b.strokeEnabled)
        && same(a.strokeColor, b.strokeColor)
        && same(a.strokeWidth, b.strokeWidth)
        && same(a.strokePosition, b.strokePosition)
        && same(a.strokeOpacity, b.strokeOpacity)
        && same(a.strokeFillType, b.strokeFillType)
        && same(a.strokeGradientStartColor, b.strokeGradientStartColor)
        && same(a.strokeGradientEndColor, b.strokeGradientEndColor)
        && same(a.strokeGradientStyle, b.strokeGradientStyle)
        && same(a.strokeGradientAngle, b.strokeGradientAngle)
        && same(a.strokePatternKind, b.strokePatternKind)
        && same(a.strokePatternColor, b.strokePatternColor)
        && same(a.strokePatternScale, b.strokePatternScale)
        && same(a.strokePatternOffset, b.strokePatternOffset)
        && same(a.shadowEnabled, b.shadowEnabled)
        && same(a.shadowColor, b.shadowColor)
        && same(a.shadowOpacity, b.shadowOpacity)
        && same(a.shadowBlur, b.shadowBlur)
        && same(a.shadowSpread, b.shadowSpread)
        && same(a.shadowNoise, b.shadowNoise)
        && same(a.shadowContour, b.shadowContour)
        && same(a.shadowDistance, b.shadowDistance)
        && same(a.shadowAngle, b.shadowAngle)
        && same(a.shadowUsesGlobalLight, b.shadowUsesGlobalLight)
        && same(a.shadowOffset, b.shadowOffset)
        && same(a.innerShadowEnabled, b.innerShadowEnabled)
        && same(a.innerShadowColor, b.innerShadowColor)
        && same(a.innerShadowOpacity, b.innerShadowOpacity)
        && same(a.innerShadowBlur, b.innerShadowBlur)
        && same(a.innerShadowChoke, b.innerShadowChoke)
        && same(a.innerShadowNoise, b.innerShadowNoise)
        && same(a.innerShadowContour, b.innerShadowContour)
        && same(a.innerShadowDistance, b.innerShadowDistance)
        && same(a.innerShadowAngle, b.innerShadowAngle)
        && same(a.innerShadowUsesGlobalLight, b.innerShadowUsesGlobalLight)
        && same(a.outerGlowEnabled, b.outerGlowEnabled)
        && same(a.outerGlowColor, b.outerGlowColor)
        && same(a.outerGlowOpacity, b.outerGlowOpacity)
        && same(a.outerGlowBlur, b.outerGlowBlur)
        && same(a.outerGlowSpread, b.outerGlowSpread)
        && same(a.outerGlowTechnique, b.outerGlowTechnique)
        && same(a.outerGlowNoise, b.outerGlowNoise)
        && same(a.outerGlowContour, b.outerGlowContour)
        && same(a.outerGlowRange, b.outerGlowRange)
        && same(a.outerGlowJitter, b.outerGlowJitter)
        && same(a.innerGlowEnabled, b.innerGlowEnabled)
        && same(a.innerGlowColor, b.innerGlowColor)
        && same(a.innerGlowOpacity, b.innerGlowOpacity)
        && same(a.innerGlowBlur, b.innerGlowBlur)
        && same(a.innerGlowChoke, b.innerGlowChoke)
        && same(a.innerGlowTechnique, b.innerGlowTechnique)
        && same(a.innerGlowNoise, b.innerGlowNoise)
        && same(a.innerGlowSource, b.innerGlowSource)
        && same(a.innerGlowContour, b.innerGlowContour)
        && same(a.innerGlowRange, b.innerGlowRange)
        && same(a.innerGlowJitter, b.innerGlowJitter)
        && same(a.colorOverlayEnabled, b.colorOverlayEnabled)
        && same(a.colorOverlayColor, b.colorOverlayColor)
        && same(a.colorOverlayOpacity, b.colorOverlayOpacity)
        && same(a.gradientOverlayEnabled, b.gradientOverlayEnabled)
        && same(a.gradientOverlayStartColor, b.gradientOverlayStartColor)
        && same(a.gradientOverlayEndColor, b.gradientOverlayEndColor)
        && same(a.gradientOverlayOpacity, b.gradientOverlayOpacity)
        && same(a.gradientOverlayBlendMode, b.gradientOverlayBlendMode)
        && same(a.gradientOverlayStyle, b.gradientOverlayStyle)
        && same(a.gradientOverlayScale, b.gradientOverlayScale)
        && same(a.gradientOverlayAngle, b.gradientOverlayAngle)
        && same(a.gradientOverlayReverse, b.gradientOverlayReverse)
        && same(a.gradientOverlayDither, b.gradientOverlayDither)
        && same(a.gradientOverlayColorStops, b.gradientOverlayColorStops)
        && same(a.gradientOverlayCenter, b.gradientOverlayCenter)
        && same(a.patternOverlayEnabled, b.patternOverlayEnabled)
        && same(a.patternOverlayKind, b.patternOverlayKind)
        && same(a.patternOverlayColor, b.patternOverlayColor)
        && same(a.patternOverlayOpacity, b.patternOverlayOpacity)
        && same(a.patternOverlayScale, b.patternOverlayScale)
        && same(a.patternOverlayOffset, b.patternOverlayOffset)
        && same(a.satinEnabled, b.satinEnabled)
        && same(a.satinColor, b.satinColor)
        && same(a.satinOpacity, b.satinOpacity)
        && same(a.satinDistance, b.satinDistance)
        && same(a.satinSize, b.satinSize)
        && same(a.satinAngle, b.satinAngle)
        && same(a.satinInvert, b.satinInvert)
        && same(a.satinContour, b.satinContour)
        && same(a.bevelEnabled, b.bevelEnabled)
        && same(a.bevelHighlightColor, b.bevelHighlightColor)
        && same(a.bevelShadowColor, b.bevelShadowColor)
        && same(a.bevelOpacity, b.bevelOpacity)
        && same(a.bevelSize, b.bevelSize)
        && same(a.bevelSoften, b.bevelSoften)
        && same(a.bevelAngle, b.bevelAngle)
        && same(a.bevelUsesGlobalLight, b.bevelUsesGlobalLight)
        && same(a.bevelDirection, b.bevelDirection);
}

ImageEditorLayerStyle layerStyle(const ImageEditorProjectLayerStyle& record)
{
    ImageEditorLayerStyle style;
    style.effectsEnabled = record.effectsEnabled.value_or(true);
    style.effectScale = clamped(record.effectScale.value_or(1), 0.01, 10);
    style.strokeEnabled = record.strokeEnabled;
    style.strokeColor = record.strokeColor.color();
    style.strokeWidth = record.strokeWidth;
    style.strokePosition = record.strokePosition.value_or(ImageEditorStrokePosition::outside);
    style.strokeOpacity = clamped(record.strokeOpacity.value_or(1), 0.05, 1);
    style.strokeFillType = record.strokeFillType.value_or(ImageEditorStrokeFillType::color);
    style.strokeGradientStartColor = record.strokeGradientStartColor ? record.strokeGradientStartColor->color() : RGBAColor::white();
    style.strokeGradientEndColor = record.strokeGradientEndColor ? record.strokeGradientEndColor->color() : RGBAColor::black();
    style.strokeGradientStyle = record.strokeGradientStyle.value_or(ImageEditorGradientFillStyle::linear);
    style.strokeGradientAngle = clamped(record.strokeGradientAngle.value_or(0), -180, 180);
    style.strokePatternKind = record.strokePatternKind.value_or(ImageEditorPatternOverlayKind::checkerboard);
    style.strokePatternColor = record.strokePatternColor ? record.strokePatternColor->color() : RGBAColor::white();
    style.strokePatternScale = clamped(record.strokePatternScale.value_or(14), 6, 64);
    style.strokePatternOffset = clampedComponents(record.strokePatternOffset.value_or(QSizeF(0, 0)), -128, 128);
    style.shadowEnabled = record.shadowEnabled;
    style.shadowColor = record.shadowColor.color();
    style.shadowOpacity = record.shadowOpacity;
    style.shadowBlur = record.shadowBlur;
    style.shadowSpread = clamped(record.shadowSpread.value_or(0), 0, 24);
    style.shadowNoise = clamped(record.shadowNoise.value_or(0), 0, 1);
    style.shadowContour = record.shadowContour.value_or(ImageEditorLayerEffectContour::linear);
    style.shadowUsesGlobalLight = record.shadowUsesGlobalLight.value_or(true);
    style.innerShadowEnabled = record.innerShadowEnabled;
    style.innerShadowColor = record.innerShadowColor.color();
    style.innerShadowOpacity = record.innerShadowOpacity;
    style.innerShadowBlur = record.innerShadowBlur;
    style.innerShadowChoke = clamped(record.innerShadowChoke.value_or(0), 0, 24);
    style.innerShadowNoise = clamped(record.innerShadowNoise.value_or(0), 0, 1);
    style.innerShadowContour = record.innerShadowContour.value_or(ImageEditorLayerEffectContour::linear);
    style.innerShadowDistance = record.innerShadowDistance;
    style.innerShadowAngle = record.innerShadowAngle;
    style.innerShadowUsesGlobalLight = record.innerShadowUsesGlobalLight.value_or(true);
    style.outerGlowEnabled = record.outerGlowEnabled;
    style.outerGlowColor = record.outerGlowColor.color();
    style.outerGlowOpacity = record.outerGlowOpacity;
    style.outerGlowBlur = record.outerGlowBlur;
    style.outerGlowSpread = record.outerGlowSpread;
    style.outerGlowTechnique = record.outerGlowTechnique.value_or(ImageEditorGlowTechnique::softer);
    style.outerGlowNoise = clamped(record.outerGlowNoise.value_or(0), 0, 1);
    style.outerGlowContour = record.outerGlowContour.value_or(ImageEditorLayerEffectContour::linear);
    style.outerGlowRange = clamped(record.outerGlowRange.value_or(1), 0.01, 1);
    style.outerGlowJitter = clamped(record.outerGlowJitter.value_or(0), 0, 1);
    style.innerGlowEnabled = record.innerGlowEnabled;
    style.innerGlowColor = record.innerGlowColor.color();
    style.innerGlowOpacity = record.innerGlowOpacity;
    style.innerGlowBlur = record.innerGlowBlur;
    style.innerGlowChoke = record.innerGlowChoke;
    style.innerGlowTechnique = record.innerGlowTechnique.value_or(ImageEditorGlowTechnique::softer);
    style.innerGlowNoise = clamped(record.innerGlowNoise.value_or(0), 0, 1);
    style.innerGlowSource = record.innerGlowSource.value_or(ImageEditorInnerGlowSource::edge);
    style.innerGlowContour = record.innerGlowContour.value_or(ImageEditorLayerEffectContour::linear);
    style.innerGlowRange = clamped(record.innerGlowRange.value_or(1), 0.01, 1);
    style.innerGlowJitter = clamped(record.innerGlowJitter.value_or(0), 0, 1);
    style.colorOverlayEnabled = record.colorOverlayEnabled;
    style.colorOverlayColor = record.colorOverlayColor.color();
    style.colorOverlayOpacity = record.colorOverlayOpacity;
    style.gradientOverlayEnabled = record.gradientOverlayEnabled;
    style.gradientOverlayStartColor = record.gradientOverlayStartColor.color();
    style.gradientOverlayEndColor = record.gradientOverlayEndColor.color();
    style.gradientOverlayOpacity = record.gradientOverlayOpacity;
    style.gradientOverlayStyle = record.gradientOverlayStyle.value_or(ImageEditorGradientFillStyle::linear);
    style.gradientOverlayScale = clamped(record.gradientOverlayScale.value_or(1), 0.25, 4);
    style.gradientOverlayAngle = record.gradientOverlayAngle;
    style.gradientOverlayReverse = record.gradientOverlayReverse.value_or(false);
    style.gradientOverlayDither = record.gradientOverlayDither.value_or(false);
    style.patternOverlayEnabled = record.patternOverlayEnabled;
    style.patternOverlayKind = record.patternOverlayKind;
    style.patternOverlayColor = record.patternOverlayColor.color();
    style.patternOverlayOpacity = record.patternOverlayOpacity;
    style.patternOverlayScale = record.patternOverlayScale;
    style.patternOverlayOffset = clampedComponents(record.patternOverlayOffset.value_or(QSizeF(0, 0)), -128, 128);
    style.satinEnabled = record.satinEnabled;
    style.satinColor = record.satinColor.color();
    style.satinOpacity = record.satinOpacity;
    style.satinDistance = record.satinDistance;
    style.satinSize = record.satinSize;
    style.satinAngle = record.satinAngle;
    style.satinInvert = record.satinInvert.value_or(false);
    style.satinContour = record.satinContour.value_or(ImageEditorLayerEffectContour::linear);
    style.bevelEnabled = record.bevelEnabled;
    style.bevelHighlightColor = record.bevelHighlightColor.color();
    style.bevelShadowColor = record.bevelShadowColor.color();
    style.bevelOpacity = record.bevelOpacity;
    style.bevelSize = record.bevelSize;
    style.bevelSoften = clamped(record.bevelSoften.value_or(0), 0, 24);
    style.bevelAngle = clamped(record.bevelAngle.value_or(-45), -180, 180);
    style.bevelUsesGlobalLight = record.bevelUsesGlobalLight.value_or(true);
    style.bevelDirection = record.bevelDirection.value_or(ImageEditorBevelDirection::up);

    // The stored offset only stands in for a missing distance or angle; the
    // editor's offset always follows the clamped distance and angle.
    const double storedWidth = record.shadowOffset.width();
    const double storedHeight = record.shadowOffset.height();
    style.shadowDistance = clamped(
        record.shadowDistance.value_or(ImageEditorLayerStyle::vectorLength(storedWidth, storedHeight)), 0, 80);
    style.shadowAngle = clamped(
        record.shadowAngle.value_or(ImageEditorLayerStyle::vectorAngleDegrees(storedWidth, storedHeight)), -180, 180);
    style.shadowOffset = shadowOffsetFor(style.shadowDistance, style.shadowAngle);

    const ImageEditorBlendMode overlayMode = record.gradientOverlayBlendMode.value_or(ImageEditorBlendMode::normal);
    const std::vector<ImageEditorBlendMode> layerModes = layerBlendModes();
    style.gradientOverlayBlendMode =
        std::ranges::find(layerModes, overlayMode) != layerModes.end() ? overlayMode : ImageEditorBlendMode::normal;
    style.gradientOverlayColorStops = record.gradientOverlayColorStops;
    style.gradientOverlayCenter = ImageEditorGradientOverlayCenterGeometry::clampedCenter(
        record.gradientOverlayCenter.value_or(ImageEditorGradientOverlayCenterGeometry::defaultCenter));
    return style;
}

QJsonObject toJson(const ImageEditorProjectLayerStyle& style)
{
    QJsonObject object;
    if (style.effectsEnabled)
        object.insert(QLatin1String("effectsEnabled"), *style.effectsEnabled);
    if (style.effectScale)
        object.insert(QLatin1String("effectScale"), *style.effectScale);
    object.insert(QLatin1String("strokeEnabled"), style.strokeEnabled);
    object.insert(QLatin1String("strokeColor"), toJson(style.strokeColor));
    object.insert(QLatin1String("strokeWidth"), style.strokeWidth);
    if (style.strokePosition)
        object.insert(QLatin1String("strokePosition"), toString(*style.strokePosition));
    if (style.strokeOpacity)
        object.insert(QLatin1String("strokeOpacity"), *style.strokeOpacity);
    if (style.strokeFillType)
        object.insert(QLatin1String("strokeFillType"), toString(*style.strokeFillType));
    if (style.strokeGradientStartColor)
        object.insert(QLatin1String("strokeGradientStartColor"), toJson(*style.strokeGradientStartColor));
    if (style.strokeGradientEndColor)
        object.insert(QLatin1String("strokeGradientEndColor"), toJson(*style.strokeGradientEndColor));
    if (style.strokeGradientStyle)
        object.insert(QLatin1String("strokeGradientStyle"), toString(*style.strokeGradientStyle));
    if (style.strokeGradientAngle)
        object.insert(QLatin1String("strokeGradientAngle"), *style.strokeGradientAngle);
    if (style.strokePatternKind)
        object.insert(QLatin1String("strokePatternKind"), toString(*style.strokePatternKind));
    if (style.strokePatternColor)
        object.insert(QLatin1String("strokePatternColor"), toJson(*style.strokePatternColor));
    if (style.strokePatternScale)
        object.insert(QLatin1String("strokePatternScale"), *style.strokePatternScale);
    if (style.strokePatternOffset)
        object.insert(QLatin1String("strokePatternOffset"), sizeToJson(*style.strokePatternOffset));
    object.insert(QLatin1String("shadowEnabled"), style.shadowEnabled);
    object.insert(QLatin1String("shadowColor"), toJson(style.shadowColor));
    object.insert(QLatin1String("shadowOpacity"), style.shadowOpacity);
    object.insert(QLatin1String("shadowBlur"), style.shadowBlur);
    if (style.shadowSpread)
        object.insert(QLatin1String("shadowSpread"), *style.shadowSpread);
    if (style.shadowNoise)
        object.insert(QLatin1String("shadowNoise"), *style.shadowNoise);
    if (style.shadowContour)
        object.insert(QLatin1String("shadowContour"), toString(*style.shadowContour));
    if (style.shadowDistance)
        object.insert(QLatin1String("shadowDistance"), *style.shadowDistance);
    if (style.shadowAngle)
        object.insert(QLatin1String("shadowAngle"), *style.shadowAngle);
    if (style.shadowUsesGlobalLight)
        object.insert(QLatin1String("shadowUsesGlobalLight"), *style.shadowUsesGlobalLight);
    object.insert(QLatin1String("shadowOffset"), sizeToJson(style.shadowOffset));
    object.insert(QLatin1String("innerShadowEnabled"), style.innerShadowEnabled);
    object.insert(QLatin1String("innerShadowColor"), toJson(style.innerShadowColor));
    object.insert(QLatin1String("innerShadowOpacity"), style.innerShadowOpacity);
    object.insert(QLatin1String("innerShadowBlur"), style.innerShadowBlur);
    if (style.innerShadowChoke)
        object.insert(QLatin1String("innerShadowChoke"), *style.innerShadowChoke);
    if (style.innerShadowNoise)
        object.insert(QLatin1String("innerShadowNoise"), *style.innerShadowNoise);
    if (style.innerShadowContour)
        object.insert(QLatin1String("innerShadowContour"), toString(*style.innerShadowContour));
    object.insert(QLatin1String("innerShadowDistance"), style.innerShadowDistance);
    object.insert(QLatin1String("innerShadowAngle"), style.innerShadowAngle);
    if (style.innerShadowUsesGlobalLight)
        object.insert(QLatin1String("innerShadowUsesGlobalLight"), *style.innerShadowUsesGlobalLight);
    object.insert(QLatin1String("outerGlowEnabled"), style.outerGlowEnabled);
    object.insert(QLatin1String("outerGlowColor"), toJson(style.outerGlowColor));
    object.insert(QLatin1String("outerGlowOpacity"), style.outerGlowOpacity);
    object.insert(QLatin1String("outerGlowBlur"), style.outerGlowBlur);
    object.insert(QLatin1String("outerGlowSpread"), style.outerGlowSpread);
    if (style.outerGlowTechnique)
        object.insert(QLatin1String("outerGlowTechnique"), toString(*style.outerGlowTechnique));
    if (style.outerGlowNoise)
        object.insert(QLatin1String("outerGlowNoise"), *style.outerGlowNoise);
    if (style.outerGlowContour)
        object.insert(QLatin1String("outerGlowContour"), toString(*style.outerGlowContour));
    if (style.outerGlowRange)
        object.insert(QLatin1String("outerGlowRange"), *style.outerGlowRange);
    if (style.outerGlowJitter)
        object.insert(QLatin1String("outerGlowJitter"), *style.outerGlowJitter);
    object.insert(QLatin1String("innerGlowEnabled"), style.innerGlowEnabled);
    object.insert(QLatin1String("innerGlowColor"), toJson(style.innerGlowColor));
    object.insert(QLatin1String("innerGlowOpacity"), style.innerGlowOpacity);
    object.insert(QLatin1String("innerGlowBlur"), style.innerGlowBlur);
    object.insert(QLatin1String("innerGlowChoke"), style.innerGlowChoke);
    if (style.innerGlowTechnique)
        object.insert(QLatin1String("innerGlowTechnique"), toString(*style.innerGlowTechnique));
    if (style.innerGlowNoise)
        object.insert(QLatin1String("innerGlowNoise"), *style.innerGlowNoise);
    if (style.innerGlowSource)
        object.insert(QLatin1String("innerGlowSource"), toString(*style.innerGlowSource));
    if (style.innerGlowContour)
        object.insert(QLatin1String("innerGlowContour"), toString(*style.innerGlowContour));
    if (style.innerGlowRange)
        object.insert(QLatin1String("innerGlowRange"), *style.innerGlowRange);
    if (style.innerGlowJitter)
        object.insert(QLatin1String("innerGlowJitter"), *style.innerGlowJitter);
    object.insert(QLatin1String("colorOverlayEnabled"), style.colorOverlayEnabled);
    object.insert(QLatin1String("colorOverlayColor"), toJson(style.colorOverlayColor));
    object.insert(QLatin1String("colorOverlayOpacity"), style.colorOverlayOpacity);
    object.insert(QLatin1String("gradientOverlayEnabled"), style.gradientOverlayEnabled);
    object.insert(QLatin1String("gradientOverlayStartColor"), toJson(style.gradientOverlayStartColor));
    object.insert(QLatin1String("gradientOverlayEndColor"), toJson(style.gradientOverlayEndColor));
    object.insert(QLatin1String("gradientOverlayOpacity"), style.gradientOverlayOpacity);
    if (style.gradientOverlayBlendMode)
        object.insert(QLatin1String("gradientOverlayBlendMode"), toString(*style.gradientOverlayBlendMode));
    if (style.gradientOverlayStyle)
        object.insert(QLatin1String("gradientOverlayStyle"), toString(*style.gradientOverlayStyle));
    if (style.gradientOverlayScale)
        object.insert(QLatin1String("gradientOverlayScale"), *style.gradientOverlayScale);
    object.insert(QLatin1String("gradientOverlayAngle"), style.gradientOverlayAngle);
    if (style.gradientOverlayReverse)
        object.insert(QLatin1String("gradientOverlayReverse"), *style.gradientOverlayReverse);
    if (style.gradientOverlayDither)
        object.insert(QLatin1String("gradientOverlayDither"), *style.gradientOverlayDither);
    if (style.gradientOverlayColorStops)
        object.insert(QLatin1String("gradientOverlayColorStops"), stopsToJson(*style.gradientOverlayColorStops));
    if (style.gradientOverlayCenter)
        object.insert(QLatin1String("gradientOverlayCenter"), pointToJson(*style.gradientOverlayCenter));
    object.insert(QLatin1String("patternOverlayEnabled"), style.patternOverlayEnabled);
    object.insert(QLatin1String("patternOverlayKind"), toString(style.patternOverlayKind));
    object.insert(QLatin1String("patternOverlayColor"), toJson(style.patternOverlayColor));
    object.insert(QLatin1String("patternOverlayOpacity"), style.patternOverlayOpacity);
    object.insert(QLatin1String("patternOverlayScale"), style.patternOverlayScale);
    if (style.patternOverlayOffset)
        object.insert(QLatin1String("patternOverlayOffset"), sizeToJson(*style.patternOverlayOffset));
    object.insert(QLatin1String("satinEnabled"), style.satinEnabled);
    object.insert(QLatin1String("satinColor"), toJson(style.satinColor));
    object.insert(QLatin1String("satinOpacity"), style.satinOpacity);
    object.insert(QLatin1String("satinDistance"), style.satinDistance);
    object.insert(QLatin1String("satinSize"), style.satinSize);
    object.insert(QLatin1String("satinAngle"), style.satinAngle);
    if (style.satinInvert)
        object.insert(QLatin1String("satinInvert"), *style.satinInvert);
    if (style.satinContour)
        object.insert(QLatin1String("satinContour"), toString(*style.satinContour));
    object.insert(QLatin1String("bevelEnabled"), style.bevelEnabled);
    object.insert(QLatin1String("bevelHighlightColor"), toJson(style.bevelHighlightColor));
    object.insert(QLatin1String("bevelShadowColor"), toJson(style.bevelShadowColor));
    object.insert(QLatin1String("bevelOpacity"), style.bevelOpacity);
    object.insert(QLatin1String("bevelSize"), style.bevelSize);
    if (style.bevelSoften)
        object.insert(QLatin1String("bevelSoften"), *style.bevelSoften);
    if (style.bevelAngle)
        object.insert(QLatin1String("bevelAngle"), *style.bevelAngle);
    if (style.bevelUsesGlobalLight)
        object.insert(QLatin1String("bevelUsesGlobalLight"), *style.bevelUsesGlobalLight);
    if (style.bevelDirection)
        object.insert(QLatin1String("bevelDirection"), toString(*style.bevelDirection));
    return object;
}

template <>
std::expected<ImageEditorProjectLayerStyle, QString> fromJson<ImageEditorProjectLayerStyle>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a layer style object"));
    ImageEditorProjectLayerStyle style;
    JsonFieldReader reader(value.toObject());
    reader.optional(QLatin1String("effectsEnabled"), style.effectsEnabled);
    reader.optional(QLatin1String("effectScale"), style.effectScale);
    reader.required(QLatin1String("strokeEnabled"), style.strokeEnabled);
    reader.requiredWith(QLatin1String("strokeColor"), style.strokeColor, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("strokeWidth"), style.strokeWidth);
    reader.optional(QLatin1String("strokePosition"), style.strokePosition);
    reader.optional(QLatin1String("strokeOpacity"), style.strokeOpacity);
    reader.optional(QLatin1String("strokeFillType"), style.strokeFillType);
    reader.optionalWith(QLatin1String("strokeGradientStartColor"), style.strokeGradientStartColor, fromJson<ImageEditorProjectColor>);
    reader.optionalWith(QLatin1String("strokeGradientEndColor"), style.strokeGradientEndColor, fromJson<ImageEditorProjectColor>);
    reader.optional(QLatin1String("strokeGradientStyle"), style.strokeGradientStyle);
    reader.optional(QLatin1String("strokeGradientAngle"), style.strokeGradientAngle);
    reader.optional(QLatin1String("strokePatternKind"), style.strokePatternKind);
    reader.optionalWith(QLatin1String("strokePatternColor"), style.strokePatternColor, fromJson<ImageEditorProjectColor>);
    reader.optional(QLatin1String("strokePatternScale"), style.strokePatternScale);
    reader.optionalWith(QLatin1String("strokePatternOffset"), style.strokePatternOffset, sizeFromJson);
    reader.required(QLatin1String("shadowEnabled"), style.shadowEnabled);
    reader.requiredWith(QLatin1String("shadowColor"), style.shadowColor, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("shadowOpacity"), style.shadowOpacity);
    reader.required(QLatin1String("shadowBlur"), style.shadowBlur);
    reader.optional(QLatin1String("shadowSpread"), style.shadowSpread);
    reader.optional(QLatin1String("shadowNoise"), style.shadowNoise);
    reader.optional(QLatin1String("shadowContour"), style.shadowContour);
    reader.optional(QLatin1String("shadowDistance"), style.shadowDistance);
    reader.optional(QLatin1String("shadowAngle"), style.shadowAngle);
    reader.optional(QLatin1String("shadowUsesGlobalLight"), style.shadowUsesGlobalLight);
    reader.requiredWith(QLatin1String("shadowOffset"), style.shadowOffset, sizeFromJson);
    reader.required(QLatin1String("innerShadowEnabled"), style.innerShadowEnabled);
    reader.requiredWith(QLatin1String("innerShadowColor"), style.innerShadowColor, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("innerShadowOpacity"), style.innerShadowOpacity);
    reader.required(QLatin1String("innerShadowBlur"), style.innerShadowBlur);
    reader.optional(QLatin1String("innerShadowChoke"), style.innerShadowChoke);
    reader.optional(QLatin1String("innerShadowNoise"), style.innerShadowNoise);
    reader.optional(QLatin1String("innerShadowContour"), style.innerShadowContour);
    reader.required(QLatin1String("innerShadowDistance"), style.innerShadowDistance);
    reader.required(QLatin1String("innerShadowAngle"), style.innerShadowAngle);
    reader.optional(QLatin1String("innerShadowUsesGlobalLight"), style.innerShadowUsesGlobalLight);
    reader.required(QLatin1String("outerGlowEnabled"), style.outerGlowEnabled);
    reader.requiredWith(QLatin1String("outerGlowColor"), style.outerGlowColor, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("outerGlowOpacity"), style.outerGlowOpacity);
    reader.required(QLatin1String("outerGlowBlur"), style.outerGlowBlur);
    reader.required(QLatin1String("outerGlowSpread"), style.outerGlowSpread);
    reader.optional(QLatin1String("outerGlowTechnique"), style.outerGlowTechnique);
    reader.optional(QLatin1String("outerGlowNoise"), style.outerGlowNoise);
    reader.optional(QLatin1String("outerGlowContour"), style.outerGlowContour);
    reader.optional(QLatin1String("outerGlowRange"), style.outerGlowRange);
    reader.optional(QLatin1String("outerGlowJitter"), style.outerGlowJitter);
    reader.required(QLatin1String("innerGlowEnabled"), style.innerGlowEnabled);
    reader.requiredWith(QLatin1String("innerGlowColor"), style.innerGlowColor, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("innerGlowOpacity"), style.innerGlowOpacity);
    reader.required(QLatin1String("innerGlowBlur"), style.innerGlowBlur);
    reader.required(QLatin1String("innerGlowChoke"), style.innerGlowChoke);
    reader.optional(QLatin1String("innerGlowTechnique"), style.innerGlowTechnique);
    reader.optional(QLatin1String("innerGlowNoise"), style.innerGlowNoise);
    reader.optional(QLatin1String("innerGlowSource"), style.innerGlowSource);
    reader.optional(QLatin1String("innerGlowContour"), style.innerGlowContour);
    reader.optional(QLatin1String("innerGlowRange"), style.innerGlowRange);
    reader.optional(QLatin1String("innerGlowJitter"), style.innerGlowJitter);
    reader.required(QLatin1String("colorOverlayEnabled"), style.colorOverlayEnabled);
    reader.requiredWith(QLatin1String("colorOverlayColor"), style.colorOverlayColor, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("colorOverlayOpacity"), style.colorOverlayOpacity);
    reader.required(QLatin1String("gradientOverlayEnabled"), style.gradientOverlayEnabled);
    reader.requiredWith(QLatin1String("gradientOverlayStartColor"), style.gradientOverlayStartColor, fromJson<ImageEditorProjectColor>);
    reader.requiredWith(QLatin1String("gradientOverlayEndColor"), style.gradientOverlayEndColor, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("gradientOverlayOpacity"), style.gradientOverlayOpacity);
    reader.optional(QLatin1String("gradientOverlayBlendMode"), style.gradientOverlayBlendMode);
    reader.optional(QLatin1String("gradientOverlayStyle"), style.gradientOverlayStyle);
    reader.optional(QLatin1String("gradientOverlayScale"), style.gradientOverlayScale);
    reader.required(QLatin1String("gradientOverlayAngle"), style.gradientOverlayAngle);
    reader.optional(QLatin1String("gradientOverlayReverse"), style.gradientOverlayReverse);
    reader.optional(QLatin1String("gradientOverlayDither"), style.gradientOverlayDither);
    reader.optionalWith(QLatin1String("gradientOverlayColorStops"), style.gradientOverlayColorStops, stopsFromJson);
    reader.optionalWith(QLatin1String("gradientOverlayCenter"), style.gradientOverlayCenter, pointFromJson);
    reader.required(QLatin1String("patternOverlayEnabled"), style.patternOverlayEnabled);
    reader.required(QLatin1String("patternOverlayKind"), style.patternOverlayKind);
    reader.requiredWith(QLatin1String("patternOverlayColor"), style.patternOverlayColor, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("patternOverlayOpacity"), style.patternOverlayOpacity);
    reader.required(QLatin1String("patternOverlayScale"), style.patternOverlayScale);
    reader.optionalWith(QLatin1String("patternOverlayOffset"), style.patternOverlayOffset, sizeFromJson);
    reader.required(QLatin1String("satinEnabled"), style.satinEnabled);
    reader.requiredWith(QLatin1String("satinColor"), style.satinColor, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("satinOpacity"), style.satinOpacity);
    reader.required(QLatin1String("satinDistance"), style.satinDistance);
    reader.required(QLatin1String("satinSize"), style.satinSize);
    reader.required(QLatin1String("satinAngle"), style.satinAngle);
    reader.optional(QLatin1String("satinInvert"), style.satinInvert);
    reader.optional(QLatin1String("satinContour"), style.satinContour);
    reader.required(QLatin1String("bevelEnabled"), style.bevelEnabled);
    reader.requiredWith(QLatin1String("bevelHighlightColor"), style.bevelHighlightColor, fromJson<ImageEditorProjectColor>);
    reader.requiredWith(QLatin1String("bevelShadowColor"), style.bevelShadowColor, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("bevelOpacity"), style.bevelOpacity);
    reader.required(QLatin1String("bevelSize"), style.bevelSize);
    reader.optional(QLatin1String("bevelSoften"), style.bevelSoften);
    reader.optional(QLatin1String("bevelAngle"), style.bevelAngle);
    reader.optional(QLatin1String("bevelUsesGlobalLight"), style.bevelUsesGlobalLight);
    reader.optional(QLatin1String("bevelDirection"), style.bevelDirection);
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return style;
}

} // namespace nilt
