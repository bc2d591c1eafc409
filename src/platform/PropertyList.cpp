/*
 * Turns the bytes of a property list into a tree of PropertyListValue, or into an error text. The
 * entry point at the end looks at the first bytes and hands them to one of two single-use readers.
 * The binary one follows numbered references between objects and remembers those it has finished;
 * the XML one walks a stream parser forward once. Both recurse with a depth that is checked on
 * entry, take their bounds from the same Limits, and stop at the first error, which travels up
 * unchanged through the expected results.
 */
#include "platform/PropertyList.h"

#include "platform/JsonDate.h"

#include <QJsonValue>
#include <QLocale>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <bit>
#include <limits>
#include <optional>

namespace nilt {

// --- values ------------------------------------------------------------------

PropertyListValue::PropertyListValue(QString value) : value_(std::move(value)) {}
PropertyListValue::PropertyListValue(qint64 value) : value_(value) {}
PropertyListValue::PropertyListValue(double value) : value_(value) {}
PropertyListValue::PropertyListValue(bool value) : value_(value) {}
PropertyListValue::PropertyListValue(QDateTime value) : value_(std::move(value)) {}
PropertyListValue::PropertyListValue(QByteArray value) : value_(std::move(value)) {}
// The container is moved into a shared constant, so copying the value later copies a pointer and
// not the elements. The binary reader leans on this when several references lead to one object.
PropertyListValue::PropertyListValue(Array value) : value_(std::make_shared<const Array>(std::move(value))) {}
PropertyListValue::PropertyListValue(Dictionary value) : value_(std::make_shared<const Dictionary>(std::move(value))) {}

// The cast holds as long as the enumerators stand in the same order as the variant's alternatives:
// a qint64 has index 1 and is Type::integer, a dictionary has index 7. Adding or moving a type
// means changing both lists alike.
PropertyListValue::Type PropertyListValue::type() const { return static_cast<Type>(value_.index()); }

const QString* PropertyListValue::string() const { return std::get_if<QString>(&value_); }
const qint64* PropertyListValue::integer() const { return std::get_if<qint64>(&value_); }
const double* PropertyListValue::real() const { return std::get_if<double>(&value_); }
const bool* PropertyListValue::boolean() const { return std::get_if<bool>(&value_); }
const QDateTime* PropertyListValue::date() const { return std::get_if<QDateTime>(&value_); }
const QByteArray* PropertyListValue::data() const { return std::get_if<QByteArray>(&value_); }

const PropertyListValue::Array* PropertyListValue::array() const
{
    const auto* shared = std::get_if<std::shared_ptr<const Array>>(&value_);
    return shared ? shared->get() : nullptr;
}

const PropertyListValue::Dictionary* PropertyListValue::dictionary() const
{
    const auto* shared = std::get_if<std::shared_ptr<const Dictionary>>(&value_);
    return shared ? shared->get() : nullptr;
}

// Containers are compared by content. The variant's own comparison would compare the shared
// pointers, and two equal arrays read separately would then differ.
bool operator==(const PropertyListValue& a, const PropertyListValue& b)
{
    // With the types equal, the pointers taken from b below match those of a. It also means that
    // integer 1 and real 1.0 are not equal.
    if (a.type() != b.type())
        return false;
    if (const auto* array = a.array())
        return *array == *b.array();
    if (const auto* dictionary = a.dictionary())
        return *dictionary == *b.dictionary();
    return a.value_ == b.value_;
}

namespace PropertyList {
namespace {

using Error = QString;

// --- binary lists ------------------------------------------------------------

constexpr QByteArrayView binaryMagic("bplist00");
// Counted from the trailer's start, byte 6 holds the width of an offset, byte 7 the width of an
// object reference, and three 8-byte numbers follow from byte 8: object count, top object and
// position of the offset table.
constexpr qsizetype trailerSize = 32;

// Reads objects by their number: the offset table gives an object's position, its marker byte
// gives its kind, and containers hold the numbers of further objects. An instance serves one
// read() and keeps only a view of the bytes, which must outlive it.
class BinaryReader {
public:
    BinaryReader(QByteArrayView bytes, const Limits& limits) : bytes_(bytes), limits_(limits) {}

