#include "pixels/PremultipliedValidity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace nilt {
namespace {

// A valid image of an odd width, so rows end in pixels past whole groups.
QImage validImage()
{
    QImage image(37, 5, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const uint8_t alpha = uint8_t((x * 29 + y * 7) % 256);
            const uint8_t pixel[4] = {uint8_t(alpha / 2), alpha, uint8_t(alpha / 3), alpha};
            std::memcpy(row + 4 * x, pixel, 4);
        }
    }
    return image;
}

// Through the look this processor takes and the one of processors without
// AVX2.
TEST(PremultipliedValidity, ARowHoldsNoColourAboveItsAlpha)
{
    using Look = std::function<bool(const uint8_t*, int)>;
    std::vector<Look> looks{PremultipliedValidity::rowHolds};
    if (__builtin_cpu_supports("sse4.1"))
        looks.push_back(
            [](const uint8_t* row, int width) { return *PremultipliedValidity::rowHoldsFourAtATime(row, width); });
    for (const Look& holds : looks) {
        const QImage valid = validImage();
        for (int y = 0; y < valid.height(); ++y)
            EXPECT_TRUE(holds(valid.constScanLine(y), valid.width())) << "row " << y;
        // One colour byte above its alpha, in a whole group and in a row's
        // last pixels past them, in each channel.
        for (const auto& [x, channel] : {std::pair(3, 0), std::pair(20, 1), std::pair(36, 2), std::pair(33, 0)}) {
            QImage invalid = validImage();
            uint8_t* pixel = invalid.scanLine(2) + 4 * x;
            pixel[3] = 10;
            pixel[channel] = 11;
            EXPECT_FALSE(holds(invalid.constScanLine(2), invalid.width())) << x << " channel " << channel;
        }
    }
}

TEST(PremultipliedValidity, IsKnownFromTheWritersWordUntilTheNextWrite)
{
    QImage written = validImage();
    EXPECT_FALSE(PremultipliedValidity::holds(written));
    PremultipliedValidity::keep(written);
    EXPECT_TRUE(PremultipliedValidity::holds(written));
    const QImage shared = written;
    EXPECT_TRUE(PremultipliedValidity::holds(shared)) << "the same pixels";
    written.bits()[0] = 200;
    EXPECT_FALSE(PremultipliedValidity::holds(written)) << "a write changes what is known";
}

} // namespace
} // namespace nilt
