/*
 * Reads and writes the format's descriptors, trees of keyed and typed values, and converts
 * strokes, gradients and colours to and from them. On reading, readDescriptorAt and readValueAt
 * call each other down the tree, carrying a depth that bounds the recursion; helpers such as
 * colorOf and strokeFromDescriptor then pick values out by key. On writing, small builders each
 * return the bytes of one value, item puts a key and type tag before them, and descriptorObject
 * joins the items. The two sides share no state but must agree byte for byte, because values carry
 * no overall length by which a reader could skip one it misread.
 */
#include "formats/psd/PSDDescriptor.h"

#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDFileLayout.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace nilt::PSDDescriptors {

namespace {

using Value = PSDDescriptorValue;
using namespace PSDByteWriting;

// A key or class ID: a 32-bit length where 0 means 4, then the bytes as
// ASCII; bytes outside ASCII give the empty key.
QString readKey(PSDReadCursor& cursor)
{
    // A stored 0 followed by "Angl" reads as a four-byte key, while a stored 11 is followed by the
    // eleven bytes of "strokeStyle".
    qint64 length = cursor.readUInt32();
    if (length == 0)
        length = 4;
    const QByteArrayView bytes = cursor.readBytes(length);
    // The bytes are already consumed at this point, so a key outside ASCII loses its name but
    // leaves the cursor in the right place for the value.
    for (const char byte : bytes) {
        if (static_cast<uchar>(byte) > 0x7F)
            return {};
    }
    return QString::fromLatin1(bytes);
}

PSDDescriptor readDescriptorAt(PSDReadCursor& cursor, int depth);

// Reads one value whose type tag the caller has already taken. Types the editor has no use for are
// still read through to their end and returned as Unknown, so the next item starts where it
// should.
Value readValueAt(PSDReadCursor& cursor, QStringView tag, int depth)
{
    if (tag == u"TEXT")
        return {Value::String{cursor.readUnicodeString()}};
    if (tag == u"tdta" || tag == u"alis") {
        const qint64 length = cursor.readUInt32();
        return {Value::Raw{cursor.readBytes(length).toByteArray()}};
    }
    if (tag == u"Objc" || tag == u"GlbO")
        return {Value::Object{readDescriptorAt(cursor, depth + 1)}};
    if (tag == u"VlLs") {
        // A list counts as a level of its own: an object inside a list of the top descriptor is
        // read at depth 2, one for the list and one for the object.
        if (depth + 1 > PSDFileLayout::maximumDescriptorDepth)
            PSDReadCursor::fail();
        const qint64 count = cursor.readUInt32();
        // The limit is tested before any element is read or memory reserved, so a huge stored
        // count costs nothing.
        if (count > PSDFileLayout::maximumDescriptorItems)
            PSDReadCursor::fail();
        Value::List list;
        // Each element takes at least its 4-byte tag, so the count is also
        // bounded by the bytes left before anything is reserved.
        if (count * 4 > cursor.remaining())
            PSDReadCursor::fail();
        list.items.reserve(size_t(count));
        for (qint64 i = 0; i < count; ++i) {
            const QString elementTag = cursor.readFourCharacterCode();
            // Each element carries its own tag, so a list may mix types.
            list.items.push_back(readValueAt(cursor, elementTag, depth + 1));
        }
        return {std::move(list)};
    }
    if (tag == u"doub" || tag == u"rele")
        return {Value::Double{cursor.readDouble()}};
    if (tag == u"long")
        return {Value::Integer{cursor.readInt32()}};
    if (tag == u"bool")
        return {Value::Boolean{cursor.readUInt8() != 0}};
    // The unit comes before the number in the file, though Unit takes them the other way round.
    // Reading both inside the braces would swap them.
    if (tag == u"UntF") {
        const QString unit = cursor.readFourCharacterCode();
        return {Value::Unit{cursor.readDouble(), unit}};
    }
    if (tag == u"enum") {
        QString type = readKey(cursor);
        QString value = readKey(cursor);
        return {Value::Enumeration{std::move(type), std::move(value)}};
    }
    if (tag == u"type" || tag == u"Clss") {
        (void)cursor.readUnicodeString();
        (void)readKey(cursor);
        return {Value::Unknown{}};
    }
    if (tag == u"comp") {
        cursor.skip(8);
        return {Value::Unknown{}};
    }
    // An unknown type has no length to skip by, so nothing after it could be found and the whole
    // descriptor fails.
    PSDReadCursor::fail();
}

// Name and class ID are read only to get past them: what an object is gets decided later from the
// keys it holds.
PSDDescriptor readDescriptorAt(PSDReadCursor& cursor, int depth)
{
    if (depth > PSDFileLayout::maximumDescriptorDepth)
        PSDReadCursor::fail();
    (void)cursor.readUnicodeString();
    (void)readKey(cursor);
    const qint64 count = cursor.readUInt32();
    if (count > PSDFileLayout::maximumDescriptorItems)
        PSDReadCursor::fail();
    PSDDescriptor items;
    for (qint64 i = 0; i < count; ++i) {
        QString key = readKey(cursor);
        if (cursor.remaining() < 4)
            PSDReadCursor::fail();
        const QString tag = cursor.readFourCharacterCode();
        // A repeated key keeps its last value. Keys that readKey emptied share one entry in the
        // same way.
        items.insert_or_assign(std::move(key), readValueAt(cursor, tag, depth));
    }
    return items;
}

// Finite numbers under every key, in order; nothing when one is missing.
template <size_t count>
std::optional<std::array<double, count>> numbersAt(const PSDDescriptor& items,
                                                   const std::array<const char*, count>& keys)
{
    std::array<double, count> numbers{};
    for (size_t i = 0; i < count; ++i) {
        const std::optional<double> number = numberAt(items, keys[i]);
        // Clamping would let a NaN through, so numbers that are not finite are turned away here,
        // before any colour arithmetic.
        if (!number || !std::isfinite(*number))
            return std::nullopt;
        numbers[i] = *number;
    }
    return numbers;
}

RGBAColor clampedColor(double red, double green, double blue)
{
    return {std::clamp(red, 0.0, 1.0), std::clamp(green, 0.0, 1.0), std::clamp(blue, 0.0, 1.0), 1.0};
}

// Chroma is the spread between the strongest and weakest component, x the middle one, and m lifts
// all three to the brightness. Hue 330 at full saturation and brightness gives 5.5, sector 5 and x
// 0.5, hence red 1, green 0, blue 0.5.
RGBAColor fromHSB(double hueDegrees, double saturation, double brightness)
{
    // The inner fmod keeps the sign, so 360 is added and the remainder taken again: -30 becomes
    // 330 and 390 becomes 30.
    const double hue = std::fmod(std::fmod(hueDegrees, 360.0) + 360.0, 360.0) / 60.0;
    const double chroma = brightness * saturation;
    const double x = chroma * (1 - std::abs(std::fmod(hue, 2.0) - 1));
    const double m = brightness - chroma;
    // Division could round a hue just under 360 up to 6, one past the table's last row.
    const int sector = std::min(int(hue), 5);
    const std::array<std::array<double, 3>, 6> parts{
        {{chroma, x, 0}, {x, chroma, 0}, {0, chroma, x}, {0, x, chroma}, {x, 0, chroma}, {chroma, 0, x}}};
    const auto& part = parts[size_t(sector)];
    return clampedColor(part[0] + m, part[1] + m, part[2] + m);
}

// CIE Lab under D50, the format's white, to sRGB through the Bradford
// adapted matrix.
RGBAColor fromLab(double lightness, double a, double b)
{
    // Undoes the Lab curve: a cube above 6/29 and a straight line below it, where lightness is
    // under 8.
    const auto inverse = [](double t) {
        constexpr double delta = 6.0 / 29.0;
        return t > delta ? t * t * t : 3 * delta * delta * (t - 4.0 / 29.0);
    };
    // Lightness 100 with a and b at 0 makes fy 1, so x, y and z are the white point itself and the
    // matrix gives white.
    const double fy = (lightness + 16) / 116;
    const double x = 0.96422 * inverse(fy + a / 500);
    const double y = inverse(fy);
    const double z = 0.82521 * inverse(fy - b / 200);
    // Linear light to the sRGB curve. Colours outside sRGB are cut to its range before encoding.
    const auto encoded = [](double linear) {
        linear = std::clamp(linear, 0.0, 1.0);
        return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    };
    return clampedColor(encoded(3.1338561 * x - 1.6168667 * y - 0.4906146 * z),
                        encoded(-0.9787684 * x + 1.9161415 * y + 0.0334540 * z),
                        encoded(0.0719453 * x - 0.2289914 * y + 1.4052427 * z));
}

// Tries the object itself first, then its nested objects depth first, so a colour wrapped in a
// layer object is found too. Lists are not searched.
std::optional<RGBAColor> rgbColorAt(const Value& value, int depth)
{
    const auto* object = value.object();
    if (!object || depth > PSDFileLayout::maximumDescriptorDepth)
        return std::nullopt;
    if (const std::optional<RGBAColor> color = colorOf(*object))
        return color;
    for (const auto& [key, nested] : object->items) {
        if (const auto color = rgbColorAt(nested, depth + 1))
            return color;
    }
    return std::nullopt;
}

// Missing settings take defaults, so a sparse descriptor still gives a stroke; only a number that
// is not finite rejects it, and readVectorStroke then goes on to its next attempt.
std::optional<PSDVectorStrokeInfo> strokeFromDescriptor(const PSDDescriptor& items)
{
    PSDVectorStrokeInfo stroke;
    const auto enabledValue = find(items, "strokeEnabled");
    // A missing flag, or one that is not a boolean, counts as enabled.
    const bool enabled = enabledValue && enabledValue->boolean() ? *enabledValue->boolean() : true;

    const double width = numberAt(items, "strokeStyleLineWidth").value_or(1);
    // The file holds percent: 100 becomes 1, and a missing opacity is full.
    const double opacity = numberAt(items, "strokeStyleOpacity").value_or(100) / 100;
    const double miterLimit = numberAt(items, "strokeStyleMiterLimit").value_or(10);
    const double dashOffset = numberAt(items, "strokeStyleLineDashOffset").value_or(0);
    if (!std::isfinite(width) || !std::isfinite(opacity) || !std::isfinite(miterLimit) || !std::isfinite(dashOffset))
        return std::nullopt;
    stroke.width = std::clamp(width, 1.0, 96.0);
    // A disabled stroke is kept with opacity 0 rather than dropped, so its width, caps and dashes
    // survive.
    stroke.opacity = enabled ? std::clamp(opacity, 0.0, 1.0) : 0.0;
    const Value* fill = find(items, "fillEnabled");
    stroke.fillEnabled = fill && fill->boolean() ? *fill->boolean() : true;
    stroke.miterLimit = miterLimit;
    stroke.dashOffset = dashOffset;

    if (const Value* dashes = find(items, "strokeStyleLineDashSet"); dashes && dashes->list()) {
        const auto& elements = dashes->list()->items;
        std::vector<double> pattern;
        // A pattern is taken whole or not at all. One zero, negative or non-numeric entry, or a
        // length outside 2 to 16, leaves the stroke without dashes.
        bool usable = elements.size() >= 2 && elements.size() <= 16;
        for (const Value& element : elements) {
            const auto number = element.number();
            if (!usable || !number || !std::isfinite(*number) || *number <= 0) {
                usable = false;
                break;
            }
            // Only the length of a long dash is cut; 5000 becomes 2048 and the pattern stays
            // usable.
            pattern.push_back(std::min(*number, 2048.0));
        }
        if (usable)
            stroke.dashPattern = std::move(pattern);
    }

    // Gives a pointer into items, or null when the key is missing or is no enumeration; the three
    // mappings below turn null into their default.
    auto enumValue = [&](const char* key) -> const QString* {
        const Value* value = find(items, key);
        return value && value->enumeration() ? &value->enumeration()->value : nullptr;
    };
    stroke.position = strokePosition(enumValue("strokeStyleLineAlignment"));
    stroke.cap = strokeCap(enumValue("strokeStyleLineCapType"));
    stroke.join = strokeJoin(enumValue("strokeStyleLineJoinType"));
    if (const Value* content = find(items, "strokeStyleContent")) {
        const auto* object = content->object();
        // A gradient or pattern layer object paints the stroke with what
        // the shape model's one colour cannot hold; the colours of its stops
        // are no colour of the stroke's.
        if (object && (find(object->items, "Grad") || find(object->items, "Ptrn"))) {
            stroke.isSolid = false;
            // Where there are no pixels to open instead, a gradient's stroke
            // keeps the colour it starts with.
            const Value* gradient = find(object->items, "Grad");
            const Value* stops = gradient && gradient->object() ? find(gradient->object()->items, "Clrs") : nullptr;
            if (stops && stops->list() && !stops->list()->items.empty()) {
                if (const auto first = gradientColorStop(stops->list()->items.front()))
                    stroke.color = RGBAColor{first->red, first->green, first->blue, 1};
            }
        } else {
            // The colour usually sits one level down, under the content object's own colour key,
            // which the nested search in rgbColor reaches.
            stroke.color = rgbColor(*content);
        }
    }
    return stroke;
}

// Converting a double outside the int32 range is undefined, so the value is clamped first: 1e12
// gives 2147483647. NaN and infinities give 0, and halves round away from zero.
qint32 roundedInt32(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double rounded = std::round(value);
    return qint32(
        std::clamp(rounded, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max())));
}

