// A smooth scaling down made beside the window takes no thread of Qt's
// global pool, and each pixel is the average of the source it covers.
#include "support/HeldThreadPool.h"

#include "platform/SmoothScaling.h"

#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace nilt {
namespace {

QImage grey(int width, const std::vector<int>& values, QImage::Format format = QImage::Format_RGBA8888_Premultiplied)
{
    const int height = int(values.size()) / width;
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = values[std::size_t(y * width + x)];
            image.setPixel(x, y, qRgba(v, v, v, 255));
        }
    return image;
}

std::vector<int> greys(const QImage& image)
{
    std::vector<int> values;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            values.push_back(qRed(image.pixel(x, y)));
    return values;
}

TEST(SmoothScaledDownOffQtsPool, EachPixelAveragesTheSourceItCovers)
{
    const struct {
        const char* name;
        QImage source;
        QSize size;
        std::vector<int> expected;
    } cases[] = {
        // Halved: each pixel the mean of a 2 x 2 block.
        {"halved",
         grey(4, {0, 40, 100, 100, 80, 120, 100, 100, 10, 10, 0, 0, 10, 10, 0, 255}),
         {2, 2},
         {60, 100, 10, 64}},
        // Three to two: the middle pixel counts half for each side.
        {"three to two", grey(3, {0, 90, 180}), {2, 1}, {30, 150}},
        // To one pixel: the mean of all.
        {"to one", grey(2, {0, 255, 255, 0}), {1, 1}, {128}},
    };
    for (const auto& c : cases) {
        const QImage scaled = smoothScaledDownOffQtsPool(c.source, c.size);
        ASSERT_EQ(scaled.size(), c.size) << c.name;
        EXPECT_EQ(greys(scaled), c.expected) << c.name;
        EXPECT_EQ(qAlpha(scaled.pixel(0, 0)), 255) << c.name;
    }
}

// Premultiplied colours stay within their alpha, and straight ones are
// averaged premultiplied: a clear pixel's colour adds nothing.
TEST(SmoothScaledDownOffQtsPool, AveragesPremultiplied)
{
    QImage straight(2, 1, QImage::Format_ARGB32);
    straight.setPixel(0, 0, qRgba(255, 0, 0, 0));
    straight.setPixel(1, 0, qRgba(0, 0, 255, 255));
    const QImage scaled = smoothScaledDownOffQtsPool(straight, QSize(1, 1));
    EXPECT_EQ(scaled.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(scaled.pixel(0, 0), qRgba(0, 0, 128, 128));
}

// Qt would split a scaling of this size over its pool and wait for it.
TEST(SmoothScaledDownOffQtsPool, EndsWhileQtsGlobalPoolIsHeldAndCloseToQtsOwn)
{
    QImage source(1500, 900, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgba((x / 3) % 256, (y / 5) % 256, ((x + y) / 7) % 256, 255));
    const QSize size(611, 367);
    test::HeldThreadPool held(*QThreadPool::globalInstance());
    ASSERT_TRUE(held.holdsEveryThread());
    QImage scaled;
    EXPECT_TRUE(held.endsWhileHeld([&] { return smoothScaledDownOffQtsPool(source, size); }, scaled))
        << "the scaling waited for Qt's global pool";
    ASSERT_EQ(scaled.size(), size);
    const QImage qts = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    int largest = 0;
    for (int y = 1; y + 1 < size.height(); ++y)
        for (int x = 1; x + 1 < size.width(); ++x) {
            const QRgb a = scaled.pixel(x, y);
            const QRgb b = qts.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(largest, 3);
}

} // namespace
} // namespace nilt
