/*
 * Builds mask pictures from byte masks, tells whether a bitmap is grayscale, and samples colours
 * under a selection. The mask makers write their pixels through one shared template, and
 * grayscaleImage then notes the result's cache key in a process-wide set. The grayscale test asks
 * that set first and reads pixels when the key is not there. Colour sampling stands apart and
 * scans its buffers twice, once to count and once to pick.
 */
#include "pixels/ImageEditorSelectionMaskImages.h"

#include "platform/ImageLimits.h"
#include "platform/KnownImageKeys.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

// A w × h working bitmap whose every pixel `pixel(index, at)` writes at
// `at`, the index counting row by row; nothing past the image limits.
template <typename Pixel>
std::optional<PlatformImage> maskPicture(qint64 w, qint64 h, Pixel pixel)
{
    // Checked on the 64-bit sides, before they are narrowed to int and multiplied into an index.
    if (!ImageLimits::allows(w, h))
        return std::nullopt;
    auto bitmap = makeWorkingBitmap(QSize(int(w), int(h)));
    if (!bitmap)
        return std::nullopt;
    for (qint64 y = 0; y < h; ++y) {
        uchar* target = bitmap->scanLine(int(y));
        for (qint64 x = 0; x < w; ++x)
            pixel(std::size_t(y * w + x), target + 4 * x);
    }
    return PlatformImage(std::move(*bitmap));
}

// The bitmaps last known grayscale.
KnownImageKeys<64>& knownGrayscaleKeys()
{
    // A key missing here costs isGrayscaleBitmap a full read, not a wrong answer.
    static KnownImageKeys<64> known;
    return known;
}

std::atomic<std::int64_t> grayscalePixelsReadHere = 0;

// A row's pixels each with its four bytes alike: a pixel turned by a byte
// is then itself. Without an early way out, so that it runs in vectors.
bool isGrayscaleRow(const quint32* row, int width)
{
    quint32 differs = 0;
    // Rotates the pixel by one byte and keeps the bits that change: 0x40404040 gives 0, while
    // 0xFF404040 becomes 0x404040FF and leaves 0xBF0000BF.
    for (int x = 0; x < width; ++x)
        differs |= row[x] ^ ((row[x] << 8) | (row[x] >> 24));
    return differs == 0;
}

} // namespace

bool isGrayscaleBitmap(const QImage& bitmap)
{
    // A bitmap in another format is refused unread, even if it looks gray. Alpha counts too, so
    // opaque black (0, 0, 0, 255) is not grayscale here.
    if (bitmap.isNull() || bitmap.format() != workingFormat)
        return false;
    const qint64 key = bitmap.cacheKey();
    auto& known = knownGrayscaleKeys();
    if (known.holds(key))
        return true;
    const int width = bitmap.width();
    int y = 0;
    while (y < bitmap.height() && isGrayscaleRow(reinterpret_cast<const quint32*>(bitmap.constScanLine(y)), width))
        ++y;
    // The row that failed was read as well, hence y + 1: a failure at y = 3 in a bitmap 8 wide
    // counts 32 pixels. When all rows pass, y equals the height and the minimum drops the extra
    // row.
    if (const QCoreApplication* application = QCoreApplication::instance();
        application && QThread::currentThread() == application->thread())
        grayscalePixelsReadHere.fetch_add(std::int64_t(std::min(y + 1, bitmap.height())) * width,
                                          std::memory_order_relaxed);
    if (y < bitmap.height())
        return false;
    known.note(key);
    return true;
}

bool isKnownGrayscaleBitmap(const QImage& bitmap)
{
    return !bitmap.isNull() && bitmap.format() == workingFormat && knownGrayscaleKeys().holds(bitmap.cacheKey());
}

std::int64_t grayscalePixelsReadOnMainThread() { return grayscalePixelsReadHere.load(std::memory_order_relaxed); }

// The pixels are not checked: a bitmap noted wrongly is reported as grayscale until its key
// changes.
void noteGrayscaleBitmap(const QImage& bitmap)
{
    if (!bitmap.isNull() && bitmap.format() == workingFormat)
        knownGrayscaleKeys().note(bitmap.cacheKey());
}

std::optional<PlatformImage> grayscaleImage(qint64 width, qint64 height, std::span<const std::uint8_t> bytes)
{
    // Sides below 1 count as 1, so a 0 × 0 mask needs exactly one byte and an empty span gives
    // nothing.
    const qint64 w = std::max<qint64>(1, width);
    const qint64 h = std::max<qint64>(1, height);
    qint64 count = 0;
    // Once the product is known not to overflow and to equal the byte count, the lambda below can
    // index bytes without a check.
    if (__builtin_mul_overflow(w, h, &count) || std::uint64_t(count) != bytes.size())
        return std::nullopt;
    std::optional<PlatformImage> made =
        maskPicture(w, h, [&](std::size_t index, uchar* pixel) { std::fill_n(pixel, 4, bytes[index]); });
    // Noted after the last pixel is written, since a later write would change the key.
    if (made)
        noteGrayscaleBitmap(made->bitmap);
    return made;
}

