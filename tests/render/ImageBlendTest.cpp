/*
 * Runs whole images through compositeImage, the two blend-if filters and the premultiplied byte
 * helpers, and compares the result with fixed bytes or with a separate reference formula. Pixels
 * are written and read back as red, green, blue, alpha, with the colours already multiplied by
 * alpha. A call that fails returns an empty result, so the tests that read single pixels assert
 * the result first. Small images pin down the rules for opacity, size and bounds; the large ones
 * exercise split rows, results past the caches and repeated merges.
 */
#include "BlendReference.h"
#include "TestImages.h"

#include "render/ImageEditorImageBlend.h"

#include <gtest/gtest.h>

#include <vector>

namespace nilt {
namespace {

using M = ImageEditorBlendMode;
using reference::Pixel;
using namespace testimages;

TEST(CompositeImage, IssueExample)
{
    // Both pixels are opaque, so normal at 0.5 is the plain mean of each channel: green (100 + 0)
    // / 2 = 50 and blue (50 + 0) / 2 = 25 come out whole, and red alone tests the rounding.
    const auto result =
        compositeImage(filled(1, 1, {200, 100, 50, 255}), filled(1, 1, {255, 0, 0, 255}), M::normal, 0.5);
    ASSERT_TRUE(result);
    EXPECT_EQ(pixelAt(*result, 0, 0), (Pixel{228, 50, 25, 255})); // red 227.5 rounds up
}

TEST(CompositeImage, OpacityRules)
{
    const PlatformImage backdrop = filled(2, 2, {10, 20, 30, 255});
    const PlatformImage source = filled(2, 2, {0, 0, 200, 200});
    // Zero and anything below it mean the source adds nothing, whatever the mode.
    for (const double opacity : {0.0, -1.0}) {
        const auto same = compositeImage(backdrop, source, M::multiply, opacity);
        ASSERT_TRUE(same);
        EXPECT_EQ(*same, backdrop) << "opacity " << opacity << " returns the very backdrop";
    }
    // Opacity above 1 counts as 1: 7 must give the same bytes as 1, not an overdriven blend.
    const auto over = compositeImage(backdrop, source, M::screen, 7);
    const auto one = compositeImage(backdrop, source, M::screen, 1);
    ASSERT_TRUE(over && one);
    EXPECT_EQ(over->bitmap, one->bitmap);
    // NaN compares false with every number, so neither the rule for zero and below nor the one for
    // above 1 covers it; it has to yield no result. The next two calls expect the same when either
    // image has a null bitmap.
    EXPECT_FALSE(compositeImage(backdrop, source, M::normal, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(compositeImage(PlatformImage(QSizeF(0, 2), QImage()), source, M::normal, 1));
    EXPECT_FALSE(compositeImage(backdrop, PlatformImage(QSizeF(2, 2), QImage()), M::normal, 1));
}

TEST(CompositeImage, LeavesTheBackdropUntouchedAndBlendsInPlaceWhenMovedIn)
{
    PlatformImage backdrop = filled(3, 1, {10, 20, 30, 255});
    const PlatformImage source = filled(3, 1, {255, 255, 255, 255});
    // The test still holds `backdrop` here, so the blend has to write to a copy of its pixels.
    const auto copy = compositeImage(backdrop, source, M::normal, 1);
    ASSERT_TRUE(copy);
    EXPECT_EQ(pixelAt(backdrop, 0, 0), (Pixel{10, 20, 30, 255}));
    PlatformImage alone = filled(3, 1, {10, 20, 30, 255});
    // The address is taken before the move, since `alone` can't be relied on afterwards.
    // constBits() is used because bits() may detach a shared QImage and so change the address
    // being compared.
    const uchar* aloneBits = alone.bitmap.constBits();
    const auto inPlace = compositeImage(std::move(alone), source, M::normal, 1);
    ASSERT_TRUE(inPlace);
    EXPECT_EQ(inPlace->bitmap.constBits(), aloneBits);
}

TEST(CompositeImage, SourceIsStretchedToTheBackdropAndBoundsLimitTheVisit)
{
    const PlatformImage backdrop = filled(4, 2, {0, 0, 0, 255});
    // Two by one pixels stretched to four by two: each source pixel covers two columns and both
    // rows. Columns 0 and 1 turn red, 2 and 3 green, and the pixels checked on either side of the
    // seam show no mixing.
    const PlatformImage small = imageOf(2, {{255, 0, 0, 255}, {0, 255, 0, 255}});
    const auto stretched = compositeImage(backdrop, small, M::normal, 1);
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->size, QSizeF(4, 2));
    EXPECT_EQ(pixelAt(*stretched, 1, 1), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*stretched, 2, 0), (Pixel{0, 255, 0, 255}));

    // The bounds hold columns 1 and 2 of row 0 only. Lighten would raise every black pixel to 9,
    // so (0, 0) to the left and (2, 1) below stay black only if the visit stops at the bounds.
    const auto limited = compositeImage(backdrop, filled(4, 2, {9, 9, 9, 255}), M::lighten, 1, QRect(1, 0, 2, 1));
    ASSERT_TRUE(limited);
    EXPECT_EQ(pixelAt(*limited, 0, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*limited, 1, 0), (Pixel{9, 9, 9, 255}));
    EXPECT_EQ(pixelAt(*limited, 2, 1), (Pixel{0, 0, 0, 255}));
}

TEST(CompositeImage, NeutralSourcesKeepAnOpaqueBackdrop)
{
    const PlatformImage backdrop = imageOf(3, {{10, 200, 99, 255}, {255, 0, 128, 255}, {1, 2, 3, 255}});
    // Multiplying by white and screening with black both give back the backdrop's colour, so any
    // opacity mixes a value with itself. Fractions such as 0.13 check that rounding returns the
    // exact byte too.
    for (const double opacity : {1.0, 0.5, 0.13}) {
        const auto multiplied = compositeImage(backdrop, filled(3, 1, {255, 255, 255, 255}), M::multiply, opacity);
        const auto screened = compositeImage(backdrop, filled(3, 1, {0, 0, 0, 255}), M::screen, opacity);
        ASSERT_TRUE(multiplied && screened);
        EXPECT_EQ(multiplied->bitmap, backdrop.bitmap) << opacity;
        EXPECT_EQ(screened->bitmap, backdrop.bitmap) << opacity;
    }
}

TEST(CompositeImage, DissolveFollowsThePositionPattern)
{
    const int side = 64;
    const PlatformImage backdrop = filled(side, side, {0, 0, 255, 255});
    // Red at alpha 128, premultiplied. Dissolve shows a pixel either whole or not at all, so a
    // shown one reads as opaque red, 255, and not as a half mix.
    const PlatformImage source = filled(side, side, {128, 0, 0, 128});
    const auto full = compositeImage(backdrop, filled(side, side, {255, 0, 0, 255}), M::dissolve, 1);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->bitmap, filled(side, side, {255, 0, 0, 255}).bitmap);