    std::expected<PropertyListValue, Error> read()
    {
        // The smallest accepted size is 8 + 1 + 32 = 41 bytes, which also keeps the trailer's
        // position from going negative below.
        if (bytes_.size() < binaryMagic.size() + 1 + trailerSize)
            return std::unexpected(QStringLiteral("binary property list too short: %1 bytes").arg(bytes_.size()));
        const qsizetype trailer = bytes_.size() - trailerSize;
        offsetSize_ = std::uint8_t(bytes_[trailer + 6]);
        referenceSize_ = std::uint8_t(bytes_[trailer + 7]);
        const quint64 objectCount = bigEndian(trailer + 8, 8);
        const quint64 topObject = bigEndian(trailer + 16, 8);
        const quint64 offsetTable = bigEndian(trailer + 24, 8);

        // Checked before the width is used as a divisor in the table check, and because
        // bigEndian() can hold no more than 8 bytes.
        if (offsetSize_ < 1 || offsetSize_ > 8)
            return std::unexpected(QStringLiteral("offset size out of range: %1").arg(offsetSize_));
        if (referenceSize_ < 1 || referenceSize_ > 8)
            return std::unexpected(QStringLiteral("object reference size out of range: %1").arg(referenceSize_));
        // The limit comes before the two vectors are sized by this count, so a false count cannot
        // ask for huge memory.
        if (objectCount < 1 || objectCount > quint64(limits_.maximumObjectCount))
            return std::unexpected(QStringLiteral("object count out of range: %1").arg(objectCount));
        if (topObject >= objectCount)
            return std::unexpected(QStringLiteral("top object out of range: %1").arg(topObject));
        // The objects lie between the header and the offset table, and the
        // table ends at the trailer at the latest.
        if (offsetTable <= quint64(binaryMagic.size()) || offsetTable > quint64(trailer)
            || objectCount > (quint64(trailer) - offsetTable) / offsetSize_)
            return std::unexpected(QStringLiteral("offset table out of range: %1").arg(offsetTable));
        // Both numbers are now bounded by the file's size, so the casts lose nothing. The room for
        // the table was found by division because a product could overflow: with the trailer at
        // 100, the table at 80 and 2-byte offsets, (100 - 80) / 2 allows 10 objects.
        offsetTable_ = qsizetype(offsetTable);
        objectCount_ = qsizetype(objectCount);
        objects_.assign(std::size_t(objectCount_), std::nullopt);
        states_.assign(std::size_t(objectCount_), State::unread);
        return object(qsizetype(topObject), 0);
    }

private:
    // An object is `reading` while its own contents are being parsed. Meeting it again in that
    // state means a reference led back to an object that encloses it.
    enum class State : std::uint8_t { unread, reading, read };

    // Checks no bounds: the caller has made sure that `size` bytes, at most 8, lie at `position`.
    // The bytes 01 02 give 0x0102, which is 258.
    quint64 bigEndian(qsizetype position, int size) const
    {
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | std::uint8_t(bytes_[position + i]);
        return value;
    }

    // Gives object `index`, parsing it on the first request and copying the kept value afterwards.
    // The caller has checked that the index is below the object count. The top object has depth 0,
    // so a depth equal to the limit still passes.
    std::expected<PropertyListValue, Error> object(qsizetype index, int depth)
    {
        if (depth > limits_.maximumDepth)
            return std::unexpected(QStringLiteral("nesting deeper than %1").arg(limits_.maximumDepth));
        const auto slot = std::size_t(index);
        if (states_[slot] == State::read)
            return *objects_[slot];
        if (states_[slot] == State::reading)
            return std::unexpected(QStringLiteral("object %1 contains itself").arg(index));
        // Set before the descent, as the nested calls look at it. On failure the state stays
        // `reading`, which does no harm because the error ends the whole read.
        states_[slot] = State::reading;
        std::expected<PropertyListValue, Error> value = parseObject(index, depth);
        if (!value)
            return value;
        objects_[slot] = *value;
        states_[slot] = State::read;
        return value;
    }

