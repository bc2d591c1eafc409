/*
 * Compares rasters row by row with memcmp, either for a yes or no or for the rectangle enclosing
 * the differences. The image comparison converts both sides to the working format first, while the
 * two bounds functions compare raw bytes as they are. Those two check their input and then share
 * one scan, which relies on these checks and takes a stride for each buffer.
 */
#include "pixels/ImageEditorPixelEquality.h"

#include <cstddef>
#include <cstring>
#include <limits>

namespace nilt {

bool haveSamePixels(const PlatformImage& a, const PlatformImage& b)
{
    if (a == b)
        return true;
    if (a.size != b.size || a.bitmap.isNull() != b.bitmap.isNull())
        return false;
    // Two images without bitmaps count as the same once their sizes agree.
    if (a.bitmap.isNull())
        return true;
    const QImage left = toWorkingFormat(a.bitmap);
    const QImage right = toWorkingFormat(b.bitmap);
    if (left.size() != right.size())
        return false;
    // Only the pixel bytes of a row are compared, so padding at the end of a scan line cannot make
    // equal images differ.
    const auto rowBytes = std::size_t(left.width()) * 4;
    for (int y = 0; y < left.height(); ++y) {
        if (std::memcmp(left.constScanLine(y), right.constScanLine(y), rowBytes) != 0)
            return false;
    }
    return true;
}

namespace {

// The bounding rectangle of the pixels where two rasters of one shape
// differ; empty when they are equal.
QRect differingBounds(const uchar* a, qsizetype strideA, const uchar* b, qsizetype strideB, int width, int height,
                      int pixelBytes)
{
    const auto rowBytes = std::size_t(width) * std::size_t(pixelBytes);
    int top = -1;
    int bottom = -1;
    // These starting values make the first differing row search the full width from both ends. If
    // row 3 differs at columns 4 and 7, left is 4 and right 7; a difference at column 2 in row 5
    // then moves only left, giving columns 2 to 7 and rows 3 to 5.
    int left = width;
    int right = -1;
    for (int y = 0; y < height; ++y) {
        const uchar* p = a + y * strideA;
        const uchar* q = b + y * strideB;
        if (std::memcmp(p, q, rowBytes) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        // Only the columns outside what is known to differ are looked at.
        for (int x = 0; x < left; ++x) {
            if (std::memcmp(p + x * pixelBytes, q + x * pixelBytes, std::size_t(pixelBytes)) != 0) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (std::memcmp(p + x * pixelBytes, q + x * pixelBytes, std::size_t(pixelBytes)) != 0) {
                right = x;
                break;
            }
        }
    }
    if (top < 0)
        return QRect();
    // This QRect constructor takes inclusive corners, so the last differing column and row go in
    // without adding 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

std::optional<QRect> differingPixelBounds(const QImage& a, const QImage& b)
{
    // Formats that pack several pixels into a byte are refused, since the scan steps by whole
    // bytes.
    if (a.isNull() || b.isNull() || a.size() != b.size() || a.format() != b.format() || a.depth() % 8 != 0)
        return std::nullopt;
    if (a.constBits() == b.constBits())
        return QRect();
    return differingBounds(a.constBits(), a.bytesPerLine(), b.constBits(), b.bytesPerLine(), a.width(), a.height(),
                           a.depth() / 8);
}

std::optional<QRect> differingByteBounds(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, qint64 width,
                                         qint64 height)
{
    qint64 count = 0;
    // The sides must fit the int coordinates of QRect, and the product is checked for overflow
    // before it is compared with the byte counts.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max()
        || __builtin_mul_overflow(width, height, &count) || std::uint64_t(count) != a.size() || a.size() != b.size())
        return std::nullopt;
    if (a.data() == b.data())
        return QRect();
    // Mask rows are packed, so the stride is the width itself.
    return differingBounds(a.data(), qsizetype(width), b.data(), qsizetype(width), int(width), int(height), 1);
}

} // namespace nilt
