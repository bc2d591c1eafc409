/*
 * Checks how gradient overlay stops are edited through typed fields, canvas drags and nudges, and
 * when the fields for them appear. Each test builds a fixture whose selected layer has known
 * stops, calls the edit functions on its model, then reads back the stops, the undo stack and the
 * last history title. Stops are stored in ascending order and kept at least 0.01 apart, so an edit
 * may change a stop's index. With the gradient reversed, the stored positions stay and the shown
 * ones count from the other end. Colour edits and drags need a begin call before their updates and
 * an end or finish call to become a single undo step.
 */
#include "paint/PaintCommitsSupport.h"

#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "workspace/options/ImageEditorGradientOverlayStopFields.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace nilt {
namespace {

using test::text;

// Red repeats the position, so a stop can still be told apart after it has moved or been
// recoloured. Alpha comes after the three colours, and 0.5 is the midpoint.
ImageEditorGradientColorStop stop(double position, double alpha = 1) { return {position, position, 0, 0, alpha, 0.5}; }

// A selected 40 × 40 layer with a gradient overlay of stops at 0, 0.3, 0.6
// and 1, and the move tool.
struct OverlayFixture : test::PaintFixture {
    // Edits made through edit() leave the undo stack empty, so the tests can count the steps of
    // the call under test from zero.
    OverlayFixture() : test::PaintFixture(40, 40)
    {
        edit([](ImageEditorLayer& layer) {
            layer.style.edit().gradientOverlayEnabled = true;
            layer.style.edit().gradientOverlayColorStops = std::vector{stop(0), stop(0.3), stop(0.6), stop(1)};
        });
        // The stop and midpoint fields need the move tool, as the switch to the brush further down
        // shows.
        model.tool.selectedTool = ImageEditorTool::move;
    }
    std::vector<ImageEditorGradientColorStop> stops() const { return activeGradientOverlayStops(model); }
    // Flips the flag alone. A stop stored at 0.3 is then shown at 0.7, so a shown position is
    // turned into 1 minus itself before it is stored.
    void setReversed(bool reversed)
    {
        edit([reversed](ImageEditorLayer& layer) { layer.style.edit().gradientOverlayReverse = reversed; });
    }
    // Needs at least one history entry, so call it after an edit that was accepted.
    QString lastHistory() const { return model.document.get().history.back().title; }
};

TEST(GradientOverlayStopSetters, APositionMovesAnInnerStopClearOfTheOthersAndReportsItsNewIndex)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        bool reversed;
        int index;
        double shown;
        // Empty when the edit is refused, as for an end stop or NaN. Otherwise it is the index
        // after sorting, which the caller needs to find the stop again.
        std::optional<int> movedTo;
        // Compared for moves that were accepted; a refused one is checked through the empty undo
        // stack instead.
        double stored;
    };
    // Stop 1 starts at 0.3 between 0 and 0.6. Typing 0.8 takes it past 0.6 to index 2, and 0.605
    // is too close to 0.6, so it lands at 0.61. Reversed, 0.75 is stored as 1 - 0.75 = 0.25. For
    // stop 2, -3 is clamped to the range and then held 0.01 clear of the stop at 0, which makes it
    // index 1.
    const Case cases[] = {
        {"within its gap", false, 1, 0.4, 1, 0.4},          {"past its neighbour", false, 1, 0.8, 2, 0.8},
        {"onto a neighbour", false, 1, 0.605, 2, 0.61},     {"reversed", true, 1, 0.75, 1, 0.25},
        {"clamped below", false, 2, -3, 1, 0.01},           {"an end stop", false, 0, 0.5, std::nullopt, 0},
        {"not a number", false, 1, nan, std::nullopt, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that the undo count of 1 below comes from this case
        // alone.
        OverlayFixture f;
        f.setReversed(c.reversed);
        const std::optional<int> moved = setGradientOverlayStopPosition(f.model, c.index, c.shown);
        EXPECT_EQ(moved, c.movedTo);
        if (!moved) {
            EXPECT_TRUE(f.model.undoStack.empty());
            continue;
        }
        EXPECT_NEAR(f.stops()[std::size_t(*moved)].position, c.stored, 1e-12);
        EXPECT_EQ(f.model.undoStack.size(), 1u);
        EXPECT_EQ(f.lastHistory(), text("imageEditor.history.gradientOverlayStopPosition"));
    }
}

