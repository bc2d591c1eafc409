// The layout pass: single rows and columns, fill and stretch, constraints,
// baselines and wrapped tracks.
#include "components/StackLayoutSupport.h"

#include "document/components/ImageEditorStackLayoutEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using A = ImageEditorStackAxis;
using P = ImageEditorStackPrimaryAlignment;
using C = ImageEditorStackCrossAlignment;
using S = ImageEditorStackSizingMode;
using ChildConstraints = std::vector<std::optional<NiltFigmaSizeConstraints>>;

// The remaining fields keep their defaults, which the tests count on: a horizontal axis, fixed
// sizes, no paddings, no wrapping, and children placed at the start on both axes.
ImageEditorStackLayout row(double spacing = 0)
{
    ImageEditorStackLayout layout;
    layout.spacing = spacing;
    return layout;
}

std::vector<QRectF> sized(std::initializer_list<std::pair<double, double>> sizes)
{
    std::vector<QRectF> frames;
    for (auto [w, h] : sizes)
        frames.emplace_back(500, 500, w, h); // origins are ignored
    return frames;
}

// Puts the engine's arguments in order of how often the tests need them, so that a call names just
// what it is about. The per-child lists are matched by index and may be shorter than the frames or
// empty; a child without an entry gets no grow, no stretch, no limits and no baseline.
ImageEditorStackLayoutResult run(const std::vector<QRectF>& frames, const ImageEditorStackLayout& layout,
                                 QRectF container, std::vector<ImageEditorStackChildLayout> children = {},
                                 ChildConstraints constraints = {}, std::vector<std::optional<double>> baselines = {},
                                 std::optional<NiltFigmaSizeConstraints> containerConstraints = std::nullopt)
{
    return ImageEditorStackLayoutEngine::layout(frames, containerConstraints, children, constraints, baselines, layout,
                                                container);
}

TEST(StackLayoutEngine, AnEmptyStackHugsItsPaddingsOrKeepsItsStandardisedFrame)
{
    ImageEditorStackLayout hug = row();
    hug.primarySizingMode = hug.crossSizingMode = S::hug;
    // With nothing to hug and no paddings the size would be 0 x 0; each side is held at 1 or more,
    // and the origin stays. With paddings the size is their sum, 12 + 12 = 24 by 5 + 5 = 10.
    EXPECT_EQ(run({}, hug, QRectF(10, 20, 50, 50)), (ImageEditorStackLayoutResult{QRectF(10, 20, 1, 1), {}}));
    hug.paddingLeft = hug.paddingRight = 12;
    hug.paddingTop = hug.paddingBottom = 5;
    EXPECT_EQ(run({}, hug, QRectF(10, 20, 50, 50)).containerFrame, QRectF(10, 20, 24, 10));
    // A negative width comes back standardised, the origin on the left edge.
    EXPECT_EQ(run({}, row(), QRectF(100, 0, -40, 30)), (ImageEditorStackLayoutResult{QRectF(60, 0, 40, 30), {}}));
}

TEST(StackLayoutEngine, HugRowsAddPaddingsSpacingAndTheTallestChild)
{
    // Width is 12 + 40 + 8 + 60 + 12 = 132 and height 5 + 30 + 5 = 40; the 10 x 10 container
    // passed in plays no part in either. The second child starts at 12 + 40 + 8 = 60.
    ImageEditorStackLayout layout = row(8);
    layout.primarySizingMode = layout.crossSizingMode = S::hug;
    layout.paddingLeft = layout.paddingRight = 12;
    layout.paddingTop = layout.paddingBottom = 5;
    const auto result = run(sized({{40, 20}, {60, 30}}), layout, QRectF(0, 0, 10, 10));
    EXPECT_EQ(result.containerFrame, QRectF(0, 0, 132, 40));
    ASSERT_EQ(result.itemFrames.size(), 2u);
    EXPECT_EQ(result.itemFrames[0], QRectF(12, 5, 40, 20));
    EXPECT_EQ(result.itemFrames[1], QRectF(60, 5, 60, 30));
}

