/*
 * Checks brush strokes from single-pixel compositing up to whole rendered strokes. A stroke's
 * samples become stamps, the stamps are rasterised into coverage, and the coverage is composited
 * onto premultiplied RGBA pixels. Small cases are compared with bytes worked out by hand or by
 * formula, larger ones with a second route to the same result: a repeated render, the separate
 * steps, or the baseline paths. The tests that choose vector paths change a setting that outlasts
 * the call, so they put it back to AVX2 before going on. Several tests also check that something
 * was painted, since two untouched images would compare equal.
 */
#include "paint/engine/ImageEditorBrushCoverageGrid.h"
#include "paint/engine/ImageEditorBrushStampRasterizer.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "pixels/ImageEditorRGBAImage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

namespace K = ImageEditorBrushStrokeKernel;
using Sample = ImageEditorBrushStrokeSample;
using Bytes = std::vector<std::uint8_t>;

// Runs compositeCoverage on one pixel at a time, so each expected value can be worked out by hand.
// The bytes are premultiplied: half coverage of red 1, green 0.5 over clear gives 128, 64, 0 with
// alpha 128, not 255, 128, 0.
TEST(BrushCompositing, PaintAndEraseOnePixel)
{
    const RGBAColor red{1, 0, 0, 1};
    struct Case {
        const char* name;
        Bytes pixel;
        std::uint8_t coverage;
        RGBAColor color;
        bool erases;
        ImageEditorBlendMode mode;
        Bytes expected;
    };
    // The screen row shows the general blend. The backdrop's own colour is 64 / 128 = 0.5, and
    // screening it with 0.6 gives 0.8. Its alpha is 128 / 255, about 0.502, so the result is 0.498
    // * 0.6 + 0.502 * 0.8, about 0.7004, or 179 as a byte. Over a clear pixel that backdrop share
    // is zero, which is why multiply there gives the plain paint colour. Erasing scales all four
    // bytes by 1 - coverage: 200 * 127 / 255 is 99.6, stored as 100.
    const Case cases[] = {
        {"full over clear", {0, 0, 0, 0}, 255, red, false, ImageEditorBlendMode::normal, {255, 0, 0, 255}},
        {"half over clear",
         {0, 0, 0, 0},
         128,
         RGBAColor{1, 0.5, 0, 1},
         false,
         ImageEditorBlendMode::normal,
         {128, 64, 0, 128}},
        {"no coverage", {10, 20, 30, 40}, 0, red, false, ImageEditorBlendMode::normal, {10, 20, 30, 40}},
        {"multiply over white",
         {255, 255, 255, 255},
         255,
         RGBAColor{0.2, 0.4, 0.6, 1},
         false,
         ImageEditorBlendMode::multiply,
         {51, 102, 153, 255}},
        {"multiply over clear",
         {0, 0, 0, 0},
         255,
         RGBAColor{0.2, 0.4, 0.6, 1},
         false,
         ImageEditorBlendMode::multiply,
         {51, 102, 153, 255}},
        {"screen over half grey",
         {64, 64, 64, 128},
         255,
         RGBAColor{0.6, 0.6, 0.6, 1},
         false,
         ImageEditorBlendMode::screen,
         {179, 179, 179, 255}},
        {"erase fully", {200, 100, 50, 255}, 255, red, true, ImageEditorBlendMode::normal, {0, 0, 0, 0}},
        {"erase half", {200, 100, 50, 255}, 128, red, true, ImageEditorBlendMode::normal, {100, 50, 25, 127}},
        {"erase nothing", {200, 100, 50, 255}, 0, red, true, ImageEditorBlendMode::normal, {200, 100, 50, 255}},
    };
    for (const Case& c : cases) {
        const Bytes coverage{c.coverage};
        EXPECT_EQ(K::compositeCoverage(c.pixel, coverage, c.color, c.erases, c.mode), c.expected) << c.name;
    }
    // A coverage of the wrong length leaves the pixels as they were.
    const Bytes two{1, 2, 3, 4, 5, 6, 7, 8};
    // One coverage byte is passed for two pixels. The rule is one coverage byte for every four
    // pixel bytes, and a mismatch returns the input rather than painting the part that does have
    // coverage.
    EXPECT_EQ(K::compositeCoverage(two, Bytes{255}, red, false, ImageEditorBlendMode::normal), two);
}