TEST(GradientOverlayStopSetters, OpacityAndMidpointAreClampedAndEachChangeIsOneStep)
{
    OverlayFixture f;
    // 1.7 is clamped to 1, which the stop already has, so nothing changes and no undo step is
    // made.
    setGradientOverlayStopOpacity(f.model, 2, 1.7);
    EXPECT_EQ(f.model.undoStack.size(), 0u) << "already opaque";
    setGradientOverlayStopOpacity(f.model, 2, 0.25);
    EXPECT_EQ(f.stops()[2].alpha, 0.25);
    EXPECT_EQ(f.lastHistory(), text("imageEditor.history.gradientOverlayStopOpacity"));
    // A difference of 0.0000001 counts as no change, so the stack stays at the one step from 0.25.
    setGradientOverlayStopOpacity(f.model, 2, 0.2500001);
    EXPECT_EQ(f.model.undoStack.size(), 1u);

    setGradientOverlayMidpoint(f.model, 0, -1);
    EXPECT_EQ(f.stops()[0].midpoint, 0);
    EXPECT_EQ(f.lastHistory(), text("imageEditor.history.gradientOverlayMidpointPosition"));
    setGradientOverlayMidpoint(f.model, 3, 0.2); // the last stop has no midpoint
    EXPECT_EQ(f.model.undoStack.size(), 2u);

    // A locked layer refuses the edit: stop 1 keeps its alpha of 1.
    f.edit([](ImageEditorLayer& layer) { layer.isLocked = true; });
    setGradientOverlayStopOpacity(f.model, 1, 0.5);
    EXPECT_EQ(f.stops()[1].alpha, 1);
}

TEST(GradientOverlayStopSetters, AColourEditKeepsTheStopsOpacityAndEndsAsOneEntry)
{
    OverlayFixture f;
    setGradientOverlayStopOpacity(f.model, 1, 0.4);
    // Counted after the opacity change, so the difference at the end is the colour edit alone.
    const std::size_t entries = f.historyCount();
    // Without a begin call there is no stop to colour, so this update has to be ignored.
    updateGradientOverlayStopColor(f.model, RGBAColor{0, 0, 1, 1});
    EXPECT_EQ(f.stops()[1].blue, 0) << "no edit open";

    ASSERT_TRUE(beginGradientOverlayStopColorEdit(f.model, 1));
    // Each update replaces the colour of the one before, so green leaves no trace. The colour's
    // own alpha of 1 is dropped and the stop keeps its 0.4.
    updateGradientOverlayStopColor(f.model, RGBAColor{0, 1, 0, 1});
    updateGradientOverlayStopColor(f.model, RGBAColor{0, 0, 1, 1});
    endGradientOverlayStopColorEdit(f.model);
    EXPECT_EQ(f.stops()[1], (ImageEditorGradientColorStop{0.3, 0, 0, 1, 0.4, 0.5}));
    EXPECT_EQ(f.historyCount(), entries + 1);
    EXPECT_EQ(f.lastHistory(), text("imageEditor.history.gradientOverlayStopColor"));
    // One undo goes back to the colour from before the begin call, not to the green in between.
    f.model.undo();
    EXPECT_EQ(f.stops()[1].red, 0.3);
}

