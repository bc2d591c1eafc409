#pragma once

// Lossless WebP files the codec tests make by hand: libwebp's encoder
// never writes an index beyond a palette.

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace nilt::test {

// VP8L's bits go least significant first.
class WebpBitWriter {
public:
    void put(quint32 value, int count)
    {
        for (int i = 0; i < count; ++i, ++m_used) {
            if (m_used % 8 == 0)
                m_bytes.append('\0');
            m_bytes[m_bytes.size() - 1] = char(uchar(m_bytes.back()) | (((value >> i) & 1) << (m_used % 8)));
        }
    }
    // A prefix code of the one symbol: reading it takes no bits.
    void putOneSymbolCode(int symbol)
    {
        put(1, 1); // simple code
        put(0, 1); // one symbol
        put(symbol < 2 ? 0 : 1, 1);
        put(quint32(symbol), symbol < 2 ? 1 : 8);
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_used = 0;
};

inline QByteArray littleEndian32(quint32 value)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += char(value >> (8 * i));
    return out;
}

// A width x height lossless WebP whose every pixel is `argb`, or, with
// `indices`, one colour-indexing transform whose palette is the one colour
// `argb`: indices take a bit each, eight pixels a packed pixel, and every
// packed pixel holds the index bits `indices` (the lowest for the leftmost
// pixel). Index 1 lies beyond the palette. The header says the image has no
// alpha unless `alphaHint`.
inline QByteArray oneColourWebp(int width, int height, quint32 argb, std::optional<uchar> indices = std::nullopt,
                                bool alphaHint = false)
{
    WebpBitWriter bits;
    bits.put(0x2f, 8); // signature
    bits.put(quint32(width - 1), 14);
    bits.put(quint32(height - 1), 14);
    bits.put(alphaHint ? 1 : 0, 1);
    bits.put(0, 3); // version
    const auto putColourCodes = [&](quint32 colour) {
        for (const int shift : {8, 16, 0, 24}) // green, red, blue, alpha
            bits.putOneSymbolCode(int((colour >> shift) & 0xff));
        bits.putOneSymbolCode(0); // distance
    };
    if (indices) {
        bits.put(1, 1); // a transform
        bits.put(3, 2); // colour indexing
        bits.put(0, 8); // one colour
        bits.put(0, 1); // the palette: no colour cache
        putColourCodes(argb);
    }
    bits.put(0, 1); // no more transforms
    bits.put(0, 1); // the image: no colour cache
    bits.put(0, 1); // one set of codes for the whole image
    putColourCodes(indices ? quint32(*indices) << 8 : argb); // an index is a packed pixel's green
    QByteArray stream = bits.bytes();
    const qsizetype length = stream.size();
    if (length % 2)
        stream.append('\0');
    return "RIFF" + littleEndian32(quint32(4 + 8 + stream.size())) + "WEBPVP8L" + littleEndian32(quint32(length))
           + stream;
}

} // namespace nilt::test