    // Splits the marker byte into a kind in the high four bits and a detail in the low four,
    // usually a size or count. 0x53, for example, is kind 5 with detail 3: a string of three
    // one-byte characters.
    std::expected<PropertyListValue, Error> parseObject(qsizetype index, int depth)
    {
        // The index was checked against the object count and the table against the trailer, so
        // this entry is inside the file. With 2-byte offsets, object 3 has its entry 6 bytes into
        // the table.
        const quint64 offset = bigEndian(offsetTable_ + index * offsetSize_, offsetSize_);
        // An accepted offset lies between header and table, so the marker byte can be read without
        // a further check.
        if (offset < quint64(binaryMagic.size()) || offset >= quint64(offsetTable_))
            return std::unexpected(QStringLiteral("object %1 offset out of range: %2").arg(index).arg(offset));
        qsizetype position = qsizetype(offset);
        const std::uint8_t marker = std::uint8_t(bytes_[position++]);
        const int kind = marker >> 4;
        const int info = marker & 0x0F;

        switch (kind) {
        case 0x0:
            if (info == 0x8)
                return PropertyListValue(false);
            if (info == 0x9)
                return PropertyListValue(true);
            // Other details of kind 0 leave the switch and end in the unsupported marker error at
            // the bottom.
            break;
        case 0x1: {
            // 1, 2 and 4-byte integers are unsigned, 8-byte ones signed.
            if (info > 3)
                return std::unexpected(QStringLiteral("object %1: integer wider than 64 bits").arg(index));
            // The detail is a power of two: 0, 1, 2 and 3 stand for 1, 2, 4 and 8 bytes.
            const int size = 1 << info;
            if (!fits(position, size))
                return truncated(index);
            const quint64 raw = bigEndian(position, size);
            // The single byte FF therefore gives 255, while eight bytes FF give -1.
            return PropertyListValue(size == 8 ? std::bit_cast<qint64>(raw) : qint64(raw));
        }
        case 0x2: {
            if (info != 2 && info != 3)
                return std::unexpected(QStringLiteral("object %1: real of size %2").arg(index).arg(1 << info));
            const int size = 1 << info;
            if (!fits(position, size))
                return truncated(index);
            const quint64 raw = bigEndian(position, size);
            // The four bytes are narrowed to 32 bits first, so that their pattern is taken as a
            // float and then widened to double by value.
            if (size == 4)
                return PropertyListValue(double(std::bit_cast<float>(std::uint32_t(raw))));
            return PropertyListValue(std::bit_cast<double>(raw));
        }
        case 0x3: {
            if (info != 3 || !fits(position, 8))
                return std::unexpected(QStringLiteral("object %1: malformed date").arg(index));
            // Seconds since 2001-01-01 UTC, the same reference as our records.
            std::expected<QDateTime, QString> date =
                dateFromJson(QJsonValue(std::bit_cast<double>(bigEndian(position, 8))));
            if (!date)
                return std::unexpected(QStringLiteral("object %1: %2").arg(index).arg(date.error()));
            return PropertyListValue(*date);
        }
        case 0x4: {
            // elementCount() takes `position` by reference and leaves it on the first content
            // byte, so it has to run before the slice is taken. The same holds for the kinds
            // below.
            const std::optional<qsizetype> count = elementCount(info, position, 1);
            if (!count)
                return truncated(index);
            return PropertyListValue(bytes_.sliced(position, *count).toByteArray());
        }
        case 0x5: {
            const std::optional<qsizetype> count = elementCount(info, position, 1);
            if (!count)
                return truncated(index);
            // Latin-1 maps each byte to the character of the same number, so this conversion
            // cannot fail, even for bytes above 0x7F.
            return PropertyListValue(QString::fromLatin1(bytes_.sliced(position, *count)));
        }
        case 0x6: {
            // The count is in UTF-16 units, not bytes or characters: a character outside the basic
            // plane counts as two, and the slice below is twice the count.
            const std::optional<qsizetype> count = elementCount(info, position, 2);
            if (!count)
                return truncated(index);
            // Stateless makes an incomplete sequence an error instead of holding it back for a
            // next call that won't come. ConvertInitialBom keeps a leading U+FEFF as part of the
            // text instead of dropping it.
            QStringDecoder decoder(QStringDecoder::Utf16BE,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            QString text = decoder(bytes_.sliced(position, *count * 2));
            if (decoder.hasError())
                return std::unexpected(QStringLiteral("object %1: malformed UTF-16 string").arg(index));
            return PropertyListValue(std::move(text));
        }
        case 0xA: {
            const std::optional<qsizetype> count = elementCount(info, position, referenceSize_);
            if (!count)
                return truncated(index);
            PropertyListValue::Array array;
            // The count has already been checked against the bytes that remain, so the reservation
            // is bounded by the file's size.
            array.reserve(std::size_t(*count));
            for (qsizetype i = 0; i < *count; ++i) {
                std::expected<PropertyListValue, Error> element = reference(position + i * referenceSize_, depth);
                if (!element)
                    return element;
                array.push_back(std::move(*element));
            }
            return PropertyListValue(std::move(array));
        }
        case 0xD: {
            // An entry takes two references, one for the key and one for the value, hence the
            // doubled element size.
            const std::optional<qsizetype> count = elementCount(info, position, 2 * qsizetype(referenceSize_));
            if (!count)
                return truncated(index);
            PropertyListValue::Dictionary dictionary;
            // All key references come first, then all value references in the same order. With two
            // entries and 1-byte references, the keys are at position and position + 1, the values
            // at position + 2 and position + 3.
            const qsizetype values = position + *count * referenceSize_;
            for (qsizetype i = 0; i < *count; ++i) {
                std::expected<PropertyListValue, Error> key = reference(position + i * referenceSize_, depth);
                if (!key)
                    return key;
                // The key is an object like others and may be of a different kind, so its type is
                // checked before string() is dereferenced.
                if (!key->string())
                    return std::unexpected(QStringLiteral("object %1: dictionary key is not a string").arg(index));
                std::expected<PropertyListValue, Error> value = reference(values + i * referenceSize_, depth);
                if (!value)
                    return value;
                // A repeated key keeps its last value, as other readers of these files do.
                dictionary.insert_or_assign(*key->string(), std::move(*value));
            }
            return PropertyListValue(std::move(dictionary));
        }
        default:
            break;
        }
        return std::unexpected(
            QStringLiteral("object %1: unsupported marker 0x%2").arg(index).arg(marker, 2, 16, QLatin1Char('0')));
    }

    // Follows one reference found in a container. The caller's elementCount() has made sure the
    // reference's bytes are there; the number they hold comes from the file and is checked here,
    // since it indexes the tables in object().
    std::expected<PropertyListValue, Error> reference(qsizetype position, int depth)
    {
        const quint64 target = bigEndian(position, referenceSize_);
        if (target >= quint64(objectCount_))
            return std::unexpected(QStringLiteral("object reference out of range: %1").arg(target));
        return object(qsizetype(target), depth + 1);
    }

    // Whether `size` bytes from `position` lie before the offset table.
    bool fits(qsizetype position, qint64 size) const { return size >= 0 && size <= offsetTable_ - position; }

    // The element count of a data, string, array or dictionary object, read
    // from the marker or the integer after it; moves `position` past it. Nothing
    // unless count × elementSize bytes follow.
    std::optional<qsizetype> elementCount(int info, qsizetype& position, qint64 elementSize) const
    {
        // A detail below 15 is the count itself; 15 means that an integer object with the count
        // follows. In 5F 10 14 the marker 10 announces a 1-byte integer, 14 gives a count of 20,
        // and `position` moves on by 2.
        quint64 count = quint64(info);
        if (info == 0x0F) {
            if (!fits(position, 1))
                return std::nullopt;
            const std::uint8_t marker = std::uint8_t(bytes_[position]);
            if ((marker >> 4) != 0x1 || (marker & 0x0F) > 3)
                return std::nullopt;
            const int size = 1 << (marker & 0x0F);
            if (!fits(position + 1, size))
                return std::nullopt;
            // Kept unsigned even when 8 bytes wide, so a count with its top bit set is a huge
            // number and fails the next check instead of turning negative.
            count = bigEndian(position + 1, size);
            position += 1 + size;
        }
        // Dividing the remaining room avoids the overflow that count times size could have. The
        // divisor is at least 1, because the reference size was checked in read().
        if (count > quint64(offsetTable_ - position) / quint64(elementSize))
            return std::nullopt;
        return qsizetype(count);
    }

    static std::unexpected<Error> truncated(qsizetype index)
    {
        return std::unexpected(QStringLiteral("object %1 runs past the object table").arg(index));
    }

    QByteArrayView bytes_;
    const Limits& limits_;
    int offsetSize_ = 0;
    int referenceSize_ = 0;
    qsizetype offsetTable_ = 0;
    qsizetype objectCount_ = 0;
    // Indexed by object number, in step with states_: an entry is filled just before its state
    // becomes `read`, and object() dereferences it in that state alone.
    std::vector<std::optional<PropertyListValue>> objects_;
    std::vector<State> states_;
};

// --- XML lists -----------------------------------------------------------------

class XMLReader {
public:
    // The parser gets its own copy of the bytes, while the limits are held by reference and must
    // outlive the reader.
    XMLReader(QByteArrayView bytes, const Limits& limits) : xml_(bytes.toByteArray()), limits_(limits) {}

