#include "render/ImageEditorImageBlend.h"

#include "pixels/PixelMath.h"
#include "pixels/PremultipliedValidity.h"
#include "platform/ParallelRows.h"
#include "render/ImageEditorBlendRows.h"
#include "render/RowStreaming.h"
#include "render/RowsBelow.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace nilt {

namespace {

// Rows handed to one thread at least, so that a band is worth its hand-off.
int minimumRowsPerBand(int width) { return std::max(1, (1 << 15) / std::max(1, width)); }

// A result past most processors' last-level cache, whose rows are written
// past the caches where they can be.
constexpr qint64 streamedResultBytes = qint64(32) << 20;

// The pixel size of a reference point size, or nothing when a side is not
// positive (or not finite).
std::optional<QSize> referencePixels(QSizeF points)
{
    if (!(points.width() > 0) || !(points.height() > 0))
        return std::nullopt;
    return pixelSizeForPoints(points);
}

// Blend-if's luma of a premultiplied pixel, from its straight values.
inline double luma(const uint8_t* p)
{
    const double* straight = PixelMath::straightTable();
    const int alpha = p[3];
    return 0.2126 * straight[alpha * 256 + p[0]] + 0.7152 * straight[alpha * 256 + p[1]]
           + 0.0722 * straight[alpha * 256 + p[2]];
}

struct BlendIfRange {
    double black = 0;
    double white = 1;

    bool isFull() const { return black == 0 && white == 1; }
    // With black at or above white the range is a single threshold at white.
    bool passes(double y) const { return black >= white ? y >= white : black <= y && y <= white; }
};

// Each end clamped to 0...1; an end that is not a number leaves that side
// open, so a corrupt value never removes pixels.
BlendIfRange clampedRange(double black, double white)
{
    return {std::isnan(black) ? 0.0 : std::clamp(black, 0.0, 1.0),
            std::isnan(white) ? 1.0 : std::clamp(white, 0.0, 1.0)};
}

} // namespace

std::optional<QImage> premultipliedBitmap(const PlatformImage& image, QSize pixels, QSizeF drawSize)
{
    if (!image.hasBitmap() || pixels.isEmpty())
        return std::nullopt;
    if (image.bitmap.size() == pixels && drawSize == QSizeF(pixels))
        return toWorkingFormat(image.bitmap);
    auto buffer = makeWorkingBitmap(pixels);
    if (!buffer)
        return std::nullopt;
    QPainter painter(&*buffer);
    // The drawing rectangle starts at the bottom left, as in a context whose
    // origin is there; with a draw size equal to the pixel size that is the
    // whole bitmap.
    const QRectF target(0, pixels.height() - drawSize.height(), drawSize.width(), drawSize.height());
    painter.drawImage(target, image.bitmap, QRectF(image.bitmap.rect()));
    painter.end();
    return buffer;
}

std::optional<QByteArray> premultipliedRGBABytes(const PlatformImage& image, int pixelWidth, int pixelHeight,
                                                 double drawWidth, double drawHeight)
{
    if (pixelWidth < 1 || pixelHeight < 1)
        return std::nullopt;
    const auto bitmap = premultipliedBitmap(image, QSize(pixelWidth, pixelHeight), QSizeF(drawWidth, drawHeight));
    if (!bitmap)
        return std::nullopt;
    const qsizetype rowBytes = qsizetype(pixelWidth) * 4;
    QByteArray bytes(rowBytes * pixelHeight, Qt::Uninitialized);
    for (int y = 0; y < pixelHeight; ++y)
        std::memcpy(bytes.data() + y * rowBytes, bitmap->constScanLine(y), size_t(rowBytes));
    return bytes;
}

