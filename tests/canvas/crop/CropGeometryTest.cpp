/*
 * Checks the crop tool's arithmetic and small policies as pure functions: values go in, and a
 * rectangle, handle, list of segments or decision comes out. Nothing is shared between tests but a
 * constant canvas size and a comparison helper. Rectangles that go through the helper are compared
 * to within rounding; those expected back untouched are compared with EXPECT_EQ. Most expected
 * numbers can be worked out by hand from the inputs, which are picked to meet a limit or a
 * rounding step.
 */
#include "canvas/crop/ImageEditorCropAspectPreset.h"
#include "canvas/crop/ImageEditorCropDoubleClickCommitPolicy.h"
#include "canvas/crop/ImageEditorCropGeometry.h"
#include "canvas/crop/ImageEditorCropGuideVisibility.h"
#include "canvas/crop/ImageEditorCropShieldOpacity.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

using namespace ImageEditorCropGeometry;
using H = ImageEditorCropHandle;

const QSizeF cropGeometryCanvas(1000, 800);

// A failure is reported at a line in here whichever case caused it, so `what` is needed to tell
// the cases apart.
void cropGeometryExpectRect(const QRectF& got, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(got.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(got.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(got.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(got.height(), expected.height(), 1e-9) << what;
}

TEST(CropGeometry, HandleDragsFollowTheEdgesTheLockAndTheCanvas)
{
    struct Case {
        const char* name;
        H handle;
        // When set, the drag keeps the proportions of `start`, 2:1 in the locked resizing cases.
        bool locked;
        QRectF start;
        QSizeF translation;
        // Limits show here: the left edge stops 4 short of the fixed right edge at 300; the locked
        // corner at (700, 600) has 300 × 200 of room, and 2:1 fits it as 300 × 150; a start wholly
        // off the canvas gives an empty rectangle.
        QRectF expected;
    };
    const QRectF box(100, 100, 200, 100);
    // A locked corner drag to 250 × 130 gives 252 × 126, a scale of 1.26, which is (250 × 200 +
    // 130 × 100) / (200² + 100²), the projection onto the diagonal. The opposite corner stays:
    // from topLeft, 300 - 252 = 48 and 200 - 126 = 74. A locked edge drag grows the other
    // dimension about its middle: 150 high about y = 150 starts at 75.
    const Case cases[] = {
        {"bottomRight free", H::bottomRight, false, box, {50, 30}, {100, 100, 250, 130}},
        {"bottomRight locked", H::bottomRight, true, box, {50, 30}, {100, 100, 252, 126}},
        {"topLeft locked", H::topLeft, true, box, {-50, -30}, {48, 74, 252, 126}},
        {"right locked", H::right, true, box, {100, 0}, {100, 75, 300, 150}},
        {"top locked", H::top, true, box, {0, -50}, {50, 50, 300, 150}},
        {"left free stops at the minimum", H::left, false, box, {300, 0}, {296, 100, 4, 100}},
        {"bottomRight locked stops at the canvas",
         H::bottomRight,
         true,
         {700, 600, 200, 100},
         {500, 500},
         {700, 600, 300, 150}},
        {"move stays inside", H::move, false, box, {900, -500}, {800, 0, 200, 100}},
        {"move is not rounded", H::move, true, box, {0.25, 0.5}, {100.25, 100.5, 200, 100}},
        {"outside the canvas", H::right, false, {2000, 2000, 10, 10}, {1, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        cropGeometryExpectRect(draggedRect(c.handle, c.locked, c.start, c.translation, cropGeometryCanvas), c.expected,
                               c.name);
}

TEST(CropGeometry, TypedSizesOriginsSwapsAndAspectFits)
{
    const QRectF small(0, 0, 400, 300);
    using D = ImageEditorCropSizeDimension;
    cropGeometryExpectRect(rectSettingDimension(D::width, true, small, 800, cropGeometryCanvas), {0, 0, 800, 600},
                           "width 800 locked");
    cropGeometryExpectRect(rectSettingDimension(D::width, true, small, 1200, cropGeometryCanvas), {0, 0, 1000, 750},
                           "width 1200 locked");
    // Two limits act in turn: 900 is cut to the canvas's 800, which at 4:3 needs a width of about
    // 1067, so the width limit of 1000 decides and the height is 750.
    cropGeometryExpectRect(rectSettingDimension(D::height, true, small, 900, cropGeometryCanvas), {0, 0, 1000, 750},
                           "height 900 locked");
    cropGeometryExpectRect(rectSettingDimension(D::height, false, small, 900, cropGeometryCanvas), {0, 0, 400, 800},
                           "height 900 free");
    // A typed size may go down to 1, unlike the dragged edge above, which stops at 4.
    cropGeometryExpectRect(rectSettingDimension(D::width, false, {100, 0, 400, 300}, 0.3, cropGeometryCanvas),
                           {100, 0, 1, 300}, "width 0.3 free");
    const QRectF outside(5000, 5000, 10, 10);
    // A rectangle off the canvas, or a value that is not finite, comes back unchanged.
    EXPECT_EQ(rectSettingDimension(D::width, false, outside, 10, cropGeometryCanvas), outside);
    EXPECT_EQ(rectSettingDimension(D::width, false, small, std::numeric_limits<double>::infinity(), cropGeometryCanvas),
              small);

    // The origin gives way and the size is kept: x can be at most 1000 - 200 = 800.
    cropGeometryExpectRect(rectMovedToOrigin({100, 100, 200, 100}, 950, -20, cropGeometryCanvas), {800, 0, 200, 100},
                           "typed origin");

    cropGeometryExpectRect(rectWithSwappedOrientation({100, 100, 400, 200}, cropGeometryCanvas), {200, 0, 200, 400},
                           "swap");
    // The swap turns about the centre (300, 200). A height of 400 does not fit in 300, so both
    // sides shrink by 0.75 to 150 × 300, and x is 300 - 75 = 225.
    cropGeometryExpectRect(rectWithSwappedOrientation({100, 100, 400, 200}, {1000, 300}), {225, 0, 150, 300},
                           "swap short");

    // The size is a whole multiple of the ratio, so it stays exact: 1000 / 16 allows 62 units,
    // giving 992 × 558, centred with margins of 4 and 121.
    cropGeometryExpectRect(rectFittedToAspect({0, 0, 1000, 800}, {16, 9}, cropGeometryCanvas), {4, 121, 992, 558},
                           "fit 16:9");
    // Not even one 16 × 9 unit fits in 10 × 10, so the height is 10 × 9 / 16 = 5.625 cut to 5, and
    // the centred top of 12.5 is rounded to 13.
    cropGeometryExpectRect(rectFittedToAspect({10, 10, 10, 10}, {16, 9}, cropGeometryCanvas), {10, 13, 10, 5},
                           "fit small 16:9");
}

TEST(CropGeometry, NormalisingClipsToTheCanvasInsteadOfRefusing)
{
    // A box dragged past the corner and held with a negative size.
    const std::optional<QRectF> clipped = normalizedCropRect(QRectF(1100, 900, -300.5, -200.25), cropGeometryCanvas);
    ASSERT_TRUE(clipped);
    // Turned positive, the box starts at (799.5, 699.75). The start is rounded outwards to (799,
    // 699) and the end cut at (1000, 800), leaving 201 × 101.
    cropGeometryExpectRect(*clipped, {799, 699, 201, 101}, "clipped");
    EXPECT_FALSE(normalizedCropRect(QRectF(-50, -50, 10, 10), cropGeometryCanvas));
    cropGeometryExpectRect(canvasBounds({1000.5, -3}), {0, 0, 1001, 0}, "bounds");
}

TEST(CropGeometry, HitTestPrefersCornersThenEdgesThenTheInside)
{
    const QRectF box(100, 100, 12, 50);
    EXPECT_EQ(handleAt({104, 101}, box, 10), H::topLeft); // within reach of top too
    EXPECT_EQ(handleAt({50, 150}, QRectF(100, 100, 200, 100), 10), std::nullopt);
    // Reach extends outwards too: the point is 5 beyond the edge at x = 300.
    EXPECT_EQ(handleAt({305, 140}, QRectF(100, 100, 200, 100), 10), H::right);
    EXPECT_EQ(handleAt({200, 150}, QRectF(100, 100, 200, 100), 10), H::move);
    EXPECT_EQ(handleAt({200, 150}, QRectF(100, 100, 0, 100), 10), std::nullopt);
}

TEST(CropGeometry, ShieldBandsAndGuides)
{
    const std::vector<QRectF> bands = shieldRects({0, 0, 100, 100}, {20, 30, 50, 40});
    // The comparison is by index, so the order counts: top, bottom, left, right. The side bands
    // span only the crop's height, so no two bands overlap.
    const std::vector<QRectF> expected{{0, 0, 100, 30}, {0, 70, 100, 30}, {0, 30, 20, 40}, {70, 30, 30, 40}};
    ASSERT_EQ(bands.size(), expected.size());
    for (std::size_t i = 0; i < bands.size(); ++i)
        cropGeometryExpectRect(bands[i], expected[i], "band");
    EXPECT_EQ(shieldRects({0, 0, 100, 100}, {20, 0, 50, 40}).size(), 3u); // no top band
    // A crop that misses the bounds leaves them covered by a single band.
    EXPECT_EQ(shieldRects({0, 0, 100, 100}, {200, 200, 5, 5}), std::vector<QRectF>{QRectF(0, 0, 100, 100)});
    EXPECT_TRUE(shieldRects({0, 0, 0, 100}, {0, 0, 5, 5}).empty());

    const std::vector<ImageEditorCropGuideSegment> thirds =
        guideSegments(ImageEditorCropGuideKind::ruleOfThirds, {0, 0, 300, 200});
    ASSERT_EQ(thirds.size(), 4u);
    // The two vertical lines come first, then the two horizontal ones.
    EXPECT_DOUBLE_EQ(thirds[0].start.x(), 100);
    EXPECT_DOUBLE_EQ(thirds[1].start.x(), 200);
    EXPECT_NEAR(thirds[2].start.y(), 66.67, 0.01);
    EXPECT_NEAR(thirds[3].end.y(), 133.33, 0.01);

    const std::vector<ImageEditorCropGuideSegment> diagonal =
        guideSegments(ImageEditorCropGuideKind::diagonal, {0, 0, 300, 200});
    // Each line leaves a corner at 45 degrees and runs for the shorter side, 200. In a square,
    // lines from opposite corners coincide, so two remain.
    const std::vector<ImageEditorCropGuideSegment> expectedDiagonal{
        {{0, 0}, {200, 200}}, {{300, 0}, {100, 200}}, {{300, 200}, {100, 0}}, {{0, 200}, {200, 0}}};
    EXPECT_EQ(diagonal, expectedDiagonal);
    EXPECT_EQ(guideSegments(ImageEditorCropGuideKind::diagonal, {0, 0, 200, 200}).size(), 2u);
    EXPECT_TRUE(guideSegments(ImageEditorCropGuideKind::none, {0, 0, 200, 200}).empty());
    EXPECT_EQ(guideSegments(ImageEditorCropGuideKind::grid, {0, 0, 200, 200}).size(), 6u);
}

TEST(CropOptions, RatiosOpacitiesCyclingAndDoubleClicks)
{
    using A = ImageEditorCropAspectPreset;
    EXPECT_EQ(ratio(A::original, {1920, 1080}), QSizeF(16, 9));
    // With no common divisor to take out, the size is its own ratio. Below, a side under 1 counts
    // as 1, and one too large gives no ratio.
    EXPECT_EQ(ratio(A::original, {1001, 1000}), QSizeF(1001, 1000));
    EXPECT_EQ(ratio(A::original, {0, 100}), std::nullopt);
    EXPECT_EQ(ratio(A::original, {0.4, 3}), QSizeF(1, 3));
    EXPECT_EQ(ratio(A::original, {1e300, 3}), std::nullopt);
    EXPECT_EQ(ratio(A::free, {100, 100}), std::nullopt);
    EXPECT_EQ(accessibilityIdentifier(A::sixteenNine), QStringLiteral("image-editor-crop-aspect-sixteenNine"));

    using ImageEditorCropShieldOpacityPolicy::effectiveOpacity;
    const double strong = opacity(ImageEditorCropShieldOpacityPreset::strong);
    EXPECT_EQ(effectiveOpacity(true, true, strong), 0.18);
    EXPECT_EQ(effectiveOpacity(true, false, strong), 0.75);
    // The second flag lowers the opacity only together with the first; here only the limit of 1
    // acts, and NaN below becomes 0.
    EXPECT_EQ(effectiveOpacity(false, true, 1.4), 1);
    EXPECT_EQ(effectiveOpacity(false, false, std::numeric_limits<double>::quiet_NaN()), 0);

    // The cycle wraps: the golden ratio is the last kind, and none leads back to the first.
    EXPECT_EQ(next(ImageEditorCropGuideKind::goldenRatio), ImageEditorCropGuideKind::none);
    EXPECT_EQ(next(ImageEditorCropGuideKind::none), ImageEditorCropGuideKind::ruleOfThirds);
    EXPECT_TRUE(showsGuides(ImageEditorCropGuideVisibility::whileAdjusting, true));
    EXPECT_FALSE(showsGuides(ImageEditorCropGuideVisibility::never, true));

    using ImageEditorCropDoubleClickCommitPolicy::shouldCommit;
    // Travel is judged on each axis by itself: (2, -2) passes although it is about 2.83 long, and
    // 2.5 along one axis fails. The rest must hold as well: a press inside the box, exactly two
    // clicks and no Shift.
    EXPECT_TRUE(shouldCommit(H::move, 2, Qt::NoModifier, {2, -2}));
    EXPECT_FALSE(shouldCommit(H::move, 2, Qt::NoModifier, {2.5, 0}));
    EXPECT_FALSE(shouldCommit(H::move, 2, Qt::ShiftModifier, {0, 0}));
    EXPECT_FALSE(shouldCommit(H::move, 3, Qt::NoModifier, {0, 0}));
    EXPECT_FALSE(shouldCommit(H::topLeft, 2, Qt::NoModifier, {0, 0}));
    EXPECT_FALSE(shouldCommit(std::nullopt, 2, Qt::NoModifier, {0, 0}));
}

} // namespace
} // namespace nilt