// Takes components on the file's 0 to 255 scale and returns a complete object value, ready to be
// put under a key with an Objc tag.
QByteArray rgbColorItems(double red, double green, double blue)
{
    QByteArray out;
    appendRGBColorObject(out, {item(u"Rd  ", u"doub", doubleValue(red)), item(u"Grn ", u"doub", doubleValue(green)),
                               item(u"Bl  ", u"doub", doubleValue(blue))});
    return out;
}

} // namespace

PSDDescriptor readDescriptor(PSDReadCursor& cursor) { return readDescriptorAt(cursor, 0); }

// For a value met outside a descriptor. The caller must have read the type tag, leaving the cursor
// on the value's first byte.
PSDDescriptorValue readDescriptorValue(PSDReadCursor& cursor, QStringView typeTag)
{
    return readValueAt(cursor, typeTag, 0);
}

// The result points into items, so it lasts only as long as that descriptor stays alive and
// unchanged. Short keys must be given with their padding spaces, as in "Rd  ".
const PSDDescriptorValue* find(const PSDDescriptor& items, const char* key)
{
    const auto it = items.find(QString::fromLatin1(key));
    return it == items.end() ? nullptr : &it->second;
}

std::optional<double> numberAt(const PSDDescriptor& items, const char* key)
{
    const PSDDescriptorValue* value = find(items, key);
    return value ? value->number() : std::nullopt;
}