// The normal mode's formula, evaluated as written, for every coverage byte
// over every backdrop alpha with colour bytes below, at and above it, in
// colours whose products land on halves: the engine's fast path must give
// the same byte everywhere.
TEST(BrushCompositing, NormalPaintMatchesItsFormulaEverywhere)
{
    // Rounds halves away from zero, so 127.5 becomes 128. The clamp must come before the cast,
    // because converting an out-of-range double to a byte is undefined.
    const auto byteOf = [](double v) { return std::uint8_t(std::clamp(std::round(v), 0.0, 255.0)); };
    const RGBAColor colors[] = {{0.5, 0.25, 1, 1}, {0.2, 0.4, 0.8, 0.7}, {1.0 / 3, 0, 0.6, 0.5}};
    for (const RGBAColor& color : colors) {
        Bytes pixels;
        Bytes coverage;
        // Lays out 65536 pixels with coverage k in the outer loop and alpha a in the inner one, so
        // index i stands for k = i / 256 and a = i % 256. With k = 1 and a = 10 the pixel is 5,
        // 10, 17, 10: red below alpha, green equal to it and blue above it.
        for (int k = 0; k < 256; ++k) {
            for (int a = 0; a < 256; ++a) {
                const int b = (k * 7 + a) % 256; // any byte, even above its alpha
                pixels.insert(pixels.end(), {std::uint8_t(a / 2), std::uint8_t(a), std::uint8_t(b), std::uint8_t(a)});
                coverage.push_back(std::uint8_t(k));
            }
        }
        const Bytes result = K::compositeCoverage(pixels, coverage, color, false, ImageEditorBlendMode::normal);
        const double p[3] = {color.red, color.green, color.blue};
        // Differences are counted and reported once per colour, since an expectation for each byte
        // could print hundreds of thousands of failures.
        int mismatches = 0;
        for (std::size_t i = 0; i < coverage.size(); ++i) {
            const std::uint8_t* px = pixels.data() + 4 * i;
            // Where nothing is laid the pixel must come back byte for byte, including a blue that
            // exceeds its alpha and so is not a valid premultiplied value.
            if (coverage[i] == 0) {
                mismatches += !std::equal(px, px + 4, result.data() + 4 * i);
                continue;
            }
            // The paint's effective alpha: coverage 128 with colour alpha 0.7 gives about 0.351.
            // The sum below keeps (1 - a) * p and a * p apart although together they equal p,
            // because floating-point rounding can tip a product that lies on a half, such as 255 *
            // 0.5, to the other byte.
            const double s = coverage[i] / 255.0 * color.alpha;
            const double a = px[3] / 255.0;
            for (int j = 0; j < 3; ++j)
                mismatches +=
                    result[4 * i + j] != byteOf(255 * (s * ((1 - a) * p[j] + a * p[j]) + (1 - s) * (px[j] / 255.0)));
            mismatches += result[4 * i + 3] != byteOf(255 * (s + a * (1 - s)));
        }
        EXPECT_EQ(mismatches, 0) << color.red << " " << color.alpha;
    }
}

// Takes the size in points apart from the size in pixels, so a test can give an image whose two
// sizes do not match exactly.
PlatformImage clearImage(QSizeF points, QSize pixels)
{
    QImage bitmap(pixels, QImage::Format_RGBA8888_Premultiplied);
    // A QImage built from a size and format has uninitialised memory, so without this fill the
    // checks for untouched, clear pixels would read garbage.
    bitmap.fill(Qt::transparent);
    return PlatformImage(points, bitmap);
}

// Shared starting point for the tests' brushes. Fields not named here keep the defaults of the
// settings type, and callers change single fields on the returned copy.
ImageEditorBrushStrokeSettings brush(double diameter)
{
    return {.diameter = diameter, .hardness = 0.8, .opacity = 1, .flow = 1, .spacing = 0.25};
}