    // The same call twice must give the same bytes: the pattern depends on the position, not on a
    // generator that moves on between calls.
    const auto first = compositeImage(backdrop, source, M::dissolve, 1);
    const auto second = compositeImage(backdrop, source, M::dissolve, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->bitmap, second->bitmap);
    int shown = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Pixel got = pixelAt(*first, x, y);
            EXPECT_EQ(got, reference::composite(M::dissolve, {0, 0, 255, 255}, {128, 0, 0, 128}, 1, x, y));
            shown += got == Pixel{255, 0, 0, 255};
        }
    }
    // Alpha 128 of 255 should show about half of the 4096 pixels, some 2056; the limits work out
    // at 1843 and 2252.
    EXPECT_GT(shown, side * side * 45 / 100);
    EXPECT_LT(shown, side * side * 55 / 100);
}

TEST(CompositeImage, ManyRowsSplitOverThreadsGiveTheSameBytes)
{
    const int width = 300;
    const int height = 700;
    std::vector<Pixel> back(size_t(width) * height);
    std::vector<Pixel> top(back.size());
    for (size_t i = 0; i < back.size(); ++i) {
        // The factors 7 and 13 are odd, so each alpha runs through all 256 values within any 256
        // pixels in a row. The colours are scaled by their alpha and stay valid premultiplied.
        const uint8_t a = uint8_t(i * 7 % 256);
        back[i] = {uint8_t(i % 256 * a / 255), uint8_t(a / 2), 0, a};
        const uint8_t sa = uint8_t(i * 13 % 256);
        top[i] = {uint8_t(sa), uint8_t(i % 200 * sa / 255), uint8_t(sa / 3), sa};
    }
    const PlatformImage backdrop = imageOf(width, back);
    const PlatformImage source = imageOf(width, top);
    // Dissolve also catches a row blended with the wrong y, for instance one counted from the
    // start of a thread's share, because its pattern takes the position in the whole image.
    for (const M mode : {M::normal, M::overlay, M::hue, M::dissolve}) {
        const auto result = compositeImage(backdrop, source, mode, 0.8);
        ASSERT_TRUE(result);
        for (int y = 0; y < height; y += 37) {
            for (int x = 0; x < width; x += 11) {
                const Pixel b = back[size_t(y) * width + x];
                const Pixel s = top[size_t(y) * width + x];
                const Pixel want =
                    mode == M::normal ? reference::normal(b, s, 0.8) : reference::composite(mode, b, s, 0.8, x, y);
                ASSERT_EQ(pixelAt(*result, x, y), want) << toString(mode).toStdString() << " at " << x << "," << y;
            }
        }
    }
}