// The leading version word is skipped whatever it holds. Broken structure gives nothing instead of
// an exception.
std::optional<PSDDescriptor> readVersionedDescriptor(QByteArrayView bytes)
{
    try {
        PSDReadCursor cursor(bytes);
        (void)cursor.readUInt32();
        return readDescriptor(cursor);
    } catch (const PSDCodecFailure&) {
        return std::nullopt;
    }
}

std::optional<RGBAColor> rgbColor(const PSDDescriptorValue& value) { return rgbColorAt(value, 0); }

// Tries the colour models in turn and takes the first whose components are all present and finite,
// so an incomplete RGB set falls through to the others. Alpha is always 1.
std::optional<RGBAColor> colorOf(const PSDDescriptorValue::Object& color)
{
    const PSDDescriptor& items = color.items;
    if (const auto rgb = numbersAt<3>(items, {"Rd  ", "Grn ", "Bl  "}))
        return clampedColor((*rgb)[0] / 255, (*rgb)[1] / 255, (*rgb)[2] / 255);
    if (const auto rgb = numbersAt<3>(items, {"redFloat", "greenFloat", "blueFloat"}))
        return clampedColor((*rgb)[0], (*rgb)[1], (*rgb)[2]);
    if (const auto hsb = numbersAt<3>(items, {"H   ", "Strt", "Brgh"}))
        return fromHSB((*hsb)[0], std::clamp((*hsb)[1] / 100, 0.0, 1.0), std::clamp((*hsb)[2] / 100, 0.0, 1.0));
    // The grey value is an amount of ink: 0 is white, 100 black, and 25 gives 0.75 in each
    // component.
    if (const auto grey = numbersAt<1>(items, {"Gry "}))
        return clampedColor(1 - (*grey)[0] / 100, 1 - (*grey)[0] / 100, 1 - (*grey)[0] / 100);
    if (const auto lab = numbersAt<3>(items, {"Lmnc", "A   ", "B   "}))
        return fromLab((*lab)[0], (*lab)[1], (*lab)[2]);
    if (const auto cmyk = numbersAt<4>(items, {"Cyn ", "Mgnt", "Ylw ", "Blck"})) {
        // Without the document's profile: ink taken away from white.
        const double k = 1 - std::clamp((*cmyk)[3] / 100, 0.0, 1.0);
        // Cyan 100, magenta 50, yellow 0 and black 20 make k 0.8 and the colour 0, 0.4, 0.8.
        return clampedColor((1 - (*cmyk)[0] / 100) * k, (1 - (*cmyk)[1] / 100) * k, (1 - (*cmyk)[2] / 100) * k);
    }
    return std::nullopt;
}