TEST(BrushStrokeRendering, RendersAlongThePathAndLeavesTheInputAlone)
{
    const PlatformImage image = clearImage(QSizeF(100.4, 50.6), QSize(100, 51));
    // A deep copy is needed: a plain assignment would share its memory with the input, and a write
    // through a raw pointer would then change both and go unnoticed.
    const QImage before = image.bitmap.copy();
    const auto result = K::renderPointStroke(image, {QPointF(10, 25), QPointF(90, 25)}, RGBAColor{0, 0, 1, 1}, brush(8),
                                             false, ImageEditorBlendMode::normal);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size, QSizeF(100.4, 50.6));
    ASSERT_EQ(result->bitmap.size(), QSize(100, 51));
    EXPECT_EQ(image.bitmap, before) << "the input image is never modified";
    // The brush has radius 4 and the path runs from 10 to 90 at a height of 25. The pixel at 50,
    // 25 is therefore in the middle of the stroke, 50, 40 lies about 15 below it, and 95, 25 lies
    // just past the end, which reaches about 94.
    EXPECT_EQ(result->bitmap.pixelColor(50, 25), QColor(0, 0, 255, 255));
    EXPECT_EQ(result->bitmap.pixelColor(50, 40).alpha(), 0);
    EXPECT_EQ(result->bitmap.pixelColor(95, 25).alpha(), 0);

    // With neither a path nor extra samples there is nothing to render, and the result is empty
    // rather than a copy of the image. The last check below expects the same for an image whose
    // bitmap is null, even though its path has a sample.
    EXPECT_FALSE(K::renderStroke(image, {}, RGBAColor{}, brush(8), false, ImageEditorBlendMode::normal));
    const auto pulses = K::renderStroke(image, {}, RGBAColor{1, 0, 0, 1}, brush(8), false, ImageEditorBlendMode::normal,
                                        {Sample{QPointF(20, 20), {}, {}}});
    ASSERT_TRUE(pulses) << "extra samples alone still render";
    EXPECT_EQ(pulses->bitmap.pixelColor(20, 20).alpha(), 255);
    EXPECT_FALSE(K::renderStroke(PlatformImage(QSizeF(10, 10), QImage()), {Sample{QPointF(1, 1), {}, {}}}, RGBAColor{},
                                 brush(8), false, ImageEditorBlendMode::normal));
}

TEST(BrushStrokeRendering, SameStrokeSameBytesAndOffImageStrokesChangeNothing)
{
    QImage bitmap(64, 48, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(QColor(30, 60, 90, 200));
    const PlatformImage image(bitmap);
    // The last sample leaves out both optional values while the first two carry them, so the
    // stroke has to pass from samples with stylus data to one without.
    const std::vector<Sample> path{{QPointF(3, 4), 0.2, ImageEditorStylusTilt{0.5, -0.3}},
                                   {QPointF(40, 30), 0.9, ImageEditorStylusTilt{-0.2, 0.7}},
                                   {QPointF(60, 5), std::nullopt, std::nullopt}};
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing. It
        // edits a fresh copy of the settings for each case, so one case's changes cannot reach the
        // next.
        void (*tune)(ImageEditorBrushStrokeSettings&);
        bool erases;
        ImageEditorBlendMode mode;
    };
    const Case cases[] = {
        {"plain", [](auto&) {}, false, ImageEditorBlendMode::normal},
        {"every jitter",
         [](auto& s) {
             // Turns the jitter, scatter and noise settings on together. Whatever variation they
             // bring has to be repeatable from the same inputs, or the two renders below would
             // differ.
             s.sizeJitter = 1;
             s.angleJitter = 1;
             s.roundnessJitter = 1;
             s.opacityJitter = 1;
             s.flowJitter = 1;
             s.scatter = 2;
             s.scatterCount = 5;
             s.scatterCountJitter = 1;
             s.noiseEnabled = true;
             s.tiltControlsShape = true;
             s.pressureControlsSize = true;
         },
         false, ImageEditorBlendMode::overlay},
        {"eraser", [](auto& s) { s.wetEdgesEnabled = true; }, true, ImageEditorBlendMode::normal},
    };
    for (const Case& c : cases) {
        ImageEditorBrushStrokeSettings s = brush(12);
        c.tune(s);
        const auto first = K::renderStroke(image, path, RGBAColor{0.9, 0.1, 0.4, 1}, s, c.erases, c.mode);
        const auto second = K::renderStroke(image, path, RGBAColor{0.9, 0.1, 0.4, 1}, s, c.erases, c.mode);
        ASSERT_TRUE(first && second) << c.name;
        EXPECT_EQ(first->bitmap, second->bitmap) << c.name;
        // Guards the comparison above it, which would also hold if both renders had returned the
        // image unchanged.
        EXPECT_NE(first->bitmap, image.bitmap) << c.name;
    }
    // Extra samples are not clamped into the bitmap: far off it they paint nothing.
    const auto outside = K::renderStroke(image, {}, RGBAColor{1, 1, 1, 1}, brush(12), false,
                                         ImageEditorBlendMode::normal, {Sample{QPointF(500, 500), {}, {}}});
    // A stroke that misses the bitmap still gives a result, equal to the input. That differs from
    // a stroke without samples, which gives none.
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->bitmap, image.bitmap);
}

