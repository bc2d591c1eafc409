#include "HealingTestSupport.h"

#include "paint/retouch/ImageEditorHealingBrushKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

namespace K = ImageEditorHealingBrushKernel;
using test::Pixels;
using test::Rgba;

std::optional<QPointF> search(const Pixels& pixels, std::vector<QPointF> points, double diameter)
{
    return K::spotSourceOffset(pixels.bytes, pixels.width, pixels.height, points, K::strokeCenter(points), diameter);
}

TEST(HealingSpotSearch, UniformImagePicksTheFirstFittingCandidate)
{
    const Pixels grey(80, 80, {90, 90, 90, 255});
    EXPECT_EQ(search(grey, {{40, 40}}, 10), QPointF(-15, 0)) << "to the left, at the first distance";
    // Only offsets within −9...9 fit: the fallback shortens each direction.
    EXPECT_EQ(search(Pixels(30, 30, {90, 90, 90, 255}), {{15, 15}}, 10), QPointF(-9, 0));
}

// With transparent surroundings every opaque patch scores 0 and the first
// one wins, so an image opaque at one candidate only must return it. This
// pins the candidates, their order and their rounding.
TEST(HealingSpotSearch, CandidatesInOrder)
{
    const std::vector<QPointF> candidates = {
        {-15, 0}, {15, 0}, {0, -15}, {0, 15}, {-11, -11}, {11, -11}, {-11, 11}, {11, 11},
        {-26, 0}, {26, 0}, {0, -26}, {0, 26}, {-19, -19}, {19, -19}, {-19, 19}, {19, 19},
    };
    for (const QPointF& g : candidates) {
        Pixels pixels(80, 80);
        pixels.set(40 + int(g.x()), 40 + int(g.y()), {1, 2, 3, 255});
        EXPECT_EQ(search(pixels, {{40, 40}}, 10), g) << g.x() << "," << g.y();
    }
    const std::vector<QPointF> fallback = {{9, 0}, {0, -9}, {-9, 9}, {9, 9}};
    for (const QPointF& g : fallback) {
        Pixels pixels(30, 30);
        pixels.set(15 + int(g.x()), 15 + int(g.y()), {1, 2, 3, 255});
        EXPECT_EQ(search(pixels, {{15, 15}}, 10), g) << "fallback " << g.x() << "," << g.y();
    }
}

TEST(HealingSpotSearch, PicksThePatchClosestToTheRingAroundTheStroke)
{
    // Red everywhere, a green ring around the stroke and a green patch below
    // it: the patch below matches, though three candidates come first.
    Pixels pixels(80, 80, {200, 0, 0, 255});
    pixels.paint([](int x, int y) {
        const double ring = std::hypot(x - 40, y - 40);
        const double below = std::hypot(x - 40, y - 55);
        return (ring >= 6 && ring <= 9) || below <= 5 ? Rgba{0, 180, 0, 255} : Rgba{200, 0, 0, 255};
    });
    pixels.set(40, 40, {255, 255, 255, 255}); // the blemish itself plays no part
    const auto g = search(pixels, {{40, 40}}, 10);
    EXPECT_EQ(g, QPointF(0, 15));
}

TEST(HealingSpotSearch, DabTakesItsSourceFromOutsideItself)
{
    const Pixels grey(300, 300, {90, 90, 90, 255});
    for (const double d : {1.0, 4.0, 10.0, 32.0, 64.0}) {
        const auto g = search(grey, {{150.5, 150.5}}, d);
        ASSERT_TRUE(g) << d;
        // Two discs of diameter d are apart once their centres are d apart.
        EXPECT_GT(std::hypot(g->x(), g->y()), d) << d;
    }
}

TEST(HealingSpotSearch, EdgesAndFailures)
{
    const Pixels grey(80, 80, {90, 90, 90, 255});
    const auto nearLeft = search(grey, {{0.5, 40}}, 10);
    ASSERT_TRUE(nearLeft);
    EXPECT_GT(nearLeft->x(), 0) << "a point at x = 0.5 must move right";

    Pixels island(80, 80);
    for (int y = 35; y <= 45; ++y)
        for (int x = 35; x <= 45; ++x)
            island.set(x, y, {90, 90, 90, 255});
    EXPECT_FALSE(search(island, {{40, 40}}, 10)) << "every fitting candidate lands on transparent pixels";
    EXPECT_FALSE(search(grey, {{5, 5}, {75, 75}}, 10)) << "stroke too large for the image";
    EXPECT_FALSE(search(grey, {}, 10));
    EXPECT_FALSE(
        K::spotSourceOffset(std::span(grey.bytes).first(100), 80, 80, std::vector<QPointF>{{40, 40}}, {40, 40}, 10))
        << "short buffer";
    EXPECT_FALSE(search(grey, {{40, 40}}, std::numeric_limits<double>::infinity()));
}

} // namespace
} // namespace nilt