// A stop needs a colour and a location; without either there is no stop. The midpoint alone has a
// default, 50 percent.
std::optional<ImageEditorGradientColorStop> gradientColorStop(const PSDDescriptorValue& value)
{
    const auto* object = value.object();
    if (!object)
        return std::nullopt;
    const Value* colorValue = find(object->items, "Clr ");
    if (!colorValue || !colorValue->object())
        return std::nullopt;
    const std::optional<RGBAColor> color = colorOf(*colorValue->object());
    const auto location = numberAt(object->items, "Lctn");
    const double midpoint = numberAt(object->items, "Mdpn").value_or(50);
    if (!color || !location || !std::isfinite(*location) || !std::isfinite(midpoint))
        return std::nullopt;
    ImageEditorGradientColorStop stop;
    // Locations above 1 count in 4096ths, so 1024 becomes 0.25.
    stop.position = *location > 1 ? *location / 4096 : *location;
    stop.red = color->red;
    stop.green = color->green;
    stop.blue = color->blue;
    stop.alpha = ImageEditorGradientColorStop::defaultAlpha;
    stop.midpoint = midpoint / 100;
    return stop;
}

// Null and unknown names mean inside. The names compared here are those vectorStrokeDescriptor
// writes, so a change must be made in both places.
ImageEditorStrokePosition strokePosition(const QString* alignment)
{
    if (alignment && *alignment == u"strokeStyleAlignOutside")
        return ImageEditorStrokePosition::outside;
    if (alignment && *alignment == u"strokeStyleAlignCenter")
        return ImageEditorStrokePosition::center;
    return ImageEditorStrokePosition::inside;
}