TEST(StackLayoutEngine, GrowingChildrenShareTheLeftoverLengthWithinTheirConstraints)
{
    // Inner width 300, spacing 10: B takes 300 - 100 - 20 = 180.
    const auto filled =
        run(sized({{50, 10}, {80, 10}, {50, 10}}), row(10), QRectF(0, 0, 300, 10), {{}, {1, false}, {}});
    EXPECT_EQ(filled.itemFrames[0].x(), 0);
    // A growing child's own width of 80 is replaced, not added to. It starts at 50 + 10 = 60, and
    // the last child follows at 60 + 180 + 10 = 250.
    EXPECT_EQ(filled.itemFrames[1], QRectF(60, 0, 180, 10));
    EXPECT_EQ(filled.itemFrames[2].x(), 250);

    struct Case {
        const char* name;
        double grow0, grow1;
        std::optional<NiltFigmaSizeConstraints> first;
        double width0, width1;
    };
    // Shares are taken from the whole 200, not on top of the children's own width of 5: grows 1
    // and 3 give 50 and 150. When a limit holds one child, the rest is shared again: a first child
    // capped at 40 leaves 160 for the other, and one held at 150 leaves 50.
    const Case cases[] = {
        {"by grow", 1, 3, std::nullopt, 50, 150},
        {"max freezes", 1, 1, test::limits({}, 40), 40, 160},
        {"min freezes", 1, 1, test::limits(150), 150, 50},
    };
    for (const Case& c : cases) {
        const auto r = run(sized({{5, 10}, {5, 10}}), row(), QRectF(0, 0, 200, 10),
                           {{c.grow0, false}, {c.grow1, false}}, {c.first, std::nullopt});
        EXPECT_EQ(r.itemFrames[0].width(), c.width0) << c.name;
        EXPECT_EQ(r.itemFrames[1].width(), c.width1) << c.name;
    }

    // Under hug, grow plays no part.
    ImageEditorStackLayout hug = row();
    // A hugging row takes its length from its children, so there is no leftover to share and the
    // child stays at 30 instead of filling 200.
    hug.primarySizingMode = S::hug;
    EXPECT_EQ(run(sized({{30, 10}}), hug, QRectF(0, 0, 200, 10), {{2, false}}).itemFrames[0].width(), 30);
    // Missing child layouts count as no grow and no stretch.
    EXPECT_EQ(run(sized({{30, 10}, {40, 10}}), row(), QRectF(0, 0, 200, 10), {{1, true}}).itemFrames[1],
              QRectF(160, 0, 40, 10))
        << "the first fills 200 - 40, the second keeps its size";
}

TEST(StackLayoutEngine, MainAxisAlignmentMayOverflowOrOverlap)
{
    ImageEditorStackLayout between = row();
    between.primaryAlignment = P::spaceBetween;
    // A single child has no gap to spread, so it stays at the start; the gap formula would divide
    // by zero here.
    EXPECT_EQ(run(sized({{100, 10}}), between, QRectF(0, 0, 240, 10)).itemFrames[0].x(), 0);
    // The gap is (240 - 300) / 2 = -30. It is not held at zero, so the children overlap and the
    // last one still ends at 240.
    const auto three = run(sized({{100, 10}, {100, 10}, {100, 10}}), between, QRectF(0, 0, 240, 10));
    EXPECT_EQ(three.itemFrames[1].x(), 70); // gap -30
    EXPECT_EQ(three.itemFrames[2].x(), 140);

    ImageEditorStackLayout center = row();
    center.primaryAlignment = P::center;
    // The free space (200 - 300) / 2 = -50 is used as it is, so an oversized child sticks out
    // equally on both sides.
    EXPECT_EQ(run(sized({{300, 10}}), center, QRectF(0, 0, 200, 10)).itemFrames[0].x(), -50);
    const auto overlap = run(sized({{40, 10}, {40, 10}}), row(-10), QRectF(0, 0, 200, 10));
    EXPECT_EQ(overlap.itemFrames[1].x(), 30);

    // A column places along y and aligns across x.
    ImageEditorStackLayout column = row(5);
    // The children and the spacing take 10 + 5 + 10 = 25, so an end-aligned column starts at 100 -
    // 25 = 75. Across, each child is centred by itself: (100 - 20) / 2 = 40 and (100 - 40) / 2 =
    // 30.
    column.axis = A::vertical;
    column.primaryAlignment = P::end;
    column.crossAlignment = C::center;
    const auto placed = run(sized({{20, 10}, {40, 10}}), column, QRectF(0, 0, 100, 100));
    EXPECT_EQ(placed.itemFrames[0], QRectF(40, 75, 20, 10));
    EXPECT_EQ(placed.itemFrames[1], QRectF(30, 90, 40, 10));
}