    // Expects a <plist> root with one value in it. The order follows the stream: one step to the
    // root, one to the value, parseValue() to the value's end, then one more step that should meet
    // </plist>.
    std::expected<PropertyListValue, Error> read()
    {
        if (!nextElement())
            return failure(QStringLiteral("no root element"));
        if (xml_.name() != u"plist")
            return failure(QStringLiteral("root element is <%1>, not <plist>").arg(xml_.name()));
        if (!nextElement())
            return failure(QStringLiteral("empty <plist>"));
        std::expected<PropertyListValue, Error> value = parseValue(0);
        if (!value)
            return value;
        // False here may mean </plist> or an error. An error also ends the loop below and is
        // reported by the hasError() check after it.
        if (nextElement())
            return failure(QStringLiteral("more than one value in <plist>"));
        // Reads to the end, so that trailing garbage is an error.
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isStartElement())
                return failure(QStringLiteral("content after </plist>"));
        }
        if (xml_.hasError())
            return failure(xml_.errorString());
        return value;
    }

private:
    // Moves to the next start element, skipping white space, comments and
    // processing instructions. False at an end element, the end of the
    // document, or on an error (stray text, entity declarations).
    bool nextElement()
    {
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid:
                return false;
            case QXmlStreamReader::Characters:
                if (!xml_.isWhitespace()) {
                    // Raising the error in the parser lets callers, which see only false, tell it
                    // from a plain end element through hasError().
                    xml_.raiseError(QStringLiteral("unexpected text \"%1\"").arg(xml_.text().left(40)));
                    return false;
                }
                break;
            case QXmlStreamReader::DTD:
                // A property list needs no entities of its own; refusing them
                // keeps expansion out of the reader altogether.
                if (!xml_.entityDeclarations().isEmpty()) {
                    xml_.raiseError(QStringLiteral("entity declarations are not accepted"));
                    return false;
                }
                break;
            default:
                break;
            }
        }
        return false;
    }