ImageEditorStrokeCap strokeCap(const QString* value)
{
    if (value && *value == u"strokeStyleRoundCap")
        return ImageEditorStrokeCap::round;
    if (value && *value == u"strokeStyleSquareCap")
        return ImageEditorStrokeCap::square;
    return ImageEditorStrokeCap::butt;
}

// The round join has no test of its own: its name, null and unknown names all end in the last
// return.
ImageEditorStrokeJoin strokeJoin(const QString* value)
{
    if (value && *value == u"strokeStyleMiterJoin")
        return ImageEditorStrokeJoin::miter;
    if (value && *value == u"strokeStyleBevelJoin")
        return ImageEditorStrokeJoin::bevel;
    return ImageEditorStrokeJoin::round;
}

std::optional<PSDVectorStrokeInfo> readVectorStroke(QByteArrayView payload)
{
    // The descriptor may follow one leading word or two. Each attempt starts a fresh cursor, and a
    // failure in the first only leads on to the second.
    for (const int leadingWords : {1, 2}) {
        try {
            PSDReadCursor cursor(payload);
            cursor.skip(4 * leadingWords);
            if (auto stroke = strokeFromDescriptor(readDescriptor(cursor)))
                return stroke;
        } catch (const PSDCodecFailure&) {}
    }
    return std::nullopt;
}

// The counterpart of readKey: "Angl" is written with length 0, "strokeStyle" with 11. The key must
// not be empty, because a length of 0 tells the reader that four bytes follow, and must be ASCII
// to be read back.
void appendDescriptorKey(QByteArray& out, QStringView key)
{
    const QByteArray bytes = key.toUtf8();
    appendUInt32(out, bytes.size() == 4 ? 0 : std::uint32_t(bytes.size()));
    out.append(bytes);
}

// The tag has to match the builder that made the value, as nothing checks it; a mismatch throws
// the reader off for everything that follows.
QByteArray item(QStringView key, QStringView typeTag, const QByteArray& value)
{
    QByteArray out;
    appendDescriptorKey(out, key);
    appendFourCharacterCode(out, typeTag);
    out.append(value);
    return out;
}

QByteArray doubleValue(double value)
{
    QByteArray out;
    appendDouble(out, value);
    return out;
}

// Takes a double so that scaled fractions can be passed straight in; roundedInt32 does the
// rounding and limiting.
QByteArray integerValue(double value)
{
    QByteArray out;
    appendInt32(out, roundedInt32(value));
    return out;
}

// A single byte with no padding, which is what the reader consumes for a bool.
QByteArray booleanValue(bool value) { return QByteArray(1, value ? '\1' : '\0'); }