TEST(StackLayoutEngine, BaselineRowsLineUpTextAndStretchingChildrenStartAtTheTop)
{
    ImageEditorStackLayout layout = row();
    layout.crossAlignment = C::baseline;
    layout.crossSizingMode = S::hug;
    // The deepest baseline is 30, so the first child moves down by 30 - 15 = 15. The hugged height
    // then replaces the container's 5.
    const auto result = run(sized({{10, 20}, {10, 40}}), layout, QRectF(0, 0, 100, 5), {}, {}, {15, 30});
    EXPECT_EQ(result.itemFrames[0].y(), 15);
    EXPECT_EQ(result.itemFrames[1].y(), 0);
    EXPECT_EQ(result.containerFrame.height(), 40);
    const auto metrics = ImageEditorStackLayoutEngine::baselineMetrics(
        std::vector<int>{0, 1}, std::vector<QSizeF>{QSizeF(10, 20), QSizeF(10, 40)}, {},
        std::vector<std::optional<double>>{15, 30});
    // The extent is the largest part above the baseline plus the largest part below it: 30 +
    // max(20 - 15, 40 - 30) = 40. The two may come from different children.
    EXPECT_EQ(metrics.maxAscent, 30);
    EXPECT_EQ(metrics.crossExtent, 40);

    layout.crossSizingMode = S::fixed;
    // The stretching child has no baseline entry. It ignores the alignment, starts at the top and
    // takes the full 80.
    const auto stretched = run(sized({{10, 20}, {10, 40}}), layout, QRectF(0, 0, 100, 80), {{}, {0, true}}, {}, {15});
    EXPECT_EQ(stretched.itemFrames[1], QRectF(10, 0, 10, 80));
    // Under a cross hug a stretching child keeps its height.
    ImageEditorStackLayout hug = row();
    // The row's height depends on its children here, so the shorter child is not stretched to the
    // 40 of its neighbour nor to the container's 80.
    hug.crossSizingMode = S::hug;
    EXPECT_EQ(run(sized({{10, 20}, {10, 40}}), hug, QRectF(0, 0, 100, 80), {{0, true}}).itemFrames[0].height(), 20);
}

TEST(StackLayoutEngine, ConstraintsClampChildrenAndAMinimumAboveTheMaximumWins)
{
    // The minimum is 30 and the maximum 20, so the minimum has to be applied last.
    const NiltFigmaSizeConstraints inverted = test::limits(30, 20);
    EXPECT_EQ(run(sized({{80, 10}}), row(), QRectF(0, 0, 200, 10), {}, {inverted}).itemFrames[0].width(), 30);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN falls back to the minimum instead of spreading through the layout. The next two calls
    // show the floor of 1, which holds without a minimum and even beats a maximum of 0.5.
    EXPECT_EQ(ImageEditorStackLayoutEngine::clampToConstraints(nan, 5, std::nullopt), 5);
    EXPECT_EQ(ImageEditorStackLayoutEngine::clampToConstraints(0.2, std::nullopt, std::nullopt), 1);
    EXPECT_EQ(ImageEditorStackLayoutEngine::clampToConstraints(90, std::nullopt, 0.5), 1);
    // The container's own constraints bound its hug size.
    ImageEditorStackLayout hug = row();
    // The child alone would make the row 300 wide; the container's maximum cuts that to 120.
    hug.primarySizingMode = S::hug;
    EXPECT_EQ(
        run(sized({{300, 10}}), hug, QRectF(0, 0, 10, 10), {}, {}, {}, test::limits({}, 120)).containerFrame.width(),
        120);
}

