/*
 * Runs the healing composite on small images whose results can be worked out by hand. Scene holds
 * the buffers, mask, offset and opacity of one call; a test alters some of them, calls run, and
 * compares the layer, the only image it expects to change. The colour of a healed pixel comes from
 * the source at the offset, shifted by the difference between the mean colours of a ring in the
 * target and a ring in the source. The later tests use noise and mismatched inputs to check what
 * must stay untouched.
 */
#include "HealingTestSupport.h"

#include "paint/retouch/ImageEditorHealingBrushKernel.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace nilt {
namespace {

namespace K = ImageEditorHealingBrushKernel;
using test::Pixels;
using test::Rgba;

// A 9 × 9 scene around one painted pixel: the stroke pixel (2, 2) takes
// its texture from (6, 6). With diameter 1 the colour rings run from 1 to 2
// pixels out, so neither ring sees the stroke or source pixel itself.
struct Scene {
    Pixels layer{9, 9, {10, 20, 30, 255}};
    Pixels target{9, 9, {80, 80, 80, 255}};
    Pixels source{9, 9, {80, 80, 80, 255}};
    std::optional<K::DiffusedSource> diffused;
    // Bounds are given as first and last x, then first and last y, both ends included, with one
    // weight per pixel. make returns an optional, dereferenced here, so the weights must match the
    // bounds.
    K::StrokeMask mask = *K::StrokeMask::make({2, 2, 2, 2}, {255});
    QPointF offset{4, 4};
    double opacity = 1;

    // The size is passed as 9 by 9 whatever the buffers hold, which lets a test make a buffer
    // disagree with it.
    void run()
    {
        K::compositeHealing(layer.bytes, target.bytes, source.bytes, diffused, mask, offset, QPointF(2, 2), 1, opacity,
                            9, 9);
    }
};

TEST(HealingComposite, ShiftsTheSourceByTheRingDifference)
{
    Scene scene;
    // In bytes the shift is 151 - 100 = 51 for red and 24 - 100 = -76 for blue. The source pixel's
    // red becomes 200 + 51 = 251, and its blue 50 - 76 falls below 0.
    scene.target = Pixels(9, 9, {151, 100, 24, 255});
    scene.source = Pixels(9, 9, {100, 100, 100, 255}); // delta (+0.2, 0, −0.298)
    scene.source.set(6, 6, {200, 100, 50, 255});
    const Pixels before = scene.layer;
    scene.run();
    EXPECT_EQ(scene.layer.at(2, 2), (Rgba{251, 100, 0, 255})) << "blue shifted below 0 is clamped";
    // Puts the healed pixel back, so one comparison of the buffers covers all the others.
    scene.layer.set(2, 2, before.at(2, 2));
    EXPECT_EQ(scene.layer.bytes, before.bytes) << "only the masked pixel changes";
}

TEST(HealingComposite, TransparentLayerTakesTheSourceAtItsAlpha)
{
    Scene scene;
    scene.layer.set(2, 2, {0, 0, 0, 0});
    scene.source.set(6, 6, {100, 50, 0, 128});
    // Both rings are the same grey, so there is no shift and the source pixel arrives unchanged,
    // alpha included.
    scene.run();
    EXPECT_EQ(scene.layer.at(2, 2), (Rgba{100, 50, 0, 128}));
}

TEST(HealingComposite, PaintsNothingWithoutStrengthOrSourceAlpha)
{
    // NaN fails every ordered comparison, so it needs to be refused as well as values of 0 and
    // below.
    for (const double opacity : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        Scene scene;
        scene.source.set(6, 6, {200, 0, 0, 255});
        scene.opacity = opacity;
        const Pixels before = scene.layer;
        scene.run();
        EXPECT_EQ(scene.layer.bytes, before.bytes) << "opacity " << opacity;
    }
    Scene transparentSource;
    transparentSource.source.set(6, 6, {0, 0, 0, 0});
    const Pixels before = transparentSource.layer;
    transparentSource.run();
    EXPECT_EQ(transparentSource.layer.bytes, before.bytes);
}

TEST(HealingComposite, TransparentTargetRingShiftsByMinusTheSourceMean)
{
    Scene scene;
    scene.layer = Pixels(9, 9, {255, 255, 255, 255});
    // A clear target ring counts as 0, so the shift is minus the source's mean: 60 - 60, 120 - 120
    // and 30 - 30 leave black. The white layer makes that visible.
    scene.target = Pixels(9, 9, {0, 0, 0, 0});
    scene.source = Pixels(9, 9, {60, 120, 30, 255});
    scene.run();
    EXPECT_EQ(scene.layer.at(2, 2), (Rgba{0, 0, 0, 255}));
}

TEST(HealingComposite, DiffusedSourceIsReadInsideItsBoundsOnly)
{
    Scene scene;
    scene.mask = *K::StrokeMask::make({2, 3, 2, 2}, {255, 255}); // sources (6, 6) and (7, 6)
    scene.source.set(6, 6, {200, 100, 50, 255});
    scene.source.set(7, 6, {40, 50, 60, 255});
    scene.target.set(3, 2, {40, 50, 60, 255}); // the same in both rings: no shift
    // The diffused bounds hold (6, 6) alone, so the pixel at (2, 2) reads its colour here, while
    // (3, 2) falls back to the plain source at (7, 6).
    scene.diffused = K::DiffusedSource{{6, 6, 6, 6}, {10, 20, 30, 255}};
    scene.run();
    EXPECT_EQ(scene.layer.at(2, 2), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(scene.layer.at(3, 2), (Rgba{40, 50, 60, 255}));
}

TEST(HealingComposite, NeverChangesPixelsOutsideTheMask)
{
    const int w = 24, h = 20;
    Pixels layer = test::randomPixels(w, h, 1);
    const Pixels target = test::randomPixels(w, h, 2);
    const Pixels source = test::randomPixels(w, h, 3);
    const K::PixelBounds bounds{15, 23, 4, 12};
    std::vector<std::uint8_t> weights(std::size_t(bounds.width() * bounds.height()));
    // Every third weight is 0 and the rest vary, so the mask has holes inside its bounds as well
    // as edges.
    for (std::size_t i = 0; i < weights.size(); ++i)
        weights[i] = i % 3 == 0 ? 0 : std::uint8_t(i * 37 % 256);
    const K::StrokeMask mask = *K::StrokeMask::make(bounds, weights);
    const Pixels before = layer;
    // +3 pushes the sources of the last three columns past the right edge.
    K::compositeHealing(layer.bytes, target.bytes, source.bytes, std::nullopt, mask, {3, -2}, {19, 8}, 8, 1, w, h);
    int changed = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The order guards the reads: the bounds are checked before the mask is read, and the
            // right edge before the source. y - 2 needs no check, because the bounds start at row
            // 4.
            const bool mayChange =
                bounds.contains(x, y) && mask.value(x, y) > 0 && x + 3 < w && source.at(x + 3, y - 2)[3] > 0;
            if (!mayChange)
                EXPECT_EQ(layer.at(x, y), before.at(x, y)) << x << "," << y;
            else
                changed += layer.at(x, y) != before.at(x, y);
        }
    }
    // Keeps the test from passing when nothing is painted. At most 36 of the 81 pixels can change:
    // 6 of 9 columns have a source, and a third of the weights there are 0.
    EXPECT_GT(changed, 20);
}