// A result past the caches' size, whose opaquely covered lines are stored
// past them, still follows the formula everywhere: over opaque runs wide
// enough to hold whole lines, soft ones and a backdrop with colours above
// their alpha, within bounds that start between lines, and nothing outside
// them changes.
TEST(CompositeImage, AResultPastTheCachesFollowsTheFormula)
{
    const int side = 3000; // 36 MB
    std::vector<Pixel> back(size_t(side) * side);
    std::vector<Pixel> top(back.size());
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const size_t i = size_t(y) * side + x;
            const uint8_t a = uint8_t((x * 3 + y) % 256);
            // Red and blue ignore the alpha and often exceed it: at x = 200, y = 0 alpha is 600 %
            // 256 = 88 under a red of 200.
            back[i] = {uint8_t(x % 256), uint8_t(a / 2), uint8_t(y % 256), a};
            // Opaque blocks are 48 pixels wide, or 192 bytes, which holds at least two whole
            // 64-byte lines wherever the block starts. The blocks between them have varying alpha.
            const uint8_t sa = (x / 48 + y / 7) % 3 == 0 ? 255 : uint8_t((x * 7 + y) % 256);
            top[i] = {uint8_t(sa / 2), uint8_t(x % 256 * sa / 255), uint8_t(sa), sa};
        }
    }
    const QRect bounds(3, 5, side - 10, side - 9);
    const auto result = compositeImage(imageOf(side, back), imageOf(side, top), M::normal, 1, bounds);
    ASSERT_TRUE(result);
    for (int y = 0; y < side; y += 13) {
        for (int x = 0; x < side; ++x) {
            const size_t i = size_t(y) * side + x;
            // A clear source pixel is skipped: its backdrop keeps even
            // colours above their alpha.
            const bool blended = bounds.contains(x, y) && top[i][3] != 0;
            const Pixel want = blended ? reference::normal(back[i], top[i], 1) : back[i];
            ASSERT_EQ(pixelAt(*result, x, y), want) << x << "," << y;
        }
    }
}

// Merges one after another below full opacity (and at it) follow the
// formula over any backdrop: one with colours above their alpha under the
// clear pixels of the sources keeps them, and the results merged onto
// again, which hold none, give the same bytes as the formula too.
TEST(CompositeImage, MergesOneAfterAnotherFollowTheFormulaOverAnyBackdrop)
{
    // Large enough for the whole-number weights of the opacity.
    const int side = 257;
    std::vector<Pixel> back(size_t(side) * side);
    for (size_t i = 0; i < back.size(); ++i) {
        const uint8_t a = uint8_t(i * 37 % 256);
        // Every seventh pixel gets a red of 250, mostly above its alpha: pixel 42 has alpha 42 *
        // 37 % 256 = 18.
        back[i] = {uint8_t(i % 7 == 0 ? 250 : a / 2), uint8_t(a / 3), a, a};
    }
    for (const bool validAtFirst : {false, true}) {
        std::vector<Pixel> want = back;
        if (validAtFirst) {
            for (Pixel& p : want)
                p = reference::normal(Pixel{}, p, 1);
        }
        PlatformImage merged = imageOf(side, want);
        for (int layer = 0; layer < 4; ++layer) {
            SCOPED_TRACE(testing::Message() << (validAtFirst ? "valid" : "invalid") << " backdrop, layer " << layer);
            std::vector<Pixel> top(back.size());
            for (size_t i = 0; i < top.size(); ++i) {
                // Clear over some of the pixels the layers below left clear,
                // so each layer meets colours above their alpha.
                const uint8_t sa = i % size_t(layer + 2) == 0 ? 0 : uint8_t((i * 11 + size_t(layer) * 50) % 256);
                top[i] = {uint8_t(sa / 2), uint8_t(sa / 4), sa, sa};
            }
            const double opacity = layer == 2 ? 1 : 0.7;
            const auto result = compositeImage(std::move(merged), imageOf(side, top), M::normal, opacity);
            ASSERT_TRUE(result);
            for (size_t i = 0; i < want.size(); ++i) {
                // Tests the alpha and not the index, since the formula for `sa` can also come to 0
                // at other pixels.
                if (top[i][3] != 0)
                    want[i] = reference::normal(want[i], top[i], opacity);
                ASSERT_EQ(pixelAt(*result, int(i % side), int(i / side)), want[i]) << "pixel " << i;
            }
            // `merged` was moved from above and needs a value before the next layer. Once `result`
            // goes out of scope, `merged` no longer shares its pixels with it and can be moved in
            // again.
            merged = *result;
        }
    }
}

