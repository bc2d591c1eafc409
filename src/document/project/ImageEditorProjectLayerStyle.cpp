#include "document/project/ImageEditorProjectLayerStyle.h"

#include "document/paint/ImageEditorGradientOverlayCenterGeometry.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/JsonGeometry.h"

#include <QJsonArray>

#include <algorithm>
#include <type_traits>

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

// Every stored field once, in the order the reader takes them (its first
// failure is the one reported). The writer, the reader and the comparison
// all walk this list, so a new field is added in one place; what a field
// means to the editor (defaults, clamping) stays in the conversions.
template <typename Visit>
void forEachStoredField(Visit&& visit)
{
    using Record = ImageEditorProjectLayerStyle;
    visit(QLatin1String("effectsEnabled"), &Record::effectsEnabled);
    visit(QLatin1String("effectScale"), &Record::effectScale);
    visit(QLatin1String("strokeEnabled"), &Record::strokeEnabled);
    visit(QLatin1String("strokeColor"), &Record::strokeColor);
    visit(QLatin1String("strokeWidth"), &Record::strokeWidth);
    visit(QLatin1String("strokePosition"), &Record::strokePosition);
    visit(QLatin1String("strokeOpacity"), &Record::strokeOpacity);
    visit(QLatin1String("strokeFillType"), &Record::strokeFillType);
    visit(QLatin1String("strokeGradientStartColor"), &Record::strokeGradientStartColor);
    visit(QLatin1String("strokeGradientEndColor"), &Record::strokeGradientEndColor);
    visit(QLatin1String("strokeGradientStyle"), &Record::strokeGradientStyle);
    visit(QLatin1String("strokeGradientAngle"), &Record::strokeGradientAngle);
    visit(QLatin1String("strokePatternKind"), &Record::strokePatternKind);
    visit(QLatin1String("strokePatternColor"), &Record::strokePatternColor);
    visit(QLatin1String("strokePatternScale"), &Record::strokePatternScale);
    visit(QLatin1String("strokePatternOffset"), &Record::strokePatternOffset);
    visit(QLatin1String("shadowEnabled"), &Record::shadowEnabled);
    visit(QLatin1String("shadowColor"), &Record::shadowColor);
    visit(QLatin1String("shadowOpacity"), &Record::shadowOpacity);
    visit(QLatin1String("shadowBlur"), &Record::shadowBlur);
    visit(QLatin1String("shadowSpread"), &Record::shadowSpread);
    visit(QLatin1String("shadowNoise"), &Record::shadowNoise);
    visit(QLatin1String("shadowContour"), &Record::shadowContour);
    visit(QLatin1String("shadowDistance"), &Record::shadowDistance);
    visit(QLatin1String("shadowAngle"), &Record::shadowAngle);
    visit(QLatin1String("shadowUsesGlobalLight"), &Record::shadowUsesGlobalLight);
    visit(QLatin1String("shadowOffset"), &Record::shadowOffset);
    visit(QLatin1String("innerShadowEnabled"), &Record::innerShadowEnabled);
    visit(QLatin1String("innerShadowColor"), &Record::innerShadowColor);
    visit(QLatin1String("innerShadowOpacity"), &Record::innerShadowOpacity);
    visit(QLatin1String("innerShadowBlur"), &Record::innerShadowBlur);
    visit(QLatin1String("innerShadowChoke"), &Record::innerShadowChoke);
    visit(QLatin1String("innerShadowNoise"), &Record::innerShadowNoise);
    visit(QLatin1String("innerShadowContour"), &Record::innerShadowContour);
    visit(QLatin1String("innerShadowDistance"), &Record::innerShadowDistance);
    visit(QLatin1String("innerShadowAngle"), &Record::innerShadowAngle);
    visit(QLatin1String("innerShadowUsesGlobalLight"), &Record::innerShadowUsesGlobalLight);
    visit(QLatin1String("outerGlowEnabled"), &Record::outerGlowEnabled);
    visit(QLatin1String("outerGlowColor"), &Record::outerGlowColor);
    visit(QLatin1String("outerGlowOpacity"), &Record::outerGlowOpacity);
    visit(QLatin1String("outerGlowBlur"), &Record::outerGlowBlur);
    visit(QLatin1String("outerGlowSpread"), &Record::outerGlowSpread);
    visit(QLatin1String("outerGlowTechnique"), &Record::outerGlowTechnique);
    visit(QLatin1String("outerGlowNoise"), &Record::outerGlowNoise);
    visit(QLatin1String("outerGlowContour"), &Record::outerGlowContour);
    visit(QLatin1String("outerGlowRange"), &Record::outerGlowRange);
    visit(QLatin1String("outerGlowJitter"), &Record::outerGlowJitter);
    visit(QLatin1String("innerGlowEnabled"), &Record::innerGlowEnabled);
    visit(QLatin1String("innerGlowColor"), &Record::innerGlowColor);
    visit(QLatin1String("innerGlowOpacity"), &Record::innerGlowOpacity);
    visit(QLatin1String("innerGlowBlur"), &Record::innerGlowBlur);
    visit(QLatin1String("innerGlowChoke"), &Record::innerGlowChoke);
    visit(QLatin1String("innerGlowTechnique"), &Record::innerGlowTechnique);
    visit(QLatin1String("innerGlowNoise"), &Record::innerGlowNoise);
    visit(QLatin1String("innerGlowSource"), &Record::innerGlowSource);
    visit(QLatin1String("innerGlowContour"), &Record::innerGlowContour);
    visit(QLatin1String("innerGlowRange"), &Record::innerGlowRange);
    visit(QLatin1String("innerGlowJitter"), &Record::innerGlowJitter);
    visit(QLatin1String("colorOverlayEnabled"), &Record::colorOverlayEnabled);
    visit(QLatin1String("colorOverlayColor"), &Record::colorOverlayColor);
    visit(QLatin1String("colorOverlayOpacity"), &Record::colorOverlayOpacity);
    visit(QLatin1String("gradientOverlayEnabled"), &Record::gradientOverlayEnabled);
    visit(QLatin1String("gradientOverlayStartColor"), &Record::gradientOverlayStartColor);
    visit(QLatin1String("gradientOverlayEndColor"), &Record::gradientOverlayEndColor);
    visit(QLatin1String("gradientOverlayOpacity"), &Record::gradientOverlayOpacity);
    visit(QLatin1String("gradientOverlayBlendMode"), &Record::gradientOverlayBlendMode);
    visit(QLatin1String("gradientOverlayStyle"), &Record::gradientOverlayStyle);
    visit(QLatin1String("gradientOverlayScale"), &Record::gradientOverlayScale);
    visit(QLatin1String("gradientOverlayAngle"), &Record::gradientOverlayAngle);
    visit(QLatin1String("gradientOverlayReverse"), &Record::gradientOverlayReverse);
    visit(QLatin1String("gradientOverlayDither"), &Record::gradientOverlayDither);
    visit(QLatin1String("gradientOverlayColorStops"), &Record::gradientOverlayColorStops);
    visit(QLatin1String("gradientOverlayCenter"), &Record::gradientOverlayCenter);
    visit(QLatin1String("patternOverlayEnabled"), &Record::patternOverlayEnabled);
    visit(QLatin1String("patternOverlayKind"), &Record::patternOverlayKind);
    visit(QLatin1String("patternOverlayColor"), &Record::patternOverlayColor);
    visit(QLatin1String("patternOverlayOpacity"), &Record::patternOverlayOpacity);
    visit(QLatin1String("patternOverlayScale"), &Record::patternOverlayScale);
    visit(QLatin1String("patternOverlayOffset"), &Record::patternOverlayOffset);
    visit(QLatin1String("satinEnabled"), &Record::satinEnabled);
    visit(QLatin1String("satinColor"), &Record::satinColor);
    visit(QLatin1String("satinOpacity"), &Record::satinOpacity);
    visit(QLatin1String("satinDistance"), &Record::satinDistance);
    visit(QLatin1String("satinSize"), &Record::satinSize);
    visit(QLatin1String("satinAngle"), &Record::satinAngle);
    visit(QLatin1String("satinInvert"), &Record::satinInvert);
    visit(QLatin1String("satinContour"), &Record::satinContour);
    visit(QLatin1String("bevelEnabled"), &Record::bevelEnabled);
    visit(QLatin1String("bevelHighlightColor"), &Record::bevelHighlightColor);
    visit(QLatin1String("bevelShadowColor"), &Record::bevelShadowColor);
    visit(QLatin1String("bevelOpacity"), &Record::bevelOpacity);
    visit(QLatin1String("bevelSize"), &Record::bevelSize);
    visit(QLatin1String("bevelSoften"), &Record::bevelSoften);
    visit(QLatin1String("bevelAngle"), &Record::bevelAngle);
    visit(QLatin1String("bevelUsesGlobalLight"), &Record::bevelUsesGlobalLight);
    visit(QLatin1String("bevelDirection"), &Record::bevelDirection);
}

