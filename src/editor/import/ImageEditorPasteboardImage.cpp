/*
 * Finds an image in clipboard MIME data and turns it into a PlatformImage. The offer check
 * compares format names and file suffixes only, so it can say yes where the read later fails. The
 * read tries its sources in a fixed order and returns the first that works; sources that fail on
 * size or memory leave a flag, which picks the error once all are used up. Both share one type
 * list and one file test, which keeps menu state and paste in step.
 */
#include "editor/import/ImageEditorPasteboardImage.h"

#include "platform/ClipboardImageWriter.h"
#include "platform/ImageCodecs.h"
#include "platform/ImageLimits.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <array>

namespace nilt {
namespace {

constexpr std::array<const char*, 3> dataTypes = {"image/png", "image/tiff", "image/jpeg"};
const QString imageObjectType = QStringLiteral("application/x-qt-image");

// Judged by suffix alone, without opening the file: "photo.PNG" passes, while "scan.tiff" does
// not, although TIFF data is accepted.
bool isImageFileURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

} // namespace

bool pasteboardOffersImage(const QMimeData* mimeData)
{
    if (!mimeData)
        return false;
    const QStringList formats = mimeData->formats();
    for (const char* type : dataTypes) {
        if (formats.contains(QLatin1String(type)))
            return true;
    }
    if (formats.contains(imageObjectType))
        return true;
    if (!formats.contains(QStringLiteral("text/uri-list")))
        return false;
    const QList<QUrl> urls = mimeData->urls();
    return std::ranges::any_of(urls, isImageFileURL);
}

std::expected<PlatformImage, ImageEditorPasteboardImageFailure> pasteboardImage(const QMimeData* mimeData)
{
    if (!mimeData)
        return std::unexpected(ImageEditorPasteboardImageFailure::missing);
    bool sawTooLarge = false;
    bool ranShort = false;
    // A failed decode returns nothing so that the search goes on to the next source. Errors other
    // than size and memory set no flag and end up as missing.
    const auto accept = [&](const std::expected<QImage, ImageCodecError>& decoded) -> std::optional<PlatformImage> {
        if (decoded)
            return PlatformImage(*decoded);
        if (decoded.error().kind == ImageCodecError::Kind::tooLarge)
            sawTooLarge = true;
        if (decoded.error().kind == ImageCodecError::Kind::outOfMemory)
            ranShort = true;
        return std::nullopt;
    };
    // Pixels copied in this process come back as they went, without waiting
    // for their PNG form or decoding it, under the limits a decode keeps.
    if (const QImage held = ClipboardImageWriter::heldImage(mimeData); !held.isNull()) {
        // Too large a held image ends the search here; the later sources only set a flag and let
        // the next one try.
        if (!ImageLimits::allows(held.width(), held.height()))
            return std::unexpected(ImageEditorPasteboardImageFailure::tooLarge);
        return PlatformImage(held);
    }
    const QStringList formats = mimeData->formats();
    // Array order is preference order. If the PNG is too large but the JPEG decodes, the JPEG is
    // returned and the flag no longer matters.
    for (const char* type : dataTypes) {
        if (!formats.contains(QLatin1String(type)))
            continue;
        if (auto image = accept(ImageCodecs::decode(mimeData->data(QLatin1String(type)))))
            return *image;
    }
    // An image object put there by this process is held as a QImage already;
    // its size is known without decoding anything.
    if (formats.contains(imageObjectType)) {
        // The cast gives a null image when the variant holds nothing convertible, and the search
        // then moves on to the files.
        const QImage image = qvariant_cast<QImage>(mimeData->imageData());
        if (!image.isNull()) {
            if (!ImageLimits::allows(image.width(), image.height()))
                sawTooLarge = true;
            else
                return PlatformImage(image);
        }
    }
    if (formats.contains(QStringLiteral("text/uri-list"))) {
        for (const QUrl& url : mimeData->urls()) {
            if (!isImageFileURL(url))
                continue;
            if (auto image = accept(ImageCodecs::decodeFile(url.toLocalFile())))
                return *image;
        }
    }
    // Lack of memory outranks size: if one source ran short and another was too large, outOfMemory
    // is reported.
    if (ranShort)
        return std::unexpected(ImageEditorPasteboardImageFailure::outOfMemory);
    return std::unexpected(sawTooLarge ? ImageEditorPasteboardImageFailure::tooLarge
                                       : ImageEditorPasteboardImageFailure::missing);
}

PlatformImage sRGBBitmapCopy(const PlatformImage& image)
{
    if (!image.hasBitmap())
        return image;
    QImage bitmap = image.bitmap;
    // Pixels without a valid colour space are taken as sRGB already and keep their values.
    // Conversion must come before the colour space is cleared below, since it needs the source
    // space.
    if (bitmap.colorSpace().isValid() && bitmap.colorSpace() != QColorSpace(QColorSpace::SRgb))
        bitmap = bitmap.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
    bitmap = toWorkingFormat(bitmap);
    bitmap.setColorSpace(QColorSpace());
    // Taken from the pixels, not from the incoming point size: a 200 by 100 pixel bitmap becomes
    // 200 by 100 points.
    const QSizeF pointSize(bitmap.size());
    return PlatformImage(pointSize, std::move(bitmap));
}

} // namespace nilt
