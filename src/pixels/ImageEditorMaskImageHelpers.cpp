/*
 * Applies, shifts, inverts and previews masks, and turns raw gray bytes into images. Some
 * functions composite through renderedImage and drawImage; the others write pixels directly, four
 * bytes each with alpha last. The byte-based ones expect tightly packed rows, one byte per pixel,
 * top row first, and answer a mismatched count with an image that has the requested point size but
 * no bitmap.
 */
#include "pixels/ImageEditorMaskImageHelpers.h"

#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "platform/ImageLimits.h"
#include "platform/LargeImageBuffer.h"
#include "platform/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstring>

namespace nilt {

std::optional<PlatformImage> imageApplyingMask(const PlatformImage& image, const PlatformImage& mask)
{
    // Image and mask are both drawn into this rect, so a mask of another size is stretched to the
    // image.
    const QRectF whole(QPointF(0, 0), image.size);
    return ImageEditorImageProcessing::renderedImage(image.size, [&](QPainter& painter, const QRectF& rect) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        ImageEditorImageProcessing::drawImage(painter, rect.height(), image, whole);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        ImageEditorImageProcessing::drawImage(painter, rect.height(), mask, whole);
    });
}

std::optional<PlatformImage> offsetImage(const PlatformImage& image, double dx, double dy)
{
    return ImageEditorImageProcessing::renderedImage(image.size, [&](QPainter& painter, const QRectF& rect) {
        // The rect is in the bottom-left drawing space, so a positive dy moves the picture up. The
        // canvas keeps the image's size: what slides past an edge is cut off, and the side left
        // behind stays transparent.
        ImageEditorImageProcessing::drawImage(painter, rect.height(), image, QRectF(QPointF(dx, dy), image.size));
    });
}

PlatformImage opaqueGrayImage(qint64 width, qint64 height, std::span<const uint8_t> bytes, QSizeF pointSize,
                              LargeBufferReuse reuse)
{
    const PlatformImage empty(pointSize, QImage());
    // The byte count is compared in 64 bits after the limits, so the product
    // cannot overflow.
    if (!ImageLimits::allows(width, height) || qint64(bytes.size()) != width * height)
        return empty;
    // Every row is written: a large canvas's picture, tens of megabytes first
    // touched, comes in huge pages and is drawn in bands on the helpers.
    QImage bitmap = largeImage(QSize(int(width), int(height)), workingFormat, reuse);
    if (bitmap.isNull())
        return empty;
    // Taken once before the work is split: the non-const bits() may detach the bitmap, which must
    // not happen while several bands write to it.
    uchar* const bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    parallelRows(int(height), 64, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            // Bitmap rows step by their stride, which may include padding, while source rows step
            // by exactly width bytes.
            uint8_t* row = bits + qsizetype(y) * stride;
            const uint8_t* values = bytes.data() + qint64(y) * width;
            for (int x = 0; x < int(width); ++x) {
                row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = values[x];
                row[4 * x + 3] = 255;
            }
        }
    });
    return PlatformImage(pointSize, std::move(bitmap));
}

PlatformImage aspectFitThumbnail(double width, double height, const PlatformImage& image)
{
    const QSizeF box(width, height);
    // The smaller ratio makes both sides fit: 400 x 200 in a 100 x 100 box gives 0.25 and a 100 x
    // 50 drawing. Smaller images are enlarged. The lower bound of 1 prevents a division by zero.
    const double scale =
        std::min(width / std::max(1.0, image.size.width()), height / std::max(1.0, image.size.height()));
    const QSizeF drawn(image.size.width() * scale, image.size.height() * scale);
    if (auto thumbnail = ImageEditorImageProcessing::centeredImage(image, box, box, drawn))
        return *thumbnail;
    return PlatformImage(box, QImage());
}

PlatformImage fittedThumbnailImage(qint64 width, qint64 height, std::span<const uint8_t> bytes, QSizeF targetSize)
{
    const PlatformImage empty(targetSize, QImage());
    if (width < 1 || height < 1 || !ImageLimits::allows(width, height) || qint64(bytes.size()) != width * height)
        return empty;
    const std::optional<QSize> box = pixelSizeForPoints(targetSize);
    std::optional<QImage> bitmap = box ? makeWorkingBitmap(*box) : std::nullopt;
    if (!bitmap)
        return empty;
    const qint64 boxWidth = bitmap->width();
    const qint64 boxHeight = bitmap->height();
    // Worked in pixels of the box. A 400 x 200 mask in 100 x 100 gets scale 0.25, a drawn size of
    // 100 x 50 and offsets of 0 and 25.
    const double scale = std::min(double(boxWidth) / double(width), double(boxHeight) / double(height));
    // The drawn size never exceeds the box: the scale fits the longer side
    // exactly and rounding the shorter one cannot pass the box.
    const qint64 drawnWidth = std::clamp<qint64>(qint64(std::round(double(width) * scale)), 1, boxWidth);
    // The lower bound keeps a very thin mask visible: 1000 x 1 at scale 0.1 would otherwise round
    // to a height of 0.
    const qint64 drawnHeight = std::clamp<qint64>(qint64(std::round(double(height) * scale)), 1, boxHeight);
    const qint64 offsetX = (boxWidth - drawnWidth) / 2;
    const qint64 offsetY = (boxHeight - drawnHeight) / 2;
    for (qint64 i = 0; i < drawnHeight; ++i) {
        // Nearest sampling without averaging: at scale 0.25, drawn row 49 reads source row 196.
        // The min keeps a rounded-up division inside the last row, as the one below does for
        // columns.
        const qint64 sourceRow = std::min(height - 1, qint64(double(i) / scale));
        const uint8_t* source = bytes.data() + sourceRow * width;
        uint8_t* row = bitmap->scanLine(int(offsetY + i)) + 4 * offsetX;
        for (qint64 j = 0; j < drawnWidth; ++j) {
            const uint8_t v = source[std::min(width - 1, qint64(double(j) / scale))];
            row[4 * j] = row[4 * j + 1] = row[4 * j + 2] = v;
            row[4 * j + 3] = 255;
        }
    }
    return PlatformImage(targetSize, std::move(*bitmap));
}

std::optional<PlatformImage> invertedMaskImage(const PlatformImage& mask)
{
    if (!mask.hasBitmap())
        return std::nullopt;
    const QImage bitmap = toWorkingFormat(mask.bitmap);
    const qint64 w = std::max(1, bitmap.width());
    const qint64 h = std::max(1, bitmap.height());
    std::vector<uint8_t> bytes(std::size_t(w * h));
    for (qint64 y = 0; y < h; ++y) {
        const uchar* row = bitmap.constScanLine(int(y));
        // Only alpha is read and the mask's colours are ignored: alpha 255 becomes 0 and 64
        // becomes 191. The result goes on as gray values, one byte per pixel without row padding.
        for (qint64 x = 0; x < w; ++x)
            bytes[std::size_t(y * w + x)] = uint8_t(255 - row[4 * x + 3]);
    }
    return grayscaleImage(w, h, bytes);
}

} // namespace nilt