ImageEditorStackLayout wrapping(double spacing)
{
    ImageEditorStackLayout layout = row(spacing);
    layout.wrapMode = ImageEditorStackWrapMode::wrap;
    return layout;
}

TEST(StackLayoutWrapping, ChildrenBreakIntoTracksWhereTheyNoLongerFit)
{
    ImageEditorStackLayout layout = wrapping(10);
    // The ordinary spacing separates children within a track, the counter spacing separates
    // tracks. The second child would need 60 + 10 + 60 = 130 of 100, so it starts a new track at y
    // = 10 + 4 = 14.
    layout.counterSpacing = 4;
    const auto result = run(sized({{60, 10}, {60, 20}, {30, 5}}), layout, QRectF(0, 0, 100, 200));
    EXPECT_EQ(result.itemFrames[0], QRectF(0, 0, 60, 10));
    EXPECT_EQ(result.itemFrames[1], QRectF(0, 14, 60, 20)); // 60 + 10 + 30 = 100 fits exactly
    EXPECT_EQ(result.itemFrames[2], QRectF(70, 14, 30, 5));
    // Too wide alone: its own track, overflowing.
    EXPECT_EQ(run(sized({{150, 10}}), wrapping(0), QRectF(0, 0, 100, 50)).itemFrames[0], QRectF(0, 0, 150, 10));
    // Hugging the width keeps everything on one track.
    ImageEditorStackLayout hug = wrapping(8);
    // A hugging width sets no limit to break at, so the row grows to 40 + 8 + 60 = 108 despite the
    // container's 10.
    hug.primarySizingMode = S::hug;
    const auto one = run(sized({{40, 10}, {60, 10}}), hug, QRectF(0, 0, 10, 50));
    EXPECT_EQ(one.containerFrame.width(), 108);
    EXPECT_EQ(one.itemFrames[1].y(), 0);
    // No children: a hugging height is the paddings.
    ImageEditorStackLayout empty = wrapping(0);
    empty.crossSizingMode = S::hug;
    empty.paddingTop = empty.paddingBottom = 5;
    EXPECT_EQ(run({}, empty, QRectF(0, 0, 50, 50)).containerFrame.height(), 10);
}

