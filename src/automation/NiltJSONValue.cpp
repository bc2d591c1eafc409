/*
 * Implements the dynamic JSON value and its conversion to and from text. The accessors look into
 * the variant, and kind() names its active alternative, which equality and the encoder then switch
 * on. Encoding walks the value recursively and appends to one byte array, and a single non-finite
 * number abandons the whole result. Decoding lets Qt parse the text and then copies the Qt tree
 * into NiltJSONValue.
 */
#include "automation/NiltJSONValue.h"

#include "platform/JsonParsing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace nilt {

// The indices follow the order of the alternatives in m_value, not the order of the enumerators:
// string is index 1 here but the first enumerator. Reordering the variant requires the same change
// in this switch.
NiltJSONValue::Case NiltJSONValue::kind() const
{
    switch (m_value.index()) {
    case 0:
        return Case::null;
    case 1:
        return Case::string;
    case 2:
        return Case::number;
    case 3:
        return Case::boolean;
    case 4:
        return Case::object;
    default:
        return Case::array;
    }
}

std::optional<QString> NiltJSONValue::stringValue() const
{
    if (const auto* text = std::get_if<QString>(&m_value))
        return *text;
    return std::nullopt;
}

std::optional<double> NiltJSONValue::numberValue() const
{
    if (const auto* number = std::get_if<double>(&m_value))
        return *number;
    return std::nullopt;
}

std::optional<bool> NiltJSONValue::boolValue() const
{
    if (const auto* flag = std::get_if<bool>(&m_value))
        return *flag;
    return std::nullopt;
}

// The pointer is borrowed. It stays valid as long as this value, or a copy sharing the same
// container, keeps the payload alive.
const NiltJSONObject* NiltJSONValue::objectValue() const
{
    if (const auto* object = std::get_if<std::shared_ptr<const NiltJSONObject>>(&m_value))
        return object->get();
    return nullptr;
}

const NiltJSONArray* NiltJSONValue::arrayValue() const
{
    if (const auto* array = std::get_if<std::shared_ptr<const NiltJSONArray>>(&m_value))
        return array->get();
    return nullptr;
}

bool operator==(const NiltJSONValue& a, const NiltJSONValue& b)
{
    // Once the kinds agree, the accessors below are known to hold a value, so they can be
    // dereferenced without a test.
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case NiltJSONValue::Case::null:
        return true;
    case NiltJSONValue::Case::number:
        return *a.numberValue() == *b.numberValue();
    case NiltJSONValue::Case::boolean:
        return *a.boolValue() == *b.boolValue();
    case NiltJSONValue::Case::string: {
        const QString left = *a.stringValue();
        const QString right = *b.stringValue();
        // Plain comparison comes first and spares equal strings the normalization. The second test
        // makes U+00E9 equal to "e" followed by U+0301, since both decompose to the same sequence.
        return left == right
               || left.normalized(QString::NormalizationForm_D) == right.normalized(QString::NormalizationForm_D);
    }
    case NiltJSONValue::Case::object:
        // Member values are compared through this operator again, but map keys use QString's own
        // equality, without normalization.
        return *a.objectValue() == *b.objectValue();
    case NiltJSONValue::Case::array:
        return *a.arrayValue() == *b.arrayValue();
    }
    return false;
}

namespace {

// Expects a unit that appendString singled out: a quote, a backslash, a slash or a control
// character below 0x20. The default branch therefore needs just two hex digits; 0x1F gives 1 from
// the shift and f from the mask.
void appendEscape(QByteArray& out, char16_t u)
{
    switch (u) {
    case u'"':
        out += "\\\"";
        return;
    case u'\\':
        out += "\\\\";
        return;
    case u'/':
        out += "\\/";
        return;
    case u'\b':
        out += "\\b";
        return;
    case u'\f':
        out += "\\f";
        return;
    case u'\n':
        out += "\\n";
        return;
    case u'\r':
        out += "\\r";
        return;
    case u'\t':
        out += "\\t";
        return;
    default:
        out += "\\u00";
        out += "0123456789abcdef"[u >> 4];
        out += "0123456789abcdef"[u & 15];
    }
}

// Runs without escapes go through UTF-8 whole, so surrogate pairs stay
// pairs.
void appendString(QByteArray& out, const QString& text)
{
    out += '"';
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Surrogates lie above 0x20 and are not among the three escaped characters, so neither
        // half of a pair can end a run.
        if (u >= 0x20 && u != u'"' && u != u'\\' && u != u'/')
            continue;
        out += QStringView(text).mid(runStart, i - runStart).toUtf8();
        appendEscape(out, u);
        // The next run starts behind the escaped unit. For a/b the slash at index 1 flushes "a"
        // and sets the start to 2, and the last append after the loop adds "b".
        runStart = i + 1;
    }
    out += QStringView(text).mid(runStart).toUtf8();
    out += '"';
}

