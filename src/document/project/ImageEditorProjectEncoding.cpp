#include "document/project/ImageEditorProjectEncoding.h"
#include "document/project/ImageEditorProjectEncodingCounts.h"

#include "document/project/ProjectPayloadBase64.h"
#include "document/project/ProjectTextScanning.h"
#include "platform/JsonParsing.h"
#include "platform/ParallelRows.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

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
    std::array<char, 32> buffer{};
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    std::to_chars_result result{};
    if (number == std::trunc(number) && std::fabs(number) <= exactLimit) {
        if (number == 0 && std::signbit(number)) {
            out.append("-0");
            return true;
        }
        // A value stored as a 64-bit integer keeps its exact digits.
        const qint64 whole = value.toInteger(qint64(number));
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole);
    } else {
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

bool needsEscape(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\' || byte == '/'; }

void appendString(QByteArray& out, const QString& text)
{
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    const char* const data = utf8.constData();
    const qsizetype size = utf8.size();
    // Payloads are long Base64 runs: copy clean runs whole, not byte by byte.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (!needsEscape(byte))
            continue;
        out.append(data + runStart, i - runStart);
        runStart = i + 1;
        switch (byte) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '/':
            out.append("\\/");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default: {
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

// Below this many payload bytes handing work to other threads costs more
// than it saves.
constexpr qsizetype parallelPayloadBytes = qsizetype(1) << 20;

// A payload of less text than this is decoded as it is read even where its
// key is left in the text: its bytes are less than the text it would keep
// held (with all of its layer's around it, for a layer read alone), and the
// fresh pages that leaving it saves come with large ones.
constexpr qsizetype leastTextLeftInPlace = qsizetype(256) << 10;

// `work(index)` for every index below `count`, on the pool's threads when
// `parallel`.
void forEachIndex(std::size_t count, bool parallel, const std::function<void(std::size_t)>& work)
{
    if (!parallel) {
        for (std::size_t index = 0; index < count; ++index)
            work(index);
        return;
    }
    parallelRows(int(count), 1, [&work](int first, int end) {
        for (int index = first; index < end; ++index)
            work(std::size_t(index));
    });
}

// Where the Base64 text of a payload goes: right after the opening quote at
// `offset` in the text written without it.
struct PayloadSlot {
    qsizetype offset = 0;
    const QByteArray* bytes = nullptr;
};

// The written text with every payload's Base64 put into its slot. The text
// is sized exactly before it is filled, and long payloads are split into
// pieces that are measured and written in parallel.
QByteArray withPayloads(const QByteArray& skeleton, const std::vector<PayloadSlot>& payloads)
{
    if (payloads.empty())
        return skeleton;
    // A multiple of 3 bytes, so that every piece but the last of a payload
    // is whole Base64 quads.
    constexpr qsizetype pieceBytes = qsizetype(3) << 20;
    struct Piece {
        std::size_t slot = 0;
        qsizetype begin = 0;
        qsizetype end = 0;
        qsizetype length = 0;
        qsizetype offset = 0;
    };
    std::vector<Piece> pieces;
    qsizetype payloadBytes = 0;
    for (std::size_t slot = 0; slot < payloads.size(); ++slot) {
        const qsizetype size = payloads[slot].bytes->size();
        payloadBytes += size;
        for (qsizetype begin = 0; begin < size; begin += pieceBytes)
            pieces.push_back({slot, begin, std::min(size, begin + pieceBytes)});
    }
    const bool parallel = payloadBytes >= parallelPayloadBytes;
    const auto pieceBytesOf = [&payloads](const Piece& piece) {
        return QByteArrayView(*payloads[piece.slot].bytes).sliced(piece.begin, piece.end - piece.begin);
    };
    forEachIndex(pieces.size(), parallel, [&](std::size_t index) {
        pieces[index].length = ProjectPayloadBase64::escapedLength(pieceBytesOf(pieces[index]));
    });

    qsizetype total = skeleton.size();
    for (const Piece& piece : pieces)
        total += piece.length;
    QByteArray out(total, Qt::Uninitialized);
    char* const base = out.data();
    qsizetype from = 0;
    qsizetype to = 0;
    std::size_t next = 0;
    for (std::size_t slot = 0; slot < payloads.size(); ++slot) {
        const qsizetype length = payloads[slot].offset - from;
        std::memcpy(base + to, skeleton.constData() + from, std::size_t(length));
        to += length;
        from = payloads[slot].offset;
        for (; next < pieces.size() && pieces[next].slot == slot; ++next) {
            pieces[next].offset = to;
            to += pieces[next].length;
        }
    }
    std::memcpy(base + to, skeleton.constData() + from, std::size_t(skeleton.size() - from));
    forEachIndex(pieces.size(), parallel, [&](std::size_t index) {
        ProjectPayloadBase64::writeEscaped(pieceBytesOf(pieces[index]), base + pieces[index].offset);
    });
    return out;
}

// What a hashing writer lets pile up before it hashes it: text and the
// payloads that go into it.
constexpr qsizetype hashedPieceBytes = qsizetype(64) << 10;

std::atomic<std::int64_t> projectWritersMade{0};
std::atomic<std::int64_t> writtenTextBytes{0};

class Writer {
public:
    // With `hash`, the text goes into it piece by piece instead of being kept.
    Writer(Layout layout, const PayloadTable* payloads, QCryptographicHash* hash = nullptr)
        : m_pretty(layout == Layout::pretty),
          m_payloads(payloads),
          m_hash(hash)
    {
        projectWritersMade.fetch_add(1, std::memory_order_relaxed);
    }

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
        case QJsonValue::String: {
            const QString text = value.toString();
            if (const QByteArray* bytes = m_payloads ? m_payloads->bytes(text) : nullptr) {
                m_out.append('"');
                m_payloadSlots.push_back({m_out.size(), bytes});
                m_payloadBytes += bytes->size();
                m_out.append('"');
                return true;
            }
            appendString(m_out, text);
            return true;
        }
        case QJsonValue::Array:
            return writeArray(value.toArray(), depth, path);
        case QJsonValue::Object:
            return writeObject(value.toObject(), depth, path);
        }
        return fail(path, QStringLiteral("unknown value"));
    }

    QByteArray take()
    {
        QByteArray text = withPayloads(m_out, m_payloadSlots);
        writtenTextBytes.fetch_add(text.size(), std::memory_order_relaxed);
        return text;
    }
    const QString& error() const { return m_error; }

    // `streamed`, when given, is written among the object's own keys.
    bool writeObject(const QJsonObject& object, int depth, const QString& path,
                     const StreamedMember* streamed = nullptr)
    {
        if (object.isEmpty() && !streamed) {
            m_out.append("{}");
            return true;
        }
        QStringList keys = object.keys();
        if (streamed)
            keys.append(QString(streamed->key));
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
            const QString keyPath = path.isEmpty() ? key : path + u'.' + key;
            const bool written = streamed && key == streamed->key
                                     ? writeElements(streamed->count, streamed->element, depth + 1, keyPath)
                                     : write(object.value(key), depth + 1, keyPath);
            if (!written)
                return false;
        }
        newline(depth);
        m_out.append('}');
        return true;
    }

    // Hashes what is written so far, payloads in place.
    void flush()
    {
        const QByteArray piece = withPayloads(m_out, m_payloadSlots);
        writtenTextBytes.fetch_add(piece.size(), std::memory_order_relaxed);
        m_hash->addData(piece);
        // The buffer keeps its room for the next piece.
        m_out.resize(0);
        m_payloadSlots.clear();
        m_payloadBytes = 0;
    }

private:
    bool writeArray(const QJsonArray& array, int depth, const QString& path)
    {
        return writeElements(
            std::size_t(array.size()), [&array](std::size_t i) { return array.at(qsizetype(i)); }, depth, path);
    }

    template <typename Element>
    bool writeElements(std::size_t count, const Element& element, int depth, const QString& path)
    {
        if (count == 0) {
            m_out.append("[]");
            return true;
        }
        m_out.append('[');
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                m_out.append(',');
            newline(depth + 1);
            if (!write(element(i), depth + 1, path + u'[' + QString::number(i) + u']'))
                return false;
            if (m_hash && m_out.size() + m_payloadBytes >= hashedPieceBytes)
                flush();
        }
        newline(depth);
        m_out.append(']');
        return true;
    }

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
    const PayloadTable* m_payloads;
    QCryptographicHash* m_hash;
    QByteArray m_out;
    std::vector<PayloadSlot> m_payloadSlots;
    qsizetype m_payloadBytes = 0;
    QString m_error;
};

