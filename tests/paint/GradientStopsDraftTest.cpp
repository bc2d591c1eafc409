/*
 * Checks the rules for editing gradient stops at three levels: functions that take a list of stops
 * and return a new one, a draft that holds a list with a selected index, and the geometry that
 * turns pixels on a track into locations from 0 to 1. The rules they share are a list of two to
 * sixteen sorted stops, a gap of 0.01 kept when a stop is placed beside another, and end stops
 * that a move leaves in place. Drags on the draft depend on the track geometry, so their pixel
 * values follow the same mapping as the track test. Values that are not numbers are mixed in
 * throughout, because they must neither spread into the list nor break its order.
 */
#include "editor/styles/ImageEditorGradientOverlayStopDraftEditing.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace nilt {
namespace {

namespace Draft = ImageEditorGradientOverlayStopDraftEditing;
namespace Track = ImageEditorGradientStopTrackGeometry;

constexpr double gradientStopsDraftNan = std::numeric_limits<double>::quiet_NaN();
constexpr double gradientStopsDraftInf = std::numeric_limits<double>::infinity();

ImageEditorGradientColorStop gradientStopsDraftStop(double position, double grey = 0, double alpha = 1)
{
    return ImageEditorGradientColorStop::fromColor(position, RGBAColor{grey, grey, grey, alpha});
}

std::vector<double> positions(const ImageEditorGradientStops& stops)
{
    std::vector<double> result;
    for (const auto& s : stops)
        result.push_back(s.position);
    return result;
}

// Positions made by adding or subtracting the 0.01 gap are compared to
// within rounding.
void expectPositions(const ImageEditorGradientStops& stops, const std::vector<double>& expected)
{
    const std::vector<double> got = positions(stops);
    // Ends this helper when the counts differ, which keeps the loop inside both lists; the calling
    // test goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-12) << "stop " << i;
}

// Stops at the positions, each grey as light as its position.
ImageEditorGradientStops stopsAt(const std::vector<double>& at)
{
    // The grey makes a stop recognisable after its position or index changes: its red still tells
    // where it started.
    ImageEditorGradientStops stops;
    for (double p : at)
        stops.push_back(gradientStopsDraftStop(p, p));
    return stops;
}

ImageEditorGradientOverlayStopsDraft draftOf(std::vector<double> at, int selected = 0)
{
    ImageEditorGradientOverlayStopsDraft draft;
    draft.resetDraft(stopsAt(at));
    // Set after the stops are loaded, so the selection a test asks for is the one it begins with.
    draft.selectedStopIndex = selected;
    return draft;
}

TEST(GradientStopsDraft, NormalisingKeepsSixteenClampsAndSorts)
{
    // The fields are position, red, green, blue, alpha and midpoint. Finite values are clamped (2
    // to 1, -1 to 0), while the others fall back to a value of their own field: position and blue
    // to 0, alpha to 1, midpoint to 0.5. With position 0 the stop then sorts to the front.
    const ImageEditorGradientColorStop broken{
        gradientStopsDraftNan, 2, -1, gradientStopsDraftInf, gradientStopsDraftNan, gradientStopsDraftNan};
    const auto n = Draft::normalized({gradientStopsDraftStop(0.8), broken, gradientStopsDraftStop(0.3)});
    ASSERT_EQ(n.size(), 3u);
    expectPositions(n, (std::vector<double>{0, 0.3, 0.8}));
    EXPECT_EQ(n[0], (ImageEditorGradientColorStop{0, 1, 0, 0, 1, 0.5}));

    // One stop makes no gradient, so the list is replaced by black at 0 and white at 1, and the
    // given stop is not kept.
    const auto fallback = Draft::normalized({gradientStopsDraftStop(0.4)});
    EXPECT_EQ(fallback, (ImageEditorGradientStops{gradientStopsDraftStop(0, 0), gradientStopsDraftStop(1, 1)}));
    EXPECT_EQ(ImageEditorGradientOverlayStopsDraft{}.stops(), fallback) << "a new editor holds black to white";

    // Given from 1.0 down to 0.05. The cut to sixteen comes before the sort, so 1.0 to 0.25 stay;
    // sorting first would have kept 0.05.
    ImageEditorGradientStops many;
    for (int i = 20; i > 0; --i)
        many.push_back(gradientStopsDraftStop(i / 20.0));
    const auto kept = Draft::normalized(many);
    ASSERT_EQ(kept.size(), 16u);
    EXPECT_DOUBLE_EQ(kept.front().position, 5 / 20.0) << "the first sixteen given, not the sixteen lowest";
}

TEST(GradientStopsDraft, AddingGoesToTheWidestGapWithTheGradientsColour)
{
    struct Case {
        const char* name;
        std::vector<double> at;
        std::vector<double> expected;
        int selected;
    };
    const Case cases[] = {
        {"widest gap", {0, 0.3, 0.7, 1}, {0, 0.3, 0.5, 0.7, 1}, 2},
        {"first of equal gaps", {0, 0.5, 1}, {0, 0.25, 0.5, 1}, 1},
        {"too narrow everywhere", {0, 0.015}, {0, 0.015}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEditorGradientOverlayStopsDraft draft = draftOf(c.at);
        draft.addStop();
        expectPositions(draft.stops(), c.expected);
        EXPECT_EQ(draft.selectedIndex(), c.selected);
    }
    ImageEditorGradientOverlayStopsDraft draft = draftOf({0, 0.3, 0.7, 1});
    draft.addStop();
    // Interpolated between the greys 0.3 and 0.7, so adding a stop leaves the look of the gradient
    // as it was.
    EXPECT_DOUBLE_EQ(draft.stops()[2].red, 0.5) << "the grey the ramp already has at 0.5";
}

TEST(GradientStopsDraft, InsertingRefusesOutsideTheEndsAndAtSixteen)
{
    ImageEditorGradientOverlayStopsDraft draft = draftOf({0.2, 0.6, 0.9});
    draft.insertStop(0.6);
    // A location exactly on a stop lands 0.01 to its right.
    expectPositions(draft.stops(), (std::vector<double>{0.2, 0.6, 0.61, 0.9}));
    // Stops run from 0.2 to 0.9, so 0.1 and 0.95 are within 0 to 1 but outside the ends, and the
    // list must stay as it is.
    for (double outside : {0.1, 0.95, gradientStopsDraftNan}) {
        const auto before = draft.stops();
        draft.insertStop(outside);
        EXPECT_EQ(draft.stops(), before) << outside;
    }
    std::vector<double> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(i / 15.0);
    ImageEditorGradientOverlayStopsDraft full = draftOf(sixteen);
    EXPECT_FALSE(full.canAdd());
    full.insertStop(0.5);
    EXPECT_EQ(full.count(), 16);
}

// An inner stop sent past its neighbour is held 0.01 short of it: aimed at 0.9 with the next stop
// at 0.6, it ends at 0.59. A position that is not a number changes nothing.
TEST(GradientStopsDraft, MovingStopsHoldsThemShortOfTheirNeighboursAndNeverMovesTheEnds)
{
    ImageEditorGradientOverlayStopsDraft draft = draftOf({0, 0.4, 0.6, 1}, 1);
    draft.setSelectedPosition(0.9);
    expectPositions(draft.stops(), (std::vector<double>{0, 0.59, 0.6, 1}));
    draft.setSelectedPosition(gradientStopsDraftNan);
    expectPositions(draft.stops(), (std::vector<double>{0, 0.59, 0.6, 1}));

    const double width = 112; // a location of 0.01 per pixel from x = 6
    // Pixel 106 is location (106 - 6) / 100 = 1, far from the first stop, which still must not
    // move.
    draft.dragStop(0, 106, width);
    EXPECT_EQ(draft.selectedIndex(), 0);
    // The first stop only gets selected.
    expectPositions(draft.stops(), (std::vector<double>{0, 0.59, 0.6, 1}));
    draft.setSelectedPosition(0.5);
    expectPositions(draft.stops(), (std::vector<double>{0, 0.59, 0.6, 1}));
    // Pixel 26 is location 0.2. The drag also selects stop 1, although stop 0 was selected before.
    draft.dragStop(1, 26, width);
    EXPECT_DOUBLE_EQ(draft.stops()[1].position, 0.2);

    draft.dragMidpoint(1, 46, width); // location 0.4 between 0.2 and 0.6
    EXPECT_EQ(draft.selectedIndex(), 1);
    EXPECT_DOUBLE_EQ(draft.stops()[1].midpoint, 0.5);
    // Midpoints are clamped to the range from 0 to 1, so 7 becomes 1.
    draft.setSelectedMidpoint(7);
    EXPECT_EQ(draft.stops()[1].midpoint, 1);
    draft.selectedStopIndex = 3;
    draft.setSelectedMidpoint(0.2);
    EXPECT_EQ(draft.stops()[3].midpoint, 0.5) << "the last stop has no midpoint";
}

// After 0.4 is taken out at index 2, the stop at 0.6 slides into that index and is selected, so
// removing again would act on it.
TEST(GradientStopsDraft, RemovingKeepsTheIndexOnTheStopThatMovesIn)
{
    ImageEditorGradientOverlayStopsDraft draft = draftOf({0, 0.2, 0.4, 0.6, 1}, 2);
    ASSERT_TRUE(draft.canRemove());
    draft.removeSelectedStop();
    expectPositions(draft.stops(), (std::vector<double>{0, 0.2, 0.6, 1}));
    EXPECT_EQ(draft.selectedIndex(), 2);
    EXPECT_DOUBLE_EQ(draft.stops()[2].position, 0.6);

    // Index 3 is now the last stop, and an end cannot be removed.
    draft.selectedStopIndex = 3;
    EXPECT_FALSE(draft.canRemove());
    ImageEditorGradientOverlayStopsDraft two = draftOf({0, 1}, 1);
    two.removeSelectedStop();
    EXPECT_EQ(two.count(), 2);
}

// The colour passed in has alpha 1, yet the opacity of 0.4 set before it stays: a colour edit
// writes red, green and blue alone.
TEST(GradientStopsDraft, ColourAndOpacityEditsTouchOnlyTheirFields)
{
    ImageEditorGradientOverlayStopsDraft draft = draftOf({0, 1}, 1);
    draft.setSelectedOpacity(0.4);
    draft.setSelectedColor(RGBAColor{1, 0, 0, 1});
    const ImageEditorGradientColorStop edited = draft.stops()[1];
    EXPECT_EQ(edited, (ImageEditorGradientColorStop{1, 1, 0, 0, 0.4, 0.5}));
    // An infinite opacity is ignored, not clamped to 1.
    draft.setSelectedOpacity(gradientStopsDraftInf);
    EXPECT_EQ(draft.stops()[1].alpha, 0.4);

    const auto applied = draftOf({0, 1}).stops();
    EXPECT_TRUE(draft.isDirty(applied));
    // Loading the applied stops makes them the draft's own, so the two no longer differ.
    draft.resetDraft(applied);
    EXPECT_FALSE(draft.isDirty(applied));
}

// The track keeps 6 pixels free at each end, so x = 6 + location * (width - 12): 0.5 on 112 gives
// 56. A width of 10 has no room for both margins and puts the handle in the middle, at 5; an
// infinite width gives 0.
TEST(GradientStopTrack, MapsLocationsAndMidpointsBothWays)
{
    struct Case {
        double location, width, x;
    };
    for (const Case& c : {Case{0, 112, 6}, Case{1, 112, 106}, Case{0.5, 112, 56}, Case{2, 112, 106},
                          Case{gradientStopsDraftNan, 112, 6}, Case{0.3, 10, 5}, Case{0.3, gradientStopsDraftInf, 0}}) {
        SCOPED_TRACE(testing::Message() << c.location << " on " << c.width);
        EXPECT_DOUBLE_EQ(Track::handleX(c.location, c.width), c.x);
    }
    EXPECT_DOUBLE_EQ(Track::locationForX(-50, 112), 0);
    EXPECT_DOUBLE_EQ(Track::locationForX(31, 112), 0.25);
    // At width 12 the handle has no travel, so the pixel says nothing and the location is 0.5
    // instead of a division by zero.
    EXPECT_DOUBLE_EQ(Track::locationForX(31, 12), 0.5);
    EXPECT_DOUBLE_EQ(Track::locationForX(gradientStopsDraftNan, 112), 0);

    // A midpoint is a share of the gap to the next stop: 0.5 of the way from 0.2 to 0.6 is 0.4.
    // Back again, pixel 36 is location 0.3, a quarter of that gap. The last stop has no gap and so
    // no midpoint.
    const ImageEditorGradientStops stops{gradientStopsDraftStop(0.2),
                                         ImageEditorGradientColorStop{0.6, 0, 0, 0, 1, 0.25},
                                         gradientStopsDraftStop(0.6000001)};
    EXPECT_DOUBLE_EQ(*Track::midpointLocation(0, stops), 0.4);
    EXPECT_FALSE(Track::midpointLocation(2, stops));
    EXPECT_DOUBLE_EQ(*Track::midpointForX(0, stops, 36, 112), 0.25);
    EXPECT_FALSE(Track::midpointForX(1, stops, 60, 112)) << "stops no more than 1e-6 apart";
}

TEST(GradientStopsDraft, ADuplicateGoesIntoTheGapOnItsSideOrTheOtherOne)
{
    struct Case {
        std::vector<double> at;
        int index;
        double target;
        std::optional<std::vector<double>> expected;
        int duplicateIndex;
    };
    std::vector<double> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(i / 15.0);
    const Case cases[] = {
        {{0, 0.4, 0.5, 0.6, 1}, 2, 0.45, std::vector<double>{0, 0.4, 0.45, 0.5, 0.6, 1}, 2},
        {{0, 0.4, 0.5, 0.6, 1}, 2, 0.2, std::vector<double>{0, 0.4, 0.41, 0.5, 0.6, 1}, 2},
        {{0, 0.4, 0.5, 0.6, 1}, 2, 0.9, std::vector<double>{0, 0.4, 0.5, 0.59, 0.6, 1}, 3},
        {{0, 0.49, 0.5, 0.7, 1}, 2, 0.1, std::vector<double>{0, 0.49, 0.5, 0.51, 0.7, 1}, 3},
        {{0, 0.49, 0.5, 0.51, 1}, 2, 0.3, std::nullopt, 0},
        {{0, 0.5, 1}, 0, 0.3, std::nullopt, 0},
        {{0, 0.5, 1}, 1, gradientStopsDraftNan, std::nullopt, 0},
        {sixteen, 5, 0.3, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto copy = Draft::duplicateStop(stopsAt(c.at), c.index, c.target);
        SCOPED_TRACE(testing::Message() << c.index << " toward " << c.target);
        ASSERT_EQ(copy.has_value(), c.expected.has_value());
        // A refused copy has been checked by now, and there is nothing to read from it.
        if (!copy)
            continue;
        expectPositions(copy->stops, *c.expected);
        EXPECT_EQ(copy->index, c.duplicateIndex);
        EXPECT_EQ(copy->stops[std::size_t(copy->index)].red, c.at[std::size_t(c.index)]) << "the copy's colour";
    }
}

// Unlike setting a position on the draft, this move may pass a neighbour, and the returned index
// follows the stop: 0.3 sent to 0.8 passes 0.6 and becomes index 2. Sent exactly onto a stop, it
// stays on the side it came from, 0.49 from the left and 0.51 from the right.
TEST(GradientStopsDraft, AMovedStopKeepsTheSpacingAndAtATieStaysOnItsSide)
{
    struct Case {
        std::vector<double> at;
        int index;
        double target;
        std::vector<double> expected;
        int movedIndex;
    };
    const Case cases[] = {
        {{0, 0.3, 0.6, 1}, 1, 0.8, {0, 0.6, 0.8, 1}, 2},
        {{0, 0.3, 0.5, 1}, 1, 0.5, {0, 0.49, 0.5, 1}, 1},
        {{0, 0.5, 0.7, 1}, 2, 0.5, {0, 0.5, 0.51, 1}, 2},
        {{0, 0.3, 0.6, 1}, 1, -2, {0, 0.01, 0.6, 1}, 1},
        {{0, 0.3, 0.6, 1}, 0, 0.5, {0, 0.3, 0.6, 1}, 0},
        {{0, 0.3, 0.6, 1}, 1, gradientStopsDraftNan, {0, 0.3, 0.6, 1}, 1},
        {{0, 0.005, 0.01, 1}, 1, 0.5, {0, 0.01, 0.5, 1}, 2},
    };
    for (const Case& c : cases) {
        const auto moved = Draft::moveStop(stopsAt(c.at), c.index, c.target);
        SCOPED_TRACE(testing::Message() << c.index << " to " << c.target);
        expectPositions(moved.stops, c.expected);
        EXPECT_EQ(moved.index, c.movedIndex);
    }
}

} // namespace
} // namespace nilt
