/*
 * Compares strokes prepared while the pointer is still moving with the same strokes painted in one
 * go at the release. A raster is fed samples in pieces, may copy the pixels it will replace or
 * composite the stroke early, and is then handed to the painting call with the final samples.
 * Whatever was prepared, the bitmap and the list of replaced blocks must match the direct
 * painting. Counters on the raster and the kernel show separately whether the early work was
 * really used or had to be dropped.
 */
#include "paint/engine/ImageEditorBrushStrokeKernel.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace nilt {
namespace {

namespace K = ImageEditorBrushStrokeKernel;
using Sample = ImageEditorBrushStrokeSample;

// Neither side is a multiple of 32, the tile width used when tiles are counted below, so strokes
// near the right or bottom border meet cut-off tiles.
constexpr int aheadWidth = 230;
constexpr int aheadHeight = 170;

// A wavy stroke across the bitmap and past its left edge, the stylus
// readings left to the case.
std::vector<Sample> aheadWave(int count, const std::function<void(int, Sample&)>& readings = {})
{
    std::vector<Sample> samples;
    for (int i = 0; i < count; ++i) {
        // For 90 samples x runs from -20 to 220.3 and y stays between 25 and 145. The first eight
        // samples lie left of the bitmap, the rest inside it.
        Sample sample{QPointF(-20 + 2.7 * i, 85 + 60 * std::sin(i * 0.13)), std::nullopt, std::nullopt};
        if (readings)
            readings(i, sample);
        samples.push_back(sample);
    }
    return samples;
}

// The same bytes on each call, but a separate image every time. Alpha varies from 40 to 239, so
// the result of painting depends on the pixels underneath and a wrong backdrop shows up.
QImage aheadBackdrop()
{
    QImage bitmap(aheadWidth, aheadHeight, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < aheadHeight; ++y)
        for (int x = 0; x < aheadWidth; ++x)
            bitmap.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, 90, 40 + (x + y) % 200));
    return bitmap;
}

// One stroke with the way it is delivered: the given samples go to the raster in chunks, then the
// released and extra ones go to the painting call. The last field says whether dabs should already
// be laid before the release.
struct AheadCase {
    const char* name;
    std::function<void(ImageEditorBrushStrokeSettings&)> settings;
    std::vector<Sample> given; // as the pointer brings them
    std::vector<Sample> released; // what the release hands over
    std::vector<Sample> extra;
    std::size_t chunk;
    bool laysAhead;
};

TEST(BrushStrokeLaidAhead, GivesTheBytesOfTheWholeStrokeLaidAtOnce)
{
    const auto pressured = aheadWave(90, [](int i, Sample& s) { s.pressure = 0.3 + 0.006 * i; });
    const auto lateReading = aheadWave(90, [](int i, Sample& s) {
        if (i >= 40)
            s.pressure = 0.5;
    });
    const auto tilted = aheadWave(90, [](int i, Sample& s) {
        if (i % 3 == 0)
            s.tilt = ImageEditorStylusTilt{0.4, -0.2 + 0.004 * i};
    });
    // Moves one early sample 9 pixels down after the raster has seen the old position. The
    // released samples decide the result, so the early work must give way.
    std::vector<Sample> wandered = aheadWave(90);
    wandered[20].point += QPointF(0, 9);
    const auto none = [](ImageEditorBrushStrokeSettings&) {};
    const std::vector<AheadCase> cases{
        {"plain, unsmoothed", none, aheadWave(90), aheadWave(90), {}, 1, true},
        {"smoothed halfway, in threes", [](auto& s) { s.smoothing = 0.5; }, aheadWave(90), aheadWave(90), {}, 3, true},
        {"smoothed fully", [](auto& s) { s.smoothing = 1; }, aheadWave(90), aheadWave(90), {}, 1, true},
        {"pressure from the start", [](auto& s) { s.smoothing = 0.3; }, pressured, pressured, {}, 2, true},
        {"a first pressure after placed samples", none, lateReading, lateReading, {}, 1, true},
        {"tilt now and then", [](auto& s) { s.tiltControlsShape = true; }, tilted, tilted, {}, 4, true},
        {"wet edges", [](auto& s) { s.wetEdgesEnabled = true; }, aheadWave(90), aheadWave(90), {}, 5, true},
        {"airbrush pulses at the release",
         none,
         aheadWave(90),
         aheadWave(90),
         {{QPointF(40, 40), 0.7, std::nullopt}, {QPointF(45, 42), std::nullopt, std::nullopt}},
         1,
         true},
        {"pencil",
         [](auto& s) { s.edgeStyle = ImageEditorBrushEdgeStyle::aliased; },
         aheadWave(90),
         aheadWave(90),
         {},
         1,
         true},
        {"scatter, laid at the release",
         [](auto& s) { s.scatter = 0.6, s.scatterCount = 3; },
         aheadWave(90),
         aheadWave(90),
         {},
         1,
         false},
        {"release samples that are not the ones given",
         [](auto& s) { s.smoothing = 0.5; },
         aheadWave(90),
         wandered,
         {},
         1,
         true},
        {"a release of two samples", [](auto& s) { s.smoothing = 1; }, aheadWave(2), aheadWave(2), {}, 1, true},
    };
    for (const AheadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEditorBrushStrokeSettings settings{
            .diameter = 13, .hardness = 0.4, .opacity = 0.8, .flow = 0.6, .spacing = 0.15};
        settings.pressureControlsSize = true;
        c.settings(settings);
        K::StrokeRaster raster(aheadWidth, aheadHeight, settings);
        // The last chunk may be short: 90 samples in fours end with a piece of 2, which the
        // minimum allows for.
        for (std::size_t at = 0; at < c.given.size(); at += c.chunk)
            raster.append(std::span(c.given).subspan(at, std::min(c.chunk, c.given.size() - at)));
        EXPECT_EQ(raster.laidDabs() > 0, c.laysAhead);

        QImage whole = aheadBackdrop();
        // The reference paints straight from the settings, while the second call below uses those
        // the raster was built with. Both get their own equal backdrop, since painting changes the
        // image.
        const auto wholeBlocks = K::paintStrokeInPlace(whole, c.released, RGBAColor{0.9, 0.2, 0.1, 1}, settings, false,
                                                       ImageEditorBlendMode::normal, c.extra);
        QImage ahead = aheadBackdrop();
        const auto aheadBlocks = K::paintStrokeInPlace(ahead, raster, c.released, RGBAColor{0.9, 0.2, 0.1, 1}, false,
                                                       ImageEditorBlendMode::normal, c.extra);
        // Both results are optional and are dereferenced right after, so the test must stop here
        // if either is empty.
        ASSERT_TRUE(wholeBlocks && aheadBlocks);
        EXPECT_EQ(ahead, whole);
        ASSERT_EQ(aheadBlocks->blocks.size(), wholeBlocks->blocks.size());
        for (std::size_t i = 0; i < wholeBlocks->blocks.size(); ++i)
            EXPECT_EQ(aheadBlocks->blocks[i].rect, wholeBlocks->blocks[i].rect);
    }
}

