#pragma once

// Files the PNG tests make by hand, and what Qt's reader made of them.

#include "platform/StraightAlpha.h"

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>

#include <zlib.h>

namespace nilt::test {

inline // What the codecs read before from sRGB or untagged files: Qt's reader,
    // premultiplied in place (keeping the image's texts), untagged. Null when Qt
    // refuses the file.
    QImage
    qtRead(const QByteArray& bytes)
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

} // namespace nilt::test
