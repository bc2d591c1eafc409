// The snap searches on their own: nearest line, grid lines and equal gaps.
#include "editor/pointer/ImageEditorSmartGuides.h"
#include "editor/pointer/ImageEditorSpacingGuideText.h"
#include "pointer/ImageEditorSnapSearch.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <random>

namespace nilt {
namespace {

using Anchor = ImageEditorGuideSnapAnchor;
using Orientation = ImageEditorGuideOrientation;

// Anchors are taken by position as minimum, middle and maximum. The last value of a result is the
// correction to add to the box, candidate minus anchor: for anchor 10 and candidate 3 it is -7. In
// the first case 90 to 97 is also 7 away, and the earlier anchor wins.
TEST(SnapSearch, NearestSnapTakesTheClosestAndBreaksTiesByAnchorThenLowerCandidate)
{
    struct Case {
        const char* what;
        std::vector<double> anchors;
        std::vector<double> candidates;
        double tolerance;
        // No value means that nothing is close enough to snap to.
        std::optional<ImageEditorNearestSnap> expected;
    };
    const Case cases[] = {
        {"equal distances: the first anchor wins",
         {10, 50, 90},
         {3, 97},
         8,
         ImageEditorNearestSnap{Anchor::minimum, 3, -7}},
        {"a closer later anchor wins", {10, 50, 90}, {3, 92}, 8, ImageEditorNearestSnap{Anchor::maximum, 92, 2}},
        {"exactly at the tolerance counts", {10}, {18}, 8, ImageEditorNearestSnap{Anchor::minimum, 18, 8}},
        {"beyond the tolerance does not", {10}, {18.5}, 8, std::nullopt},
        {"one anchor between two: the lower", {10}, {6, 14}, 8, ImageEditorNearestSnap{Anchor::minimum, 6, -4}},
        {"middle anchor", {0, 50, 100}, {47}, 8, ImageEditorNearestSnap{Anchor::middle, 47, -3}},
        {"no candidates", {10}, {}, 8, std::nullopt},
        {"a NaN anchor never matches", {std::nan("")}, {0}, 8, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestSnap(c.anchors, c.candidates, c.tolerance), c.expected) << c.what;
}

TEST(SnapSearch, GridLinesEndAtTheLengthAndTheSpacingIsHeldInRange)
{
    // The length closes the list even when it is no multiple of the spacing, here 250 after 200.
    // When it is one, as 8 is below, it appears just once.
    EXPECT_EQ(gridSnapLines(100, 250), (std::vector<double>{0, 100, 200, 250}));
    // Spacing is held between 4 and 512: 2 becomes 4, 1000 becomes 512, and NaN also ends up as
    // 512.
    EXPECT_EQ(gridSnapLines(2, 8), (std::vector<double>{0, 4, 8}));
    EXPECT_EQ(gridSnapLines(1000, 600), (std::vector<double>{0, 512, 600}));
    EXPECT_EQ(gridSnapLines(std::nan(""), 600), (std::vector<double>{0, 512, 600}));
    // An axis with no length, or a negative one, has no lines at all, not even one at 0.
    EXPECT_TRUE(gridSnapLines(100, 0).empty());
    EXPECT_TRUE(gridSnapLines(100, -5).empty());
}

// The drag's fast search (sorted lines, grid lines by arithmetic) must give
// exactly what the plain search over every listed line gives.
TEST(SnapSearch, TheAxisSearchAgreesWithTheListSearchOnRandomLines)
{
    // The fixed seed repeats the same rounds on every run, so a failing round number can be looked
    // up again.
    std::mt19937 random(7);
    // Positions go past both ends of the grid, which is at most 1000 long, so boxes before its
    // first line and after its last are tried too.
    std::uniform_real_distribution<double> position(-50, 1100);
    for (int round = 0; round < 400; ++round) {
        ImageEditorSnapAxis axis;
        // Zero lines is a possible draw, which tests an axis with only a grid or with nothing.
        const int lineCount = int(random() % 12);
        for (int i = 0; i < lineCount; ++i)
            axis.lines.push_back(position(random));
        // The fast search relies on sorted lines, so this must come before any search on the axis.
        normalizeSnapCandidates(axis.lines);
        // About half the rounds leave the grid unset and search the lines alone.
        if (random() % 2) {
            axis.gridStep = gridSnapStep(std::uniform_real_distribution<double>(2, 60)(random));
            axis.gridLength = std::uniform_real_distribution<double>(0, 1000)(random);
        }
        const std::vector<double> all = axis.allCandidates();
        const double min = position(random);
        const double size = std::uniform_real_distribution<double>(0, 300)(random);
        const ImageEditorSnapAnchorValue anchors[] = {
            {Anchor::minimum, min}, {Anchor::middle, min + size / 2}, {Anchor::maximum, min + size}};
        const double tolerance = std::uniform_real_distribution<double>(1, 20)(random);
        // Compares the whole result, so the two searches must also break ties alike. It stops at
        // the first mismatch and prints the box that caused it.
        ASSERT_EQ(axis.nearestAnchorSnap(anchors, tolerance), nearestAnchorSnap(anchors, all, tolerance))
            << "round " << round << " box at " << min << " size " << size << " tolerance " << tolerance;
    }
}

TEST(SnapSearch, CandidatesAreRoundedHalfAwayFromZeroAndListedOnce)
{
    std::vector<double> values{500.5, 100, 100.2, -0.5, 0};
    normalizeSnapCandidates(values);
    // -0.5 goes to -1 and 500.5 to 501, away from zero in both directions. 100 and 100.2 become
    // one entry, and the result is in ascending order.
    EXPECT_EQ(values, (std::vector<double>{-1, 0, 100, 501}));
}

TEST(SnapSearch, EqualSpacingCentresBetweenAPairOrRepeatsItsGapOutside)
{
    // The right-hand rectangle comes first on purpose: peers need not be given in order.
    const std::vector<QRectF> pair{QRectF(300, 0, 100, 100), QRectF(0, 0, 100, 100)};
    const QRectF moved(155, 10, 80, 50);
    const auto centred = equalSpacingSnap(pair, Orientation::horizontal, moved, 8);
    ASSERT_TRUE(centred);
    // The gap from 100 to 300 is 200 wide and the box takes 80, leaving 60 on each side. Its left
    // edge belongs at 160, so from 155 the correction is 5.
    EXPECT_EQ(centred->correction, 5);
    // Guides run through the middle of the moved box, y 35 here. The later box has the same y and
    // height, so the value is used again.
    const double y = moved.center().y();
    EXPECT_EQ(centred->guides, (std::vector<ImageEditorSpacingGuide>{{Orientation::horizontal, {100, y}, {160, y}},
                                                                     {Orientation::horizontal, {240, y}, {300, y}}}));

    const QRectF after(505, 10, 80, 50);
    // Past the pair, its gap of 200 is repeated from the right edge at 400, which puts the box at
    // 600. From 505 that is 95 away: a tolerance of 94 misses it and one of exactly 95 takes it.
    EXPECT_FALSE(equalSpacingSnap(pair, Orientation::horizontal, after, 94));
    const auto far = equalSpacingSnap(pair, Orientation::horizontal, after, 95);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->correction, 95);
    EXPECT_EQ(far->guides[1], (ImageEditorSpacingGuide{Orientation::horizontal, {400, y}, {600, y}}));

    // Vertically the same with the axes exchanged; a rect touching the
    // moved box's x range only at an edge still counts.
    const std::vector<QRectF> column{QRectF(0, 0, 100, 100), QRectF(100, 300, 50, 100)};
    // The box spans x 40 to 100 and the lower peer begins at x 100. The numbers match the
    // horizontal case: 155 moves to 160, and the guides sit at the middle x, 70.
    const auto vertical = equalSpacingSnap(column, Orientation::vertical, QRectF(40, 155, 60, 80), 8);
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->correction, 5);
    EXPECT_EQ(vertical->guides[0], (ImageEditorSpacingGuide{Orientation::vertical, {70, 100}, {70, 160}}));
}

TEST(SnapSearch, EqualSpacingNeedsTwoNonOverlappingPeersInTheRow)
{
    // The tolerance of 800 below is far larger than these distances, so each refusal comes from
    // the arrangement of the peers and not from the box being too far away.
    const QRectF moved(155, 0, 80, 100);
    EXPECT_FALSE(equalSpacingSnap(std::vector<QRectF>{QRectF(0, 0, 100, 100)}, Orientation::horizontal, moved, 800));
    // Out of the moved box's y range.
    EXPECT_FALSE(equalSpacingSnap(std::vector<QRectF>{QRectF(0, 0, 100, 100), QRectF(300, 200, 100, 100)},
                                  Orientation::horizontal, moved, 800));
    // Overlapping along x: no gap, so nothing.
    EXPECT_FALSE(equalSpacingSnap(std::vector<QRectF>{QRectF(0, 0, 100, 100), QRectF(50, 0, 100, 100)},
                                  Orientation::horizontal, moved, 800));
}

TEST(SmartGuides, LengthLabelOffsetAndIdentity)
{
    const ImageEditorSpacingGuide guide{Orientation::horizontal, {10, 5}, {22.25, 5}};
    EXPECT_EQ(length(guide), 12.25);
    const QLocale german(QLocale::German, QLocale::Germany);
    // One decimal is shown, with 12.25 rounded up and the locale's own decimal sign.
    EXPECT_EQ(distanceText(guide, german), QStringLiteral("12,3"));
    // Swapping the ends gives the same text, so the label does not depend on the direction of the
    // guide.
    EXPECT_EQ(distanceText({Orientation::horizontal, {22.25, 5}, {10, 5}}, german), QStringLiteral("12,3"));
    // 12.04 rounds to 12.0, and the zero decimal is left off.
    EXPECT_EQ(distanceText({Orientation::vertical, {0, 0}, {0, 12.04}}, QLocale::c()), QStringLiteral("12"));
    EXPECT_EQ(offsetBy(guide, 1, -2), (ImageEditorSpacingGuide{Orientation::horizontal, {11, 3}, {23.25, 3}}));
    // An alignment guide's identity uses the rounded position, 119.6 as 120.0, so small movements
    // keep the same identity. A spacing guide's identity keeps its fractions, as 22.25 shows.
    EXPECT_EQ(identity(ImageEditorAlignmentGuide{Orientation::vertical, 119.6}), QStringLiteral("vertical-120.0"));
    EXPECT_EQ(identity(guide), QStringLiteral("horizontal-10.0-5.0-22.25-5.0"));
}

} // namespace
} // namespace nilt
