/*
 * Turns a JSON value into bytes that depend only on its content and the layout, and reads such
 * bytes back as an object. Encoding walks the value recursively through one Writer, which appends
 * to a single buffer and carries the path of the current value along. The first value that cannot
 * be written stops the walk, and the error comes back in place of the partial text.
 */
#include "project/ImageEditorProjectEncoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace nilt::ImageEditorProjectEncoding {
namespace {

// Integers up to 2^53 are written without a fraction or exponent, the form
// readers expect of counts and versions; beyond it the shortest form that
// reads back to the same double.
bool appendNumber(QByteArray& out, const QJsonValue& value)
{
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return false;
    // The longest double in shortest form, such as -1.7976931348623157e+308, takes 24 characters
    // and a 64-bit integer at most 20, so the conversions below cannot run out of room.
    std::array<char, 32> buffer{};
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    std::to_chars_result result{};
    // The test uses the rounded double, so a stored integer 9007199254740993 (2^53 + 1) also lands
    // here as 2^53; toInteger then brings back its exact digits.
    if (number == std::trunc(number) && std::fabs(number) <= exactLimit) {
        // Going through qint64 would lose the sign and write 0.
        if (number == 0 && std::signbit(number)) {
            out.append("-0");
            return true;
        }
        // A value stored as a 64-bit integer keeps its exact digits.
        const qint64 whole = value.toInteger(qint64(number));
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole);
    } else {
        // The sentinel marks a value with no 64-bit integer form: 0.1 gives it and is written as
        // the double 0.1. A stored integer 2^60 + 1 gives 1152921504606846977, which rounds to the
        // same double as number, so its digits are kept.
        const qint64 sentinel = std::numeric_limits<qint64>::min();
        const qint64 whole = value.toInteger(sentinel);
        if (whole != sentinel && double(whole) == number)
            result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole);
        else
            result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    }
    out.append(buffer.data(), result.ptr - buffer.data());
    return true;
}

// The byte is unsigned so that the bytes of multi-byte UTF-8 characters, 0x80 and up, are not
// taken for control characters and pass through unescaped.
bool needsEscape(unsigned char byte)
{
    return byte < 0x20 || byte == '"' || byte == '\\' || byte == '/';
}

void appendString(QByteArray& out, const QString& text)
{
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    const char* const data = utf8.constData();
    const qsizetype size = utf8.size();
    // Payloads are long Base64 runs: copy clean runs whole, not byte by byte.
    qsizetype runStart = 0;
    // runStart is the first byte not yet copied. For a/b the slash at index 1 flushes a, appends
    // its escape and moves runStart to 2; the append after the loop then writes b.
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (!needsEscape(byte))
            continue;
        out.append(data + runStart, i - runStart);
        runStart = i + 1;
        switch (byte) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '/': out.append("\\/"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default: {
            // Other control bytes become four hex digits, so 0x1f ends in 001f.
            static constexpr char hex[] = "0123456789abcdef";
            out.append("\\u00");
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 15]);
        }
        }
    }
    out.append(data + runStart, size - runStart);
    out.append('"');
}

// Serves one encoding: take moves the buffer out, and after a failure the buffer holds unfinished
// text that must not be used. Each nested call gets a depth one greater, for the indentation, and
// the path extended by its index or key, for the error.
class Writer {
public:
    explicit Writer(Layout layout) : m_pretty(layout == Layout::pretty) { }

    bool write(const QJsonValue& value, int depth, const QString& path)
    {
        switch (value.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            // Absent optionals are left out by the records; a null that
            // reaches the writer is one the reader would not accept back.
            return fail(path, QStringLiteral("null value"));
        case QJsonValue::Bool:
            m_out.append(value.toBool() ? "true" : "false");
            return true;
        case QJsonValue::Double:
            if (!appendNumber(m_out, value))
                return fail(path, QStringLiteral("number is not finite"));
            return true;
        case QJsonValue::String:
            appendString(m_out, value.toString());
            return true;
        case QJsonValue::Array:
            return writeArray(value.toArray(), depth, path);
        case QJsonValue::Object:
            return writeObject(value.toObject(), depth, path);
        }
        return fail(path, QStringLiteral("unknown value"));
    }

    QByteArray take() { return std::move(m_out); }
    const QString& error() const { return m_error; }

private:
    bool writeArray(const QJsonArray& array, int depth, const QString& path)
    {
        if (array.isEmpty()) {
            m_out.append("[]");
            return true;
        }
        m_out.append('[');
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                m_out.append(',');
            newline(depth + 1);
            if (!write(array.at(i), depth + 1, path + u'[' + QString::number(i) + u']'))
                return false;
        }
        newline(depth);
        m_out.append(']');
        return true;
    }

    bool writeObject(const QJsonObject& object, int depth, const QString& path)
    {
        if (object.isEmpty()) {
            m_out.append("{}");
            return true;
        }
        QStringList keys = object.keys();
        // QString compares by code unit, not by locale, so Z (0x5A) comes before a (0x61) on every
        // machine and equal objects give equal bytes.
        std::sort(keys.begin(), keys.end());
        m_out.append('{');
        bool first = true;
        for (const QString& key : keys) {
            if (!first)
                m_out.append(',');
            first = false;
            newline(depth + 1);
            appendString(m_out, key);
            m_out.append(m_pretty ? " : " : ":");
            // A top-level key starts the path without a dot; deeper keys are joined with one.
            if (!write(object.value(key), depth + 1, path.isEmpty() ? key : path + u'.' + key))
                return false;
        }
        newline(depth);
        m_out.append('}');
        return true;
    }

    // Writes nothing in the compact layout. In the pretty one, depth 2 gives a line break and four
    // spaces.
    void newline(int depth)
    {
        if (!m_pretty)
            return;
        m_out.append('\n');
        m_out.append(QByteArray(qsizetype(depth) * 2, ' '));
    }

    bool fail(const QString& path, const QString& message)
    {
        m_error = path.isEmpty() ? message : path + QStringLiteral(": ") + message;
        return false;
    }

    bool m_pretty;
    QByteArray m_out;
    QString m_error;
};

} // namespace

std::expected<QByteArray, QString> encode(const QJsonValue& value, Layout layout)
{
    Writer writer(layout);
    if (!writer.write(value, 0, QString()))
        return std::unexpected(writer.error());
    return writer.take();
}

std::expected<QJsonObject, QString> decodeObject(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    // A top-level array parses without error, so it is refused only here.
    if (!document.isObject())
        return std::unexpected(QStringLiteral("the file holds no JSON object"));
    return document.object();
}

} // namespace nilt::ImageEditorProjectEncoding