TEST(BrushStrokeRendering, MatchesWholeBitmapCoverageComposited)
{
    // The renderer paints straight from its tiles, only over the columns each
    // tile row was written in; every kind of dab must leave the same bytes as
    // the whole-bitmap coverage composited.
    QImage bitmap(70, 70, QImage::Format_RGBA8888_Premultiplied);
    // Alpha is x + y, so it runs from 0 at one corner to 138 at the opposite one, and the strokes
    // cross clear as well as partly covered pixels.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x)
            bitmap.setPixelColor(x, y, QColor(x * 3, y * 3, 100, (x + y) % 256));
    const PlatformImage image(bitmap);
    const std::vector<Sample> path{{QPointF(5, 60), {}, {}}, {QPointF(65, 8), {}, {}}};
    struct Case {
        const char* name;
        double diameter;
        ImageEditorBlendMode mode;
        void (*tune)(ImageEditorBrushStrokeSettings&);
    };
    const Case cases[] = {
        {"soft, multiply", 20, ImageEditorBlendMode::multiply, [](auto&) {}},
        {"small soft", 6, ImageEditorBlendMode::normal, [](auto&) {}},
        {"pencil", 9, ImageEditorBlendMode::normal, [](auto& s) { s.edgeStyle = ImageEditorBrushEdgeStyle::aliased; }},
        {"grain", 12, ImageEditorBlendMode::normal, [](auto& s) { s.noiseEnabled = true; }},
        {"wet edges", 14, ImageEditorBlendMode::normal, [](auto& s) { s.wetEdgesEnabled = true; }},
        {"flat turned tip", 16, ImageEditorBlendMode::normal,
         [](auto& s) {
             s.tipRoundness = 0.4;
             s.tipAngleDegrees = 30;
         }},
    };
    const RGBAColor color{0.2, 0.7, 0.3, 0.8};
    const auto pixels = ImageEditorRGBAImage::premultipliedBytes(image, 70, 70);
    for (const Case& c : cases) {
        ImageEditorBrushStrokeSettings s = brush(c.diameter);
        c.tune(s);
        // The separate steps below read diameter, spacing and smoothing straight from these
        // settings, so they are clamped first and both routes work from the same values.
        s = s.clamped();
        const auto rendered = K::renderStroke(image, path, color, s, false, c.mode);
        ASSERT_TRUE(rendered) << c.name;
        // The long way round: place the stamps, rasterise them into one coverage byte per pixel
        // for the whole bitmap, then composite that in a single pass over the original pixels. Any
        // step that renderStroke did differently would show up as a differing byte.
        const auto coverage =
            K::rasterizeStamps(70, 70, K::placeStamps(path, QSizeF(70, 70), s.diameter, s.spacing, s.smoothing), s);
        const auto expected = ImageEditorRGBAImage::image(
            70, 70, K::compositeCoverage(*pixels, coverage, color, false, c.mode), QSizeF(70, 70));
        EXPECT_EQ(rendered->bitmap, expected->bitmap) << c.name;
    }
}

