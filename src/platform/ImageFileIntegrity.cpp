/*
 * Checks that image data reaches the end its own container declares, without decoding a pixel.
 * structuralProblem picks one walker by format: PNG and JPEG are stepped through piece by piece,
 * WebP is judged by its declared size alone, and TIFF follows the offsets in its first directory.
 * Each walker tests that bytes are present before it reads them, and returns a message at the
 * first failure. The format is taken as given, so signatures are not checked again here.
 */
#include "platform/ImageFileIntegrity.h"

#include <algorithm>

namespace nilt::ImageFileIntegrity {
namespace {

quint32 imageFileIntegrityBigEndian32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint32 littleEndian32(const uchar* p)
{
    return (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | quint32(p[0]);
}

std::optional<QString> pngProblem(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qint64 size = bytes.size();
    qint64 offset = 8; // signature
    while (true) {
        // An empty chunk still takes 12 bytes: length, type and checksum. Data shorter than the
        // signature makes the difference negative and ends here as well.
        if (size - offset < 12)
            return QStringLiteral("the data ends before the IEND chunk");
        const qint64 length = imageFileIntegrityBigEndian32(data + offset);
        if (length > 0x7fffffff)
            return QStringLiteral("chunk length out of range: %1").arg(length);
        // The 12 bytes are known to be there, so the left side cannot be negative. Subtracting
        // from the size avoids adding an unchecked length to the offset.
        if (size - offset - 12 < length)
            return QStringLiteral("the data ends inside a chunk of %1 bytes").arg(length);
        const bool isEnd = imageFileIntegrityBigEndian32(data + offset + 4) == 0x49454e44; // "IEND"
        // The length counts only the chunk's data: a 13-byte chunk at 8 puts the next one at 33.
        // The checksum is stepped over, not verified, and bytes after IEND are ignored.
        offset += 12 + length;
        if (isEnd)
            return std::nullopt;
    }
}

// Segments carry a two-byte length; entropy-coded data after SOS runs until
// the next marker that is neither a stuffed 0xFF00 nor a restart marker.
std::optional<QString> jpegProblem(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qint64 size = bytes.size();
    qint64 offset = 2; // SOI
    const QString truncated = QStringLiteral("the data ends before the end-of-image marker");
    while (true) {
        if (offset >= size)
            return truncated;
        if (data[offset] != 0xff)
            return QStringLiteral("no marker at byte %1").arg(offset);
        while (offset < size && data[offset] == 0xff) // fill bytes
            ++offset;
        if (offset >= size)
            return truncated;
        const uchar marker = data[offset++];
        if (marker == 0xd9) // EOI
            return std::nullopt;
        // Reading a length here would take the next marker's bytes for one and lose the walk's
        // place.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) // TEM, RSTn: no length
            continue;
        if (size - offset < 2)
            return truncated;
        // The length includes its own two bytes, so anything below 2 is impossible. With the
        // length field at byte 4 and a value of 16, the next marker is due at byte 20.
        const qint64 length = (qint64(data[offset]) << 8) | data[offset + 1];
        if (length < 2)
            return QStringLiteral("segment length out of range: %1").arg(length);
        if (size - offset < length)
            return truncated;
        offset += length;
        if (marker != 0xda) // SOS
            continue;
        // Leaves with the offset still on the marker's 0xFF, where the outer loop expects it. A
        // file with several scans comes back here after each SOS.
        while (true) {
            if (size - offset < 2)
                return truncated;
            if (data[offset] == 0xff) {
                const uchar next = data[offset + 1];
                if (next != 0x00 && next != 0xff && !(next >= 0xd0 && next <= 0xd7))
                    break;
                if (next == 0xff) { // fill before a marker
                    ++offset;
                    continue;
                }
            }
            // One step is enough for a stuffed or restart pair too, since its second byte is not
            // 0xFF and is passed as plain data next time round.
            ++offset;
        }
    }
}

std::optional<QString> webpProblem(QByteArrayView bytes)
{
    if (bytes.size() < 12)
        return QStringLiteral("the data ends inside the RIFF header");
    // The RIFF size leaves out the first 8 bytes, so a declared 100 needs 108 present. Extra bytes
    // after that are accepted.
    const qint64 riffSize = littleEndian32(reinterpret_cast<const uchar*>(bytes.data()) + 4);
    if (riffSize + 8 > bytes.size())
        return QStringLiteral("the RIFF header declares %1 bytes but only %2 are present")
            .arg(riffSize + 8)
            .arg(bytes.size());
    return std::nullopt;
}

// TIFF keeps its directory and the pixel strips (or tiles) anywhere in the
// file, so a cut can lose pixels, a tag's data or the directory itself, and
// libtiff only warns about some of these. Walks the first directory (the
// image that is decoded) and checks that everything it points to is present.
class TiffWalker {
public:
    // Keeps only a pointer into the caller's bytes, which must outlive the walker.
    explicit TiffWalker(QByteArrayView bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.data())),
          m_size(bytes.size())
    {}

    std::optional<QString> problem()
    {
        if (m_size < 8)
            return QStringLiteral("the data ends inside the header");
        // The byte order must be set before the first read, and m_big before any offset is taken,
        // because field widths and positions depend on them.
        m_littleEndian = m_data[0] == 'I';
        m_big = read(2, 2) == 43;
        if (m_big && (m_size < 16 || read(4, 2) != 8))
            return QStringLiteral("the BigTIFF header is incomplete");
        const quint64 directory = m_big ? read(8, 8) : read(4, 4);
        const quint64 countSize = m_big ? 8 : 2;
        const quint64 entrySize = m_big ? 20 : 12;
        if (!within(directory, countSize))
            return QStringLiteral("the image directory at byte %1 lies beyond the data").arg(directory);
        const quint64 count = read(directory, int(countSize));
        // The division bounds the count first, so that the product after it cannot overflow even
        // for a 64-bit BigTIFF count.
        if (count > quint64(m_size) / entrySize || !within(directory + countSize, count * entrySize))
            return QStringLiteral("the data ends inside the image directory");
        std::optional<Entry> offsets[2], counts[2]; // strips, tiles
        for (quint64 i = 0; i < count; ++i) {
            const quint64 at = directory + countSize + i * entrySize;
            Entry entry{quint16(read(at, 2)), quint16(read(at + 2, 2)), read(at + 4, m_big ? 8 : 4), 0, 0};
            entry.typeSize = typeSize(entry.type);
            if (entry.typeSize == 0)
                continue; // unknown types are skipped by readers too
            // An element takes at least one byte, so a larger count can never fit. The bound also
            // keeps count times type size from overflowing below.
            if (entry.count > quint64(m_size))
                return QStringLiteral("tag %1 count out of range: %2").arg(entry.tag).arg(entry.count);
            const quint64 inlineSize = m_big ? 8 : 4;
            const quint64 valueOffset = at + (m_big ? 12 : 8);
            // Values that fit in the entry's last field are stored there; otherwise the field
            // holds their offset. In a classic file two SHORTs (4 bytes) are inline, while three
            // (6 bytes) lie elsewhere.
            entry.valueAt =
                entry.count * entry.typeSize <= inlineSize ? valueOffset : read(valueOffset, int(inlineSize));
            // Later calls to value rely on this check, as they read the elements without testing
            // the range again.
            if (!within(entry.valueAt, entry.count * entry.typeSize))
                return QStringLiteral("the data of tag %1 lies beyond the end").arg(entry.tag);
            switch (entry.tag) {
            case 273:
                offsets[0] = entry;
                break;
            case 279:
                counts[0] = entry;
                break;
            case 324:
                offsets[1] = entry;
                break;
            case 325:
                counts[1] = entry;
                break;
            default:
                break;
            }
        }
        for (int kind = 0; kind < 2; ++kind) {
            if (!offsets[kind] || !counts[kind])
                continue;
            // The shorter of the two arrays sets the limit, so the index stays inside both.
            const quint64 pieces = std::min(offsets[kind]->count, counts[kind]->count);
            for (quint64 i = 0; i < pieces; ++i) {
                const quint64 offset = value(*offsets[kind], i);
                const quint64 length = value(*counts[kind], i);
                if (!within(offset, length))
                    return QStringLiteral("the data ends inside %1 %2 of the image")
                        .arg(kind == 0 ? QStringLiteral("strip") : QStringLiteral("tile"))
                        .arg(i);
            }
        }
        return std::nullopt;
    }

private:
    // The count is in elements, not bytes. valueAt is a position from the start of the file,
    // whether the values are inline or not.
    struct Entry {
        quint16 tag;
        quint16 type;
        quint64 count;
        quint64 typeSize;
        quint64 valueAt;
    };

    // Bytes per element of a TIFF field type; 0 marks a type not known here, which the directory
    // loop skips.
    static quint64 typeSize(quint16 type)
    {
        switch (type) {
        case 1:
        case 2:
        case 6:
        case 7:
            return 1; // BYTE, ASCII, SBYTE, UNDEFINED
        case 3:
        case 8:
            return 2; // SHORT, SSHORT
        case 4:
        case 9:
        case 11:
        case 13:
            return 4; // LONG, SLONG, FLOAT, IFD
        case 5:
        case 10:
        case 12:
        case 16:
        case 17:
        case 18:
            return 8; // RATIONAL, ..., LONG8, SLONG8, IFD8
        default:
            return 0;
        }
    }

    bool within(quint64 offset, quint64 length) const
    {
        // Comparing with the room left avoids a sum that could wrap. With 100 bytes, offset 90 and
        // length 20, 20 exceeds the remaining 10 and fails.
        return offset <= quint64(m_size) && length <= quint64(m_size) - offset;
    }

    // An unsigned integer of `width` bytes at `offset`, which must be within.
    quint64 read(quint64 offset, int width) const
    {
        quint64 result = 0;
        for (int i = 0; i < width; ++i) {
            // Bytes are taken from the most significant down, so little-endian data is read
            // backwards: 2A 00 gives 0x002A, or 42.
            const quint64 byte = m_data[offset + quint64(m_littleEndian ? width - 1 - i : i)];
            result = (result << 8) | byte;
        }
        return result;
    }

    // Reads one element at the width of its type, so offsets and lengths may be stored as SHORT,
    // LONG or LONG8. The index must be below the entry's count.
    quint64 value(const Entry& entry, quint64 index) const
    {
        return read(entry.valueAt + index * entry.typeSize, int(std::min<quint64>(entry.typeSize, 8)));
    }

    const uchar* m_data;
    qint64 m_size;
    bool m_littleEndian = true;
    bool m_big = false;
};

} // namespace

std::optional<QString> structuralProblem(ImageFileFormat format, QByteArrayView bytes)
{
    switch (format) {
    case ImageFileFormat::png:
        return pngProblem(bytes);
    case ImageFileFormat::jpeg:
        return jpegProblem(bytes);
    case ImageFileFormat::webp:
        return webpProblem(bytes);
    case ImageFileFormat::tiff:
        return TiffWalker(bytes).problem();
    case ImageFileFormat::heic:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace nilt::ImageFileIntegrity