    // An error already in the parser takes precedence over `message`, being the actual cause. That
    // is why callers that know of one pass an empty message.
    std::unexpected<Error> failure(const QString& message)
    {
        if (xml_.hasError())
            return std::unexpected(
                QStringLiteral("XML property list, line %1: %2").arg(xml_.lineNumber()).arg(xml_.errorString()));
        return std::unexpected(QStringLiteral("XML property list, line %1: %2").arg(xml_.lineNumber()).arg(message));
    }

    // The text up to the element's end; nothing when it holds an element or
    // an entity that was not resolved.
    std::optional<QString> elementText()
    {
        // Text can arrive in several pieces, for example around a comment: ab<!-- x -->cd gives
        // abcd.
        QString text;
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::Characters:
                text += xml_.text();
                break;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                break;
            case QXmlStreamReader::EndElement:
                // The end element is consumed here, so the next nextElement() call looks at what
                // follows it in the parent.
                return text;
            case QXmlStreamReader::EntityReference:
                xml_.raiseError(QStringLiteral("unresolved entity \"%1\"").arg(xml_.name()));
                return std::nullopt;
            case QXmlStreamReader::StartElement:
                xml_.raiseError(QStringLiteral("<%1> inside a value").arg(xml_.name()));
                return std::nullopt;
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Called with the parser on the value's start element; on success it leaves the parser on the
    // matching end element, so the caller can go on with the next sibling. Containers recurse, and
    // the other kinds share one path through elementText().
    std::expected<PropertyListValue, Error> parseValue(int depth)
    {
        if (depth > limits_.maximumDepth)
            return failure(QStringLiteral("nesting deeper than %1").arg(limits_.maximumDepth));
        // Counted before comparing, so a list with exactly the maximum number of values passes.
        // Dictionary keys are read by elementText() and don't count here.
        if (++valueCount_ > limits_.maximumObjectCount)
            return failure(QStringLiteral("more than %1 values").arg(limits_.maximumObjectCount));
        // Copied because xml_.name() changes as soon as the parser moves on, and the name is still
        // needed after the text has been read.
        const QString name = xml_.name().toString();

        if (name == u"dict") {
            PropertyListValue::Dictionary dictionary;
            while (nextElement()) {
                if (xml_.name() != u"key")
                    return failure(QStringLiteral("<%1> where a <key> belongs").arg(xml_.name()));
                std::optional<QString> key = elementText();
                if (!key)
                    return failure({});
                // False when </dict> comes straight after a key, or on an error, which failure()
                // then reports in place of this message.
                if (!nextElement())
                    return failure(QStringLiteral("key \"%1\" has no value").arg(key->left(40)));
                std::expected<PropertyListValue, Error> value = parseValue(depth + 1);
                if (!value)
                    return value;
                // A repeated key keeps its last value, as other readers of these files do.
                dictionary.insert_or_assign(std::move(*key), std::move(*value));
            }
            // The loop ends at </dict> and on an error alike; without this check a broken
            // dictionary would be returned as a complete one.
            if (xml_.hasError())
                return failure({});
            return PropertyListValue(std::move(dictionary));
        }
        if (name == u"array") {
            PropertyListValue::Array array;
            while (nextElement()) {
                std::expected<PropertyListValue, Error> value = parseValue(depth + 1);
                if (!value)
                    return value;
                array.push_back(std::move(*value));
            }
            if (xml_.hasError())
                return failure({});
            return PropertyListValue(std::move(array));
        }

        // Read before the name is judged, so an unknown element is refused only after its text,
        // and one with a child element fails here first.
        const std::optional<QString> text = elementText();
        if (!text)
            return failure({});
        // A string keeps its white space as written, whereas numbers and dates are trimmed below.
        if (name == u"string")
            return PropertyListValue(*text);
        if (name == u"true" || name == u"false") {
            if (!text->trimmed().isEmpty())
                return failure(QStringLiteral("<%1> holds text").arg(name));
            return PropertyListValue(name == u"true");
        }
        if (name == u"integer") {
            if (std::optional<qint64> integer = parseInteger(text->trimmed()))
                return PropertyListValue(*integer);
            return failure(QStringLiteral("malformed integer \"%1\"").arg(text->left(40)));
        }
        if (name == u"real") {
            bool ok = false;
            // The C locale takes a point as the decimal separator whatever the user's settings
            // are.
            const double real = QLocale::c().toDouble(text->trimmed(), &ok);
            if (!ok)
                return failure(QStringLiteral("malformed real \"%1\"").arg(text->left(40)));
            return PropertyListValue(real);
        }
        if (name == u"date") {
            QDateTime date = QDateTime::fromString(text->trimmed(), Qt::ISODate);
            if (!date.isValid())
                return failure(QStringLiteral("malformed date \"%1\"").arg(text->left(40)));
            // Converted so that the written offset doesn't linger in the value: 12:00:00+02:00
            // becomes 10:00:00 UTC.
            return PropertyListValue(date.toUTC());
        }
        if (name == u"data") {
            // Characters outside Latin-1 become question marks, which base64 doesn't contain, so
            // they fail the decoding instead of vanishing.
            QByteArray base64 = text->toLatin1();
            // Base64 is commonly wrapped and indented in these files, and the strict decoding
            // below would stop at the white space.
            base64.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
            QByteArray::FromBase64Result decoded =
                QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return failure(QStringLiteral("malformed base64 data"));
            return PropertyListValue(std::move(*decoded));
        }
        return failure(QStringLiteral("unsupported element <%1>").arg(name));
    }

    // Decimal with an optional sign, or hexadecimal after "0x".
    static std::optional<qint64> parseInteger(const QString& text)
    {
        bool ok = false;
        qint64 value = 0;
        QStringView digits(text);
        const bool negative = digits.startsWith(u'-');
        if (negative || digits.startsWith(u'+'))
            digits = digits.sliced(1);
        if (digits.isEmpty())
            return std::nullopt;
        const bool hex = digits.startsWith(u"0x", Qt::CaseInsensitive);
        if (hex)
            digits = digits.sliced(2);
        // The digits are checked by hand because toULongLong() would itself accept another sign or
        // spaces, and "+-5" or "+ 5" could slip through. A bare "0x" passes this loop with no
        // digits and is refused by the conversion.
        for (QChar c : digits) {
            const char16_t u = c.unicode();
            const bool decimal = u >= u'0' && u <= u'9';
            const bool letter = (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
            if (!(decimal || (hex && letter)))
                return std::nullopt;
        }
        const quint64 magnitude = digits.toULongLong(&ok, hex ? 16 : 10);
        if (!ok)
            return std::nullopt;
        if (negative) {
            // Negative numbers reach one further than positive ones: -9223372036854775808 is
            // accepted, 9223372036854775808 is not. That lowest value is named directly, since its
            // magnitude doesn't fit a qint64 that could be negated.
            if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
                return std::nullopt;
            value = magnitude == quint64(std::numeric_limits<qint64>::max()) + 1 ? std::numeric_limits<qint64>::min()
                                                                                 : -qint64(magnitude);
        } else {
            if (magnitude > quint64(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            value = qint64(magnitude);
        }
        return value;
    }

    QXmlStreamReader xml_;
    const Limits& limits_;
    // Grows over the whole document, not per container, so many small arrays add up to the same
    // limit as one large one.
    qint64 valueCount_ = 0;
};

} // namespace

// Chooses the reader by the leading bytes; whatever doesn't start with "bplist" is tried as XML.
// The readers live only for this call, and the returned value holds no view into `bytes`.
std::expected<PropertyListValue, QString> read(QByteArrayView bytes, const Limits& limits)
{
    if (bytes.isEmpty())
        return std::unexpected(QStringLiteral("empty property list"));
    // Checked before a reader is made, since the XML one copies all the bytes.
    if (bytes.size() > limits.maximumByteCount)
        return std::unexpected(QStringLiteral("property list too large: %1 bytes").arg(bytes.size()));
    if (bytes.startsWith(binaryMagic))
        return BinaryReader(bytes, limits).read();
    // Comes after the exact match, so it catches other versions, which get an error naming their
    // first bytes instead of a puzzling XML one. The qMin covers input shorter than 8 bytes.
    if (bytes.startsWith("bplist"))
        return std::unexpected(QStringLiteral("unsupported binary property list version \"%1\"")
                                   .arg(QString::fromLatin1(bytes.first(qMin<qsizetype>(8, bytes.size())))));
    return XMLReader(bytes, limits).read();
}

} // namespace PropertyList
} // namespace nilt