// The vector paths of the rasteriser and the compositing (AVX2, and SSE4.1
// as a processor without AVX2 takes them) against the baseline ones, stroke
// by stroke over a backdrop of every alpha: dabs small enough to queue their
// rims, wide ones over several tiles a row, soft and hard, paint that covers
// fully and paint that does not, erasing and another mode, tips that are not
// round, aliased and grained ones.
TEST(BrushStrokeRendering, VectorPathsLeaveTheBaselineBytes)
{
    std::vector<K::VectorPaths> widths;
    for (const K::VectorPaths widest : {K::VectorPaths::avx2, K::VectorPaths::sse41}) {
        // The setting is changed before the question is asked, so the answer is for that choice. A
        // set of paths that this processor cannot take is left out of the comparison.
        K::setWidestVectorPaths(widest);
        if (widest == K::VectorPaths::avx2 ? K::takesAvx2Paths() : K::takesSse41Paths())
            widths.push_back(widest);
    }
    // The loop ends with SSE4.1 chosen. Putting AVX2 back before the possible skip keeps that
    // choice from carrying over into later tests in the same process.
    K::setWidestVectorPaths(K::VectorPaths::avx2);
    if (widths.empty())
        GTEST_SKIP() << "neither AVX2 nor SSE4.1 on this processor";
    QImage bitmap(260, 180, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            // Stepping by 7, which shares no factor with 256, visits all 256 alpha values within
            // any 256 neighbouring columns, so each row of 260 pixels holds every alpha.
            const int a = (x * 7 + y * 3) % 256;
            bitmap.setPixelColor(x, y, QColor::fromRgb((x * 5) % 256, (y * 11) % 256, (x + y) % 256, a));
        }
    const PlatformImage image(bitmap);
    // The second value differs between samples and pressureControlsSize is set below, so one
    // stroke tries a range of dab sizes and not just the diameter in the table.
    const std::vector<Sample> path{
        {QPointF(20, 150), 0.7, {}}, {QPointF(130, 30), 1.0, {}}, {QPointF(240, 160), 0.4, {}}};
    struct Case {
        const char* name;
        double diameter;
        double hardness;
        double flow;
        RGBAColor color;
        bool erases;
        ImageEditorBlendMode mode;
        // The defaults describe a round, antialiased tip without grain, so a row in the table
        // spells out these last fields only when it departs from that.
        double roundness = 1;
        double angle = 0;
        ImageEditorBrushEdgeStyle edge = ImageEditorBrushEdgeStyle::antialiased;
        bool grained = false;
    };
    const RGBAColor opaque{0.2, 0.4, 0.8, 1};
    const RGBAColor translucent{0.9, 0.1, 1.0 / 3, 0.6};
    const auto normal = ImageEditorBlendMode::normal;
    const Case cases[] = {
        {"tiny", 3, 0.8, 1, opaque, false, normal},
        {"small soft, queued rim", 11, 0.5, 0.6, opaque, false, normal},
        {"wide, fully covering", 33, 0.8, 1, opaque, false, normal},
        {"wide, soft all through", 40, 0, 0.4, translucent, false, normal},
        {"wide and hard", 60, 1, 1, translucent, false, normal},
        {"rows over several tiles", 130, 0.8, 0.7, opaque, false, normal},
        {"eraser", 33, 0.8, 1, opaque, true, normal},
        {"multiply", 33, 0.6, 1, translucent, false, ImageEditorBlendMode::multiply},
        {"small oval", 9, 0.5, 0.7, opaque, false, normal, 0.6, 0},
        {"small oval, soft all through, turned", 15, 0, 0.5, translucent, false, normal, 0.5, 70},
        {"wide oval, turned", 47, 0.3, 1, translucent, false, normal, 0.45, 33},
        {"hard oval, upright", 40, 1, 1, opaque, false, normal, 0.8, 90},
        {"aliased", 21, 0.8, 0.6, opaque, false, normal, 1, 0, ImageEditorBrushEdgeStyle::aliased},
        {"aliased oval, turned", 35, 0.8, 1, translucent, false, normal, 0.5, 60, ImageEditorBrushEdgeStyle::aliased},
        {"grained", 27, 0.6, 0.9, opaque, false, normal, 1, 0, ImageEditorBrushEdgeStyle::antialiased, true},
        {"grained oval", 31, 0.9, 1, translucent, false, normal, 0.7, 15, ImageEditorBrushEdgeStyle::antialiased, true},
        {"grained and aliased", 23, 0.8, 1, opaque, false, normal, 1, 0, ImageEditorBrushEdgeStyle::aliased, true},
    };
    for (const K::VectorPaths widest : widths)
        for (const Case& c : cases) {
            SCOPED_TRACE(widest == K::VectorPaths::avx2 ? "AVX2" : "SSE4.1");
            ImageEditorBrushStrokeSettings s = brush(c.diameter);
            s.hardness = c.hardness;
            s.flow = c.flow;
            s.tipRoundness = c.roundness;
            s.tipAngleDegrees = c.angle;
            s.edgeStyle = c.edge;
            s.noiseEnabled = c.grained;
            s.pressureControlsSize = true;
            // The choice of paths must be made right before each render. AVX2 is put back before
            // the assertions, because a failed ASSERT leaves the test at once and would otherwise
            // leave the baseline chosen for the tests that follow.
            K::setWidestVectorPaths(widest);
            const auto fast = K::renderStroke(image, path, c.color, s, c.erases, c.mode);
            K::setWidestVectorPaths(K::VectorPaths::baseline);
            const auto baseline = K::renderStroke(image, path, c.color, s, c.erases, c.mode);
            K::setWidestVectorPaths(K::VectorPaths::avx2);
            ASSERT_TRUE(fast && baseline) << c.name;
            const QImage& got = fast->bitmap;
            const QImage& want = baseline->bitmap;
            ASSERT_EQ(got.size(), want.size()) << c.name;
            int mismatches = 0;
            // The count goes up for each differing pixel, but only the first three are printed.
            // The increment sits after the comparison in the condition, so matching pixels do not
            // raise it.
            for (int y = 0; y < got.height(); ++y)
                for (int x = 0; x < got.width(); ++x)
                    if (got.pixel(x, y) != want.pixel(x, y) && ++mismatches < 4)
                        ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " got " << std::hex << got.pixel(x, y)
                                      << " baseline " << want.pixel(x, y);
            EXPECT_EQ(mismatches, 0) << c.name;
            EXPECT_NE(got, bitmap) << c.name << " painted nothing";
        }
}

