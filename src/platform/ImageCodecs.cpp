#include "platform/ImageCodecs.h"

#include "platform/ConversionsOnThisThread.h"
#include "platform/HeifCodec.h"
#include "platform/ImageFileIntegrity.h"
#include "platform/ImageLimits.h"
#include "platform/JpegIntegrity.h"
#include "platform/Numeric.h"
#include "platform/PlatformImage.h"
#include "platform/PngCodec.h"
#include "platform/RegularFileReading.h"
#include "platform/StraightAlpha.h"
#include "platform/TiffCodec.h"
#include "platform/WebpCodec.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <new>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

namespace nilt::ImageCodecs {
namespace {

constexpr int pointsPerMeter = 2835; // 72 / 0.0254, rounded

QByteArray qtFormatName(ImageFileFormat format)
{
    switch (format) {
    case ImageFileFormat::png:
        return QByteArrayLiteral("png");
    case ImageFileFormat::jpeg:
        return QByteArrayLiteral("jpeg");
    case ImageFileFormat::tiff:
        return QByteArrayLiteral("tiff");
    case ImageFileFormat::webp:
        return QByteArrayLiteral("webp");
    case ImageFileFormat::heic:
        return {};
    }
    return {};
}

// Qt's default allocation limit (256 MB) would refuse layers the image
// limits allow. The pixel limits are checked from the header before Qt is
// asked to read, so Qt's own limit only has to leave room for the widest
// pixel format a reader may pick (four 32-bit floats a pixel).
void raiseQtAllocationLimitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr qint64 megabytes = ImageLimits::maximumPixelCount * 16 / (1024 * 1024);
        QImageReader::setAllocationLimit(int(megabytes));
    });
}

// A decoded image of any format, brought to the working format in sRGB.
QImage toWorkingImage(QImage image)
{
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb)) {
        // Qt's colour transforms work on these formats (straight alpha).
        const bool deep = image.depth() > 32;
        const QImage::Format format = image.hasAlphaChannel() ? (deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32)
                                                              : (deep ? QImage::Format_RGBX64 : QImage::Format_RGB32);
        convertOnThisThread(image, format);
        convertToColorSpaceOnThisThread(image, QColorSpace::SRgb);
    }
    // The source goes first, so the result is the only owner of its pixels
    // and dropping the tag below cannot copy them.
    QImage working = toPremultipliedRgba8888(std::exchange(image, QImage()));
    if (!working.isNull())
        working.setColorSpace(QColorSpace());
    return working;
}

std::expected<QImage, ImageCodecError> decodeWithQt(QByteArrayView bytes, ImageFileFormat format)
{
    raiseQtAllocationLimitOnce();
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormatName(format));
    reader.setAutoTransform(true);

    const QSize size = reader.size();
    if (!size.isValid())
        return std::unexpected(ImageCodecError::malformed(
            format, QStringLiteral("the header gives no image size (%1)").arg(reader.errorString())));
    if (!ImageLimits::allows(size.width(), size.height()))
        return std::unexpected(ImageCodecError::tooLarge(format, size.width(), size.height()));

    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        // Qt's readers tell a refused image buffer in the same words as a
        // damaged file; that there is no room for one now tells them apart.
        if (QImage(size, QImage::Format_ARGB32).isNull())
            return std::unexpected(ImageCodecError::outOfMemory(format));
        return std::unexpected(ImageCodecError::malformed(format, reader.errorString()));
    }
    if (!ImageLimits::allows(image.width(), image.height()))
        return std::unexpected(ImageCodecError::tooLarge(format, image.width(), image.height()));
    return image;
}

bool isOpaque(const QImage& straight)
{
    for (int y = 0; y < straight.height(); ++y) {
        const uchar* row = straight.constScanLine(y);
        for (int x = 0; x < straight.width(); ++x) {
            if (row[x * 4 + 3] != 255)
                return false;
        }
    }
    return true;
}

// Straight RGBA8888, or RGB888 when every pixel is opaque, so that the file
// carries no alpha channel it does not need.
QImage straightForWriting(const QImage& image)
{
    QImage straight = toStraightRgba8888(image);
    if (!straight.isNull() && isOpaque(straight))
        convertOnThisThread(straight, QImage::Format_RGB888);
    return straight;
}

// Premultiplied colour is the colour composited over black; the alpha is
// dropped.
QImage overBlack(const QImage& image)
{
    const QImage working = toPremultipliedRgba8888(image);
    QImage opaque(working.size(), QImage::Format_RGBX8888);
    if (opaque.isNull())
        return opaque;
    for (int y = 0; y < working.height(); ++y) {
        uchar* row = opaque.scanLine(y);
        std::memcpy(row, working.constScanLine(y), size_t(working.width()) * 4);
        for (int x = 0; x < working.width(); ++x)
            row[x * 4 + 3] = 255;
    }
    return opaque;
}