TEST(GradientOverlayStopFields, ShowOnlyForAStopOrMidpointWithAHandle)
{
    OverlayFixture f;
    ImageEditorViewState state;
    EXPECT_FALSE(gradientOverlayStopFields(f.model, state));
    // An end stop still has fields, but no position among them, in line with the setter that
    // refuses to move it.
    state.selectedGradientOverlayStopIndex = 0;
    auto fields = gradientOverlayStopFields(f.model, state);
    ASSERT_TRUE(fields);
    EXPECT_FALSE(fields->showsPosition) << "an end stop";

    state.selectedGradientOverlayStopIndex = 1;
    f.setReversed(true);
    fields = gradientOverlayStopFields(f.model, state);
    ASSERT_TRUE(fields);
    EXPECT_TRUE(fields->showsPosition);
    EXPECT_DOUBLE_EQ(fields->shownPosition, 0.7);

    // There are four stops, so 9 is a stale index, which has to give no fields rather than an
    // access out of range.
    state.selectedGradientOverlayStopIndex = 9;
    EXPECT_FALSE(gradientOverlayStopFields(f.model, state));

    // The stop index is still 9 here, so a stale stop selection must not hide the midpoint field.
    state.selectedGradientOverlayMidpointIndex = 2;
    EXPECT_EQ(gradientOverlayMidpointField(f.model, state), (ImageEditorGradientOverlayMidpointFieldModel{2, 0.5}));
    f.fixture.editDocument([](ImageEditorDocument& d) { d.areExtrasVisible = false; });
    EXPECT_FALSE(gradientOverlayMidpointField(f.model, state));
    // Shown again first, so that the next empty result can come from the brush alone.
    f.fixture.editDocument([](ImageEditorDocument& d) { d.areExtrasVisible = true; });
    f.model.tool.selectedTool = ImageEditorTool::brush;
    EXPECT_FALSE(gradientOverlayMidpointField(f.model, state));

    EXPECT_EQ(gradientPercent(0.125), 13);
    EXPECT_EQ(gradientPercent(0.745), 75);
}

TEST(GradientOverlayStopFields, TypingAPositionPastANeighbourFollowsTheStop)
{
    OverlayFixture f;
    ImageEditorViewState state;
    state.selectedGradientOverlayStopIndex = 1;
    state.selectedGradientOverlayMidpointIndex = 0;
    // From 0.3 to 0.9 the stop passes the one at 0.6 and becomes index 2. The selection has to
    // follow it, or the next typed value would move its neighbour; the midpoint selection is
    // cleared.
    commitGradientOverlayStopPositionField(f.model, state, 1, 0.9);
    EXPECT_EQ(state.selectedGradientOverlayStopIndex, 2);
    EXPECT_FALSE(state.selectedGradientOverlayMidpointIndex);
}

