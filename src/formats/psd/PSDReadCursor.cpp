/*
 * Reads big-endian values out of a borrowed byte view and converts text to and from Mac OS Roman.
 * Every read that advances goes through take, which checks the count before moving the offset, so
 * the typed readers need no checks of their own. Failures leave as a thrown PSDCodecFailure rather
 * than a return value. The two string readers combine several reads, and Pascal strings end in the
 * Mac OS Roman table that encoding searches in reverse.
 */
#include "formats/psd/PSDReadCursor.h"

#include <QtEndian>

#include <array>
#include <bit>
#include <cstring>

namespace nilt {

namespace {

// The upper half of Mac OS Roman, 0x80 to 0xFF.
constexpr std::array<char16_t, 128> macRomanHigh{
    u'Ä',      u'Å', u'Ç', u'É', u'Ñ', u'Ö', u'Ü', u'á', u'à', u'â', u'ä',      u'ã', u'å', u'ç', u'é', u'è',
    u'ê',      u'ë', u'í', u'ì', u'î', u'ï', u'ñ', u'ó', u'ò', u'ô', u'ö',      u'õ', u'ú', u'ù', u'û', u'ü',
    u'†',      u'°', u'¢', u'£', u'§', u'•', u'¶', u'ß', u'®', u'©', u'™',      u'´', u'¨', u'≠', u'Æ', u'Ø',
    u'∞',      u'±', u'≤', u'≥', u'¥', u'µ', u'∂', u'∑', u'∏', u'π', u'∫',      u'ª', u'º', u'Ω', u'æ', u'ø',
    u'¿',      u'¡', u'¬', u'√', u'ƒ', u'≈', u'∆', u'«', u'»', u'…', u'\u00A0', u'À', u'Ã', u'Õ', u'Œ', u'œ',
    u'–',      u'—', u'“', u'”', u'‘', u'’', u'÷', u'◊', u'ÿ', u'Ÿ', u'⁄',      u'€', u'‹', u'›', u'ﬁ', u'ﬂ',
    u'‡',      u'·', u'‚', u'„', u'‰', u'Â', u'Ê', u'Á', u'Ë', u'È', u'Í',      u'Î', u'Ï', u'Ì', u'Ó', u'Ô',
    u'\uF8FF', u'Ò', u'Ú', u'Û', u'Ù', u'ı', u'ˆ', u'˜', u'¯', u'˘', u'˙',      u'˚', u'¸', u'˝', u'˛', u'ˇ',
};

} // namespace

// The start offset passes through seek, so one outside the view throws here; an offset equal to
// the size gives a cursor already at its end.
PSDReadCursor::PSDReadCursor(QByteArrayView bytes, qint64 offset) : bytes_(bytes) { seek(offset); }

void PSDReadCursor::fail(ImageEditorPSDCodecError error) { throw PSDCodecFailure{error}; }

void PSDReadCursor::seek(qint64 offset)
{
    if (offset < 0 || offset > bytes_.size())
        fail();
    offset_ = offset;
}

const uchar* PSDReadCursor::take(qint64 count)
{
    // Comparing with remaining() instead of adding to offset_ keeps a huge count from overflowing
    // the sum.
    if (count < 0 || count > remaining())
        fail();
    const auto* data = reinterpret_cast<const uchar*>(bytes_.data()) + offset_;
    offset_ += count;
    return data;
}

std::uint8_t PSDReadCursor::readUInt8() { return *take(1); }

std::uint16_t PSDReadCursor::readUInt16() { return qFromBigEndian<quint16>(take(2)); }

std::uint32_t PSDReadCursor::readUInt32() { return qFromBigEndian<quint32>(take(4)); }

// The bytes are swapped as an integer and only then reinterpreted: 3F F0 followed by six zero
// bytes gives 1.0.
double PSDReadCursor::readDouble() { return std::bit_cast<double>(qFromBigEndian<quint64>(take(8))); }

void PSDReadCursor::skip(qint64 count) { take(count); }

qint64 PSDReadCursor::checkedEnd(qint64 count) const
{
    if (count < 0 || count > remaining())
        fail();
    return offset_ + count;
}

QByteArrayView PSDReadCursor::readBytes(qint64 count)
{
    const uchar* data = take(count);
    return QByteArrayView(data, count);
}

QString PSDReadCursor::readFourCharacterCode()
{
    // All four bytes are consumed even when the result is empty, so the field after the code still
    // lines up.
    const uchar* data = take(4);
    for (int i = 0; i < 4; ++i) {
        if (data[i] > 0x7F)
            return {};
    }
    return QString::fromLatin1(reinterpret_cast<const char*>(data), 4);
}

QString PSDReadCursor::readPascalString(int padding)
{
    const qint64 start = offset_;
    const qint64 length = readUInt8();
    const QByteArrayView text = readBytes(length);
    const qint64 used = 1 + length;
    // The length byte counts towards the padding: with padding 4, five characters use 6 bytes and
    // round up to 8, and an empty string still takes 4.
    const qint64 padded = padding > 1 ? (used + padding - 1) / padding * padding : used;
    if (padded - used > remaining()) {
        offset_ = start;
        fail();
    }
    offset_ += padded - used;
    return decodePascalStringBytes(text);
}

QString PSDReadCursor::readUnicodeString()
{
    const qint64 start = offset_;
    const qint64 count = readUInt32();
    // Checked before the string is allocated, so a count the data cannot back never reserves
    // memory. The 64-bit count also keeps the doubling from wrapping.
    if (count * 2 > remaining()) {
        offset_ = start;
        fail();
    }
    const uchar* data = take(count * 2);
    QString text(qsizetype(count), Qt::Uninitialized);
    for (qint64 i = 0; i < count; ++i)
        text[qsizetype(i)] = QChar(qFromBigEndian<quint16>(data + 2 * i));
    return text;
}

QString decodeMacRoman(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<uchar>(bytes[i]);
        // Bytes below 0x80 are plain ASCII; 0x8A becomes index 10, 'ä'.
        text[i] = byte < 0x80 ? QChar(byte) : QChar(macRomanHigh[byte - 0x80]);
    }
    return text;
}

QByteArray encodeMacRoman(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Works per UTF-16 unit, one byte out for each, so a surrogate pair becomes two '?'.
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        if (unit < 0x80) {
            bytes.append(char(unit));
            continue;
        }
        char out = '?';
        for (std::size_t i = 0; i < macRomanHigh.size(); ++i) {
            if (macRomanHigh[i] == unit) {
                out = char(0x80 + i);
                break;
            }
        }
        bytes.append(out);
    }
    return bytes;
}

QString decodePascalStringBytes(QByteArrayView bytes)
{
    // Every byte has a Mac OS Roman character, so the UTF-8 and "Layer"
    // fallbacks of the format's readers are never reached.
    return decodeMacRoman(bytes);
}

} // namespace nilt