TEST(HealingComposite, InconsistentInputsLeaveTheLayerUntouched)
{
    struct Case {
        const char* name;
        std::function<void(Scene&)> spoil;
    };
    // Each case breaks one input: the diffused source has 3 bytes where two pixels need 8, the
    // mask reaches column 9 of columns 0 to 8, and 1e300 is finite but far beyond any pixel index.
    const std::vector<Case> cases = {
        {"short target", [](Scene& s) { s.target.bytes.pop_back(); }},
        {"long source", [](Scene& s) { s.source.bytes.push_back(0); }},
        {"invalid diffused source",
         [](Scene& s) {
             s.diffused = K::DiffusedSource{{0, 1, 0, 0}, {1, 2, 3}};
         }},
        {"mask outside the image",
         [](Scene& s) {
             s.mask = *K::StrokeMask::make({8, 9, 0, 0}, {255, 255});
         }},
        {"non-finite offset",
         [](Scene& s) {
             s.offset = {std::numeric_limits<double>::infinity(), 0};
         }},
        {"huge offset",
         [](Scene& s) {
             s.offset = {1e300, -1e300};
         }},
    };
    for (const Case& c : cases) {
        Scene scene;
        // Sets the source apart from the layer, so a composite that went ahead would show.
        scene.source.set(6, 6, {200, 0, 0, 255});
        c.spoil(scene);
        const Pixels before = scene.layer;
        scene.run();
        EXPECT_EQ(scene.layer.bytes, before.bytes) << c.name;
    }
    Scene shortLayer;
    // 8 bytes are two pixels, where 9 × 9 × 4 = 324 are needed; writing the stroke pixel would run
    // past the end.
    shortLayer.layer.bytes.resize(8);
    const auto before = shortLayer.layer.bytes;
    shortLayer.run();
    EXPECT_EQ(shortLayer.layer.bytes, before);
}

} // namespace
} // namespace nilt
