/*
 * Checks the steps that put the canvas on screen, from geometry to pixels, then the crop overlay
 * and the choice of pointer capture. Geometry turns a displayed rect into the image pixels to
 * draw, and a zoom into how often the image is halved first; the display cache makes those halved
 * levels and their screen copies. Most cache tests compare a cache led through changes with a
 * fresh one given the finished source, and read `pixelsMade()` to see how much work that took.
 * Changes are tied together by `QImage::cacheKey()`, which moves when the pixels are written, so
 * keys have to be taken between the writes they separate.
 */
#include "canvas/ImageEditorCanvasDisplayGeometry.h"
#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "canvas/ImageEditorCropOverlayPlan.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/RectOutlineDashes.h"
#include "pointer/ImageEditorPrimaryToolPointerCapture.h"
#include "render/CanvasBufferPool.h"
#include "support/EventLoopSupport.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace nilt {
namespace {

using namespace ImageEditorCanvasDisplayGeometry;

// Drawing only the visible pixels must land them exactly where a draw of
// the whole image into the displayed rect would.
TEST(CanvasDisplay, VisiblePartMatchesTheFullDraw)
{
    // `source` is worked out by hand in image pixels. The target is not listed, because the loop
    // derives it from `source` and the scale.
    struct Case {
        const char* name;
        QRectF displayed;
        QSize image;
        QRect source; // expected
    };
    const QSizeF view(1000, 800);
    // In the second case one image pixel covers 4 units of the view: 1000 / 4 = 250 columns and
    // 500 / 4 = 125 rows are cut off, and the 1000 x 800 view holds 250 x 200 of the rest. In the
    // last a pixel covers 100 units, so the 100 x 100 corner left in view is one pixel.
    const Case cases[] = {
        {"whole canvas inside", {100, 100, 400, 300}, {800, 600}, {0, 0, 800, 600}},
        {"zoomed in past the view", {-1000, -500, 4000, 2000}, {1000, 500}, {250, 125, 250, 200}},
        {"fraction of a pixel cut on the left", {-10, 0, 1000, 800}, {100, 80}, {1, 0, 99, 80}},
        {"hanging off the bottom right", {900, 700, 400, 400}, {4, 4}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const auto part = visiblePart(c.displayed, view, c.image);
        ASSERT_TRUE(part) << c.name;
        EXPECT_EQ(part->source, c.source) << c.name;
        // View units per image pixel, on each axis. The target has to start and end on whole image
        // pixels at this scale, even where that reaches past the view, or the part would be
        // stretched against the full draw.
        const double sx = c.displayed.width() / c.image.width();
        const double sy = c.displayed.height() / c.image.height();
        EXPECT_DOUBLE_EQ(part->target.x(), c.displayed.x() + c.source.x() * sx) << c.name;
        EXPECT_DOUBLE_EQ(part->target.y(), c.displayed.y() + c.source.y() * sy) << c.name;
        EXPECT_DOUBLE_EQ(part->target.width(), c.source.width() * sx) << c.name;
        EXPECT_DOUBLE_EQ(part->target.height(), c.source.height() * sy) << c.name;
    }
    // Nothing to draw gives an empty result, not an empty rect. A zero width or a zero image size
    // has no usable scale to divide by.
    EXPECT_FALSE(visiblePart({1200, 0, 100, 100}, view, {10, 10})) << "right of the view";
    EXPECT_FALSE(visiblePart({0, 0, 0, 100}, view, {10, 10})) << "no width";
    EXPECT_FALSE(visiblePart({0, 0, 100, 100}, view, {0, 10})) << "no image";
}

TEST(CanvasDisplay, ReductionKeepsAtLeastOneImagePixelPerDevicePixel)
{
    // These values fit the smallest level at which scale x 2^level reaches 0.5. So 0.49 needs one
    // halving (0.98), 0.125 needs two (0.5 exactly), and 0.1 needs three, as two give only 0.4.
    EXPECT_EQ(reductionLevel(8), 0);
    EXPECT_EQ(reductionLevel(0.5), 0);
    EXPECT_EQ(reductionLevel(0.49), 1);
    EXPECT_EQ(reductionLevel(0.125), 2);
    EXPECT_EQ(reductionLevel(0.1), 3);
    // Doubling never brings 0 up to the threshold, and NaN fails any ordered comparison, so both
    // have to come back as the full-size level.
    EXPECT_EQ(reductionLevel(0), 0);
    EXPECT_EQ(reductionLevel(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(CanvasDisplay, AccessibilityValueCarriesSizeZoomAndTool)
{
    // Only the parts are looked for, so the wording around them is free to change. The digits of
    // 1440 must stand together, though: a group separator would fail this.
    const QString value = accessibilityValue({1440, 900}, 0.5, ImageEditorTool::eraser);
    EXPECT_TRUE(value.contains(QStringLiteral("1440"))) << value.toStdString();
    EXPECT_TRUE(value.contains(QStringLiteral("900"))) << value.toStdString();
    EXPECT_TRUE(value.contains(QStringLiteral("50"))) << value.toStdString();
    EXPECT_TRUE(value.contains(title(ImageEditorTool::eraser))) << value.toStdString();
    // 12.5 % rounds away from zero.
    EXPECT_TRUE(accessibilityValue({10, 10}, 0.125, ImageEditorTool::move).contains(QStringLiteral("13")));
}

TEST(CanvasDisplayImageCache, HalvesByAveragingAndRebuildsOnlyForANewImage)
{
    // Three columns, so that the last has no neighbour to be averaged with, and one transparent
    // pixel in it to show how alpha takes part.
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    const QRgb pixels[2][3] = {
        {qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255), qRgba(100, 0, 0, 255)},
        {qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 0)},
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, pixels[y][x]);
    const QImage half = ImageEditorCanvasDisplayImageCache::halved(image);
    // An odd side rounds up: 3 columns become 2, and the last column is kept.
    ASSERT_EQ(half.size(), QSize(2, 1));
    // (0 + 255 + 0 + 255) / 4, rounded.
    EXPECT_EQ(half.pixel(0, 0), qRgba(128, 128, 128, 255));
    // The odd column averages with itself: (100 + 100 + 0 + 0) / 4.
    EXPECT_EQ(qRed(half.pixel(1, 0)), 50);
    // (255 + 255 + 0 + 0) / 4 = 127.5, rounded up. The bytes are premultiplied, so the transparent
    // pixel adds no colour and red 50 belongs with this alpha.
    EXPECT_EQ(qAlpha(half.pixel(1, 0)), 128);
    // Byte by byte: the working format halves to the same colours.
    const QImage working =
        ImageEditorCanvasDisplayImageCache::halved(image.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
    EXPECT_EQ(working.format(), QImage::Format_RGBA8888_Premultiplied);
    // `QImage` equality takes the format into account, so the result is converted before it is
    // compared.
    EXPECT_EQ(working.convertToFormat(QImage::Format_ARGB32_Premultiplied), half);

    ImageEditorCanvasDisplayImageCache cache;
    QImage source(64, 32, QImage::Format_RGBA8888_Premultiplied);
    source.fill(Qt::red);
    // Two halvings of 64 x 32 give 16 x 8. Halving keeps the source's format, while what the cache
    // hands out is the copy converted for the screen.
    const QImage& level2 = cache.image(source, 2);
    EXPECT_EQ(level2.size(), QSize(16, 8));
    EXPECT_EQ(level2.format(), QImage::Format_ARGB32_Premultiplied);
    // Taken as a value, because `level2` refers to what the cache returned and later calls may
    // change that image.
    const qint64 kept = level2.cacheKey();
    EXPECT_EQ(cache.image(source, 2).cacheKey(), kept) << "same image: no rebuild";
    // 64 x 32 is down to one pixel after six halvings, so the other 24 asked for must change
    // nothing.
    EXPECT_EQ(cache.image(source, 30).size(), QSize(1, 1)) << "levels stop at one pixel";
    source.setPixel(0, 0, qRgba(0, 0, 255, 255)); // a new cache key
    EXPECT_NE(cache.image(source, 2).cacheKey(), kept);
}

// A source written in part and named by the change is made again there
// alone: every level drawn so far, and its screen copy, end as a fresh
// cache would make them from the changed source.
// Levels come from the canvas pool, so letting go of many of them frees
// what the pool does not keep off the thread that let go.
TEST(CanvasDisplayImageCache, LargeLevelsComeFromTheCanvasPool)
{
    QImage source(2048, 2048, QImage::Format_RGBA8888_Premultiplied);
    source.fill(QColor(10, 200, 30));
    // The count runs on for the whole process, so only its growth from here says anything about
    // this test.
    const std::int64_t before = CanvasBufferPool::blocksFreedApart();
    std::vector<QImage> levels;
    // Each level is 1024 x 1024 x 4 bytes, 4 MiB. Seven are held at once so that letting go of
    // them together is more than the pool keeps.
    for (int i = 0; i < 7; ++i)
        levels.push_back(ImageEditorCanvasDisplayImageCache::halved(source));
    EXPECT_EQ(levels.back().size(), QSize(1024, 1024));
    EXPECT_EQ(levels.back().pixelColor(1023, 1023), QColor(10, 200, 30));
    levels.clear();
    // The blocks are freed on another thread, so the count has to be waited for. Three of seven is
    // a lower bound that lets the pool keep up to four.
    EXPECT_TRUE(test::waitUntil([&] { return CanvasBufferPool::blocksFreedApart() >= before + 3; }));
}

TEST(CanvasDisplayImageCache, ASourceChangedInPartRemakesItsLevelsThereWithTheFreshBytes)
{
    struct Case {
        const char* name;
        QSize size;
        std::vector<QRect> rects;
    };
    // A changed pixel at (13, 7) lies in level 1's pixel (6, 3), which also averages column 12 and
    // row 6, so the rect to remake must be widened to whole pairs. The last block runs to (79, 69)
    // on a 64 x 48 image and has to be clipped.
    const Case cases[] = {
        {"one pixel on an odd row and column", {37, 23}, {{13, 7, 1, 1}}},
        {"the last row and column of an odd image", {37, 23}, {{36, 0, 1, 23}, {0, 22, 37, 1}}},
        {"blocks apart, one past the edge", {64, 48}, {{0, 0, 16, 16}, {40, 30, 40, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage source(c.size, QImage::Format_RGBA8888_Premultiplied);
        // The colours vary with position, so a level remade at the wrong offset does not match.
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x)
                source.setPixelColor(x, y, QColor(x * 7 % 256, y * 11 % 256, (x + y) % 256, 255));
        ImageEditorCanvasDisplayImageCache cache;
        // Levels 0 to 3 are made before the change, so each has old pixels that must be brought up
        // to date. Level 5, asked for later, is not.
        for (int level = 0; level <= 3; ++level)
            (void)cache.image(source, level);
        const qint64 fromKey = source.cacheKey();
        // A deep copy: a shared one would still hold the level's pixels when the cache writes to
        // them, and force it onto a new buffer, failing the check on `kept`.
        const QImage before = cache.image(source, 2).copy();
        const uchar* const kept = cache.image(source, 2).constBits();
        for (const QRect& rect : c.rects)
            for (int y = rect.top(); y <= std::min(rect.bottom(), c.size.height() - 1); ++y)
                for (int x = rect.left(); x <= std::min(rect.right(), c.size.width() - 1); ++x)
                    source.setPixelColor(x, y, QColor(250, 20 + x % 50, 90, 200));
        // In two steps, as two strokes between frames change it.
        const qint64 midKey = source.cacheKey();
        // The second step, after `midKey`, touches a pixel that may lie outside `c.rects`, so
        // skipping the last change shows up as a stale corner.
        source.setPixelColor(0, 0, QColor(1, 2, 3, 255));
        const QRect corner[] = {{0, 0, 1, 1}};
        // The first entry ends where this cache began: it is older history and must be passed
        // over. The cache has to find its own key, `fromKey`, and follow the chain from there to
        // the source's present key.
        const ImageEditorCanvasDisplayImageCache::SourceChange changes[] = {
            {1, fromKey, c.rects}, {fromKey, midKey, c.rects}, {midKey, source.cacheKey(), corner}};
        ImageEditorCanvasDisplayImageCache fresh;
        // Beginning at level 2 leaves the others to catch up afterwards, each from the same list.
        // `updated` shares the cache's pixels and goes at the end of each round, before the next
        // request.
        for (int level : {2, 0, 1, 3, 5}) {
            const QImage updated = cache.image(source, level, changes);
            EXPECT_EQ(updated, fresh.image(source, level)) << "level " << level;
        }
        // Shows that the change reached level 2 at all; otherwise keeping the old buffer would
        // prove nothing.
        EXPECT_NE(cache.image(source, 2, changes), before);
        EXPECT_EQ(cache.image(source, 2, changes).constBits(), kept) << "made again in place, not anew";
        // Changes from another image, or with a step missing, are no change
        // to this one.
        ImageEditorCanvasDisplayImageCache other;
        (void)other.image(before, 2);
        // This cache was filled from `before`, whose key is not in the chain, so it has to be
        // rebuilt whole.
        EXPECT_EQ(other.image(source, 1, changes), fresh.image(source, 1));
        ImageEditorCanvasDisplayImageCache gap;
        (void)gap.image(source, 2);
        // This write is named by no change. The cache still stands at the key before it, while
        // `broken` starts at `gapKey`; following `broken` anyway would remake (6, 6) and leave (5,
        // 5) stale in level 1.
        source.setPixelColor(5, 5, QColor(9, 9, 9, 255));
        const qint64 gapKey = source.cacheKey();
        source.setPixelColor(6, 6, QColor(9, 9, 9, 255));
        const QRect dot[] = {{6, 6, 1, 1}};
        const ImageEditorCanvasDisplayImageCache::SourceChange broken[] = {{gapKey, source.cacheKey(), dot}};
        EXPECT_EQ(gap.image(source, 2, broken), fresh.image(source, 2));
    }
}

// A stroke's change is many tiles, and the steps of a run between two
// frames (strokes over one place) name the same tiles again: the levels are
// made again in those tiles alone, once, whether inline or on helper threads.
TEST(CanvasDisplayImageCache, ARunOfTileChangesMakesOnlyTheirPixelsOnce)
{
    // `tile` and `stride` are in source pixels. Both are multiples of 4 in the cases below, so
    // tiles end on whole pixels down to level 2 and the expected counts divide without remainder.
    struct Case {
        const char* name;
        int tile;
        int stride;
        int level;
    };
    // Stride 96 with tiles of 16 gives 11 x 11 = 121 tiles, 30,976 pixels. Stride 64 with tiles of
    // 64 gives 256 tiles, the whole 1024 x 1024 image.
    const Case cases[] = {
        {"a stroke's scattered tiles, made inline", 16, 96, 2},
        {"tiles covering the image, made on helper threads", 64, 64, 2},
        {"seen at full size, only converted for the screen", 16, 96, 0},
        {"seen at half size", 64, 64, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage source(1024, 1024, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < source.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(source.scanLine(y));
            for (int x = 0; x < source.width(); ++x)
                row[x] = 0xFF000000u | quint32(x * 7 % 256) << 16 | quint32(y * 5 % 256) << 8 | quint32((x ^ y) % 256);
        }
        ImageEditorCanvasDisplayImageCache cache;
        (void)cache.image(source, c.level);
        const qint64 fromKey = source.cacheKey();
        std::vector<QRect> tiles;
        for (int y = 0; y + c.tile <= source.height(); y += c.stride)
            for (int x = 0; x + c.tile <= source.width(); x += c.stride)
                tiles.emplace_back(x, y, c.tile, c.tile);
        for (const QRect& tile : tiles)
            for (int y = tile.top(); y <= tile.bottom(); ++y) {
                auto* row = reinterpret_cast<quint32*>(source.scanLine(y));
                // Premultiplied colours may not exceed their alpha: under 0xC8 (200), `x % 200`
                // stays at 199 or less and 0x5A is 90.
                for (int x = tile.left(); x <= tile.right(); ++x)
                    row[x] = 0xC8000000u | quint32(x % 200) << 8 | 0x5Au;
            }
        const qint64 midKey = source.cacheKey();
        // A one-bit change inside the first tile is enough for a new key. Both steps then name the
        // same tiles, which must be counted once.
        source.scanLine(0)[0] ^= 1;
        const ImageEditorCanvasDisplayImageCache::SourceChange changes[] = {{fromKey, midKey, tiles},
                                                                            {midKey, source.cacheKey(), tiles}};
        // Read after the first build, so that only the update is counted.
        const qint64 before = cache.pixelsMade();
        const QImage updated = cache.image(source, c.level, changes);
        ImageEditorCanvasDisplayImageCache fresh;
        EXPECT_EQ(updated, fresh.image(source, c.level));
        // Each level down to the one shown halved, and that one converted
        // for the screen.
        qint64 levelPixels = qint64(tiles.size()) * c.tile * c.tile;
        // For 121 tiles at level 2: 7,744 pixels halved to level 1 and 1,936 to level 2, then
        // those 1,936 converted for the screen, 11,616 in total. At level 0 nothing is halved and
        // only the 30,976 are converted.
        qint64 expected = 0;
        for (int level = 1; level <= c.level; ++level)
            expected += levelPixels /= 4;
        EXPECT_EQ(cache.pixelsMade() - before, expected + levelPixels);
    }
}

// Shown at full size, the screen copy is converted where it is shown, and
// where more comes into view only there: the pixels asked for match a copy
// converted whole, changes included.
TEST(CanvasDisplayImageCache, AtFullSizeOnlyWhatIsShownIsConverted)
{
    QImage source(300, 200, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixelColor(x, y, QColor(x % 256, y, 77, 255));
    ImageEditorCanvasDisplayImageCache cache;
    // Compares inside `rect` alone, since pixels outside the view need not have been converted
    // yet. `source` is captured by reference, so each call measures against the source as it then
    // is.
    const auto sameAsWhole = [&](const QImage& shown, const QRect& rect) {
        // Held by value: the cache it comes from is a temporary and is gone after this line.
        const QImage whole = ImageEditorCanvasDisplayImageCache().image(source, 0);
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (shown.pixel(x, y) != whole.pixel(x, y))
                    return false;
        return true;
    };
    const QRect view(40, 30, 100, 50);
    const QImage& first = cache.image(source, 0, {}, view);
    EXPECT_EQ(cache.pixelsMade(), 100 * 50);
    EXPECT_TRUE(sameAsWhole(first, view));
    cache.image(source, 0, {}, view);
    EXPECT_EQ(cache.pixelsMade(), 100 * 50) << "shown again, converted again";

    // The view now spans columns 100 to 199, of which 100 to 139 were already converted. Only 60 x
    // 50 are new, which makes 160 x 50 so far.
    const QRect scrolled = view.translated(60, 0);
    const QImage& second = cache.image(source, 0, {}, scrolled);
    EXPECT_EQ(cache.pixelsMade(), 160 * 50);
    EXPECT_TRUE(sameAsWhole(second, scrolled));

    const qint64 fromKey = source.cacheKey();
    // (50, 40) was converted with the first view but lies left of the scrolled one, so its old
    // copy is out of sight when the change arrives.
    source.setPixelColor(50, 40, QColor(1, 2, 3, 255));
    const QRect dot[] = {{50, 40, 1, 1}};
    const ImageEditorCanvasDisplayImageCache::SourceChange change[] = {{fromKey, source.cacheKey(), dot}};
    EXPECT_TRUE(sameAsWhole(cache.image(source, 0, change, scrolled), scrolled));

    // Asked for without a view, the rest is converted once.
    const qint64 before = cache.pixelsMade();
    // The source has not changed since the last call, so no changes are passed. The comparison now
    // covers the pixel at (50, 40) too, and the count below leaves no conversion for it: it must
    // have been remade when its change was given.
    EXPECT_TRUE(sameAsWhole(cache.image(source, 0), source.rect()));
    EXPECT_EQ(cache.pixelsMade() - before, 300 * 200 - 160 * 50);
}

TEST(CropOverlayPlan, ShieldOpacityGuidesAndHandles)
{
    // One state is carried through the whole test, and each block builds on the settings left by
    // those before it, so their order matters.
    ImageEditorViewState state;
    const QRectF canvas(100, 100, 800, 500);
    EXPECT_FALSE(ImageEditorCropOverlayPlan::make(state, canvas, canvas)) << "no crop pending";

    // A pending rect only makes the plan exist here. What is drawn is placed by `box`, as the
    // handle at 300 - 4, 200 - 4 shows.
    state.pendingCropRect = QRectF(0, 0, 10, 10);
    state.cropShieldOpacity = 0.5;
    const QRectF box(300, 200, 200, 100);
    auto plan = ImageEditorCropOverlayPlan::make(state, canvas, box);
    ASSERT_TRUE(plan);
    // `box` lies inside the canvas on each side, leaving one strip to cover above, below, left and
    // right.
    EXPECT_EQ(plan->shieldRects.size(), 4u);
    EXPECT_DOUBLE_EQ(plan->shieldColor.alpha, 0.5);
    EXPECT_EQ(plan->guides.size(), 4u) << "rule of thirds";
    ASSERT_EQ(plan->handles.size(), 8u);
    EXPECT_EQ(plan->handles.front().first, ImageEditorCropHandle::topLeft);
    EXPECT_EQ(plan->handles.front().second, QRectF(296, 196, 8, 8));
    for (const auto& [handle, rect] : plan->handles)
        EXPECT_EQ(rect.size(), QSizeF(8, 8));

    state.activeCropHandle = ImageEditorCropHandle::right;
    // While a handle is held the shield is at most 0.18, so that what is being cut off can be
    // seen: 0.5 drops to 0.18, and the 0.1 set next stays as it is.
    EXPECT_DOUBLE_EQ(ImageEditorCropOverlayPlan::make(state, canvas, box)->shieldColor.alpha, 0.18);
    state.cropShieldOpacity = 0.1;
    EXPECT_DOUBLE_EQ(ImageEditorCropOverlayPlan::make(state, canvas, box)->shieldColor.alpha, 0.1);

    state.cropGuideVisibility = ImageEditorCropGuideVisibility::whileAdjusting;
    EXPECT_FALSE(ImageEditorCropOverlayPlan::make(state, canvas, box)->guides.empty());
    // Letting go of the handle is what ends the adjusting, and the guides go with it.
    state.activeCropHandle.reset();
    EXPECT_TRUE(ImageEditorCropOverlayPlan::make(state, canvas, box)->guides.empty());
    state.cropGuideVisibility = ImageEditorCropGuideVisibility::always;
    state.cropGuideKind = ImageEditorCropGuideKind::none;
    // A kind of `none` wins over a visibility of `always`.
    EXPECT_TRUE(ImageEditorCropOverlayPlan::make(state, canvas, box)->guides.empty());

    state.showsCroppedArea = false;
    plan = ImageEditorCropOverlayPlan::make(state, canvas, box);
    // With the cropped area hidden, the shield ignores the opacity of 0.1 still set above.
    EXPECT_EQ(plan->shieldColor, RGBAColor::gray(0.11)) << "opaque workspace grey";

    EXPECT_TRUE(ImageEditorCropOverlayPlan::make(state, canvas, canvas)->shieldRects.empty()) << "box = canvas";
    // The box starts at 950, past the canvas's right edge at 900, so nothing is left uncovered and
    // one rect replaces the four strips.
    const auto outside = ImageEditorCropOverlayPlan::make(state, canvas, QRectF(950, 0, 10, 10));
    ASSERT_EQ(outside->shieldRects.size(), 1u);
    EXPECT_EQ(outside->shieldRects.front(), canvas);
}

// The dashes laid once, each stroked alone, give the pixels of the box
// drawn with Qt's dashed pen, corners and the dash cut short at the end
// included.
TEST(CropOverlayPlan, TheOutlineIsDashedAsQtDashesTheBox)
{
    using Plan = ImageEditorCropOverlayPlan;
    // The boxes have edges on fractions of a pixel, sides of unequal length, and a side of only 3,
    // so dashes meet the corners at different points.
    for (const QRectF& box : {QRectF(10.5, 12.25, 180, 95.5), QRectF(20, 20, 33, 7), QRectF(4, 4, 3, 120)}) {
        SCOPED_TRACE(testing::PrintToString(std::vector{box.x(), box.y(), box.width(), box.height()}));
        const auto draw = [](const std::function<void(QPainter&)>& stroke) {
            QImage image(220, 140, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            stroke(painter);
            return image;
        };
        QPen pen(Qt::black, Plan::outlineWidth);
        // A flat cap ends a dash at its own length. Qt's default square cap would add half the
        // pen's width at both ends and narrow the gaps.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        const QImage laid = draw([&](QPainter& painter) {
            QPainterPath dashes;
            for (const QPolygonF& dash : rectOutlineDashes(box, Plan::outlineDash, Plan::outlineGap))
                dashes.addPolygon(dash);
            painter.strokePath(dashes, pen);
        });
        // Qt counts dash patterns in pen widths, hence the division. It is set only after `laid`
        // is drawn, or the dashes laid by hand would be dashed a second time.
        pen.setDashPattern({Plan::outlineDash / Plan::outlineWidth, Plan::outlineGap / Plan::outlineWidth});
        const QImage dashed = draw([&](QPainter& painter) {
            painter.setPen(pen);
            painter.drawRect(box);
        });
        // Black on transparent differs only in alpha, so alpha alone is compared. Up to 2 of 255
        // is allowed for the two ways of working out edge coverage.
        int most = 0;
        for (int y = 0; y < laid.height(); ++y)
            for (int x = 0; x < laid.width(); ++x)
                most = std::max(most, std::abs(qAlpha(laid.pixel(x, y)) - qAlpha(dashed.pixel(x, y))));
        EXPECT_LE(most, 2);
    }
}

TEST(PointerCapture, KindFollowsTabToolAndTextEditing)
{
    using Kind = ImageEditorPrimaryToolPointerCaptureKind;
    using ImageEditorPrimaryToolPointerCapture::kind;
    const auto tools = NiltLeftSidebarTab::tools;
    // The tool decides the kind only on the tools tab with no text being edited. The last two rows
    // take the brush, which captures here, and change one of those conditions at a time.
    EXPECT_EQ(kind(tools, ImageEditorTool::brush, false), Kind::primaryTool);
    EXPECT_EQ(kind(tools, ImageEditorTool::ellipse, false), Kind::primaryTool);
    EXPECT_EQ(kind(tools, ImageEditorTool::marquee, false), Kind::rangeTool);
    EXPECT_EQ(kind(tools, ImageEditorTool::gradient, false), Kind::rangeTool);
    EXPECT_EQ(kind(tools, ImageEditorTool::move, false), Kind::none);
    EXPECT_EQ(kind(tools, ImageEditorTool::brush, true), Kind::none) << "text being edited";
    EXPECT_EQ(kind(NiltLeftSidebarTab::components, ImageEditorTool::brush, false), Kind::none);
}

} // namespace
} // namespace nilt