// The largest side a format's file holds, where its writer fails only
// short of memory within it.
std::optional<int> largestSideWritten(ImageFileFormat format)
{
    switch (format) {
    case ImageFileFormat::jpeg:
        return 65500; // libjpeg's JPEG_MAX_DIMENSION
    case ImageFileFormat::webp:
        return 16383; // WEBP_MAX_DIMENSION
    default:
        return std::nullopt;
    }
}

// `image` must not share its pixels: tagging it would otherwise copy them.
std::expected<QByteArray, ImageCodecError> encodeWithQt(QImage image, ImageFileFormat format, int quality,
                                                        int compression)
{
    if (!canEncode(format))
        return std::unexpected(ImageCodecError::unsupported(format, true));
    image.setColorSpace(QColorSpace::SRgb);
    // One pixel a point (72 per inch) whatever the source said, so equal
    // pixels always give equal bytes: edits are detected by comparing them.
    image.setDotsPerMeterX(pointsPerMeter);
    image.setDotsPerMeterY(pointsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, qtFormatName(format));
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image)) {
        // Qt's writers tell a refused buffer (libwebp's pictures, libjpeg's
        // pools, the file's bytes) in the words of an image they cannot
        // write. The JPEG and WebP writers fail for nothing else within the
        // sides their format holds; for the others, that there is no room
        // for an image as large now tells them apart.
        const std::optional<int> side = largestSideWritten(format);
        if ((side && image.width() <= *side && image.height() <= *side)
            || QImage(image.size(), image.format()).isNull())
            return std::unexpected(ImageCodecError::outOfMemory(format));
        return std::unexpected(ImageCodecError::encodingFailed(format, writer.errorString()));
    }
    buffer.close();
    return bytes;
}

std::optional<ImageCodecError> unencodable(const QImage& image, ImageFileFormat format)
{
    if (image.isNull())
        return ImageCodecError::encodingFailed(format, QStringLiteral("the image is empty"));
    if (!ImageLimits::allows(image.width(), image.height()))
        return ImageCodecError::tooLarge(format, image.width(), image.height());
    return std::nullopt;
}

// Qt's PNG writer takes a "compression" of 0...100 and uses (c * 9) / 91 of
// it as the zlib level; this is the smallest c giving `zlibLevel`. Layers go
// through libpng directly, to the bytes Qt would write; the rest goes to Qt.
std::expected<QByteArray, ImageCodecError> encodePNGAtLevel(const QImage& image, int zlibLevel,
                                                            const std::function<bool()>& stops = {})
{
    if (auto direct = PngCodec::encode(image, zlibLevel, stops))
        return std::move(*direct);
    if (stops)
        return std::unexpected(ImageCodecError::encodingFailed(ImageFileFormat::png, QStringLiteral("not stoppable")));
    QImage prepared = straightForWriting(image);
    if (prepared.isNull())
        return std::unexpected(ImageCodecError::outOfMemory(ImageFileFormat::png));
    const int compression = zlibLevel < 0 ? -1 : (std::clamp(zlibLevel, 0, 9) * 91 + 8) / 9;
    return encodeWithQt(std::move(prepared), ImageFileFormat::png, -1, compression);
}

bool qtSupports(const QList<QByteArray>& formats, ImageFileFormat format)
{
    return formats.contains(qtFormatName(format));
}

} // namespace

namespace {

std::expected<QImage, ImageCodecError> decodeKnown(QByteArrayView bytes, ImageFileFormat format)
{
    if (const auto problem = ImageFileIntegrity::structuralProblem(format, bytes))
        return std::unexpected(ImageCodecError::malformed(format, *problem));
    if (!canDecode(format))
        return std::unexpected(ImageCodecError::unsupported(format, false));
    // Qt's reader fills a JPEG's missing data with grey and reports success.
    if (format == ImageFileFormat::jpeg) {
        if (const auto problem = JpegIntegrity::dataProblem(bytes))
            return std::unexpected(problem->unsupported ? ImageCodecError::unsupportedKind(format, problem->description)
                                                        : ImageCodecError::malformed(format, problem->description));
    }
    auto decoded = format == ImageFileFormat::tiff   ? TiffCodec::decode(bytes)
                   : format == ImageFileFormat::png  ? PngCodec::decode(bytes)
                   : format == ImageFileFormat::heic ? HeifCodec::decode(bytes)
                   : format == ImageFileFormat::webp ? WebpCodec::decode(bytes)
                                                     : decodeWithQt(bytes, format);
    if (!decoded)
        return decoded;
    QImage working = toWorkingImage(std::move(*decoded));
    if (working.isNull())
        return std::unexpected(ImageCodecError::outOfMemory(format));
    return working;
}

} // namespace