// Fields read with the reader's own typed reads; the others need a decoder.
template <typename T>
constexpr bool readsDirectly = std::is_same_v<T, bool> || std::is_same_v<T, double> || NamedEnum<T>;

auto decoderFor(std::type_identity<ImageEditorProjectColor>) { return fromJson<ImageEditorProjectColor>; }
auto decoderFor(std::type_identity<QSizeF>) { return sizeFromJson; }
auto decoderFor(std::type_identity<QPointF>) { return pointFromJson; }
auto decoderFor(std::type_identity<std::vector<ImageEditorGradientColorStop>>) { return stopsFromJson; }

QJsonValue encoded(bool value) { return value; }
QJsonValue encoded(double value) { return value; }
QJsonValue encoded(const ImageEditorProjectColor& color) { return toJson(color); }
QJsonValue encoded(QSizeF size) { return sizeToJson(size); }
QJsonValue encoded(QPointF point) { return pointToJson(point); }
QJsonValue encoded(const std::vector<ImageEditorGradientColorStop>& stops) { return stopsToJson(stops); }
template <NamedEnum E>
QJsonValue encoded(E value)
{
    return toString(value);
}

// A plain field is always written and required; an optional one is written
// only when it holds a value, and may be absent.
template <typename T>
void write(QJsonObject& object, QLatin1String key, const T& value)
{
    object.insert(key, encoded(value));
}

