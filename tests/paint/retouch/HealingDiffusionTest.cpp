/*
 * Checks how source pixels are blurred before a healing stroke uses them. The level picks a radius
 * through diffusionBlurRadius, and diffusedSource returns either the whole source unblurred or
 * just one blurred region, with bounds that say where its bytes belong. Random images are the
 * input, and gaussianBlurred over a whole QImage is the reference. Bounds are written minX, maxX,
 * minY, maxY, with both ends included.
 */
#include "HealingTestSupport.h"

#include "paint/retouch/ImageEditorHealingBrushKernel.h"
#include "pixels/GaussianBlur.h"
#include "platform/WorkingFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nilt {
namespace {

namespace K = ImageEditorHealingBrushKernel;
using test::Pixels;

TEST(HealingDiffusion, BlurRadiusByLevel)
{
    // Level n gives (n − 1) / 2, so 4 gives 1.5, held between 0 and 3: level 9 would give 4 but
    // stays at 3.
    const std::vector<std::pair<int, double>> table = {{-5, 0},  {0, 0},   {1, 0},   {2, 0.5}, {3, 1.0},
                                                       {4, 1.5}, {5, 2.0}, {6, 2.5}, {7, 3.0}, {9, 3.0}};
    for (const auto& [level, radius] : table)
        EXPECT_EQ(K::diffusionBlurRadius(level).radius, radius) << "level " << level;
    // The returned level is raised to 1 at the low end but not cut at the high end, where only the
    // radius is capped.
    EXPECT_EQ(K::diffusionBlurRadius(-5).level, 1);
    EXPECT_EQ(K::diffusionBlurRadius(9).level, 9);
}

TEST(HealingDiffusion, LevelOneOrNoRegionGivesTheWholeSourceUnblurred)
{
    const Pixels source = test::randomPixels(7, 5, 3);
    const K::DiffusedSource whole{{0, 6, 0, 4}, source.bytes};
    EXPECT_EQ(K::diffusedSource(source.bytes, 7, 5, 1, K::PixelBounds{1, 2, 1, 2}), whole);
    EXPECT_EQ(K::diffusedSource(source.bytes, 7, 5, -5, K::PixelBounds{1, 2, 1, 2}), whole);
    EXPECT_EQ(K::diffusedSource(source.bytes, 7, 5, 4, std::nullopt), whole);
    EXPECT_FALSE(K::diffusedSource(std::span(source.bytes).first(12), 7, 5, 1, std::nullopt)) << "short buffer";
}

// The region is worked alone, yet must equal blurring the whole source and
// cutting the region out, edges and corners included.
TEST(HealingDiffusion, BlurredRegionEqualsTheWholeImageBlurCut)
{
    const int w = 61, h = 47;
    const Pixels source = test::randomPixels(w, h, 11);
    QImage whole(w, h, workingFormat);
    for (int y = 0; y < h; ++y)
        std::memcpy(whole.scanLine(y), source.bytes.data() + std::size_t(y) * w * 4, std::size_t(w) * 4);

    // In turn: the top-left corner, the interior, the bottom-right corner, the whole image, a
    // single pixel and a full-height strip at the right edge.
    const std::vector<K::PixelBounds> regions = {{0, 9, 0, 6},   {25, 40, 20, 30}, {50, 60, 40, 46},
                                                 {0, 60, 0, 46}, {30, 30, 12, 12}, {58, 60, 0, 46}};
    for (const int level : {2, 4, 7}) {
        const double radius = K::diffusionBlurRadius(level).radius;
        const std::optional<QImage> reference = gaussianBlurred(whole, radius);
        ASSERT_TRUE(reference);
        for (const K::PixelBounds& region : regions) {
            const auto diffused = K::diffusedSource(source.bytes, w, h, level, region);
            ASSERT_TRUE(diffused);
            ASSERT_TRUE(diffused->isValid(w, h));
            EXPECT_EQ(diffused->bounds, region);
            bool same = true;
            for (int y = region.minY; y <= region.maxY && same; ++y)
                same = std::memcmp(diffused->pixels.data() + *diffused->byteOffset(region.minX, y),
                                   reference->constScanLine(y) + region.minX * 4, std::size_t(region.width()) * 4)
                       == 0;
            EXPECT_TRUE(same) << "level " << level << " region " << region.minX << "," << region.minY;
        }
    }
}

TEST(HealingDiffusion, OnePixelRegionAndRefusals)
{
    const Pixels source = test::randomPixels(10, 10, 5);
    const auto one = K::blurredRegion(source.bytes, 10, 10, {4, 4, 0, 0}, 1.0);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->pixels.size(), 4u);
    // Offsets count from the region's own corner, so image pixel (4, 0) is byte 0, while (5, 0) is
    // in the image but not in the region.
    EXPECT_EQ(one->byteOffset(4, 0), 0u);
    EXPECT_FALSE(one->byteOffset(5, 0));

    EXPECT_FALSE(K::blurredRegion(source.bytes, 10, 10, {8, 10, 0, 1}, 1.0)) << "partly outside";
    EXPECT_FALSE(K::blurredRegion(source.bytes, 10, 10, {0, 1, 0, 1}, 0)) << "no radius";
    EXPECT_FALSE(K::blurredRegion(std::span(source.bytes).first(396), 10, 10, {0, 1, 0, 1}, 1)) << "short buffer";
}

TEST(HealingDiffusion, ValidityChecksBoundsAndCount)
{
    // Columns 1 to 2 of row 3 are two pixels, so 8 bytes; the image must be at least 3 wide and 4
    // high to hold them.
    K::DiffusedSource d{{1, 2, 3, 3}, std::vector<std::uint8_t>(8)};
    EXPECT_TRUE(d.isValid(3, 4));
    EXPECT_FALSE(d.isValid(2, 4));
    EXPECT_FALSE(d.isValid(3, 3));
    d.pixels.pop_back();
    EXPECT_FALSE(d.isValid(3, 4));
}

} // namespace
} // namespace nilt