TEST(BrushStrokeLaidAhead, PlacingInPiecesGivesTheStampsOfAllAtOnce)
{
    // Every fourth sample, starting with the second, lacks a reading, but the first one has it.
    // Gaps can then be filled without changing stamps already handed out, which the check on
    // movement below relies on.
    const auto samples = aheadWave(60, [](int i, Sample& s) {
        if (i % 4 != 1)
            s.pressure = 0.2 + 0.01 * i;
    });
    for (const double smoothing : {0.0, 0.25, 1.0, std::nan("")}) {
        SCOPED_TRACE(smoothing);
        K::StampPlacer placer(QSizeF(aheadWidth, aheadHeight), 9, 0.2, smoothing);
        std::vector<Sample> placed;
        // Each call passes the whole stroke so far, not just the new sample. The placer remembers
        // how far it got and appends only further stamps to the list.
        for (std::size_t n = 1; n <= samples.size(); ++n)
            placer.advance(std::span(samples).first(n), placed);
        const std::size_t ahead = placed.size();
        placer.finish(samples, placed);
        EXPECT_FALSE(placer.hasMoved());
        // More than half of the stamps must come out before the finish; otherwise a placer that
        // held everything back would pass as well.
        EXPECT_GT(ahead, placed.size() / 2);
        EXPECT_EQ(placed, K::placeStamps(samples, QSizeF(aheadWidth, aheadHeight), 9, 0.2, smoothing));
    }
    // The samples placed before a first reading take it once it comes.
    K::StampPlacer placer(QSizeF(aheadWidth, aheadHeight), 9, 0.2, 0);
    std::vector<Sample> placed;
    const std::vector<Sample> bare = aheadWave(1);
    placer.advance(bare, placed);
    placer.advance(std::vector<Sample>{bare[0], {QPointF(30, 30), 0.5, std::nullopt}}, placed);
    // Signals that stamps already handed out have changed, so a caller that drew them knows its
    // work is out of date.
    EXPECT_TRUE(placer.hasMoved());
}

