/*
 * Converts a layer's effects between JSON, a record that remembers which keys were present, and
 * the editor's own style. One walk over the table of stored fields drives reading, writing,
 * comparing and converting, and each field's C++ type picks the matching helper at compile time.
 * Opening runs fromJson(), which fills the record and its held bits, then layerStyle(), which
 * applies defaults and ranges. Saving runs make(), then toJson(). A field's place in the walk is
 * also its place in `held`, so the two must stay in step.
 */
#include "document/project/ImageEditorProjectLayerStyle.h"

#include "document/paint/ImageEditorGradientOverlayCenterGeometry.h"
#include "document/project/ImageEditorProjectColor.h"
#include "document/styles/ImageEditorLayerStyleStoredFields.h"
#include "platform/JsonGeometry.h"

#include <QJsonArray>

#include <algorithm>
#include <type_traits>

namespace nilt {
namespace {

// Upper bound first, then lower, as the reader's table says.
double clamped(double value, double lower, double upper) { return std::max(std::min(value, upper), lower); }

// Width and height are clamped apart, not scaled together: 500 by -20 in a range of 0 to 100
// becomes 100 by 0.
QSizeF clampedComponents(QSizeF size, double lower, double upper)
{
    return {clamped(size.width(), lower, upper), clamped(size.height(), lower, upper)};
}

// Used by both make() and layerStyle(), so the stored offset and the editor's offset come from the
// same formula.
QSizeF shadowOffsetFor(double distance, double angleDegrees)
{
    const QPointF offset = ImageEditorLayerStyle::polarOffset(distance, angleDegrees);
    return {offset.x(), offset.y()};
}

// An empty list gives an empty array, which stays distinct from stops that are not set: those have
// no key at all.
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

// Two empty optionals are equal, an empty and a set one are not; the values are compared only when
// both exist.
template <typename T>
bool same(const std::optional<T>& a, const std::optional<T>& b)
{
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

std::expected<RGBAColor, QString> storedColorFromJson(const QJsonValue& value)
{
    const auto color = fromJson<ImageEditorProjectColor>(value);
    if (!color)
        return std::unexpected(color.error());
    return color->color();
}

// Fields read with the reader's own typed reads; the others need a decoder.
template <typename T>
constexpr bool readsDirectly = std::is_same_v<T, bool> || std::is_same_v<T, double> || NamedEnum<T>;

// The type_identity argument only carries the field's type, so a decoder can be chosen without a
// value. A stored field of a further type that is not read directly needs an overload here and one
// of encoded().
auto decoderFor(std::type_identity<RGBAColor>) { return storedColorFromJson; }
auto decoderFor(std::type_identity<QSizeF>) { return sizeFromJson; }
auto decoderFor(std::type_identity<QPointF>) { return pointFromJson; }
auto decoderFor(std::type_identity<std::vector<ImageEditorGradientColorStop>>) { return stopsFromJson; }

QJsonValue encoded(bool value) { return value; }
QJsonValue encoded(double value) { return value; }
QJsonValue encoded(const RGBAColor& color) { return toJson(ImageEditorProjectColor::make(color)); }
QJsonValue encoded(QSizeF size) { return sizeToJson(size); }
QJsonValue encoded(QPointF point) { return pointToJson(point); }
QJsonValue encoded(const std::vector<ImageEditorGradientColorStop>& stops) { return stopsToJson(stops); }
template <NamedEnum E>
QJsonValue encoded(E value)
{
    return toString(value);
}
// Dereferences without a test, so the optional must have a value. toJson() calls this for held
// fields only, and make() holds an optional field only when it is set.
template <typename T>
QJsonValue encoded(const std::optional<T>& value)
{
    return encoded(*value);
}

// A field of optional type (the colour stops) is held exactly while it has
// a value.
template <typename T>
bool storedStyleValueHeld(const T&)
{
    return true;
}

template <typename T>
bool storedStyleValueHeld(const std::optional<T>& value)
{
    return value.has_value();
}

// Reads the field's key into `field`; false for an optional key the file
// leaves out. The colour stops are optional in the editor's record too.
template <typename T>
bool readStoredStyleField(JsonFieldReader& reader, const ImageEditorLayerStyleStoredField& declared, T& field)
{
    // Recorded apart from the value, because a key that stores the default would otherwise look
    // the same as a missing key.
    const bool present = declared.required || reader.isPresent(declared.key);
    if constexpr (readsDirectly<T>) {
        if (declared.required)
            reader.required(declared.key, field);
        else
            reader.optional(declared.key, field);
    } else if constexpr (requires { field.reset(); }) {
        // Members that are themselves std::optional take this branch whatever `declared.required`
        // says, and the decoder is the one for the type inside. Such a field must not be declared
        // required, or its held bit would be set with no value behind it.
        reader.optionalWith(declared.key, field, decoderFor(std::type_identity<typename T::value_type>{}));
    } else if (declared.required) {
        reader.requiredWith(declared.key, field, decoderFor(std::type_identity<T>{}));
    } else {
        reader.optionalWith(declared.key, field, decoderFor(std::type_identity<T>{}));
    }
    return present;
}

double styleClampedForm(double value, NumberRange range) { return clamped(value, range.lower, range.upper); }

QSizeF styleClampedForm(QSizeF value, NumberRange range) { return clampedComponents(value, range.lower, range.upper); }

// The editor's field still holds its default when the walk reaches it.
template <typename T>
void openStyleField(const T& stored, bool held, T& edited, const ImageEditorLayerStyleOpeningRule& rule)
{
    switch (rule.kind) {
    case ImageEditorLayerStyleOpening::asStored:
        if (held)
            edited = stored;
        return;
    // An absent number starts from the rule's own `absent` value if it has one, else from the
    // editor's default, and is clamped as well. An absent offset always starts from the editor's
    // default.
    case ImageEditorLayerStyleOpening::clamped:
        if constexpr (std::is_same_v<T, double>)
            edited = styleClampedForm(held ? stored : rule.absent.value_or(edited), rule.range);
        else if constexpr (std::is_same_v<T, QSizeF>)
            edited = styleClampedForm(held ? stored : edited, rule.range);
        return;
    // Left alone here: layerStyle() works these fields out after the walk, since they may depend
    // on other fields.
    case ImageEditorLayerStyleOpening::derived:
        return;
    }
}

// Declared without a body, so anything but a pointer to a member of ImageEditorLayerStyle fails to
// compile.
template <typename Member>
struct StoredStyleMemberType;

template <typename T>
struct StoredStyleMemberType<T ImageEditorLayerStyle::*> {
    using type = T;
};

// Only numbers and offsets have a range to be clamped to.
static_assert([] {
    bool clampsNumbers = true;
    forEachLayerStyleStoredField([&](auto member, const ImageEditorLayerStyleStoredField& field) {
        using T = typename StoredStyleMemberType<decltype(member)>::type;
        // For a clamped field of another type both branches in openStyleField() would drop out,
        // and the stored value would be lost without a word. This turns that into a compile error.
        clampsNumbers = clampsNumbers
                        && (field.opening.kind != ImageEditorLayerStyleOpening::clamped
                            || std::is_same_v<T, double> || std::is_same_v<T, QSizeF>);
    });
    return clampsNumbers;
}());

// `visit(member, field, index)` for every stored field, `index` its place
// in the table and in `held`.
template <typename Visit>
void forEachStoredStyleField(Visit&& visit)
{
    std::size_t index = 0;
    forEachLayerStyleStoredField(
        [&](auto member, const ImageEditorLayerStyleStoredField& field) { visit(member, field, index++); });
}

template <auto member>
bool storedStyleHolds(const ImageEditorProjectLayerStyle& record)
{
    // The member is a template argument so that its place is known at compile time, and a place
    // outside the table does not compile.
    constexpr std::size_t index = layerStyleStoredIndex(member);
    static_assert(index < ImageEditorProjectLayerStyle::storedFieldCount);
    return record.held[index];
}

// A field added to or removed from the table must be matched in storedFieldCount, which sizes
// `held`.
constexpr std::size_t storedStyleTableSize = std::tuple_size_v<decltype(ImageEditorLayerStyleStoredTable::fields)>;
static_assert(storedStyleTableSize == ImageEditorProjectLayerStyle::storedFieldCount);

} // namespace

ImageEditorProjectLayerStyle::ImageEditorProjectLayerStyle()
{
    // Worked out on first use and then copied into each new record, so constructing one does not
    // walk the table again.
    static const std::bitset<storedFieldCount> required = [] {
        std::bitset<storedFieldCount> bits;
        forEachStoredStyleField([&](auto, const ImageEditorLayerStyleStoredField& field, std::size_t index) {
            bits[index] = field.required;
        });
        return bits;
    }();
    held = required;
}

ImageEditorProjectLayerStyle ImageEditorProjectLayerStyle::make(const ImageEditorLayerStyle& style)
{
    ImageEditorProjectLayerStyle record;
    // Assigns the base part only; the held bits are not part of the editor style and are set by
    // the walk below.
    static_cast<ImageEditorLayerStyle&>(record) = style;
    forEachStoredStyleField([&](auto member, const ImageEditorLayerStyleStoredField&, std::size_t index) {
        record.held[index] = storedStyleValueHeld(style.*member);
    });
    record.shadowOffset = shadowOffsetFor(style.shadowDistance, style.shadowAngle);
    return record;
}

bool operator==(const ImageEditorProjectLayerStyle& a, const ImageEditorProjectLayerStyle& b)
{
    if (a.held != b.held)
        return false;
    bool equal = true;
    forEachStoredStyleField([&](auto member, const ImageEditorLayerStyleStoredField&, std::size_t index) {
        // A field that neither side holds is skipped, so a difference in its unused value does not
        // make two records unequal. The walk cannot stop early, but after the first difference no
        // more values are compared.
        equal = equal && (!a.held[index] || same(a.*member, b.*member));
    });
    return equal;
}

ImageEditorLayerStyle layerStyle(const ImageEditorProjectLayerStyle& record)
{
    ImageEditorLayerStyle style;
    // `style` must start out fresh: openStyleField() takes whatever it finds in an absent field as
    // that field's default.
    forEachStoredStyleField([&](auto member, const ImageEditorLayerStyleStoredField& field, std::size_t index) {
        openStyleField(record.*member, bool(record.held[index]), style.*member, field.opening);
    });

    // The stored offset only stands in for a missing distance or angle; the
    // editor's offset always follows the clamped distance and angle.
    using S = ImageEditorLayerStyle;
    const double storedWidth = record.shadowOffset.width();
    const double storedHeight = record.shadowOffset.height();
    const NumberRange distanceRange = ImageEditorLayerStyleSettings::shadowDistance.number.stored;
    style.shadowDistance = clamped(storedStyleHolds<&S::shadowDistance>(record)
                                       ? record.shadowDistance
                                       : ImageEditorLayerStyle::vectorLength(storedWidth, storedHeight),
                                   distanceRange.lower, distanceRange.upper);
    // The angle is limited, not wrapped: a stored 200 becomes 180, not -160.
    style.shadowAngle = clamped(storedStyleHolds<&S::shadowAngle>(record)
                                    ? record.shadowAngle
                                    : ImageEditorLayerStyle::vectorAngleDegrees(storedWidth, storedHeight),
                                -180, 180);
    // Must follow both clamps, or the offset would disagree with the distance and angle the editor
    // shows.
    style.shadowOffset = shadowOffsetFor(style.shadowDistance, style.shadowAngle);

    const ImageEditorBlendMode overlayMode = storedStyleHolds<&S::gradientOverlayBlendMode>(record)
                                                 ? record.gradientOverlayBlendMode
                                                 : ImageEditorBlendMode::normal;
    // A mode that is valid as an enumeration but not offered for layers falls back to normal
    // instead of failing the open.
    const std::vector<ImageEditorBlendMode> layerModes = layerBlendModes();
    style.gradientOverlayBlendMode =
        std::ranges::find(layerModes, overlayMode) != layerModes.end() ? overlayMode : ImageEditorBlendMode::normal;
    style.gradientOverlayCenter = ImageEditorGradientOverlayCenterGeometry::clampedCenter(
        storedStyleHolds<&S::gradientOverlayCenter>(record) ? record.gradientOverlayCenter
                                                            : ImageEditorGradientOverlayCenterGeometry::defaultCenter);
    return style;
}

QJsonObject toJson(const ImageEditorProjectLayerStyle& style)
{
    QJsonObject object;
    // Keys that were absent on reading stay absent on writing, so a record read and written again
    // does not gain defaults.
    forEachStoredStyleField([&](auto member, const ImageEditorLayerStyleStoredField& field, std::size_t index) {
        if (style.held[index])
            object.insert(field.key, encoded(style.*member));
    });
    return object;
}

template <>
std::expected<ImageEditorProjectLayerStyle, QString> fromJson<ImageEditorProjectLayerStyle>(const QJsonValue& value)
{
    // toObject() on any other value gives an empty object, which would be reported as missing keys
    // instead of a wrong type.
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a layer style object"));
    ImageEditorProjectLayerStyle style;
    JsonFieldReader reader(value.toObject());
    forEachStoredStyleField([&](auto member, const ImageEditorLayerStyleStoredField& field, std::size_t index) {
        style.held[index] = readStoredStyleField(reader, field, style.*member);
    });
    // Checked once, after all fields were visited. Held bits may be set for fields that failed to
    // read, but the record is then dropped.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return style;
}

} // namespace nilt
