#include "formats/psd/ImageEditorPSDCodec.h"

#include "formats/psd/PSDCompatibilityScan.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"

#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <cstring>
#include <limits>
#include <vector>

namespace nilt::ImageEditorPSDCodec {

namespace {

// A bounds-checked big-endian reader over the file's bytes.
class Cursor {
public:
    explicit Cursor(QByteArrayView bytes) : bytes_(bytes) {}

    qint64 remaining() const { return qint64(bytes_.size()) - offset_; }
    qint64 offset() const { return offset_; }

    std::optional<quint32> read(int width)
    {
        if (remaining() < width)
            return std::nullopt;
        const auto* data = reinterpret_cast<const uchar*>(bytes_.data()) + offset_;
        offset_ += width;
        switch (width) {
        case 2:
            return qFromBigEndian<quint16>(data);
        case 4:
            return qFromBigEndian<quint32>(data);
        default:
            return std::nullopt;
        }
    }

    bool skip(qint64 count)
    {
        if (count < 0 || count > remaining())
            return false;
        offset_ += count;
        return true;
    }

    QByteArrayView take(qint64 count)
    {
        const QByteArrayView view = bytes_.sliced(offset_, count);
        offset_ += count;
        return view;
    }

    QByteArrayView rest() const { return bytes_.sliced(offset_); }

private:
    QByteArrayView bytes_;
    qint64 offset_ = 0;
};

struct Header {
    quint32 version = 0;
    quint32 channels = 0;
    quint32 height = 0;
    quint32 width = 0;
    quint32 depth = 0;
    quint32 mode = 0;
};

std::optional<Header> readHeader(Cursor& cursor)
{
    if (cursor.remaining() < 26 || cursor.take(4) != QByteArrayView("8BPS"))
        return std::nullopt;
    Header header;
    header.version = *cursor.read(2);
    cursor.skip(6);
    header.channels = *cursor.read(2);
    header.height = *cursor.read(4);
    header.width = *cursor.read(4);
    header.depth = *cursor.read(2);
    header.mode = *cursor.read(2);
    if (header.version != 1 && header.version != 2)
        return std::nullopt;
    if (header.channels < 1 || header.channels > 56)
        return std::nullopt;
    return header;
}

// Skips the colour mode data, image resources and layer sections: four
// length-prefixed blocks (the layer section's length is 8 bytes in PSB).
bool skipToImageData(Cursor& cursor, const Header& header)
{
    for (int section = 0; section < 3; ++section) {
        qint64 length = 0;
        if (section == 2 && header.version == 2) {
            const auto high = cursor.read(4);
            const auto low = cursor.read(4);
            if (!high || !low)
                return false;
            length = (qint64(*high) << 32) | qint64(*low);
        } else {
            const auto value = cursor.read(4);
            if (!value)
                return false;
            length = qint64(*value);
        }
        if (!cursor.skip(length))
            return false;
    }
    return true;
}

QString invalidFile()
{
    return L10n::string(QStringLiteral("imageEditor.open.fileReadCorruptFile"));
}

// PackBits into exactly `length` bytes; false when the run data is short
// or would overflow the row.
bool unpackBits(QByteArrayView packed, uchar* out, qint64 length)
{
    qint64 in = 0;
    qint64 written = 0;
    const auto* data = reinterpret_cast<const uchar*>(packed.data());
    const qint64 size = packed.size();
    while (written < length && in < size) {
        const int header = static_cast<signed char>(data[in++]);
        if (header >= 0) {
            const qint64 count = header + 1;
            if (in + count > size || written + count > length)
                return false;
            std::memcpy(out + written, data + in, size_t(count));
            in += count;
            written += count;
        } else if (header != -128) {
            const qint64 count = 1 - header;
            if (in >= size || written + count > length)
                return false;
            std::memset(out + written, data[in++], size_t(count));
            written += count;
        }
    }
    return written == length;
}

} // namespace

std::optional<ImageEditorPSDCompatibilityReport> compatibilityReport(QByteArrayView bytes)
{
    auto report = scanCompatibility(bytes);
    if (!report)
        return std::nullopt;
    return std::move(*report);
}

std::expected<PlatformImage, QString> compositeImage(QByteArrayView bytes)
{
    Cursor cursor(bytes);
    const std::optional<Header> header = readHeader(cursor);
    if (!header || !skipToImageData(cursor, *header))
        return std::unexpected(invalidFile());
    if (header->depth != 8 || (header->mode != 1 && header->mode != 3))
        return std::unexpected(invalidFile());
    const qint64 width = header->width;
    const qint64 height = header->height;
    if (!ImageLimits::allows(width, height))
        return std::unexpected(L10n::format(QStringLiteral("imageEditor.open.imageTooLarge"), width, height));
    const qint64 planeSize = width * height;
    const qint64 colorPlanes = header->mode == 3 ? 3 : 1;
    const qint64 channels = header->channels;
    // An RGB file without its three colour channels has nothing to draw.
    if (channels < colorPlanes)
        return std::unexpected(invalidFile());
    // Only the colour planes and the transparency plane are drawn; further
    // alpha channels are not decoded.
    const qint64 planes = std::min<qint64>(channels, colorPlanes + 1);
    const qint64 decodedSize = planeSize * planes;

    const auto compression = cursor.read(2);
    if (!compression)
        return std::unexpected(invalidFile());

    // Every size is checked against the bytes that are really there before
    // the planes are allocated: a few header bytes must not cost a gigabyte.
    std::vector<quint32> rowCounts;
    switch (*compression) {
    case 0:
        if (cursor.remaining() < decodedSize)
            return std::unexpected(invalidFile());
        break;
    case 1: {
        // PSB files count each row's bytes in four bytes.
        const int countWidth = header->version == 2 ? 4 : 2;
        if (cursor.remaining() < channels * height * countWidth)
            return std::unexpected(invalidFile());
        rowCounts.resize(size_t(channels * height));
        for (quint32& count : rowCounts)
            count = *cursor.read(countWidth);
        qint64 packedSize = 0;
        for (qint64 row = 0; row < planes * height; ++row) {
            const qint64 count = rowCounts[size_t(row)];
            // A PackBits byte pair expands to at most 128 bytes.
            if (count * 64 < width)
                return std::unexpected(invalidFile());
            packedSize += count;
        }
        if (packedSize > cursor.remaining())
            return std::unexpected(invalidFile());
        break;
    }
    case 2:
    case 3:
        // Deflate expands by at most 1032 to 1.
        if (cursor.remaining() * 1032 < decodedSize)
            return std::unexpected(invalidFile());
        break;
    default:
        return std::unexpected(invalidFile());
    }

    std::vector<uchar> data(size_t(decodedSize), 0);
    switch (*compression) {
    case 0:
        std::memcpy(data.data(), cursor.take(decodedSize).data(), size_t(decodedSize));
        break;
    case 1:
        for (qint64 row = 0; row < planes * height; ++row) {
            const QByteArrayView packed = cursor.take(rowCounts[size_t(row)]);
            if (!unpackBits(packed, data.data() + row * width, width))
                return std::unexpected(invalidFile());
        }
        break;
    default: {
        // The whole rest inflates to every channel's plane; only as many
        // bytes as the planes drawn are kept.
        const QByteArrayView packed = cursor.rest();
        z_stream stream{};
        if (inflateInit(&stream) != Z_OK)
            return std::unexpected(invalidFile());
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        stream.avail_in = uInt(std::min<qint64>(packed.size(), std::numeric_limits<uInt>::max()));
        stream.next_out = data.data();
        stream.avail_out = uInt(data.size());
        const int result = inflate(&stream, Z_SYNC_FLUSH);
        const bool filled = stream.avail_out == 0;
        inflateEnd(&stream);
        if ((result != Z_OK && result != Z_STREAM_END) || !filled)
            return std::unexpected(invalidFile());
        if (*compression == 3) {
            for (qint64 row = 0; row < planes * height; ++row) {
                uchar* line = data.data() + row * width;
                for (qint64 x = 1; x < width; ++x)
                    line[x] = uchar(line[x] + line[x - 1]);
            }
        }
        break;
    }
    }

    QImage image(int(width), int(height), QImage::Format_RGBA8888);
    if (image.isNull())
        return std::unexpected(invalidFile());
    const uchar* red = data.data();
    const uchar* green = colorPlanes == 3 ? data.data() + planeSize : red;
    const uchar* blue = colorPlanes == 3 ? data.data() + 2 * planeSize : red;
    const uchar* alpha = planes > colorPlanes ? data.data() + colorPlanes * planeSize : nullptr;
    for (qint64 y = 0; y < height; ++y) {
        uchar* line = image.scanLine(int(y));
        for (qint64 x = 0; x < width; ++x) {
            const qint64 i = y * width + x;
            line[x * 4] = red[i];
            line[x * 4 + 1] = green[i];
            line[x * 4 + 2] = blue[i];
            line[x * 4 + 3] = alpha ? alpha[i] : 255;
        }
    }
    return PlatformImage(toWorkingFormat(image));
}

} // namespace nilt::ImageEditorPSDCodec
