#include "render/adjustments/KernelTestSupport.h"

#include "render/ImageEditorAutoTone.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::Pixel;
using namespace ImageEditorAutoTone;

using Correction = std::optional<PlatformImage> (*)(const PlatformImage&);
const std::pair<const char*, Correction> corrections[] = {
    {"auto levels", autoLevelsCorrected},
    {"auto contrast", autoContrastCorrected},
    {"auto colour", autoColorCorrected},
    {"equalize", equalized},
};

std::vector<Pixel> corrected(Correction correction, const std::vector<Pixel>& pixels, int width = 0)
{
    const auto result = correction(test::platformImageOf(width > 0 ? width : int(pixels.size()), pixels));
    EXPECT_TRUE(result.has_value());
    return result ? test::pixelsOf(result->bitmap) : std::vector<Pixel>{};
}

bool isSameImage(const PlatformImage& a, const PlatformImage& b) { return a == b; }

TEST(AutoTone, NothingToCorrectReturnsTheInputItself)
{
    const PlatformImage clear = test::platformImageOf(4, std::vector<Pixel>(8, Pixel{0, 0, 0, 0}));
    const PlatformImage flat = test::platformImageOf(3, std::vector<Pixel>(6, Pixel{200, 100, 50, 255}));
    for (const auto& [name, correction] : corrections) {
        const auto result = correction(clear);
        ASSERT_TRUE(result) << name;
        EXPECT_TRUE(isSameImage(*result, clear)) << name;
        EXPECT_FALSE(correction(PlatformImage(QSizeF(3, 3), QImage()))) << name;
    }
    // One luma bin: nothing to stretch or equalise.
    EXPECT_TRUE(isSameImage(*autoContrastCorrected(flat), flat));
    EXPECT_TRUE(isSameImage(*equalized(flat), flat));
    // Auto levels: lo = hi in every channel, so every byte stays.
    EXPECT_EQ(corrected(autoLevelsCorrected, test::pixelsOf(flat.bitmap)), test::pixelsOf(flat.bitmap));
}

TEST(AutoTone, AutoColour)
{
    // A flat colour becomes the grey at the mean of its channels.
    EXPECT_EQ(corrected(autoColorCorrected, {{200, 100, 50, 255}}), (std::vector<Pixel>{{117, 117, 117, 255}}));
    // Pure red: red's gain is 1/3; green and blue have means of 0 and keep 1.
    EXPECT_EQ(corrected(autoColorCorrected, {{255, 0, 0, 255}}), (std::vector<Pixel>{{85, 0, 0, 255}}));
    const std::vector<Pixel> greys{{10, 10, 10, 255}, {128, 128, 128, 255}, {30, 30, 30, 64}};
    EXPECT_EQ(corrected(autoColorCorrected, greys), greys);
}

TEST(AutoTone, SemiTransparentPixelsAreMeasuredStraightAndStayPremultiplied)
{
    // Red's mean is 0.25 and the others' 1, so red's gain is 3: the
    // half-transparent white's red would be 3 × 128 before the clamp.
    const std::vector<Pixel> pixels{{128, 128, 128, 128}, {0, 255, 255, 255}, {0, 255, 255, 255}, {0, 255, 255, 255}};
    EXPECT_EQ(corrected(autoColorCorrected, pixels),
              (std::vector<Pixel>{{128, 96, 96, 128}, {0, 191, 191, 255}, {0, 191, 191, 255}, {0, 191, 191, 255}}));
    const QImage image = test::randomImage(20, 20, 21);
    for (const auto& [name, correction] : corrections) {
        const auto result = correction(PlatformImage(image));
        ASSERT_TRUE(result);
        EXPECT_TRUE(test::isValidPremultiplied(result->bitmap)) << name;
    }
}

TEST(AutoTone, AutoLevelsClipsHalfAPercentAtEachEnd)
{
    // 1,000 visible pixels: k = 5, so the low point is the sixth-darkest
    // value (20) and everything at or below it becomes 0.
    std::vector<Pixel> pixels(1000, Pixel{150, 150, 150, 255});
    for (int i = 0; i < 5; ++i)
        pixels[std::size_t(i)] = {10, 150, 150, 255};
    pixels[5] = {20, 150, 150, 255};
    pixels[6] = {100, 150, 150, 255};
    for (int i = 0; i < 6; ++i)
        pixels[std::size_t(990 + i)] = {200, 150, 150, 255};
    const auto result = corrected(autoLevelsCorrected, pixels, 100);
    EXPECT_EQ(result[0][0], 0);
    EXPECT_EQ(result[5][0], 0);
    EXPECT_EQ(result[6][0], 113); // (100 − 20) / (200 − 20) of 255
    EXPECT_EQ(result[995][0], 255);
    EXPECT_EQ(result[6][1], 150); // green has lo = hi and keeps its bytes
}

TEST(AutoTone, EqualizeKeepsBlackBlack)
{
    const std::vector<Pixel> pixels{{0, 0, 0, 255}, {60, 60, 60, 255}, {120, 120, 120, 255}, {200, 200, 200, 255}};
    const auto result = corrected(equalized, pixels);
    EXPECT_EQ(result[0], (Pixel{0, 0, 0, 255}));
    // Bins 60, 120 and 200 take the cumulative shares 1/3, 2/3 and 1.
    EXPECT_EQ(result[1], (Pixel{85, 85, 85, 255}));
    EXPECT_EQ(result[2], (Pixel{170, 170, 170, 255}));
    EXPECT_EQ(result[3], (Pixel{255, 255, 255, 255}));
}

} // namespace
} // namespace nilt