TEST(BlendIf, RangesAsThresholds)
{
    // Lumas: black 0, grey 128 (about 0.502), white 1, a transparent pixel
    // with stray colour bytes, and a dark red (luma 0.2126 × 0.4).
    const PlatformImage layer =
        imageOf(5, {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}, {9, 9, 9, 0}, {51, 0, 0, 128}});
    struct Case {
        double black;
        double white;
        std::vector<bool> kept;
    };
    // In the first two cases white is not above black, and the white pixel stays although its luma
    // of 1 lies past both settings. With 0 to 0.5 the grey at 0.502 just falls out. With 0.05 the
    // dark red stays only if its luma comes from the straight colour: 51 / 128 gives about 0.085,
    // while 51 / 255 would give 0.043. The transparent pixel is kept in every case.
    const Case cases[] = {
        {0.5, 0.5, {false, true, true, true, false}}, {0.8, 0.2, {false, true, true, true, false}},
        {0.0, 0.5, {true, false, false, true, true}}, {0.05, 1.0, {false, true, true, true, true}},
        {0.5, 2.0, {false, true, true, true, false}},
    };
    for (const Case& c : cases) {
        const auto result = applyBlendIfSource(layer, c.black, c.white);
        ASSERT_TRUE(result);
        for (int x = 0; x < 5; ++x) {
            const Pixel original = pixelAt(layer, x, 0);
            // A removed pixel loses its colours as well as its alpha, as premultiplied data
            // requires.
            EXPECT_EQ(pixelAt(*result, x, 0), (c.kept[size_t(x)] ? original : Pixel{0, 0, 0, 0}))
                << "black " << c.black << " white " << c.white << " pixel " << x;
        }
    }
    for (const auto& [black, white] : {std::pair{0.0, 1.0}, {-1.0, 3.0}})
        EXPECT_EQ(*applyBlendIfSource(layer, black, white), layer);
    EXPECT_FALSE(applyBlendIfSource(PlatformImage(QSizeF(0, 0), QImage()), 0.2, 0.8));
}

TEST(BlendIf, UnderlyingRemovesPixelsOverTransparentBackdrop)
{
    const PlatformImage layer = filled(3, 1, {100, 100, 100, 255});
    const PlatformImage under = imageOf(3, {{0, 0, 0, 0}, {255, 255, 255, 255}, {20, 20, 20, 255}});
    // The transparent backdrop pixel goes although a luma of 0 would lie within the range; white
    // at 1 is above 0.99, and 20 / 255, about 0.08, stays.
    const auto result = applyBlendIfUnderlying(layer, under, 0.0, 0.99);
    ASSERT_TRUE(result);
    EXPECT_EQ(pixelAt(*result, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*result, 1, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*result, 2, 0), (Pixel{100, 100, 100, 255}));
    // The full range keeps the whole layer, even over the transparent pixel that the narrower
    // range removed.
    EXPECT_EQ(*applyBlendIfUnderlying(layer, under, 0, 1), layer);
}

TEST(PremultipliedBytes, SharedWhenTheSizeFitsAndDrawnFromTheBottomOtherwise)
{
    const PlatformImage image = filled(2, 2, {50, 60, 70, 255});
    const auto bitmap = premultipliedBitmap(image, QSize(2, 2), QSizeF(2, 2));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->constBits(), image.bitmap.constBits());
    // A draw size smaller than the buffer lands at the bottom left.
    const auto bytes = premultipliedRGBABytes(image, 3, 3, 2, 2);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 36);
    EXPECT_EQ(bytes->mid(0, 12), QByteArray(12, 0));
    EXPECT_EQ(bytes->mid(12, 4), QByteArray("\x32\x3C\x46\xFF", 4));
    EXPECT_EQ(bytes->mid(20, 4), QByteArray(4, 0));
    EXPECT_FALSE(premultipliedRGBABytes(PlatformImage(QSizeF(2, 2), QImage()), 2, 2, 2, 2));
}

} // namespace
} // namespace nilt