using ProjectTextScanning::skipWhiteSpace;
using ProjectTextScanning::stringEnd;

// The body (between the quotes) of a string value of one of `keys`.
struct Base64Value {
    qsizetype begin = 0;
    qsizetype end = 0;
    QLatin1String key;
    std::optional<QByteArray> bytes;
    // Strict text left where it stands: the length of its bytes.
    std::optional<qsizetype> leftInText;
};

// Finds the string values of `keys` by a scan that knows only where strings
// start and end and which are keys (a string followed by a colon). On text
// that is not JSON it may find too much or too little; that is harmless,
// since only whole string bodies are replaced by other string bodies and
// the parser still judges the rest.
std::vector<Base64Value> findBase64Values(const QByteArray& bytes, std::span<const QLatin1String> keys)
{
    std::vector<Base64Value> values;
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    while (at < size) {
        const auto* found = static_cast<const char*>(std::memchr(data + at, '"', std::size_t(size - at)));
        if (!found)
            break;
        const qsizetype open = found - data;
        const qsizetype close = stringEnd(data, size, open);
        if (close < 0)
            break;
        at = close + 1;
        const qsizetype colon = skipWhiteSpace(data, size, at);
        if (colon >= size || data[colon] != ':')
            continue;
        at = colon + 1;
        const auto key = std::ranges::find(keys, QLatin1String(data + open + 1, close - open - 1));
        if (key == keys.end())
            continue;
        const qsizetype valueOpen = skipWhiteSpace(data, size, at);
        if (valueOpen >= size || data[valueOpen] != '"')
            continue;
        const qsizetype valueClose = stringEnd(data, size, valueOpen);
        if (valueClose < 0)
            break;
        values.push_back({valueOpen + 1, valueClose, *key, std::nullopt, std::nullopt});
        at = valueClose + 1;
    }
    return values;
}