std::optional<PlatformImage> grayscaleImageFitted(qint64 width, qint64 height, std::span<const std::uint8_t> bytes,
                                                  bool inverted, QSizeF targetSize)
{
    std::optional<PlatformImage> image;
    if (inverted) {
        std::vector<std::uint8_t> flipped(bytes.begin(), bytes.end());
        for (std::uint8_t& byte : flipped)
            byte = std::uint8_t(255 - byte);
        image = grayscaleImage(width, height, flipped);
    } else {
        image = grayscaleImage(width, height, bytes);
    }
    if (!image || image->size == targetSize)
        return image;
    // Written as negated comparisons so that a NaN side is refused too.
    if (!(targetSize.width() > 0) || !(targetSize.height() > 0))
        return std::nullopt;
    auto fitted = makeWorkingImage(targetSize);
    if (!fitted)
        return std::nullopt;
    QPainter painter(&fitted->bitmap);
    // Replaces the target's pixels, alpha included, instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(fitted->bitmap.size())), image->bitmap);
    // Ended before the return, as the image must not be moved out while a painter is active on it.
    painter.end();
    return fitted;
}

std::optional<PlatformImage> blackAndWhiteImage(qint64 width, qint64 height, std::span<const std::uint8_t> bytes)
{
    const qint64 w = std::max<qint64>(1, width);
    const qint64 h = std::max<qint64>(1, height);
    return maskPicture(w, h, [&](std::size_t index, uchar* pixel) {
        // Any nonzero byte is white, 1 as much as 255, and an index past the end is black.
        const uchar tone = index < bytes.size() && bytes[index] != 0 ? 255 : 0;
        pixel[0] = tone;
        pixel[1] = tone;
        pixel[2] = tone;
        pixel[3] = 255;
    });
}

void appendDistinctColor(const RGBAColor& color, std::vector<RGBAColor>& colors)
{
    for (const RGBAColor& listed : colors) {
        const double dr = listed.red - color.red;
        const double dg = listed.green - color.green;
        const double db = listed.blue - color.blue;
        // Grays 0.500 and 0.505 lie about 0.0087 apart, so the second is dropped; 0.506 lies about
        // 0.0104 away and is added.
        if (std::sqrt(dr * dr + dg * dg + db * db) <= 0.01)
            return;
    }
    colors.push_back(color);
}

std::vector<RGBAColor> selectedPixelColorSamples(qint64 width, qint64 height, std::span<const std::uint8_t> mask,
                                                 std::span<const std::uint8_t> pixels, qint64 bytesPerRow)
{
    constexpr std::size_t maximumSamples = 48;
    std::vector<RGBAColor> colors;
    if (mask.empty() || width <= 0 || height <= 0 || bytesPerRow < 4 * width)
        return colors;
    // Only the pixels both buffers hold: a short buffer is a caller's fault,
    // and reading past it is not an answer.
    const qint64 rows = std::min<qint64>(height, qint64(mask.size()) / width);
    // The last row needs its pixels but no padding: 3 rows of 10 pixels at 48 bytes a row need 2 ×
    // 48 + 40 = 136 bytes.
    if (rows <= 0 || qint64(pixels.size()) < (rows - 1) * bytesPerRow + 4 * width)
        return colors;
    // Both passes use this one test, so a pixel's rank in the count is its rank in the pick. It
    // also keeps alpha above zero for the division below.
    const auto qualifies = [&](qint64 x, qint64 y) {
        return mask[std::size_t(y * width + x)] != 0 && pixels[std::size_t(y * bytesPerRow + 4 * x + 3)] > 8;
    };
    qint64 count = 0;
    for (qint64 y = 0; y < rows; ++y)
        for (qint64 x = 0; x < width; ++x)
            count += qualifies(x, y) ? 1 : 0;
    if (count == 0)
        return colors;
    std::vector<qint64> chosen;
    if (count < 49) {
        chosen.resize(std::size_t(count));
        for (qint64 n = 0; n < count; ++n)
            chosen[std::size_t(n)] = n;
    } else {
        // Spreads 48 ranks from 0 to count - 1: for 100 pixels the step is 99 / 47, giving 0, 2, 4
        // and at last 99.
        for (qint64 j = 0; j < 48; ++j)
            chosen.push_back(qint64(std::round(double(j) * double(count - 1) / 47.0)));
    }
    std::size_t next = 0;
    qint64 n = 0;
    for (qint64 y = 0; y < rows && next < chosen.size(); ++y) {
        for (qint64 x = 0; x < width && next < chosen.size(); ++x) {
            if (!qualifies(x, y))
                continue;
            // The chosen ranks ascend, so one cursor over them is enough, and the scan stops once
            // it reaches the end.
            if (n == chosen[next]) {
                while (next < chosen.size() && chosen[next] == n)
                    ++next;
                const std::uint8_t* p = pixels.data() + y * bytesPerRow + 4 * x;
                const double alpha = p[3] / 255.0;
                // Undoes the premultiplication: 64 at alpha 128 gives 0.5. A colour byte above its
                // alpha would pass 1 and is held there.
                const auto straight = [alpha](std::uint8_t c) { return std::min(c / 255.0 / alpha, 1.0); };
                appendDistinctColor(RGBAColor{straight(p[0]), straight(p[1]), straight(p[2]), 1}, colors);
                if (colors.size() >= maximumSamples)
                    return colors;
            }
            ++n;
        }
    }
    return colors;
}

} // namespace nilt
