// The paint bucket's bytes against a plain pixel-by-pixel flood: the
// scanline fill, its shortcut for pixels equal to the seed and the painting
// of only the filled span must not change a single byte. Large copies that
// reuse a freed buffer must carry the new image's bytes, not the old ones.
#include "pixels/ImageEditorPaintBucketFill.h"
#include "platform/LargeImageBuffer.h"
#include "platform/PlatformImage.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace nilt {
namespace {

// Patches of four colours, with near-duplicates of the seed colour, so that
// tolerance, walls and diagonal-only contacts all matter.
QImage patchwork(int width, int height)
{
    QImage image(width, height, workingFormat);
    // The second colour is 3 off in red and 1 off in green from the first. That is a distance of
    // sqrt(10) / 255, about 0.012, so tolerance 0.02 joins the two and tolerance 0 keeps them
    // apart.
    const QRgb colours[] = {qRgba(200, 200, 200, 255), qRgba(203, 199, 200, 255), qRgba(20, 40, 60, 255),
                            qRgba(100, 0, 0, 128)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A fixed hash instead of random numbers, so a failure repeats. At (0, 0) it is 0 and
            // picks colour 0; at (1, 0) it is 7919, and 7919 >> 3 = 989, 989 % 4 = 1 picks the
            // near-duplicate.
            const unsigned h = unsigned(x * 7919 + y * 104729) ^ unsigned((x / 3) * (y / 5) * 31);
            image.setPixel(x, y, colours[(h >> 3) % 4]);
        }
    }
    return image;
}

// Works in two passes: the first marks the pixels to paint by reading the source alone, the second
// blends into a copy. A painted pixel can therefore never alter which pixels match.
QImage referenceFill(const QImage& source, QPoint seed, double tolerance, bool contiguous, const RGBAColor& colour)
{
    const auto bytes = [&](int x, int y) { return source.constScanLine(y) + x * 4; };
    const std::uint8_t* s = bytes(seed.x(), seed.y());
    const auto matches = [&](int x, int y) {
        const std::uint8_t* p = bytes(x, y);
        double sum = 0;
        // Alpha counts like the other channels, so the distance can reach 2 rather than 1.
        for (int c = 0; c < 4; ++c)
            sum += double(p[c] - s[c]) * double(p[c] - s[c]);
        return std::sqrt(sum) / 255 <= tolerance;
    };
    std::vector<bool> in(std::size_t(source.width() * source.height()), false);
    if (contiguous) {
        std::deque<QPoint> work{seed};
        while (!work.empty()) {
            const QPoint p = work.front();
            work.pop_front();
            // Neighbours are queued unchecked, so points outside the image do arrive here. They
            // must be dropped before the index and the bytes are computed from them.
            if (p.x() < 0 || p.y() < 0 || p.x() >= source.width() || p.y() >= source.height())
                continue;
            const std::size_t i = std::size_t(p.y() * source.width() + p.x());
            // Several neighbours can queue the same pixel; skipping marked ones is what makes the
            // loop end.
            if (in[i] || !matches(p.x(), p.y()))
                continue;
            in[i] = true;
            // The four side neighbours and no diagonal ones, so patches touching at a corner stay
            // separate.
            work.insert(work.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
        }
    } else {
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                in[std::size_t(y * source.width() + x)] = matches(x, y);
    }
    QImage result = source.copy();
    const double a = colour.alpha;
    // The colour is multiplied by its alpha up front, in the byte order red, green, blue, alpha
    // that the loop below indexes.
    const double fill[] = {colour.red * a, colour.green * a, colour.blue * a, a};
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (!in[std::size_t(y * source.width() + x)])
                continue;
            std::uint8_t* p = result.scanLine(y) + x * 4;
            // With black at alpha 0.5, a byte of 200 becomes 100, while an alpha byte of 255 stays
            // 255, as 0.5 + 0.5 = 1.
            for (int c = 0; c < 4; ++c)
                p[c] = std::uint8_t(std::clamp(std::round((p[c] / 255.0 * (1 - a) + fill[c]) * 255), 0.0, 255.0));
        }
    }
    return result;
}

TEST(PaintBucketBytes, MatchThePlainFloodForEveryModeAndTolerance)
{
    const QImage source = patchwork(97, 61);
    const PlatformImage image(source);
    struct Case {
        QPoint seed;
        double tolerance;
        bool contiguous;
        RGBAColor colour;
    };
    // The seeds include the first pixel and the last, (96, 60) in a 97 by 61 image, and both modes
    // run with and without tolerance.
    const Case cases[] = {
        {{0, 0}, 0, true, {1, 0, 0, 1}},
        {{50, 30}, 0.02, true, {0, 0.5, 1, 1}},
        {{96, 60}, 0.3, true, {0, 0, 0, 0.5}},
        {{10, 40}, 0, false, {1, 1, 0, 1}},
        {{33, 7}, 0.02, false, {0.2, 0.4, 0.6, 0.25}},
    };
    for (const Case& c : cases) {
        const auto filled =
            paintBucketFilledImage(image, c.colour, c.contiguous, QPointF(c.seed) + QPointF(0.5, 0.5), 1, c.tolerance);
        ASSERT_TRUE(filled) << c.seed.x() << "," << c.seed.y();
        // Shows that the case painted something; a fill that did nothing could not pass.
        EXPECT_NE(filled->bitmap, source);
        EXPECT_EQ(filled->bitmap, referenceFill(source, c.seed, c.tolerance, c.contiguous, c.colour))
            << c.seed.x() << "," << c.seed.y() << " tolerance " << c.tolerance;
    }
    // One pixel fenced in on all four sides fills alone, at the last byte.
    QImage fenced(5, 5, workingFormat);
    fenced.fill(Qt::white);
    // White lies to the left and above, the image edge to the right and below, so at tolerance 0
    // nothing else joins.
    fenced.setPixel(4, 4, qRgba(0, 0, 0, 255));
    const auto corner = paintBucketFilledImage(PlatformImage(fenced), {1, 0, 0, 1}, true, QPointF(4.5, 4.5), 1, 0);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->bitmap, referenceFill(fenced, {4, 4}, 0, true, {1, 0, 0, 1}));
}

TEST(PaintBucketBytes, ALargeCopyInAReusedBufferHoldsTheNewBytes)
{
    QImage first(2048, 1200, workingFormat);
    first.fill(qRgba(10, 20, 30, 255));
    QImage second(2048, 1200, workingFormat);
    second.fill(qRgba(200, 100, 50, 255));
    // A differing last pixel shows whether the copy reaches the end of the buffer.
    second.setPixel(2047, 1199, qRgba(1, 2, 3, 4));
    {
        // Freed at the end of this block, before the next copy of the same size asks for memory.
        const QImage dropped = largeImageCopy(first);
    }
    const QImage copy = largeImageCopy(second);
    EXPECT_EQ(copy, second);
    QImage written = largeImageCopy(copy);
    written.setPixel(0, 0, qRgba(0, 0, 0, 0));
    EXPECT_EQ(copy, second) << "copies share no bytes";
}

} // namespace
} // namespace nilt