std::expected<QImage, ImageCodecError> decode(QByteArrayView bytes)
{
    const auto format = sniffImageFileFormat(bytes);
    if (!format)
        return std::unexpected(ImageCodecError::unrecognized());
    // Short of memory anywhere in a decode, the caller hears so, in the
    // same kind whichever allocation it was.
    try {
        return decodeKnown(bytes, *format);
    } catch (const std::bad_alloc&) {
        return std::unexpected(ImageCodecError::outOfMemory(*format));
    }
}

std::expected<QImage, ImageCodecError> decodeFile(const QString& path)
{
    auto bytes = readRegularFile(path, ImageLimits::maximumEncodedFileSize);
    if (bytes)
        return decode(*bytes);
    if (bytes.error().kind != RegularFileReadError::Kind::tooLarge)
        return std::unexpected(ImageCodecError::unreadable(path, describe(bytes.error())));
    return std::unexpected(
        ImageCodecError{ImageCodecError::Kind::tooLarge, std::nullopt,
                        QStringLiteral("The file \u201c%1\u201d is more than the %2 bytes an image file may have.")
                            .arg(path)
                            .arg(ImageLimits::maximumEncodedFileSize)});
}

namespace {

std::expected<QByteArray, ImageCodecError> encodeKnown(const QImage& image, ImageFileFormat format, double quality)
{
    if (auto problem = unencodable(image, format))
        return std::unexpected(std::move(*problem));
    if (std::isnan(quality))
        return std::unexpected(ImageCodecError::encodingFailed(format, QStringLiteral("the quality is not a number")));
    const int percent = *checkedRounded<int>(std::clamp(quality, 0.0, 1.0) * 100);
    const auto outOfMemory = [&] { return std::unexpected(ImageCodecError::outOfMemory(format)); };

    switch (format) {
    case ImageFileFormat::png:
        return encodePNGAtLevel(image, -1);
    case ImageFileFormat::jpeg: {
        QImage prepared = overBlack(image);
        if (prepared.isNull())
            return outOfMemory();
        return encodeWithQt(std::move(prepared), format, percent, -1);
    }
    case ImageFileFormat::tiff: {
        QImage prepared = straightForWriting(image);
        if (prepared.isNull())
            return outOfMemory();
        return encodeWithQt(std::move(prepared), format, -1, 1); // 1: LZW
    }
    case ImageFileFormat::webp: {
        QImage prepared = straightForWriting(image);
        if (prepared.isNull())
            return outOfMemory();
        return encodeWithQt(std::move(prepared), format, percent, -1);
    }
    case ImageFileFormat::heic: {
        const QImage prepared = straightForWriting(image);
        if (prepared.isNull())
            return outOfMemory();
        return HeifCodec::encode(prepared, percent);
    }
    }
    return std::unexpected(ImageCodecError::unsupported(format, true));
}

} // namespace

std::expected<QByteArray, ImageCodecError> encode(const QImage& image, ImageFileFormat format, double quality)
{
    // The file's bytes growing past what the system gives throw: short of
    // memory anywhere in an encode, the caller hears so, as from a decode.
    try {
        return encodeKnown(image, format, quality);
    } catch (const std::bad_alloc&) {
        return std::unexpected(ImageCodecError::outOfMemory(format));
    }
}

std::expected<QByteArray, ImageCodecError> encodePNG(const QImage& image, int zlibLevel,
                                                     const std::function<bool()>& stops)
{
    if (auto problem = unencodable(image, ImageFileFormat::png))
        return std::unexpected(std::move(*problem));
    return encodePNGAtLevel(image, std::clamp(zlibLevel, 0, 9), stops);
}

bool canDecode(ImageFileFormat format)
{
    if (format == ImageFileFormat::heic)
        return HeifCodec::canDecode();
    if (format == ImageFileFormat::webp || format == ImageFileFormat::tiff)
        return true;
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return qtSupports(formats, format);
}

bool canEncode(ImageFileFormat format)
{
    if (format == ImageFileFormat::heic)
        return HeifCodec::canEncode();
    static const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    return qtSupports(formats, format);
}

} // namespace nilt::ImageCodecs
