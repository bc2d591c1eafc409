/*
 * Re-encodes PNG data and keeps a shorter encoding only when it decodes to the same pixels as the
 * given data. The given bytes are decoded once into a reference picture, candidates come from the
 * caller's bitmap and from the data itself, and each shorter one is decoded again and compared
 * with that reference. The result starts out holding the given data twice, so a failure along the
 * way reads as no savings.
 */
#include "export/LosslessImageOptimizer.h"

#include "document/import/ImagePNGData.h"
#include "platform/ConversionsOnThisThread.h"
#include "platform/ImageCodecs.h"
#include "platform/L10n.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <cstring>

namespace nilt {
namespace {

// The picture of PNG data as 16-bit straight RGBA, so that any change of a
// colour, of an alpha or of a 16-bit sample shows; nothing when it does not
// decode (the size limits are checked before any pixel is).
std::optional<QImage> exactPixels(const QByteArray& data)
{
    if (!ImageCodecs::decode(data))
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "png");
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Setting an empty colour space only drops the tag; the stored samples are not converted, so
    // the comparison sees them as decoded.
    image.setColorSpace(QColorSpace());
    return convertedOnThisThread(image, QImage::Format_RGBA64);
}

bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    // Both pictures must be RGBA64, as exactPixels returns them: four 16-bit channels make 8 bytes
    // a pixel, so a row 3 pixels wide compares 24 bytes.
    const qsizetype rowBytes = qsizetype(a.width()) * 8;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(rowBytes)) != 0)
            return false;
    }
    return true;
}

} // namespace

qint64 LosslessOptimizationResult::savedByteCount() const
{
    return std::max<qint64>(originalData.size() - optimizedData.size(), 0);
}

QString LosslessOptimizationResult::summary() const
{
    if (!hasSavings())
        return L10n::string(QStringLiteral("losslessCompression.result.noSavings"));
    const QLocale locale;
    // Going from 1000 to 750 bytes gives 25. The divisor of 1 keeps the expression defined for
    // empty data, which has already returned above as having no savings.
    const double percent = double(savedByteCount()) / double(originalData.isEmpty() ? 1 : originalData.size()) * 100;
    return L10n::format(QStringLiteral("losslessCompression.result.saved"),
                        locale.formattedDataSize(originalData.size(), 1, QLocale::DataSizeSIFormat),
                        locale.formattedDataSize(optimizedData.size(), 1, QLocale::DataSizeSIFormat), percent);
}

namespace LosslessImageOptimizer {

std::vector<QByteArray> pngCandidates(const QImage& bitmap)
{
    std::vector<QByteArray> candidates;
    for (const int level : {6, 9}) {
        if (auto encoded = ImageCodecs::encodePNG(bitmap, level); encoded && !encoded->isEmpty())
            candidates.push_back(std::move(*encoded));
    }
    return candidates;
}

LosslessOptimizationResult optimize(const QByteArray& data, const std::optional<PlatformImage>& image)
{
    LosslessOptimizationResult result{data, data};
    // Without a picture of the given data nothing can be shown to be equal
    // to it, so nothing replaces it.
    const std::optional<QImage> reference = exactPixels(data);
    if (!reference)
        return result;
    std::vector<QByteArray> candidates;
    if (image && image->hasBitmap()) {
        if (std::optional<QByteArray> png = pngData(*image))
            candidates.push_back(std::move(*png));
        for (QByteArray& candidate : pngCandidates(image->bitmap))
            candidates.push_back(std::move(candidate));
    }
    if (const auto decoded = ImageCodecs::decode(data)) {
        for (QByteArray& candidate : pngCandidates(*decoded))
            candidates.push_back(std::move(candidate));
    }
    for (const QByteArray& candidate : candidates) {
        // Measured against the best so far, before the costlier decode: after a 900-byte candidate
        // is kept, one of 950 or another of 900 is skipped, so the earliest wins a tie.
        if (candidate.size() >= result.optimizedData.size())
            continue;
        const std::optional<QImage> pixels = exactPixels(candidate);
        if (pixels && samePixels(*pixels, *reference))
            result.optimizedData = candidate;
    }
    return result;
}

std::optional<LosslessOptimizationResult> optimizeImage(const PlatformImage& image)
{
    // Only a failed first encoding gives nothing; from here on a result is returned even if it
    // saves no bytes.
    const std::optional<QByteArray> data = pngData(image);
    if (!data)
        return std::nullopt;
    return optimize(*data, image);
}

} // namespace LosslessImageOptimizer
} // namespace nilt
