/*
 * Reads the flattened composite picture of a PSD or PSB file, and passes on the scanner's
 * compatibility report. compositeImage works in stages on one Cursor: readHeader takes the fixed
 * header, skipToImageData steps over the sections that follow, and the offset reached is handed to
 * PSDReader, which decodes the planes. Format and size are checked before decoding starts, so
 * unsupported or oversized files are turned away early. Its failures come back as message text,
 * one shared message for all but the size limit.
 */
#include "formats/psd/ImageEditorPSDCodec.h"

#include "formats/psd/PSDChannelDecoding.h"
#include "formats/psd/PSDCompatibilityScan.h"
#include "formats/psd/PSDReader.h"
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

    // With fewer than width bytes left it returns nothing and the offset stays put. Widths 2 and 4
    // are the ones decoded.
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

    // Refuses a negative count as well as one past the end; a refused skip leaves the offset where
    // it was.
    bool skip(qint64 count)
    {
        if (count < 0 || count > remaining())
            return false;
        offset_ += count;
        return true;
    }

    // The caller must already know that count bytes remain, as readHeader does.
    QByteArrayView take(qint64 count)
    {
        const QByteArrayView view = bytes_.sliced(offset_, count);
        offset_ += count;
        return view;
    }

    QByteArrayView rest() const { return bytes_.sliced(offset_); }

private:
    // A view and not a copy: the file's bytes must outlive the cursor.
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
    // The header is 4 + 2 + 6 + 2 + 4 + 4 + 2 + 2 = 26 bytes, so this one test covers the reads
    // below and lets them be dereferenced unchecked.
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
            // A high word of 1 and a low word of 16 give 4294967312. A high word of 0x80000000 or
            // more gives a negative length, which skip refuses.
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

QString invalidFile() { return L10n::string(QStringLiteral("imageEditor.open.fileReadCorruptFile")); }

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
    // Only 8-bit greyscale (mode 1) and RGB (mode 3) go on to be decoded.
    if (header->depth != 8 || (header->mode != 1 && header->mode != 3))
        return std::unexpected(invalidFile());
    const qint64 width = header->width;
    const qint64 height = header->height;
    // A side of no pixels is a damaged header, not an image too large.
    if (width == 0 || height == 0)
        return std::unexpected(invalidFile());
    if (!ImageLimits::allows(width, height))
        return std::unexpected(L10n::format(QStringLiteral("imageEditor.open.imageTooLarge"), width, height));
    // Extra channels are allowed: an RGB file with 4 passes the test below, one with 2 does not.
    const qint64 colorPlanes = header->mode == 3 ? 3 : 1;
    // An RGB file without its three colour channels has nothing to draw.
    if (header->channels < colorPlanes)
        return std::unexpected(invalidFile());
    // The layered reader's composite decoding, which checks every size
    // against the bytes really there before a plane is allocated.
    try {
        // Spans the whole file, so the offset that skipToImageData left can be used as it is.
        PSDReadCursor compositeCursor(bytes, cursor.offset());
        const PSDCompositeChannels composite =
            PSDReader::readCompositeImage(compositeCursor, width, height, int(header->channels), int(header->mode),
                                          true, {}, {}, true, header->version == 2 ? 4 : 2);
        auto image = PSDChannelDecoding::image(composite.channels, width, height, QRect(0, 0, int(width), int(height)),
                                               std::nullopt);
        if (!image)
            return std::unexpected(invalidFile());
        return std::move(*image);
    } catch (const PSDCodecFailure&) {
        // The decoder reports damage by throwing, and this turns it into the function's ordinary
        // error value. Exceptions of other types pass through to the caller.
        return std::unexpected(invalidFile());
    }
}

} // namespace nilt::ImageEditorPSDCodec