thread_local qsizetype longestParsedText = 0;

// Every parse of project text goes through here, so that what is parsed at
// once can be counted.
QJsonDocument parsedProjectText(const QByteArray& text, QJsonParseError& error)
{
    longestParsedText = std::max(longestParsedText, text.size());
    return JsonParsing::parse(text, &error);
}

std::expected<QJsonObject, QString> parseObject(const QByteArray& bytes, const auto& fileOffset)
{
    QJsonParseError error{};
    const QJsonDocument document = parsedProjectText(bytes, error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(
            QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(fileOffset(qsizetype(error.offset))));
    if (!document.isObject())
        return std::unexpected(QStringLiteral("the file holds no JSON object"));
    return document.object();
}

} // namespace

std::atomic<std::int64_t> encodedByteCount{0};

std::expected<QByteArray, QString> encode(const QJsonValue& value, Layout layout, const PayloadTable* payloads)
{
    Writer writer(layout, payloads);
    if (!writer.write(value, 0, QString()))
        return std::unexpected(writer.error());
    QByteArray text = writer.take();
    encodedByteCount += text.size();
    return text;
}

std::int64_t encodedBytesMade() { return encodedByteCount; }

std::int64_t encodingsBegun() { return projectWritersMade.load(std::memory_order_relaxed); }

std::int64_t textBytesWritten() { return writtenTextBytes.load(std::memory_order_relaxed); }

qsizetype takeLongestTextParsed() { return std::exchange(longestParsedText, 0); }

std::expected<QByteArray, QString> digest(const QJsonObject& object, const StreamedMember& member, Layout layout,
                                          const PayloadTable* payloads)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    Writer writer(layout, payloads, &hash);
    if (!writer.writeObject(object, 0, QString(), &member))
        return std::unexpected(writer.error());
    writer.flush();
    return hash.result();
}