// The 40 × 40 layer's linear axis runs from (0, 20) to (40, 20): location x / 40.
TEST(GradientOverlayStopEdits, ADoubleClickAddsIntoTheGapItFallsInAndNeverBeforeTheFirstStop)
{
    struct Case {
        const char* name;
        std::vector<double> at;
        QPointF point;
        std::optional<int> index;
        double position;
    };
    // The point at x = 20 reads as 20 / 40 = 0.5, whatever its y. At x = 36 it reads 0.9, past the
    // last stop, so the new stop goes in just before it, at 0.8 - 0.01 = 0.79. A gap from 0.5 to
    // 0.51 has no room for 0.01 on both sides and takes no stop.
    const Case cases[] = {
        {"between", {0, 1}, {20, 3}, 1, 0.5},
        {"before the first stop", {0.2, 0.8}, {4, 20}, std::nullopt, 0},
        {"past the last stop", {0.2, 0.8}, {36, 20}, 1, 0.79},
        {"too narrow a gap", {0, 0.5, 0.51, 1}, {20.2, 20}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayFixture f;
        f.edit([&](ImageEditorLayer& layer) {
            std::vector<ImageEditorGradientColorStop> stops;
            for (double p : c.at)
                stops.push_back(stop(p));
            layer.style.edit().gradientOverlayColorStops = stops;
        });
        EXPECT_EQ(addGradientOverlayStop(f.model, c.point), c.index);
        EXPECT_EQ(f.model.undoStack.size(), c.index ? 1u : 0u);
        if (c.index) {
            EXPECT_NEAR(f.stops()[std::size_t(*c.index)].position, c.position, 1e-12);
        }
    }
}

TEST(GradientOverlayStopEdits, AnAngleGradientReadsTheTurnAroundItsCentre)
{
    OverlayFixture f;
    f.edit([](ImageEditorLayer& layer) {
        layer.style.edit().gradientOverlayStyle = ImageEditorGradientFillStyle::angle;
        layer.style.edit().gradientOverlayAngle = 90;
    });
    // Right of the centre is three quarters of a turn from straight down.
    EXPECT_EQ(addGradientOverlayStop(f.model, {30, 20}), 3);
    // 0.75 falls between the stops at 0.6 and 1, which makes the new stop index 3 of five.
    EXPECT_NEAR(f.stops()[3].position, 0.75, 1e-12);
    // Its handle is drawn there too.
    const auto handles = gradientOverlayStopHandlePoints(f.model);
    ASSERT_EQ(handles.size(), 5u);
    // The handle sits half the layer's diagonal from the centre at (20, 20): 20 + 28.28 = 48.28,
    // outside the 40 pixel wide layer.
    EXPECT_NEAR(handles[3].canvasPoint.x(), 20 + std::hypot(20, 20), 1e-9);
    EXPECT_NEAR(handles[3].canvasPoint.y(), 20, 1e-9);
}

TEST(GradientOverlayStopEdits, ADraggedStopStopsShortOfTheOneItMeets)
{
    OverlayFixture f;
    f.edit([](ImageEditorLayer& layer) {
        layer.style.edit().gradientOverlayColorStops = std::vector{stop(0), stop(0.3), stop(0.5), stop(1)};
    });
    ASSERT_TRUE(beginGradientOverlayStopEdit(f.model, 1));
    // x = 20 reads as 0.5, exactly on the next stop, so the dragged one is held at 0.49 on the
    // side it came from.
    EXPECT_EQ(updateGradientOverlayStopEdit(f.model, false, {20, 20}), 1);
    EXPECT_NEAR(f.stops()[1].position, 0.49, 1e-12);
    // x = 32 reads as 0.8. The result is worked out from the stops at the start of the drag, so
    // the passed stop is back at exactly 0.5, now as index 1.
    EXPECT_EQ(updateGradientOverlayStopEdit(f.model, false, {32, 20}), 2) << "past it, from the stops it began with";
    EXPECT_NEAR(f.stops()[2].position, 0.8, 1e-12);
    EXPECT_NEAR(f.stops()[1].position, 0.5, 1e-12);
    finishGradientOverlayStopEdit(f.model);
    EXPECT_EQ(f.model.undoStack.size(), 1u);
}

TEST(GradientOverlayStopEdits, NudgesMoveAStopAlongTheAxisAndAMidpointByItsSegment)
{
    struct Case {
        const char* name;
        bool reversed;
        bool midpoint;
        int index;
        double delta;
        bool changed;
        double value;
    };
    // A nudge of 1 stops at 0.6 - 0.01 = 0.59: unlike a typed position, it doesn't pass the
    // neighbour. Midpoints are fractions of their segment, so 0.01 along the axis is 0.01 / 0.3 in
    // the segment from 0.3 to 0.6, and 0.5 becomes about 0.533. Reversing turns the direction of
    // both.
    const Case cases[] = {
        {"stop", false, false, 1, 0.01, true, 0.31},
        {"stop reversed", true, false, 1, 0.01, true, 0.29},
        {"stop against its neighbour", false, false, 1, 1, true, 0.59},
        {"end stop", false, false, 0, 0.01, false, 0},
        {"not finite", false, false, 1, std::numeric_limits<double>::infinity(), false, 0.3},
        {"midpoint", false, true, 1, 0.01, true, 0.5 + 0.01 / 0.3},
        {"midpoint reversed", true, true, 1, 0.01, true, 0.5 - 0.01 / 0.3},
        {"last stop's midpoint", false, true, 3, 0.01, false, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayFixture f;
        f.setReversed(c.reversed);
        const bool changed = c.midpoint ? nudgeGradientOverlayMidpoint(f.model, c.index, c.delta)
                                        : nudgeGradientOverlayStop(f.model, c.index, c.delta);
        EXPECT_EQ(changed, c.changed);
        // The original index still holds, because a nudge never reorders the stops in these cases.
        const ImageEditorGradientColorStop edited = f.stops()[std::size_t(c.index)];
        EXPECT_NEAR(c.midpoint ? edited.midpoint : edited.position, c.value, 1e-12);
        EXPECT_EQ(f.model.undoStack.size(), c.changed ? 1u : 0u);
        if (c.changed) {
            EXPECT_EQ(f.lastHistory(), text(c.midpoint ? "imageEditor.history.gradientOverlayMidpointNudged"
                                                       : "imageEditor.history.gradientOverlayStopNudged"));
        }
    }
}

} // namespace
} // namespace nilt