// The vector paths' coverage against the baseline's, to the bit, before any
// rounding to bytes (where a rim pixel laid a little too fully may round as
// it should): single dabs of tips round and not, soft and hard, grained and
// not, at places between pixels, wide enough that their rows' cores are
// worked out from the chord.
TEST(BrushStrokeRendering, VectorPathsLayTheBaselinesCoverage)
{
    struct Case {
        const char* name;
        double diameter;
        double hardness;
        double roundness;
        double angle;
        bool grained = false;
    };
    const Case cases[] = {
        {"wide oval", 33, 0.8, 0.7, 0},           {"oval soft all through", 40, 0, 0.5, 20},
        {"hard oval, turned", 50, 1, 0.35, 63},   {"oval of a wide rim", 60, 0.3, 0.8, 145},
        {"grained oval", 37, 0.7, 0.6, 10, true}, {"grained round", 45, 0.5, 1, 0, true},
        {"small oval", 9, 0.6, 0.7, 30},          {"small oval, unturned", 9, 0.8, 0.7, 0},
        {"small thin oval", 12, 0.5, 0.25, 100},
    };
    // The fractions differ from place to place, so the dabs meet the pixel grid in different ways.
    // Even the largest diameter, 60, stays inside the 260 by 128 grid: it spans at most about 10
    // to 251 across and 29 to 93 down.
    const QPointF places[] = {{40.5, 60}, {100.25, 61.75}, {160.13, 59.5}, {220.71, 62.3}};
    // Rasterises one dab per place and returns the raw coverage as doubles. It hands the dabs
    // straight to rasterizeInto, without placeStamps, so their positions and number are exactly
    // those listed. Each call uses a new grid, so no coverage carries over between runs, and it
    // puts AVX2 back before returning.
    const auto coverage = [&](const Case& c, K::VectorPaths widest) {
        ImageEditorBrushStrokeSettings s = brush(c.diameter);
        s.hardness = c.hardness;
        s.flow = 0.6;
        s.tipRoundness = c.roundness;
        s.tipAngleDegrees = c.angle;
        s.noiseEnabled = c.grained;
        s.spacing = 10;
        std::vector<Sample> dabs;
        for (const QPointF place : places)
            dabs.push_back({place, 1.0, std::nullopt});
        K::setWidestVectorPaths(widest);
        ImageEditorBrushCoverageGrid grid(260, 128);
        K::rasterizeInto(grid, dabs, s);
        K::setWidestVectorPaths(K::VectorPaths::avx2);
        std::vector<double> values;
        // Values are stored row by row, so index i is y * 260 + x. The failure message below
        // reverses this: 15700 is column 100 of row 60.
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 260; ++x)
                values.push_back(grid.value(x, y));
        return values;
    };
    for (const K::VectorPaths widest : {K::VectorPaths::avx2, K::VectorPaths::sse41}) {
        K::setWidestVectorPaths(widest);
        const bool runs = widest == K::VectorPaths::avx2 ? K::takesAvx2Paths() : K::takesSse41Paths();
        // Put back before the early continue, so that passing over a set of paths does not leave
        // it chosen.
        K::setWidestVectorPaths(K::VectorPaths::avx2);
        if (!runs)
            continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (widest == K::VectorPaths::avx2 ? ", AVX2" : ", SSE4.1"));
            const std::vector<double> fast = coverage(c, widest);
            const std::vector<double> baseline = coverage(c, K::VectorPaths::baseline);
            int mismatches = 0;
            // Compared with plain inequality and no tolerance on purpose: the paths must agree to
            // the last bit, not merely round to the same byte.
            for (std::size_t i = 0; i < fast.size(); ++i)
                if (fast[i] != baseline[i] && ++mismatches < 4)
                    ADD_FAILURE() << "pixel " << i % 260 << "," << i / 260 << ": " << fast[i] << " against "
                                  << baseline[i];
            EXPECT_EQ(mismatches, 0);
            // Checking the baseline alone is enough, since the count above already requires the
            // other coverage to equal it.
            EXPECT_GT(*std::ranges::max_element(baseline), 0) << "laid nothing";
        }
    }
}