bool appendNumber(QByteArray& out, double number)
{
    if (!std::isfinite(number))
        return false;
    // Zero is handled apart because the integer cast below would drop the sign of -0.
    if (number == 0) {
        out += std::signbit(number) ? "-0" : "0";
        return true;
    }
    // The bound keeps the value well inside qint64, so the cast is defined and exact, and 1200.0
    // is written as 1200. The truncation test sends fractions on to the shortest form.
    if (std::trunc(number) == number && std::fabs(number) < 1e16) {
        out += QByteArray::number(static_cast<qint64>(number));
        return true;
    }
    out += QLocale::c().toString(number, 'g', QLocale::FloatingPointShortest).toLatin1();
    return true;
}

// On failure the buffer keeps the text written so far, so a caller has to discard it when this
// returns false.
bool appendValue(QByteArray& out, const NiltJSONValue& value)
{
    switch (value.kind()) {
    case NiltJSONValue::Case::null:
        out += "null";
        return true;
    case NiltJSONValue::Case::boolean:
        out += *value.boolValue() ? "true" : "false";
        return true;
    case NiltJSONValue::Case::number:
        return appendNumber(out, *value.numberValue());
    case NiltJSONValue::Case::string:
        appendString(out, *value.stringValue());
        return true;
    case NiltJSONValue::Case::object: {
        out += '{';
        bool first = true;
        // Members come out in the map's key order, whatever order they were inserted or parsed in.
        for (const auto& [key, member] : *value.objectValue()) {
            if (!first)
                out += ',';
            first = false;
            appendString(out, key);
            out += ':';
            if (!appendValue(out, member))
                return false;
        }
        out += '}';
        return true;
    }
    case NiltJSONValue::Case::array: {
        out += '[';
        bool first = true;
        for (const NiltJSONValue& element : *value.arrayValue()) {
            if (!first)
                out += ',';
            first = false;
            if (!appendValue(out, element))
                return false;
        }
        out += ']';
        return true;
    }
    }
    return false;
}

// Copies a Qt value recursively, one call level per nesting level. Numbers become doubles, so
// whole numbers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
NiltJSONValue fromQt(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Object: {
        NiltJSONObject object;
        // The object is held in a local so that begin() and end() refer to the same container
        // rather than to two temporaries.
        const QJsonObject source = value.toObject();
        for (auto it = source.begin(); it != source.end(); ++it)
            object.insert_or_assign(it.key(), fromQt(it.value()));
        return object;
    }
    case QJsonValue::Array: {
        NiltJSONArray array;
        const QJsonArray source = value.toArray();
        array.reserve(std::size_t(source.size()));
        for (const QJsonValue& element : source)
            array.push_back(fromQt(element));
        return array;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return nullptr;
}

} // namespace

std::optional<QByteArray> encodeJSONText(const NiltJSONValue& value)
{
    QByteArray out;
    if (!appendValue(out, value))
        return std::nullopt;
    return out;
}

std::expected<NiltJSONValue, QString> decodeJSONText(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = JsonParsing::parse(text, &error);
    // The error is tested before the document's shape, so malformed text reports its cause and
    // offset instead of the general message at the end.
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(error.errorString() + QStringLiteral(" at offset ") + QString::number(error.offset));
    if (document.isObject())
        return fromQt(document.object());
    if (document.isArray())
        return fromQt(document.array());
    return std::unexpected(QStringLiteral("Unsupported JSON value"));
}

} // namespace nilt