QByteArray unitFloatValue(QStringView unitTag, double value)
{
    QByteArray out;
    appendFourCharacterCode(out, unitTag);
    appendDouble(out, value);
    return out;
}

// Type and value are both written as keys, so four-character names take the short form.
QByteArray enumerationValue(QStringView type, QStringView value)
{
    QByteArray out;
    appendDescriptorKey(out, type);
    appendDescriptorKey(out, value);
    return out;
}

QByteArray textValue(QStringView text)
{
    QByteArray out;
    appendUnicodeString(out, text);
    return out;
}

QByteArray rawValue(const QByteArray& bytes)
{
    QByteArray out;
    appendUInt32(out, std::uint32_t(bytes.size()));
    out.append(bytes);
    return out;
}

// Elements are bare values, without key or tag; the one tag given is repeated before each of them.
QByteArray listValue(QStringView elementTypeTag, const std::vector<QByteArray>& elements)
{
    QByteArray out;
    appendUInt32(out, std::uint32_t(elements.size()));
    for (const QByteArray& element : elements) {
        appendFourCharacterCode(out, elementTypeTag);
        out.append(element);
    }
    return out;
}

// Each entry must be exactly one item, since the vector's size becomes the stored count. Two items
// joined in one entry would leave the second unread.
QByteArray descriptorObject(QStringView name, QStringView classID, const std::vector<QByteArray>& items)
{
    QByteArray out;
    appendUnicodeString(out, name);
    appendDescriptorKey(out, classID);
    appendUInt32(out, std::uint32_t(items.size()));
    for (const QByteArray& entry : items)
        out.append(entry);
    return out;
}

void appendRGBColorObject(QByteArray& out, const std::vector<QByteArray>& items)
{
    out.append(descriptorObject(u"RGB Color", u"RGBC", items));
}

// Only the outermost descriptor has a version word; nested ones are written with descriptorObject
// alone.
void appendVersionedDescriptor(QByteArray& out, QStringView classID, const std::vector<QByteArray>& items)
{
    appendUInt32(out, PSDFileLayout::descriptorVersion);
    out.append(descriptorObject(u"", classID, items));
}

QByteArray solidColorDescriptor(double red, double green, double blue)
{
    const ImageEditorSolidColorFillContent clamped(red, green, blue);
    QByteArray out;
    // Components go out as doubles, so 0.5 is stored as 127.5 without rounding, and colorOf
    // divides by 255 again.
    appendVersionedDescriptor(
        out, u"SoCo",
        {item(u"Clr ", u"Objc", rgbColorItems(clamped.red * 255, clamped.green * 255, clamped.blue * 255))});
    return out;
}

// Position and midpoint are stored as whole numbers: 0.25 becomes 1024 of 4096, and a midpoint of
// 0.256 becomes 26 percent.
QByteArray colorStopObject(const ImageEditorGradientColorStop& stop)
{
    return descriptorObject(u"", u"Clrt",
                            {item(u"Clr ", u"Objc", rgbColorItems(stop.red * 255, stop.green * 255, stop.blue * 255)),
                             item(u"Type", u"enum", enumerationValue(u"Clry", u"UsrS")),
                             item(u"Lctn", u"long", integerValue(stop.position * 4096)),
                             item(u"Mdpn", u"long", integerValue(stop.midpoint * 100))});
}

// Holds the stop's alpha, which the colour stop leaves out. Both use the same location and
// midpoint, so the two lists line up again by position.
QByteArray transparencyStopObject(const ImageEditorGradientColorStop& stop)
{
    return descriptorObject(u"", u"TrnS",
                            {item(u"Opct", u"UntF", unitFloatValue(u"#Prc", stop.alpha * 100)),
                             item(u"Lctn", u"long", integerValue(stop.position * 4096)),
                             item(u"Mdpn", u"long", integerValue(stop.midpoint * 100))});
}

// Flips the angle's sign, so 30 becomes -30. Applying it twice gives back an angle already in
// range along with its reverse flag, so one function serves both directions. An angle that is not
// finite passes unchanged.
GradientDirection mirroredGradientDirection(ImageEditorGradientFillStyle style, GradientDirection direction)
{
    // Into -180...180 first: a file's 270° is our -270°, which is 90°, not
    // a clamp to the range's end.
    double angle = std::isfinite(direction.angle) ? -std::remainder(direction.angle, 360.0) : direction.angle;
    // Half a turn is the same either way round; 180 negates to -180 and is put back, leaving one
    // spelling for it.
    if (angle == -180)
        angle = 180;
    if (angle == 0)
        angle = 0; // no negative zero
    // Mirroring makes an angle gradient sweep the other way round, which swapping its ends makes
    // up for.
    const bool reverse = style == ImageEditorGradientFillStyle::angle ? !direction.reverse : direction.reverse;
    return {angle, reverse};
}