std::expected<QJsonObject, QString> decodeObject(const QByteArray& bytes)
{
    return parseObject(bytes, [](qsizetype offset) { return offset; });
}

namespace {

// Where the parser's offsets in a text with stand-ins lie in the file's.
struct PayloadShift {
    qsizetype skeletonEnd = 0;
    qsizetype fileEnd = 0;
};

// The file's text with each strict-Base64 payload of `base64Keys` decoded
// into `payloads` and a stand-in of a few characters in its text's place.
struct PayloadSkeleton {
    QByteArray text;
    std::vector<PayloadShift> shifts;

    [[nodiscard]] qsizetype fileOffset(qsizetype offset) const
    {
        const auto after = std::ranges::upper_bound(shifts, offset, {}, &PayloadShift::skeletonEnd);
        if (after == shifts.begin())
            return offset;
        const PayloadShift& shift = *std::prev(after);
        return shift.fileEnd + (offset - shift.skeletonEnd);
    }
};

PayloadSkeleton payloadSkeleton(QByteArray bytes, std::span<const QLatin1String> base64Keys, PayloadTable& payloads)
{
    std::vector<Base64Value> values = findBase64Values(bytes, base64Keys);
    qsizetype payloadBytes = 0;
    for (const Base64Value& value : values)
        payloadBytes += value.end - value.begin;
    forEachIndex(values.size(), payloadBytes >= parallelPayloadBytes, [&](std::size_t index) {
        Base64Value& value = values[index];
        const QByteArrayView body = QByteArrayView(bytes).sliced(value.begin, value.end - value.begin);
        if (payloads.leavesInText(value.key) && body.size() >= leastTextLeftInPlace)
            value.leftInText = ProjectPayloadBase64::strictEscapedLength(body);
        else
            value.bytes = ProjectPayloadBase64::decodeEscaped(body);
    });
    std::erase_if(values, [](const Base64Value& value) { return !value.bytes && !value.leftInText; });
    if (values.empty())
        return {std::move(bytes), {}};

    // The stand-ins as the text spells them: the leading U+0001 escaped, as
    // JSON text needs.
    std::vector<QByteArray> standIns;
    standIns.reserve(values.size());
    qsizetype size = bytes.size();
    // Whether the text can be written over the file's own, front to back:
    // it never runs ahead of what is still to be read.
    bool fitsInPlace = true;
    for (Base64Value& value : values) {
        // Text left in place holds the file's text: that is then not
        // written over.
        const QString standIn = value.leftInText ? payloads.standInLeftInText(
                                    ImageEditorProjectPayload::inText(bytes, value.begin, value.end, *value.leftInText))
                                                 : payloads.standIn(std::move(*value.bytes));
        standIns.push_back("\\u0001" + QStringView(standIn).sliced(1).toLatin1());
        size += standIns.back().size() - (value.end - value.begin);
        fitsInPlace = fitsInPlace && size <= bytes.size() && !value.leftInText;
    }
    // In place, unless the payloads were most of the file: their room would
    // then stay held for nothing.
    PayloadSkeleton skeleton;
    const bool inPlace = fitsInPlace && size >= bytes.size() / 2;
    if (inPlace)
        skeleton.text = std::move(bytes);
    else
        skeleton.text = QByteArray(size, Qt::Uninitialized);
    const char* const source = inPlace ? skeleton.text.constData() : bytes.constData();
    char* const out = skeleton.text.data();
    skeleton.shifts.reserve(values.size());
    qsizetype from = 0;
    qsizetype to = 0;
    const auto copy = [&](const char* data, qsizetype length) {
        std::memmove(out + to, data, std::size_t(length));
        to += length;
    };
    for (std::size_t index = 0; index < values.size(); ++index) {
        copy(source + from, values[index].begin - from);
        copy(standIns[index].constData(), standIns[index].size());
        from = values[index].end;
        skeleton.shifts.push_back({to, from});
    }
    copy(source + from, (inPlace ? skeleton.text.size() : bytes.size()) - from);
    skeleton.text.truncate(to);
    return skeleton;
}

// One past the end of the JSON value that starts at `at`, told by where
// strings and brackets are alone: a scalar ends at the separator or the
// closing bracket after it. -1 when the text ends inside the value. The
// parser judges the value itself.
qsizetype streamedValueEnd(const char* data, qsizetype size, qsizetype at)
{
    int depth = 0;
    for (qsizetype i = at; i < size; ++i) {
        const char c = data[i];
        if (c == '"') {
            i = stringEnd(data, size, i);
            if (i < 0)
                return -1;
            if (depth == 0)
                return i + 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                return i;
            if (--depth == 0)
                return i + 1;
        } else if (c == ',' && depth == 0) {
            return i;
        }
    }
    return depth == 0 ? size : -1;
}

// Where the array value of `key` lies in a text holding one object: its
// brackets and the extent of each element. None when the text cannot be cut
// apart so plainly (it does not scan as an object, the key is repeated, a
// key is written with an escape, so that it might be the same key, or the
// value is no array): such text is parsed whole.
struct StreamedArrayExtent {
    qsizetype open = 0;
    qsizetype close = 0;
    std::vector<std::pair<qsizetype, qsizetype>> elements;
};

std::optional<StreamedArrayExtent> streamedArrayExtent(const QByteArray& text, QLatin1String key)
{
    const char* const data = text.constData();
    const qsizetype size = text.size();
    qsizetype at = skipWhiteSpace(data, size, 0);
    if (at >= size || data[at] != '{')
        return std::nullopt;
    std::optional<StreamedArrayExtent> found;
    at = skipWhiteSpace(data, size, at + 1);
    if (at < size && data[at] == '}')
        return std::nullopt;
    for (;;) {
        if (at >= size || data[at] != '"')
            return std::nullopt;
        const qsizetype keyClose = stringEnd(data, size, at);
        if (keyClose < 0)
            return std::nullopt;
        const QByteArrayView name(data + at + 1, keyClose - at - 1);
        if (name.contains('\\'))
            return std::nullopt;
        at = skipWhiteSpace(data, size, keyClose + 1);
        if (at >= size || data[at] != ':')
            return std::nullopt;
        at = skipWhiteSpace(data, size, at + 1);
        if (name == QByteArrayView(key.data(), key.size())) {
            if (found || at >= size || data[at] != '[')
                return std::nullopt;
            StreamedArrayExtent& extent = found.emplace();
            extent.open = at;
            at = skipWhiteSpace(data, size, at + 1);
            // After a comma an element must follow: the parser refuses a
            // trailing one.
            bool more = at < size && data[at] != ']';
            while (more) {
                const qsizetype end = streamedValueEnd(data, size, at);
                if (end < 0)
                    return std::nullopt;
                extent.elements.emplace_back(at, end);
                at = skipWhiteSpace(data, size, end);
                more = at < size && data[at] == ',';
                if (more)
                    at = skipWhiteSpace(data, size, at + 1);
            }
            if (at >= size || data[at] != ']')
                return std::nullopt;
            extent.close = at;
            at = skipWhiteSpace(data, size, at + 1);
        } else {
            const qsizetype end = streamedValueEnd(data, size, at);
            if (end < 0)
                return std::nullopt;
            at = skipWhiteSpace(data, size, end);
        }
        if (at < size && data[at] == ',') {
            at = skipWhiteSpace(data, size, at + 1);
            continue;
        }
        if (at < size && data[at] == '}')
            return found;
        return std::nullopt;
    }
}

// One element parsed alone, nested as deep as the file nests it (in an
// array inside an object), so that the parser's depth limit holds alike.
std::optional<QJsonValue> parsedStreamedElement(QByteArrayView element)
{
    QByteArray text;
    text.reserve(element.size() + 8);
    text.append("{\"\":[");
    text.append(element);
    text.append("]}");
    QJsonParseError error{};
    const QJsonDocument document = parsedProjectText(text, error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    const QJsonArray array = document.object().value(QString()).toArray();
    if (array.size() != 1)
        return std::nullopt;
    return array.at(0);
}

// Cut text of a streamed array goes back to the allocator in steps of at
// least this much, and of a sixteenth of what is still held, so that a text
// the allocator cannot shrink in place is copied a bounded number of times.
constexpr qsizetype streamedTextLeastCut = 64 * 1024;

// The object with the array of `key` handed out element by element, from
// the last to the first, and an empty array in its place. Each element's
// text and everything after it is let go once the element is handed (when
// `text` is its only owner), so the text and what is built from it are not
// held whole at once. None when the text cannot be cut apart or its shell
// does not parse: `text` is then still whole. An element that does not parse
// fails the whole text: what is left of it still holds that element and
// everything before it, so its parse stops where the whole one's would.
// (What is left once cut ends inside the array, so it never parses.)
std::optional<std::expected<QJsonObject, QString>>
parsedStreamed(QByteArray& text, QLatin1String key, const std::function<void(std::size_t, const QJsonValue&)>& element,
               const auto& fileOffset)
{
    const std::optional<StreamedArrayExtent> extent = streamedArrayExtent(text, key);
    if (!extent)
        return std::nullopt;
    QByteArray shell = text.first(extent->open + 1);
    shell.append(QByteArrayView(text).sliced(extent->close));
    QJsonParseError error{};
    const QJsonDocument document = parsedProjectText(shell, error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    shell.clear();
    // A text another owner still holds would be copied to be cut.
    const bool cuts = text.isDetached();
    bool cut = false;
    for (std::size_t index = extent->elements.size(); index-- > 0;) {
        const auto [begin, end] = extent->elements[index];
        const std::optional<QJsonValue> value = parsedStreamedElement(QByteArrayView(text).sliced(begin, end - begin));
        if (!value) {
            std::expected<QJsonObject, QString> parsed = parseObject(text, fileOffset);
            if (!parsed || cut)
                return parsed;
            return std::nullopt;
        }
        element(index, *value);
        if (cuts && text.size() - begin >= std::max(streamedTextLeastCut, text.size() / 16)) {
            text.truncate(begin);
            text.squeeze();
            cut = true;
        }
    }
    text = QByteArray();
    return document.object();
}

} // namespace

std::optional<QJsonValue> decodeStreamedElement(QByteArray element, std::span<const QLatin1String> base64Keys,
                                                PayloadTable& payloads)
{
    const PayloadSkeleton skeleton = payloadSkeleton(std::move(element), base64Keys, payloads);
    return parsedStreamedElement(skeleton.text);
}

std::expected<QJsonObject, QString> decodeObject(QByteArray bytes, std::span<const QLatin1String> base64Keys,
                                                 PayloadTable& payloads)
{
    const PayloadSkeleton skeleton = payloadSkeleton(std::move(bytes), base64Keys, payloads);
    return parseObject(skeleton.text, [&skeleton](qsizetype offset) { return skeleton.fileOffset(offset); });
}

std::expected<QJsonObject, QString> decodeObject(QByteArray bytes, std::span<const QLatin1String> base64Keys,
                                                 PayloadTable& payloads, QLatin1String streamedKey,
                                                 const std::function<void(std::size_t, const QJsonValue&)>& element)
{
    PayloadSkeleton skeleton = payloadSkeleton(std::move(bytes), base64Keys, payloads);
    const auto fileOffset = [&skeleton](qsizetype offset) { return skeleton.fileOffset(offset); };
    if (auto streamed = parsedStreamed(skeleton.text, streamedKey, element, fileOffset))
        return std::move(*streamed);
    // Text that could not be cut apart, or that is not JSON: parsed whole,
    // for the same answer and error as decodeObject's.
    std::expected<QJsonObject, QString> object = parseObject(skeleton.text, fileOffset);
    if (!object || !object->value(streamedKey).isArray())
        return object;
    const QJsonArray array = object->take(streamedKey).toArray();
    object->insert(streamedKey, QJsonArray());
    for (qsizetype index = array.size(); index-- > 0;)
        element(std::size_t(index), array.at(index));
    return object;
}

} // namespace nilt::ImageEditorProjectEncoding
