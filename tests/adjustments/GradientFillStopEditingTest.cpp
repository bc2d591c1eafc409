// One-stop edits of the gradient fill controls' colour stops.
#include "AdjustOpsSupport.h"

#include "adjustments/ImageEditorGradientFillStopEditing.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

using Stops = std::vector<ImageEditorGradientColorStop>;

// Edits single colour stops in the fill controls and reads the list back after each call. The
// tests start from a ramp whose red equals the position, so an interpolated colour can be checked
// against the place where it was taken. The end stops stay in place and cannot be removed, inner
// stops keep a distance from their neighbours, and an edit that cannot be made leaves the list as
// it was. Adding and removing return the index concerned, or nothing when refused.
Stops stopsAt(const std::vector<double>& positions)
{
    Stops stops;
    for (const double position : positions)
        stops.push_back({.position = position, .red = position, .green = 0, .blue = 0});
    return stops;
}

// A document whose gradient controls start with the given stops. The positions are stored as
// passed, so they should ascend from first to last.
struct StopsDocument : test::AdjustOpsDocument {
    explicit StopsDocument(const std::vector<double>& positions)
    {
        model().fillControls.gradientFillColorStops = stopsAt(positions);
    }
    // Refers to the list in the model, so a call made after an edit sees its result; copy it to
    // keep an earlier state.
    const Stops& stops() { return model().fillControls.gradientFillColorStops.get(); }
    std::vector<double> positions()
    {
        std::vector<double> result;
        for (const auto& stop : stops())
            result.push_back(stop.position);
        return result;
    }
};

TEST(GradientFillStops, MovingKeepsInnerStopsBetweenTheirNeighbours)
{
    struct Case {
        std::vector<double> stops;
        int index;
        double to;
        std::vector<double> expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An inner stop keeps 0.01 from each neighbour: between 0 and 1, a move to 2.0 ends at 0.99
    // and one to -3 at 0.01. In the last case the lower bound would be 0.31 and the upper 0.30, so
    // the stop stays at 0.305 instead of being clamped into an empty range.
    const std::vector<Case> cases{
        {{0, 0.5, 1}, 1, 2.0, {0, 0.99, 1}},
        {{0, 0.5, 1}, 1, -3, {0, 0.01, 1}},
        {{0, 0.5, 1}, 1, 0.3, {0, 0.3, 1}},
        {{0, 0.5, 1}, 0, 0.3, {0, 0.5, 1}}, // end stops never move
        {{0, 0.5, 1}, 2, 0.3, {0, 0.5, 1}},
        {{0, 0.5, 1}, 1, nan, {0, 0.5, 1}},
        {{0, 0.30, 0.305, 0.31, 1}, 2, 0.2, {0, 0.30, 0.305, 0.31, 1}}, // no room between 0.30 and 0.31
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " to " << c.to);
        StopsDocument d(c.stops);
        moveGradientFillStop(d.model(), c.index, c.to);
        const std::vector<double> got = d.positions();
        // Must hold before the loop, which indexes both lists by the size of one.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-12) << i;
    }
}

TEST(GradientFillStops, AddingFallsBetweenTwoStopsInTheGradientsColour)
{
    struct Case {
        std::vector<double> stops;
        double at;
        std::optional<int> index;
        double position;
    };
    // Between 0.4 and 0.45 the room for a new stop is 0.41 to 0.44, so 0.42 is kept and 0.449 is
    // pulled back to 0.44. A place before the first stop, on the last one or at infinity has no
    // segment to fall in. The position is not read when no index is expected.
    const std::vector<Case> cases{
        {{0, 0.4, 0.45, 1}, 0.42, 2, 0.42},
        {{0, 0.4, 0.45, 1}, 0.449, 2, 0.44},
        {{0.2, 0.8}, 0.1, std::nullopt, 0},
        {{0.2, 0.8}, 0.8, std::nullopt, 0},
        {{0.2, 0.8}, std::numeric_limits<double>::infinity(), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at);
        StopsDocument d(c.stops);
        // A copy, since a reference would follow the list through the edit and compare it with
        // itself.
        const Stops before = d.stops();
        const std::optional<int> index = addGradientFillStop(d.model(), c.at);
        EXPECT_EQ(index, c.index);
        if (!index) {
            EXPECT_EQ(d.stops(), before);
            continue;
        }
        const ImageEditorGradientColorStop& added = d.stops().at(std::size_t(*index));
        EXPECT_NEAR(added.position, c.position, 1e-12);
        EXPECT_NEAR(added.red, c.position, 1e-9); // red runs with the position
        EXPECT_EQ(added.midpoint, 0.5);
    }
}