// Paints directly into a bitmap and uses the returned blocks, each a rectangle with its earlier
// pixels, to undo the stroke. Getting the backdrop back exactly shows that the blocks cover every
// changed pixel and hold the right contents.
TEST(BrushStrokeInPlace, ReplacedBlocksHoldThePixelsAsTheyWereInOneBuffer)
{
    // A zigzag over many rows of tiles, several runs of tiles in some rows.
    QImage backdrop(200, 180, QImage::Format_RGBA8888_Premultiplied);
    // Alpha runs from 30 to 249, so no pixel starts out clear and the eraser has something to take
    // away wherever it passes.
    for (int y = 0; y < backdrop.height(); ++y)
        for (int x = 0; x < backdrop.width(); ++x)
            backdrop.setPixelColor(x, y, QColor((x * 5) % 256, (y * 3) % 256, 60, 30 + (x * y) % 220));
    const std::vector<Sample> path{
        {QPointF(10, 10), {}, {}}, {QPointF(60, 170), {}, {}}, {QPointF(110, 12), {}, {}}, {QPointF(190, 168), {}, {}}};
    for (const bool erases : {false, true}) {
        SCOPED_TRACE(erases);
        // The stroke writes into this bitmap, so it needs its own memory; the backdrop has to stay
        // intact as the reference for both passes.
        QImage bitmap = backdrop.copy();
        const auto replaced = K::paintStrokeInPlace(bitmap, path, RGBAColor{0.1, 0.5, 0.9, 1}, brush(9), erases,
                                                    ImageEditorBlendMode::normal);
        ASSERT_TRUE(replaced);
        // Requires at least nine blocks, enough for the checks on how they lie in memory to mean
        // something. It also ensures that front() below has an element to return.
        ASSERT_GT(replaced->blocks.size(), 8U);
        QImage restored = bitmap.copy();
        // Walks the address where the next block's pixels should begin: each block must start
        // where the one before it ended. constBits is used because bits could detach the image
        // into a new allocation and so change the address being checked.
        const uchar* next = replaced->blocks.front().before.constBits();
        for (const WrittenBlock& block : replaced->blocks) {
            EXPECT_EQ(block.before, backdrop.copy(block.rect)) << block.rect.x() << "," << block.rect.y();
            // One allocation for every block, however many the stroke makes.
            EXPECT_EQ(block.before.constBits(), next);
            next = block.before.constBits() + block.before.sizeInBytes();
            // Copies row by row because a block is narrower than the bitmap and their rows lie at
            // different strides. Pixels take four bytes, so a block starting at column 64 is
            // written from byte 256 of the row.
            for (int y = 0; y < block.rect.height(); ++y)
                std::copy_n(block.before.constScanLine(y), block.rect.width() * 4,
                            restored.scanLine(block.rect.top() + y) + 4 * block.rect.left());
        }
        // Nothing was written outside the blocks.
        EXPECT_EQ(restored, backdrop);
        // Without this, a stroke that changed no pixels would pass the restoring check above.
        EXPECT_NE(bitmap, backdrop);
    }
}

} // namespace
} // namespace nilt