QByteArray gradientFillDescriptor(const ImageEditorGradientFillContent& content, std::optional<QPointF> center)
{
    const ImageEditorGradientFillContent normal = normalized(content);
    std::vector<ImageEditorGradientColorStop> stops;
    if (normal.colorStops) {
        stops = *normal.colorStops;
    } else {
        // Content without stops of its own becomes a two-stop gradient from its end colours, at
        // positions 0 and 1.
        const auto ends = endpointColors(normal, RGBAColor::systemRed(), RGBAColor::clear());
        stops = {ImageEditorGradientColorStop::fromColor(0, {ends.start.red, ends.start.green, ends.start.blue, 1}),
                 ImageEditorGradientColorStop::fromColor(1, {ends.end.red, ends.end.green, ends.end.blue, 1})};
    }
    std::vector<QByteArray> colorStops;
    std::vector<QByteArray> transparencyStops;
    // One pass fills both lists, so they have equal length and order.
    for (const auto& stop : stops) {
        colorStops.push_back(colorStopObject(stop));
        transparencyStops.push_back(transparencyStopObject(stop));
    }
    const QByteArray gradient = descriptorObject(u"", u"Grdn",
                                                 {item(u"GrdF", u"enum", enumerationValue(u"GrdF", u"CstS")),
                                                  item(u"Clrs", u"VlLs", listValue(u"Objc", colorStops)),
                                                  item(u"Trns", u"VlLs", listValue(u"Objc", transparencyStops))});
    QStringView type;
    switch (normal.style) {
    case ImageEditorGradientFillStyle::linear:
        type = u"Lnr ";
        break;
    case ImageEditorGradientFillStyle::radial:
        type = u"Rdl ";
        break;
    case ImageEditorGradientFillStyle::angle:
        type = u"Angl";
        break;
    case ImageEditorGradientFillStyle::reflected:
        type = u"Rflc";
        break;
    case ImageEditorGradientFillStyle::diamond:
        type = u"Dmnd";
        break;
    }
    // The mirroring is applied after normalizing, and the angle and reverse flag written below
    // must both come from this result.
    const GradientDirection direction = mirroredGradientDirection(normal.style, {normal.angle, normal.reverse});
    std::vector<QByteArray> items{
        item(u"Grad", u"Objc", gradient),
        item(u"Type", u"enum", enumerationValue(u"GrdT", type)),
        item(u"Angl", u"UntF", unitFloatValue(u"#Ang", direction.angle)),
        item(u"Scl ", u"UntF", unitFloatValue(u"#Prc", normal.scale * 100)),
        item(u"Algn", u"bool", booleanValue(true)),
        item(u"Rvrs", u"bool", booleanValue(direction.reverse)),
        item(u"Dthr", u"bool", booleanValue(normal.dither)),
    };
    if (center) {
        // Turns a centre given as a fraction into percent away from the middle: 0.5 gives 0 and
        // 0.25 gives -25. Results stay within -450 to 450. NaN fails the comparison and lands on
        // 450, so the file never holds a NaN here.
        const auto offset = [](double c) { return c < 5 ? (std::max(c, -4.0) - 0.5) * 100 : 450.0; };
        items.push_back(item(u"Ofst", u"Objc",
                             descriptorObject(u"", u"Pnt ",
                                              {item(u"Hrzn", u"UntF", unitFloatValue(u"#Prc", offset(center->x()))),
                                               item(u"Vrtc", u"UntF", unitFloatValue(u"#Prc", offset(center->y())))})));
    }
    QByteArray out;
    appendVersionedDescriptor(out, u"GdFl", items);
    return out;
}

