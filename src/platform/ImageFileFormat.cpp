/*
 * Recognises an image format from the first bytes of the data and gives formats their names for
 * messages. sniffImageFileFormat tests fixed signatures first and turns last to isHeic, which
 * reads brands instead. Nothing is kept between calls, and a match does not mean the rest of the
 * data is whole.
 */
#include "platform/ImageFileFormat.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace nilt {
namespace {

bool startsWith(QByteArrayView bytes, qsizetype offset, std::string_view signature)
{
    // The size test must come first, as it keeps memcmp inside the data. Data shorter than the
    // offset gives a negative difference, which fails too.
    return bytes.size() - offset >= qsizetype(signature.size())
           && std::memcmp(bytes.data() + offset, signature.data(), signature.size()) == 0;
}

quint32 bigEndian32(const char* p)
{
    return (quint32(uchar(p[0])) << 24) | (quint32(uchar(p[1])) << 16) | (quint32(uchar(p[2])) << 8)
           | quint32(uchar(p[3]));
}

bool isHevcBrand(QByteArrayView brand)
{
    static constexpr std::string_view brands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx"};
    return std::ranges::any_of(
        brands, [&](std::string_view b) { return brand == QByteArrayView(b.data(), qsizetype(b.size())); });
}

// The 'ftyp' box leads every HEIF file: size, type, major brand, minor
// version, then compatible brands up to the box's end.
bool isHeic(QByteArrayView bytes)
{
    if (bytes.size() < 16 || !startsWith(bytes, 4, "ftyp"))
        return false;
    if (isHevcBrand(bytes.sliced(8, 4)))
        return true;
    const qint64 boxSize = bigEndian32(bytes.data());
    // A box of 24 bytes has compatible brands at 16 and 20. The clamp keeps sliced in range when
    // the box claims more than is there, and a size below 20 leaves only the major brand to
    // decide.
    const qint64 end = std::min<qint64>(boxSize, bytes.size());
    for (qint64 offset = 16; offset + 4 <= end; offset += 4) {
        if (isHevcBrand(bytes.sliced(offset, 4)))
            return true;
    }
    return false;
}

} // namespace

QString displayName(ImageFileFormat format)
{
    switch (format) {
    case ImageFileFormat::png:
        return QStringLiteral("PNG");
    case ImageFileFormat::jpeg:
        return QStringLiteral("JPEG");
    case ImageFileFormat::tiff:
        return QStringLiteral("TIFF");
    case ImageFileFormat::webp:
        return QStringLiteral("WebP");
    case ImageFileFormat::heic:
        return QStringLiteral("HEIC");
    }
    return {};
}

std::optional<ImageFileFormat> sniffImageFileFormat(QByteArrayView bytes)
{
    // This literal holds no zero byte, so its length is found by itself. The TIFF signatures below
    // do, and need the explicit 4: "MM\0*" would otherwise shrink to "MM".
    if (startsWith(bytes, 0, "\x89PNG\r\n\x1a\n"))
        return ImageFileFormat::png;
    if (startsWith(bytes, 0, "\xff\xd8\xff"))
        return ImageFileFormat::jpeg;
    // Classic TIFF (42) and BigTIFF (43), in either byte order.
    if (startsWith(bytes, 0, std::string_view("II*\0", 4)) || startsWith(bytes, 0, std::string_view("MM\0*", 4))
        || startsWith(bytes, 0, std::string_view("II+\0", 4)) || startsWith(bytes, 0, std::string_view("MM\0+", 4)))
        return ImageFileFormat::tiff;
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP"))
        return ImageFileFormat::webp;
    if (isHeic(bytes))
        return ImageFileFormat::heic;
    return std::nullopt;
}

} // namespace nilt