TEST(StackLayoutWrapping, TracksSpreadOrGrowAndChildrenAlignWithinThem)
{
    ImageEditorStackLayout spread = wrapping(0);
    // The inner height is 120 - 20 = 100 and the tracks take 40, so the second one starts at 10 +
    // 10 + 30 = 50. For QRectF, bottom() is y plus height, here 100 + 10, without the off-by-one
    // of QRect.
    spread.crossTrackAlignment = ImageEditorStackCrossTrackAlignment::spaceBetween;
    spread.paddingTop = spread.paddingBottom = 10;
    const auto three = run(sized({{100, 10}, {100, 20}, {100, 10}}), spread, QRectF(0, 0, 100, 120));
    EXPECT_EQ(three.itemFrames[0].y(), 10);
    EXPECT_EQ(three.itemFrames[1].y(), 50); // gaps (100 - 40) / 2 = 30
    EXPECT_EQ(three.itemFrames[2].bottom(), 110);
    // Unlike the gap between children along a row, the gap between tracks is never made negative:
    // two tracks of 80 in an inner height of 40 touch, and the second starts at 10 + 80 = 90.
    EXPECT_EQ(run(sized({{100, 80}, {100, 80}}), spread, QRectF(0, 0, 100, 60)).itemFrames[1].y(), 90)
        << "taller than the inner height: no gap";

    // Every child stretching: each track grows by (110 - 60) / 2 = 25.
    ImageEditorStackLayout grow = wrapping(0);
    // The tracks and the counter spacing take 20 + 10 + 30 = 60 of 110. The tracks become 45 and
    // 55 high, and the second starts at 45 + 10 = 55.
    grow.counterSpacing = 10;
    const auto grown = run(sized({{100, 20}, {100, 30}}), grow, QRectF(0, 0, 100, 110), {{0, true}, {0, true}});
    EXPECT_EQ(grown.itemFrames[0], QRectF(0, 0, 100, 45));
    EXPECT_EQ(grown.itemFrames[1], QRectF(0, 55, 100, 55));
    // One child that does not stretch is enough to keep the tracks from growing. The first child
    // then fills its own track of 20, and the second starts at 20 + 10 = 30.
    const auto kept = run(sized({{100, 20}, {100, 30}}), grow, QRectF(0, 0, 100, 110), {{0, true}});
    EXPECT_EQ(kept.itemFrames[0].height(), 20);
    EXPECT_EQ(kept.itemFrames[1].y(), 30);

    ImageEditorStackLayout centred = wrapping(0);
    centred.crossAlignment = C::center;
    // The last two children share a track because 60 + 40 fits 100 exactly. That track starts at
    // 25 + 20 = 45, and the child of height 10 is moved down by (30 - 10) / 2 = 10.
    const auto block = run(sized({{100, 20}, {60, 10}, {40, 30}}), centred, QRectF(0, 0, 100, 100));
    EXPECT_EQ(block.itemFrames[0].y(), 25); // the block of 50 centred in 100
    EXPECT_EQ(block.itemFrames[1].y(), 55); // centred in its 30-high track
    EXPECT_EQ(block.itemFrames[2].y(), 45);
}

TEST(StackLayoutWrapping, EachTrackDistributesItsOwnWidth)
{
    ImageEditorStackLayout between = wrapping(0);
    between.primaryAlignment = P::spaceBetween;
    // All three fit one track with 100 - 60 = 40 left over, which makes two gaps of 20 and puts
    // the second child at 20 + 20 = 40.
    const auto spaced = run(sized({{20, 10}, {20, 10}, {20, 10}}), between, QRectF(0, 0, 100, 50));
    EXPECT_EQ(spaced.itemFrames[1].x(), 40);
    EXPECT_EQ(spaced.itemFrames[2].right(), 100);
    EXPECT_EQ(run(sized({{20, 10}}), between, QRectF(0, 0, 100, 50)).itemFrames[0].x(), 0);

    // Both fit on one track at their own widths, 50 + 10 + 80 = 140, and only then does the
    // growing child take what is left: 200 - 50 - 10 = 140.
    const auto filled = run(sized({{50, 10}, {80, 10}}), wrapping(10), QRectF(0, 0, 200, 50), {{}, {1, false}});
    EXPECT_EQ(filled.itemFrames[1], QRectF(60, 0, 140, 10));

    ImageEditorStackLayout baseline = wrapping(0);
    baseline.crossAlignment = C::baseline;
    const auto lines =
        run(sized({{60, 20}, {40, 40}, {100, 10}}), baseline, QRectF(0, 0, 100, 100), {}, {}, {15, 30, 5});
    // The first track aligns to a baseline of 30 and is 40 high. Had the third child been aligned
    // to that baseline too, it would sit at 40 + 30 - 5 = 65 instead of 40.
    EXPECT_EQ(lines.itemFrames[0].y(), 15);
    EXPECT_EQ(lines.itemFrames[1].y(), 0);
    EXPECT_EQ(lines.itemFrames[2].y(), 40) << "the second track's own baseline";
}

} // namespace
} // namespace nilt