TEST(BrushStrokeLaidAhead, CopiesTheReplacedPixelsWhileDrawnFromTheBitmapItWrites)
{
    struct Case {
        const char* name;
        // Done to the bitmap halfway through the stroke.
        std::function<void(QImage&)> meanwhile;
        bool copiesAhead;
        bool sharedAtRelease;
    };
    // By sample 45 the stroke has reached x = 98.8, so a write at x = 20 lies behind it and one at
    // x = 200 still ahead. The replacement bitmap has the same bytes as the first, yet its copies
    // are dropped too: it counts as another bitmap, whatever it holds.
    const std::vector<Case> cases{
        {"untouched", [](QImage&) {}, true, false},
        {"shared at the release", [](QImage&) {}, true, true},
        {"written where the stroke has been", [](QImage& b) { b.setPixelColor(20, 85, Qt::green); }, false, false},
        {"written where the stroke goes next", [](QImage& b) { b.setPixelColor(200, 90, Qt::green); }, false, false},
        {"replaced by another bitmap", [](QImage& b) { b = aheadBackdrop(); }, false, false},
    };
    const std::vector<Sample> samples = aheadWave(90);
    ImageEditorBrushStrokeSettings settings{.diameter = 13, .hardness = 0.4, .opacity = 0.8, .flow = 0.6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage bitmap = aheadBackdrop();
        K::StrokeRaster raster(aheadWidth, aheadHeight, settings);
        // The fixed piece of 3 works because 90 divides evenly; a sample count that does not would
        // run past the end in the last round.
        for (std::size_t at = 0; at < samples.size(); at += 3) {
            if (at == 45)
                c.meanwhile(bitmap);
            raster.append(std::span(samples).subspan(at, 3), &bitmap);
        }
        const std::int64_t ahead = raster.copiedTiles();
        EXPECT_GT(ahead, 0);
        // A deep copy, so it does not share pixels with the bitmap and leaves the sharing under
        // test to the holder alone.
        const QImage atRelease = bitmap.copy();
        // Plain assignment shares the pixels, so painting must detach the bitmap first. The holder
        // is compared later to show that it kept the old content.
        const QImage holder = c.sharedAtRelease ? bitmap : QImage();
        QImage whole = atRelease.copy();
        const auto wholeBlocks = K::paintStrokeInPlace(whole, samples, RGBAColor{0.9, 0.2, 0.1, 1}, settings, false,
                                                       ImageEditorBlendMode::normal);
        const auto blocks = K::paintStrokeInPlace(bitmap, raster, samples, RGBAColor{0.9, 0.2, 0.1, 1}, false,
                                                  ImageEditorBlendMode::normal);
        ASSERT_TRUE(blocks && wholeBlocks);
        EXPECT_EQ(bitmap, whole);
        if (c.sharedAtRelease) {
            EXPECT_EQ(holder, atRelease);
        }
        ASSERT_EQ(blocks->blocks.size(), wholeBlocks->blocks.size());
        std::int64_t tiles = 0;
        for (std::size_t i = 0; i < blocks->blocks.size(); ++i) {
            // The saved pixels must be those at the release, including any written halfway through
            // the stroke, or restoring them would bring back an older picture.
            const WrittenBlock& block = blocks->blocks[i];
            EXPECT_EQ(block.rect, wholeBlocks->blocks[i].rect);
            EXPECT_EQ(block.before, atRelease.copy(block.rect)) << block.rect.x() << "," << block.rect.y();
            // Takes a block as a row of 32 pixel tiles and rounds a cut-off one up: a width of 70
            // counts as (70 + 31) / 32 = 3.
            tiles += (block.rect.width() + 31) / 32;
        }
        EXPECT_EQ(blocks->bounds, wholeBlocks->bounds);
        // Each tile copied once, the release copying only those its last
        // dabs reached; or, the bitmap changed meanwhile, what was copied
        // dropped and every tile copied from the bitmap at the release.
        if (c.copiesAhead) {
            EXPECT_EQ(raster.copiedTiles(), tiles);
            // Limits what is left for the release: with 40 tiles in total, at most 9 may still be
            // copied there.
            EXPECT_LT(tiles - ahead, tiles / 4);
        } else {
            EXPECT_LT(raster.copiedTiles(), tiles);
        }
    }
}