std::optional<PlatformImage> compositeImage(PlatformImage backdrop, const PlatformImage& source,
                                            ImageEditorBlendMode mode, double opacity, QRect sourceBounds)
{
    const auto pixels = referencePixels(backdrop.size);
    if (!pixels || std::isnan(opacity))
        return std::nullopt;
    const double clamped = std::clamp(opacity, 0.0, 1.0);
    if (clamped == 0)
        return backdrop;
    auto result = premultipliedBitmap(backdrop, *pixels, backdrop.size);
    const auto top = premultipliedBitmap(source, *pixels, backdrop.size);
    if (!result || !top)
        return std::nullopt;
    // Drop the caller's handle first, so a backdrop moved in is written in place.
    backdrop.bitmap = QImage();

    const QRect whole(QPoint(0, 0), *pixels);
    const QRect visited = sourceBounds.isNull() ? whole : sourceBounds.intersected(whole);
    // Over a backdrop known to hold no colour above its alpha, the normal
    // kernels skip the steps such a pixel needs, and what they write holds
    // none either. Asked before the pixels are written, which changes their
    // key. Over any other backdrop visited whole, each row is looked at
    // before it is written (and again after, where it was not valid), for
    // the next merge onto the result.
    const bool normal = mode == ImageEditorBlendMode::normal;
    const bool ontoValid = normal && PremultipliedValidity::holds(*result);
    std::atomic<bool> rowsValid = normal && !ontoValid && visited == whole;
    if (!visited.isEmpty()) {
        const ImageEditorBlendRows rows(mode, clamped, qint64(visited.width()) * visited.height());
        uint8_t* bits = result->bits();
        const qsizetype stride = result->bytesPerLine();
        const uint8_t* sourceBits = top->constBits();
        const qsizetype sourceStride = top->bytesPerLine();
        const int x = visited.left();
        const int width = visited.width();
        // The result goes back to the caller, not on to another layer here:
        // past the caches' size, where normal at full opacity covers a line
        // opaquely, its old bytes need not be read in before they are
        // written (a large merge waited on memory for them).
        const bool streams = mode == ImageEditorBlendMode::normal && clamped >= 1
                             && qint64(visited.height()) * stride >= streamedResultBytes;
        // A row stored past the caches would be read back from memory.
        if (streams)
            rowsValid = false;
        const bool looksAtRows = rowsValid;
        parallelRows(visited.height(), minimumRowsPerBand(width), [&](int first, int end) {
            for (int row = first; row < end; ++row) {
                const int y = visited.top() + row;
                uint8_t* target = bits + y * stride + 4 * x;
                const uint8_t* from = sourceBits + y * sourceStride + 4 * x;
                // Each row is read right after the one above, at the same
                // columns: a large layer's rows came from memory as the
                // kernels reached them, a shape's run by run.
                const RowsBelow below = row + 1 < end ? RowsBelow{sourceStride, stride} : RowsBelow{};
                // A backdrop row found valid before it is blended takes the
                // kernel for such a backdrop, and what that writes is valid
                // too; looked at first, the row is then read from the
                // caches. Only a row that was not is looked at again.
                const bool rowWasValid = looksAtRows && PremultipliedValidity::rowHolds(target, width);
                if (streams)
                    RowStreaming::blendRowAtFullOpacity(target, from, width, below);
                else if (ontoValid || rowWasValid)
                    rows.blendRowOntoValid(target, from, width, x, y, below);
                else
                    rows.blendRow(target, from, width, x, y, below);
                if (looksAtRows && !rowWasValid && rowsValid.load(std::memory_order_relaxed)
                    && !PremultipliedValidity::rowHolds(target, width))
                    rowsValid.store(false, std::memory_order_relaxed);
            }
            if (streams)
                RowStreaming::streamedRowsDone();
        });
    }
    if (ontoValid || rowsValid)
        PremultipliedValidity::keep(*result);
    return PlatformImage(backdrop.size, std::move(*result));
}

namespace {

template <typename Test>
std::optional<PlatformImage> clearFailingPixels(const PlatformImage& layer, QSize pixels, Test&& keeps)
{
    auto buffer = premultipliedBitmap(layer, pixels, layer.size);
    if (!buffer)
        return std::nullopt;
    uint8_t* bits = buffer->bits();
    const qsizetype stride = buffer->bytesPerLine();
    const int width = pixels.width();
    parallelRows(pixels.height(), minimumRowsPerBand(width), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            uint8_t* p = bits + y * stride;
            for (int x = 0; x < width; ++x, p += 4) {
                if (p[3] != 0 && !keeps(p, x, y))
                    std::memset(p, 0, 4);
            }
        }
    });
    return PlatformImage(layer.size, std::move(*buffer));
}

} // namespace

std::optional<PlatformImage> applyBlendIfSource(const PlatformImage& layer, double black, double white)
{
    const BlendIfRange range = clampedRange(black, white);
    if (range.isFull())
        return layer;
    const auto pixels = referencePixels(layer.size);
    if (!pixels)
        return std::nullopt;
    return clearFailingPixels(layer, *pixels, [&](const uint8_t* p, int, int) { return range.passes(luma(p)); });
}

std::optional<PlatformImage> applyBlendIfUnderlying(const PlatformImage& layer, const PlatformImage& underlying,
                                                    double black, double white)
{
    const BlendIfRange range = clampedRange(black, white);
    if (range.isFull())
        return layer;
    const auto pixels = referencePixels(layer.size);
    if (!pixels)
        return std::nullopt;
    const auto below = premultipliedBitmap(underlying, *pixels, layer.size);
    if (!below)
        return std::nullopt;
    const uint8_t* belowBits = below->constBits();
    const qsizetype belowStride = below->bytesPerLine();
    return clearFailingPixels(layer, *pixels, [&](const uint8_t*, int x, int y) {
        const uint8_t* u = belowBits + y * belowStride + 4 * x;
        return u[3] != 0 && range.passes(luma(u));
    });
}

} // namespace nilt
