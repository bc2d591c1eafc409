/*
 * Each function appends to the end of the caller's array and keeps no state, so the order of calls
 * is the order of bytes in the output.
 */
#include "formats/psd/PSDByteWriting.h"

#include "formats/psd/PSDReadCursor.h"

#include <QtEndian>

#include <bit>

namespace nilt::PSDByteWriting {

void appendUInt8(QByteArray& out, std::uint8_t value) { out.append(char(value)); }

void appendUInt16(QByteArray& out, std::uint16_t value)
{
    uchar bytes[2];
    qToBigEndian<quint16>(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), 2);
}

void appendUInt32(QByteArray& out, std::uint32_t value)
{
    uchar bytes[4];
    qToBigEndian<quint32>(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

// The cast keeps the two's complement bits: -1 is written as FF FF FF FF.
void appendInt32(QByteArray& out, std::int32_t value) { appendUInt32(out, static_cast<std::uint32_t>(value)); }

void appendDouble(QByteArray& out, double value)
{
    uchar bytes[8];
    qToBigEndian<quint64>(std::bit_cast<quint64>(value), bytes);
    out.append(reinterpret_cast<const char*>(bytes), 8);
}

void appendFourCharacterCode(QByteArray& out, QStringView code)
{
    QByteArray bytes = code.left(4).toLatin1();
    while (bytes.size() < 4)
        bytes.append(' ');
    out.append(bytes);
}

void appendPascalString(QByteArray& out, QStringView text, int padding)
{
    // Cut after encoding, because the single length byte counts encoded bytes, not characters.
    QByteArray bytes = encodeMacRoman(text).left(255);
    // Text that was empty from the start stays empty and is written as length 0.
    if (bytes.isEmpty() && !text.isEmpty())
        bytes = QByteArrayLiteral("Layer");
    const qsizetype start = out.size();
    out.append(char(uchar(bytes.size())));
    out.append(bytes);
    // The length byte counts towards the padding: "Layer" with padding 4 takes 1 + 5 bytes, then
    // two zeros. The first test also keeps a padding of 0 out of the modulo.
    while (padding > 1 && (out.size() - start) % padding != 0)
        out.append('\0');
}

void appendUnicodeString(QByteArray& out, QStringView text)
{
    appendUInt32(out, std::uint32_t(text.size()));
    for (const QChar character : text)
        appendUInt16(out, character.unicode());
}

void appendTaggedBlock(QByteArray& out, const std::optional<QByteArray>& data, QStringView key)
{
    // An empty array that is present still writes a block, with length 0.
    if (!data)
        return;
    const bool odd = data->size() % 2 != 0;
    out.append("8BIM", 4);
    appendFourCharacterCode(out, key);
    appendUInt32(out, std::uint32_t(data->size() + (odd ? 1 : 0)));
    out.append(*data);
    if (odd)
        out.append('\0');
}

} // namespace nilt::PSDByteWriting