// A stroke composited on a worker lands with the bytes and the replaced
// blocks of the stroke laid at the release; only the same paint over the
// same bitmap, unchanged and not shared, copies the composited pixels in
// without compositing a tile there.
TEST(BrushStrokeLaidAhead, CompositedAheadLandsTheBytesOfTheStrokeLaidAtTheRelease)
{
    const RGBAColor red{0.9, 0.2, 0.1, 1};
    const auto none = [](ImageEditorBrushStrokeSettings&) {};
    const auto untouched = [](QImage&) {};
    // Varies both what is composited and what happens before the release. The last field tells
    // whether the prepared pixels may be copied in, or the stroke has to be composited again.
    struct Case {
        const char* name;
        std::function<void(ImageEditorBrushStrokeSettings&)> settings;
        bool erases;
        ImageEditorBlendMode mode;
        // Done to the bitmap between the compositing and the release.
        std::function<void(QImage&)> meanwhile;
        RGBAColor released;
        bool sharedAtRelease;
        bool copiesIn;
    };
    const std::vector<Case> cases{
        {"plain", none, false, ImageEditorBlendMode::normal, untouched, red, false, true},
        {"wet edges", [](auto& s) { s.wetEdgesEnabled = true; }, false, ImageEditorBlendMode::normal, untouched, red,
         false, true},
        {"multiply", none, false, ImageEditorBlendMode::multiply, untouched, red, false, true},
        {"eraser", none, true, ImageEditorBlendMode::normal, untouched, red, false, true},
        {"scatter, not laid ahead", [](auto& s) { s.scatter = 0.6, s.scatterCount = 3; }, false,
         ImageEditorBlendMode::normal, untouched, red, false, true},
        {"another colour at the release", none, false, ImageEditorBlendMode::normal, untouched,
         RGBAColor{0.1, 0.3, 0.9, 0.7}, false, false},
        {"written where the stroke goes", none, false, ImageEditorBlendMode::normal,
         [](QImage& b) { b.setPixelColor(60, 90, Qt::green); }, red, false, false},
        {"scatter over a bitmap written", [](auto& s) { s.scatter = 0.6, s.scatterCount = 3; }, false,
         ImageEditorBlendMode::normal, [](QImage& b) { b.setPixelColor(60, 90, Qt::green); }, red, false, false},
        {"shared at the release", none, false, ImageEditorBlendMode::normal, untouched, red, true, false},
    };
    const std::vector<Sample> samples = aheadWave(90);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEditorBrushStrokeSettings settings{.diameter = 13, .hardness = 0.4, .opacity = 0.8, .flow = 0.6};
        c.settings(settings);
        QImage bitmap = aheadBackdrop();
        K::StrokeRaster raster(aheadWidth, aheadHeight, settings);
        // All samples go in at once here. For the scatter cases this lays no dabs, so the
        // compositing call has to lay the stroke itself.
        raster.append(samples, &bitmap);
        // Called directly on the test's thread, so compositing has finished before the bitmap is
        // touched and each case runs in a fixed order.
        ASSERT_TRUE(raster.compositeAhead(samples, bitmap, red, c.erases, c.mode));
        c.meanwhile(bitmap);
        const QImage atRelease = bitmap.copy();
        const QImage holder = c.sharedAtRelease ? bitmap : QImage();
        QImage whole = atRelease.copy();
        const auto wholeBlocks = K::paintStrokeInPlace(whole, samples, c.released, settings, c.erases, c.mode);
        // Read only after the reference stroke is painted, because that painting may raise the
        // same counter. Reading it earlier would make a stroke that was copied in look composited.
        const std::int64_t composited = K::tilesCompositedWhileWriting();
        const auto blocks = K::paintStrokeInPlace(bitmap, raster, samples, c.released, c.erases, c.mode);
        // An unchanged counter means that no tile was composited during the release. Checking both
        // directions also catches prepared pixels being used when the colour or the bitmap no
        // longer matches.
        EXPECT_EQ(K::tilesCompositedWhileWriting() == composited, c.copiesIn);
        ASSERT_TRUE(blocks && wholeBlocks);
        EXPECT_EQ(bitmap, whole);
        if (c.sharedAtRelease) {
            EXPECT_EQ(holder, atRelease);
        }
        ASSERT_EQ(blocks->blocks.size(), wholeBlocks->blocks.size());
        for (std::size_t i = 0; i < blocks->blocks.size(); ++i) {
            EXPECT_EQ(blocks->blocks[i].rect, wholeBlocks->blocks[i].rect);
            EXPECT_EQ(blocks->blocks[i].before, atRelease.copy(blocks->blocks[i].rect));
        }
        EXPECT_EQ(blocks->bounds, wholeBlocks->bounds);
    }
    // A stroke other than the one composited is laid as given.
    ImageEditorBrushStrokeSettings settings{.diameter = 13, .hardness = 0.4, .opacity = 0.8, .flow = 0.6};
    QImage bitmap = aheadBackdrop();
    K::StrokeRaster raster(aheadWidth, aheadHeight, settings);
    ASSERT_TRUE(raster.compositeAhead(samples, bitmap, red, false, ImageEditorBlendMode::normal));
    // These are exactly the first 40 of the 90 composited samples, ending at x = 85.3. A matching
    // start is not enough to reuse the prepared stroke: its remaining 50 samples would leave paint
    // beyond the released end.
    const std::vector<Sample> shorter = aheadWave(40);
    QImage whole = aheadBackdrop();
    ASSERT_TRUE(K::paintStrokeInPlace(whole, shorter, red, settings, false, ImageEditorBlendMode::normal));
    ASSERT_TRUE(K::paintStrokeInPlace(bitmap, raster, shorter, red, false, ImageEditorBlendMode::normal));
    EXPECT_EQ(bitmap, whole);
}

} // namespace
} // namespace nilt
