/*
 * Finds the smallest rectangle holding every pixel whose alpha is not 0, in bitmap pixels or
 * scaled to a PlatformImage's own size. The bitmap is read row by row, from the left to the first
 * visible pixel and from the right only as far as the bounds could still grow. Formats whose alpha
 * byte is not known here are converted first. A count of the bytes in the bitmaps scanned is kept
 * for each thread.
 */
#include "pixels/ImageEditorVisiblePixelBounds.h"

#include "platform/ConversionsOnThisThread.h"
#include "platform/LargeImageBuffer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace nilt {
namespace {

// The byte offset of alpha within a pixel of a 32-bit format.
std::optional<int> alphaOffset(QImage::Format format)
{
    // RGBA8888 is defined by byte order, so alpha is byte 3 on any machine. ARGB32 is a 32-bit
    // word with alpha on top, so its place in memory follows the machine's byte order.
    switch (format) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return 3;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;
    default:
        return std::nullopt;
    }
}

// Finds visible pixels two at a time: a transparent layer's rows are read
// whole, 64 MiB for a 4096 × 4096 canvas, on the turn a menu opens.
class VisibleAlphaRow {
public:
    explicit VisibleAlphaRow(int offset)
    {
        // Built as bytes and copied into the word, so the mask matches pixels loaded the same way
        // in either byte order. For offset 3, bytes 3 and 7 are set.
        std::array<uchar, 8> pattern{};
        pattern[std::size_t(offset)] = pattern[std::size_t(4 + offset)] = 0xFF;
        std::memcpy(&pairAlphas_, pattern.data(), sizeof pairAlphas_);
        offset_ = offset;
    }
    // The first column of `from`...`to` (inclusive, `step` 1 or -1) whose
    // alpha is not 0, or -1.
    int first(const uchar* row, int from, int to, int step) const
    {
        int x = from;
        const auto visible = [&](int at) { return row[4 * std::ptrdiff_t(at) + offset_] != 0; };
        // Pairs that start (going right) or end (going left) at x.
        while (step > 0 ? x + 1 <= to : x - 1 >= to) {
            const int pair = step > 0 ? x : x - 1;
            std::uint64_t word = 0;
            // Copied rather than read through a pointer, since a pair may start at an address that
            // is not a multiple of 8.
            std::memcpy(&word, row + 4 * std::ptrdiff_t(pair), sizeof word);
            // One of the two is visible; if it is not x, the nearer one in the direction of
            // travel, it must be the other.
            if ((word & pairAlphas_) != 0)
                return visible(x) ? x : x + step;
            x += 2 * step;
        }
        // An odd count leaves one column to test alone: 0 to 4 reads 0-1 and 2-3, then 4. After an
        // even count x is already past `to` and must not be read.
        return x == to + step || !visible(x) ? -1 : x;
    }

private:
    std::uint64_t pairAlphas_ = 0;
    int offset_ = 0;
};

// Only ever added to, so a caller measures a scan by the difference between two readings.
thread_local std::int64_t visiblePixelBytesScanned = 0;

} // namespace

std::optional<QRect> visiblePixelBounds(const QImage& source)
{
    if (source.isNull())
        return std::nullopt;
    // Without an alpha channel every pixel counts as visible, so nothing is read.
    if (!source.hasAlphaChannel())
        return source.rect();
    if (isKnownClear(source))
        return std::nullopt;
    QImage converted;
    std::optional<int> offset = alphaOffset(source.format());
    if (!offset) {
        converted = convertedOnThisThread(source, QImage::Format_RGBA8888_Premultiplied);
        offset = 3;
    }
    const QImage& image = converted.isNull() ? source : converted;
    // Adds the whole size of the bitmap scanned, the converted one if there is one, though rows
    // may be read only in part.
    visiblePixelBytesScanned += image.sizeInBytes();
    const VisibleAlphaRow alphas(*offset);
    const int width = image.width();
    // Start values that any visible pixel replaces; minY below 0 also means that none has been
    // found yet.
    int minX = width, maxX = -1, minY = -1, maxY = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        const int first = alphas.first(row, 0, width - 1, 1);
        if (first < 0)
            continue;
        // Only the part of the row outside the bounds so far can widen them.
        int last = first;
        // With columns 10 to 50 found in a width of 100, a row first visible at 30 is searched
        // from 99 down to 51. If nothing is there, `last` falls back to 30, which leaves maxX at
        // 50.
        if (const int bound = std::max(first, maxX); bound < width - 1) {
            const int found = alphas.first(row, width - 1, bound + 1, -1);
            last = found < 0 ? first : found;
        }
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        if (minY < 0)
            minY = y;
        maxY = y;
    }
    if (minY < 0)
        return std::nullopt;
    // Both corners are included, so columns 10 to 50 make a width of 41.
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

std::int64_t visiblePixelBytesScannedOnThisThread() { return visiblePixelBytesScanned; }

std::optional<QRectF> visiblePixelBounds(const PlatformImage& image)
{
    // Checked before the bitmap is scanned; the overload below checks again because it can be
    // called directly and divides by these sizes.
    if (!image.hasBitmap() || image.bitmap.width() == 0 || image.bitmap.height() == 0)
        return std::nullopt;
    return visiblePixelBounds(image, visiblePixelBounds(image.bitmap));
}

// Takes bounds already found, so scaling them costs no second scan.
std::optional<QRectF> visiblePixelBounds(const PlatformImage& image, const std::optional<QRect>& pixels)
{
    if (!image.hasBitmap() || image.bitmap.width() == 0 || image.bitmap.height() == 0)
        return std::nullopt;
    if (!pixels)
        return std::nullopt;
    // Units of the image's size per bitmap pixel, each way apart. A bitmap 200 wide shown at 100
    // gives 0.5, so pixels from 20, 40 wide, become 10 and 20.
    const double sx = image.size.width() / image.bitmap.width();
    const double sy = image.size.height() / image.bitmap.height();
    return QRectF(pixels->x() * sx, pixels->y() * sy, pixels->width() * sx, pixels->height() * sy);
}

} // namespace nilt
