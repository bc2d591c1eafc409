#include "document/project/ImageEditorProjectLayerStyle.h"

#include "document/paint/ImageEditorGradientOverlayCenterGeometry.h"
#include "document/styles/ImageEditorLayerStyleFields.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/JsonGeometry.h"

#include <QJsonArray>

#include <algorithm>
#include <type_traits>

namespace nilt {
namespace {

// Upper bound first, then lower, as the reader's table says.
double clamped(double value, double lower, double upper) { return std::max(std::min(value, upper), lower); }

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

bool same(QSizeF a, QSizeF b) { return a.width() == b.width() && a.height() == b.height(); }

bool same(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }

template <typename T>
bool same(const std::optional<T>& a, const std::optional<T>& b)
{
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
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

template <typename Visit>
void forEachStoredField(Visit&& visit)
{
    forEachLayerStyleField<ImageEditorProjectLayerStyle>(visit);
}

// Colours change form between the two records; every other value is the
// same type in both.
template <typename T>
const T& styleStoredForm(const T& value)
{
    return value;
}

ImageEditorProjectColor styleStoredForm(const RGBAColor& color) { return ImageEditorProjectColor::make(color); }

template <typename T>
const T& styleEditedForm(const T& value)
{
    return value;
}

RGBAColor styleEditedForm(const ImageEditorProjectColor& color) { return color.color(); }

double styleClampedForm(double value, const ImageEditorLayerStyleFieldRule::Clamped& rule)
{
    return clamped(value, rule.range.lower, rule.range.upper);
}

QSizeF styleClampedForm(QSizeF value, const ImageEditorLayerStyleFieldRule::Clamped& rule)
{
    return clampedComponents(value, rule.range.lower, rule.range.upper);
}

template <typename T>
T styleAbsentValue(const T& editorDefault, const ImageEditorLayerStyleFieldRule::Clamped& rule)
{
    if constexpr (std::is_same_v<T, double>)
        return rule.absent.value_or(editorDefault);
    else
        return editorDefault;
}

template <typename S, typename E>
void openStyleField(const S& stored, E& edited, ImageEditorLayerStyleFieldRule::AsStored)
{
    edited = styleEditedForm(stored);
}

// The editor's field still holds its default when the walk reaches it.
template <typename S, typename E>
void openStyleField(const std::optional<S>& stored, E& edited, ImageEditorLayerStyleFieldRule::AsStored)
{
    if constexpr (std::is_same_v<E, std::optional<S>>)
        edited = stored;
    else if (stored)
        edited = styleEditedForm(*stored);
}

template <typename E>
void openStyleField(const E& stored, E& edited, const ImageEditorLayerStyleFieldRule::Clamped& rule)
{
    edited = styleClampedForm(stored, rule);
}

template <typename E>
void openStyleField(const std::optional<E>& stored, E& edited, const ImageEditorLayerStyleFieldRule::Clamped& rule)
{
    edited = styleClampedForm(stored.value_or(styleAbsentValue(edited, rule)), rule);
}

template <typename S, typename E>
void openStyleField(const S&, E&, ImageEditorLayerStyleFieldRule::Derived)
{}

} // namespace

ImageEditorProjectLayerStyle ImageEditorProjectLayerStyle::make(const ImageEditorLayerStyle& style)
{
    ImageEditorProjectLayerStyle record;
    forEachStoredField(
        [&](QLatin1String, auto stored, auto edited, auto) { record.*stored = styleStoredForm(style.*edited); });
    record.shadowOffset = shadowOffsetFor(style.shadowDistance, style.shadowAngle);
    return record;
}

bool operator==(const ImageEditorProjectLayerStyle& a, const ImageEditorProjectLayerStyle& b)
{
    bool equal = true;
    forEachStoredField([&](QLatin1String, auto member, auto, auto) { equal = equal && same(a.*member, b.*member); });
    return equal;
}

ImageEditorLayerStyle layerStyle(const ImageEditorProjectLayerStyle& record)
{
    ImageEditorLayerStyle style;
    forEachStoredField([&](QLatin1String, auto stored, auto edited, auto rule) {
        openStyleField(record.*stored, style.*edited, rule);
    });

    // The stored offset only stands in for a missing distance or angle; the
    // editor's offset always follows the clamped distance and angle.
    const double storedWidth = record.shadowOffset.width();
    const double storedHeight = record.shadowOffset.height();
    const NumberRange distanceRange = ImageEditorLayerStyleSettings::shadowDistance.number.stored;
    style.shadowDistance =
        clamped(record.shadowDistance.value_or(ImageEditorLayerStyle::vectorLength(storedWidth, storedHeight)),
                distanceRange.lower, distanceRange.upper);
    style.shadowAngle = clamped(
        record.shadowAngle.value_or(ImageEditorLayerStyle::vectorAngleDegrees(storedWidth, storedHeight)), -180, 180);
    style.shadowOffset = shadowOffsetFor(style.shadowDistance, style.shadowAngle);

    const ImageEditorBlendMode overlayMode = record.gradientOverlayBlendMode.value_or(ImageEditorBlendMode::normal);
    const std::vector<ImageEditorBlendMode> layerModes = layerBlendModes();
    style.gradientOverlayBlendMode =
        std::ranges::find(layerModes, overlayMode) != layerModes.end() ? overlayMode : ImageEditorBlendMode::normal;
    style.gradientOverlayCenter = ImageEditorGradientOverlayCenterGeometry::clampedCenter(
        record.gradientOverlayCenter.value_or(ImageEditorGradientOverlayCenterGeometry::defaultCenter));
    return style;
}

QJsonObject toJson(const ImageEditorProjectLayerStyle& style)
{
    QJsonObject object;
    forEachStoredField([&](QLatin1String key, auto member, auto, auto) { write(object, key, style.*member); });
    return object;
}

template <>
std::expected<ImageEditorProjectLayerStyle, QString> fromJson<ImageEditorProjectLayerStyle>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a layer style object"));
    ImageEditorProjectLayerStyle style;
    JsonFieldReader reader(value.toObject());
    forEachStoredField([&](QLatin1String key, auto member, auto, auto) { read(reader, key, style.*member); });
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return style;
}

} // namespace nilt