template <typename T>
void write(QJsonObject& object, QLatin1String key, const std::optional<T>& value)
{
    if (value)
        object.insert(key, encoded(*value));
}

template <typename T>
void read(JsonFieldReader& reader, QLatin1String key, T& field)
{
    if constexpr (readsDirectly<T>)
        reader.required(key, field);
    else
        reader.requiredWith(key, field, decoderFor(std::type_identity<T>{}));
}

template <typename T>
void read(JsonFieldReader& reader, QLatin1String key, std::optional<T>& field)
{
    if constexpr (readsDirectly<T>)
        reader.optional(key, field);
    else
        reader.optionalWith(key, field, decoderFor(std::type_identity<T>{}));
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
    bool equal = true;
    forEachStoredField([&](QLatin1String, auto member) { equal = equal && same(a.*member, b.*member); });
    return equal;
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
    forEachStoredField([&](QLatin1String key, auto member) { write(object, key, style.*member); });
    return object;
}

template <>
std::expected<ImageEditorProjectLayerStyle, QString> fromJson<ImageEditorProjectLayerStyle>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a layer style object"));
    ImageEditorProjectLayerStyle style;
    JsonFieldReader reader(value.toObject());
    forEachStoredField([&](QLatin1String key, auto member) { read(reader, key, style.*member); });
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return style;
}

} // namespace nilt
