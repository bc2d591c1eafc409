#pragma once

// Files the PNG tests make by hand, and what Qt's reader made of them.

#include "platform/StraightAlpha.h"

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>
#include <zlib.h>

namespace nilt::test {

// What the codecs read before from sRGB or untagged files: Qt's reader,
// premultiplied in place (keeping the image's texts), untagged. Null when Qt
// refuses the file.
inline QImage qtRead(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QImage working = toPremultipliedRgba8888(reader.read());
    working.setColorSpace(QColorSpace());
    return working;
}

inline QByteArray chunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += char(quint32(data.size()) >> (24 - 8 * i));
    const QByteArray body = QByteArray(type, 4) + data;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    out += body;
    for (int i = 0; i < 4; ++i)
        out += char(crc >> (24 - 8 * i));
    return out;
}

// `data` as one zlib stream at `level`.
inline QByteArray deflated(const QByteArray& data, int level = Z_DEFAULT_COMPRESSION)
{
    QByteArray compressed(int(compressBound(uLong(data.size()))), '\0');
    uLongf length = uLongf(compressed.size());
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(compressed.data()), &length,
                        reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), level),
              Z_OK);
    compressed.resize(qsizetype(length));
    return compressed;
}

// A file of `width` x `height` pixels of `depth` bits and `colorType` made
// from its filtered rows, `chunks` (a palette, transparency) ahead of them.
inline QByteArray pngOfFilteredRows(int width, int height, int depth, int colorType, const QByteArray& filtered,
                                    const QByteArray& chunks = {}, int level = Z_DEFAULT_COMPRESSION)
{
    QByteArray header(13, '\0');
    for (int i = 0; i < 4; ++i) {
        header[i] = char(quint32(width) >> (24 - 8 * i));
        header[4 + i] = char(quint32(height) >> (24 - 8 * i));
    }
    header[8] = char(depth);
    header[9] = char(colorType);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunks
           + chunk("IDAT", deflated(filtered, level)) + chunk("IEND", QByteArray());
}

} // namespace nilt::test