TEST(GradientFillStops, TheLargestGapAndTheLimitOfSixteen)
{
    StopsDocument d({0, 0.2, 0.6, 1});
    // The gaps are 0.2, 0.4 and 0.4, and the earlier of the two wide ones gets the stop at its
    // middle. In doubles 1 - 0.6 comes out slightly larger than 0.6 - 0.2, so a plain greater-than
    // search would pick the last gap and return 3.
    EXPECT_EQ(addGradientFillStopInLargestGap(d.model()), 2);
    EXPECT_NEAR(d.stops().at(2).position, 0.4, 1e-12);

    StopsDocument full({0, 0.06, 0.12, 0.18, 0.24, 0.3, 0.36, 0.42, 0.48, 0.54, 0.6, 0.66, 0.72, 0.78, 0.84, 1});
    EXPECT_EQ(addGradientFillStop(full.model(), 0.9), std::nullopt);
    EXPECT_EQ(addGradientFillStopInLargestGap(full.model()), std::nullopt);
    // Taking out 0.18 leaves fifteen stops and a gap of 0.12 there, still narrower than the 0.16
    // before the last stop. The next stop therefore goes in at 14, the index the last stop had.
    EXPECT_EQ(removeGradientFillStop(full.model(), 3), 3);
    EXPECT_EQ(addGradientFillStopInLargestGap(full.model()), 14); // between 0.84 and 1
}

TEST(GradientFillStops, RemovingTakesOnlyInnerStops)
{
    StopsDocument d({0, 0.3, 0.6, 1});
    EXPECT_EQ(removeGradientFillStop(d.model(), 2), 2);
    EXPECT_EQ(d.positions(), (std::vector<double>{0, 0.3, 1}));
    EXPECT_EQ(removeGradientFillStop(d.model(), 0), std::nullopt);
    // Index 2 was an inner stop two calls ago; with three stops left it is the last one and is
    // refused.
    EXPECT_EQ(removeGradientFillStop(d.model(), 2), std::nullopt);
    EXPECT_EQ(removeGradientFillStop(d.model(), 1), 1);
    EXPECT_EQ(removeGradientFillStop(d.model(), 1), std::nullopt); // two stops left
}

TEST(GradientFillStops, MidpointOpacityAndColour)
{
    StopsDocument d({0, 0.5, 1});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A midpoint belongs to the segment that follows its stop, so the first stop can have one. 1.3
    // is cut to 1, and NaN further down leaves the 0.5 in place.
    setGradientFillStopMidpoint(d.model(), 0, 1.3);
    EXPECT_EQ(d.stops().at(0).midpoint, 1);
    setGradientFillStopMidpoint(d.model(), 2, 0.2); // the last stop has no segment after it
    EXPECT_EQ(d.stops().at(2).midpoint, 0.5);
    setGradientFillStopMidpoint(d.model(), 1, nan);
    EXPECT_EQ(d.stops().at(1).midpoint, 0.5);

    setGradientFillStopOpacity(d.model(), 1, nan);
    EXPECT_EQ(d.stops().at(1).alpha, 1);
    setGradientFillStopOpacity(d.model(), 1, 2);
    EXPECT_EQ(d.stops().at(1).alpha, 1);
    // Opacity, unlike position, can be edited on an end stop.
    setGradientFillStopOpacity(d.model(), 2, 0.25);
    EXPECT_EQ(d.stops().at(2).alpha, 0.25);

    // Recolouring the last stop keeps its alpha and drives the end colour.
    setGradientFillStopColor(d.model(), 2, RGBAColor{0.2, 0.4, 0.6, 0.5});
    const ImageEditorGradientColorStop& last = d.stops().back();
    EXPECT_EQ(last.red, 0.2);
    EXPECT_EQ(last.alpha, 0.25);
    const auto& controls = d.model().fillControls;
    // The end colour controls must follow the stop, because they supply the last colour when a
    // custom gradient is built. The start colour is left alone.
    EXPECT_EQ(controls.gradientFillEndRed.get(), 0.2);
    EXPECT_EQ(controls.gradientFillEndGreen.get(), 0.4);
    EXPECT_EQ(controls.gradientFillEndBlue.get(), 0.6);
    EXPECT_EQ(controls.gradientFillStartRed.get(), 0);
    // Index 3 is one past the end: the call is ignored and adds no stop.
    setGradientFillStopColor(d.model(), 3, RGBAColor{1, 1, 1, 1});
    EXPECT_EQ(d.stops().size(), 3u);
}

} // namespace
} // namespace nilt