QByteArray vectorStrokeDescriptor(const PSDExportVectorStroke& stroke)
{
    std::vector<QByteArray> dashes;
    for (const double dash : stroke.dashPattern) {
        // Keeps to the limits strokeFromDescriptor reads by, 16 entries of at most 2048. Unusable
        // entries are skipped, as a single one would make the reader drop the whole pattern.
        if (dashes.size() == 16)
            break;
        if (std::isfinite(dash) && dash > 0)
            dashes.push_back(unitFloatValue(u"#Pnt", std::min(dash, 2048.0)));
    }
    QStringView alignment = u"strokeStyleAlignInside";
    if (stroke.position == ImageEditorStrokePosition::outside)
        alignment = u"strokeStyleAlignOutside";
    else if (stroke.position == ImageEditorStrokePosition::center)
        alignment = u"strokeStyleAlignCenter";
    QStringView cap = u"strokeStyleButtCap";
    if (stroke.cap == ImageEditorStrokeCap::round)
        cap = u"strokeStyleRoundCap";
    else if (stroke.cap == ImageEditorStrokeCap::square)
        cap = u"strokeStyleSquareCap";
    QStringView join = u"strokeStyleMiterJoin";
    if (stroke.join == ImageEditorStrokeJoin::round)
        join = u"strokeStyleRoundJoin";
    else if (stroke.join == ImageEditorStrokeJoin::bevel)
        join = u"strokeStyleBevelJoin";

    // strokeEnabled is always true here; a stroke with opacity 0 is written as enabled with 0
    // percent and reads back with opacity 0.
    std::vector<QByteArray> items{
        item(u"strokeStyleVersion", u"long", integerValue(2)),
        item(u"strokeEnabled", u"bool", booleanValue(true)),
        item(u"fillEnabled", u"bool", booleanValue(stroke.fillEnabled)),
        item(u"strokeStyleLineWidth", u"UntF", unitFloatValue(u"#Pxl", stroke.width)),
        item(u"strokeStyleLineDashOffset", u"UntF", unitFloatValue(u"#Pnt", stroke.dashOffset)),
    };
    // A single dash is left out, since the reader needs at least two.
    if (dashes.size() >= 2) {
        QByteArray list;
        appendUInt32(list, std::uint32_t(dashes.size()));
        for (const QByteArray& dash : dashes) {
            // The same layout as listValue gives: a count, then a tag before every element. Each
            // dash already holds its unit and number.
            appendFourCharacterCode(list, u"UntF");
            list.append(dash);
        }
        items.push_back(item(u"strokeStyleLineDashSet", u"VlLs", list));
    }
    items.push_back(
        item(u"strokeStyleLineAlignment", u"enum", enumerationValue(u"strokeStyleLineAlignment", alignment)));
    items.push_back(item(u"strokeStyleLineCapType", u"enum", enumerationValue(u"strokeStyleLineCapType", cap)));
    items.push_back(item(u"strokeStyleLineJoinType", u"enum", enumerationValue(u"strokeStyleLineJoinType", join)));
    items.push_back(item(u"strokeStyleMiterLimit", u"doub", doubleValue(stroke.miterLimit)));
    items.push_back(item(u"strokeStyleScaleLock", u"bool", booleanValue(false)));
    items.push_back(item(u"strokeStyleStrokeAdjust", u"bool", booleanValue(false)));
    items.push_back(item(u"strokeStyleBlendMode", u"enum", enumerationValue(u"BlnM", u"Nrml")));
    items.push_back(item(u"strokeStyleOpacity", u"UntF", unitFloatValue(u"#Prc", stroke.opacity * 100)));
    // The colour sits in a solid colour layer object, as in files written
    // elsewhere; readers of the format refuse a bare colour there.
    const QByteArray color =
        rgbColorItems(std::clamp(stroke.color.red, 0.0, 1.0) * 255, std::clamp(stroke.color.green, 0.0, 1.0) * 255,
                      std::clamp(stroke.color.blue, 0.0, 1.0) * 255);
    items.push_back(item(u"strokeStyleContent", u"Objc",
                         descriptorObject(u"", u"solidColorLayer", {item(u"Clr ", u"Objc", color)})));
    items.push_back(item(u"strokeStyleResolution", u"doub", doubleValue(72)));
    QByteArray out;
    appendVersionedDescriptor(out, u"strokeStyle", items);
    return out;
}

// Without a stroke nothing is appended, not even an empty block. The payload has one leading
// version word, the layout readVectorStroke tries first.
void appendVectorStrokeBlock(QByteArray& out, const std::optional<PSDExportVectorStroke>& stroke)
{
    if (!stroke)
        return;
    appendTaggedBlock(out, vectorStrokeDescriptor(*stroke), u"vstk");
}

} // namespace nilt::PSDDescriptors
