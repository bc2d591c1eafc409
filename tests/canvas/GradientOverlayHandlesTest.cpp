// The Gradient Overlay editor on the canvas: its policies and hit order
// headless, its drags through the real canvas.
#include "CanvasHandlesTestSupport.h"

#include "canvas/ImageEditorGradientHandleOverlaysContent.h"
#include "canvas/ImageEditorGradientOverlayHandleGestures.h"
#include "editor/paint/ImageEditorGradientOverlayEdits.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "paint/ImageEditorGradientOverlayStopGesturePolicy.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace nilt {
namespace {

using Target = ImageEditorGradientOverlayHandleTarget;
using Stops = std::vector<ImageEditorGradientColorStop>;

// Both thresholds include their own value: 1.9 points of travel copy nothing and 2 do, 35.9 points
// off the line keep the stop and 36 give the removal preview.
TEST(GradientOverlayStopGesturePolicy, DuplicatesFromTwoPointsAndRemovesFromThirtySixOffTheLine)
{
    namespace Duplicate = ImageEditorGradientOverlayStopDuplicateGesturePolicy;
    EXPECT_FALSE(Duplicate::shouldDuplicate({10, 10}, {11.9, 10}));
    EXPECT_TRUE(Duplicate::shouldDuplicate({10, 10}, {12, 10}));

    namespace Removal = ImageEditorGradientOverlayStopRemovalGesturePolicy;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        QPointF at;
        QPointF start;
        QPointF end;
        bool expected;
    };
    // The distance is taken square to the endless line through start and end, on either side of
    // it. The point (400, 0) is 300 past the end yet 0 off the line, so the stop is kept. A point
    // that is not a number must not remove anything either.
    const Case cases[] = {
        {{50, 35.9}, {0, 0}, {100, 0}, false},  {{50, -36}, {0, 0}, {100, 0}, true},
        {{400, 0}, {0, 0}, {100, 0}, false}, // beyond the end, on the line
        {{50, 50}, {0, 0}, {0.0005, 0}, false}, // no axis to measure against
        {{nan, 50}, {0, 0}, {100, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Removal::isRemovalPreview(c.at, c.start, c.end), c.expected) << c.at.x() << ", " << c.at.y();
}

// The handles are placed so that their circles overlap, and the order in which they are tried
// decides who gets the press.
TEST(GradientOverlayHandleHit, EndStopsComeFirstInnerStopsAfterTheOtherHandles)
{
    ImageEditorGradientOverlayHandlesContent content;
    content.axisStart = {100, 150};
    content.axisEnd = {300, 150};
    content.center = {200, 150};
    // The inner stop lies 14 below the centre, close enough for the two to compete. The end stops
    // lie 20 below the axis ends. The flag marks an end stop and the last number is its position
    // along the axis.
    content.stops = {{0, {100, 170}, {}, true, 0}, {1, {200, 164}, {}, false, 0.5}, {2, {300, 170}, {}, true, 1}};
    content.midpoints = {{0, 0.5, {150, 136}}, {1, 0.5, {250, 136}}};
    content.isEditable = true;
    content.axisTakesInput = true;
    struct Case {
        QPointF at;
        std::optional<Target> expected;
    };
    // At (205, 170) the pointer is about 20.6 from the centre but 7.8 from the inner stop, so the
    // stop can be reached there. The point (130, 150) touches just the line, and (130, 185) is 35
    // below it and hits nothing.
    const Case cases[] = {
        {{300, 162}, Target{Target::StopHandle{2, true}}}, // over the axis handle, whose circle reaches 163.5
        {{200, 164}, Target{Target::Center{}}}, // the centre stacks above an inner stop
        {{205, 170}, Target{Target::StopHandle{1, false}}},
        {{300, 140}, Target{Target::AxisHandle{}}},
        {{150, 128}, Target{Target::MidpointHandle{0}}},
        {{130, 150}, Target{Target::Axis{}}},
        {{130, 185}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageEditorGradientHandleOverlaysGeometry::gradientOverlayHandleHit(content, c.at), c.expected)
            << c.at.x() << ", " << c.at.y();
    }
    // The point is the one that found the inner stop above, so the lost editability alone makes
    // the difference.
    content.isEditable = false;
    EXPECT_FALSE(ImageEditorGradientHandleOverlaysGeometry::gradientOverlayHandleHit(content, {205, 170}));
}

// A selected 200 × 100 pixel layer at (100, 100) with a linear Gradient
// Overlay of three stops: its axis runs from (100, 150) to (300, 150).
class GradientOverlayHandlesTest : public ::testing::Test {
protected:
    // Both the effects switch and the overlay's own switch are turned on. Published changes are
    // settled before a test begins, so that the canvas has taken in the new layer when the first
    // press arrives.
    GradientOverlayHandlesTest()
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Overlaid"), QSizeF(200, 100));
        layer.frame = QRectF(100, 100, 200, 100);
        layer.style.edit().effectsEnabled = true;
        layer.style.edit().gradientOverlayEnabled = true;
        layer.style.edit().gradientOverlayColorStops = Stops{ImageEditorGradientColorStop::fromColor(0, {1, 0, 0, 1}),
                                                             ImageEditorGradientColorStop::fromColor(0.5, {0, 1, 0, 1}),
                                                             ImageEditorGradientColorStop::fromColor(1, {0, 0, 1, 1})};
        layerID = f.fixture.addSelectedLayer(layer);
        test::settlePublishedChanges();
    }

    ImageEditorViewModel& vm() { return f.viewModel(); }
    const ImageEditorLayerStyle& style() { return f.layer(layerID).style; }
    Stops stops() { return activeGradientOverlayStops(vm()); }
    // Reads the newest entry, so there must be at least one in the history.
    QString lastHistoryTitle() { return vm().document.get().history.back().title; }
    static QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }
    ImageEditorView& view() { return f.harness.editorView; }
    // A view point `offset` view points below the axis point at x: stops
    // sit below this axis, midpoints above it.
    QPointF belowAxis(double x, double offset) { return f.viewPoint({x, 150}) + QPointF(0, offset); }

    test::CanvasHandlesFixture f;
    QUuid layerID;
};

TEST_F(GradientOverlayHandlesTest, TheCentreAndTheAxisHandleAreDraggedAsOneUndoStepEach)
{
    // A copy, since the drag changes the layer's style and the undo is checked against the style
    // as it was.
    const ImageEditorLayerStyle before = style();
    f.drag(f.viewPoint({200, 150}), f.viewPoint({250, 125}));
    // The centre is kept as a fraction of the layer's frame: (250 - 100) / 200 is 0.75 and (125 -
    // 100) / 100 is 0.25.
    EXPECT_NEAR(style().gradientOverlayCenter.x(), 0.75, 1e-9);
    EXPECT_NEAR(style().gradientOverlayCenter.y(), 0.25, 1e-9);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.gradientOverlayCenter"));
    EXPECT_FALSE(f.state().isGradientOverlayCenterDragActive);
    // One undo has to bring back the whole style, however many moves the drag made. It also
    // returns the centre to (200, 150), about which the axis is turned next.
    vm().undo();
    EXPECT_EQ(style(), before);

    // The axis end from (300, 150) to (200, 250): 90 degrees (y down).
    f.drag(f.viewPoint({300, 150}), f.viewPoint({200, 250}));
    EXPECT_NEAR(style().gradientOverlayAngle, 90, 1e-9);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.gradientOverlayAxis"));
}

TEST_F(GradientOverlayHandlesTest, AStopFollowsTheAxisAndIsRemovedWhenReleasedFarFromIt)
{
    // Off the centre handle, which stacks above the middle stop.
    f.drag(belowAxis(200, 22), belowAxis(240, 24));
    // Just the way along the axis counts: (240 - 100) / 200 is 0.7. The pointer also drifts from
    // 22 to 24 points below the axis, which is under the 36 that would remove the stop.
    EXPECT_NEAR(stops()[1].position, 0.7, 1e-9);
    EXPECT_EQ(f.state().selectedGradientOverlayStopIndex, 1);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.gradientOverlayStop"));

    // Held far below the axis the stop stops, drawn red; released there it
    // goes.
    f.press(belowAxis(240, 14));
    f.move(belowAxis(250, 40));
    EXPECT_TRUE(f.state().isGradientOverlayStopDragRemovalPreview);
    EXPECT_NEAR(stops()[1].position, 0.7, 1e-9) << "in removal preview the stop stays";
    f.move(belowAxis(250, 30));
    EXPECT_FALSE(f.state().isGradientOverlayStopDragRemovalPreview);
    EXPECT_NEAR(stops()[1].position, 0.75, 1e-9) << "back under 36 points it moves again";
    // The last move was 30 points off the axis, so it is the release's own place, 40 points off,
    // that removes the stop. No move at that distance comes before it.
    f.release(belowAxis(250, 40));
    EXPECT_EQ(stops().size(), 2u);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.gradientOverlayStopRemoved"));
    EXPECT_FALSE(f.state().selectedGradientOverlayStopIndex) << "fewer than three stops leave nothing to select";
    EXPECT_FALSE(f.state().isGradientOverlayStopDragRemovalPreview);
}

TEST_F(GradientOverlayHandlesTest, ACancelledStopDragIgnoresTheRestOfItsPress)
{
    // Taken before the press, to tell a full return from a partial one.
    const Stops before = stops();
    const QPointF stop = belowAxis(200, 22);
    f.press(stop);
    f.move(belowAxis(250, 22));
    // The drag must have moved the stop, or the cancel below would have nothing to put back.
    ASSERT_NE(stops(), before);
    // The button is still down after the cancel, so more events of the same press follow. The view
    // state remembers where the cancelled drag began to tell them from a new press, and the
    // release clears that.
    EXPECT_TRUE(view().cancelGradientOverlayStopDrag());
    EXPECT_EQ(stops(), before);
    f.move(belowAxis(260, 22));
    f.release(belowAxis(260, 22));
    EXPECT_EQ(stops(), before) << "the rest of the press changes nothing";
    EXPECT_FALSE(f.state().cancelledGradientOverlayStopDragStartLocation);

    // The stop is back at 0.5, so the same place grabs it again, and this time the drag goes
    // through to 0.7.
    f.drag(stop, belowAxis(240, 22));
    EXPECT_NEAR(stops()[1].position, 0.7, 1e-9) << "the next press drags normally";
}

TEST_F(GradientOverlayHandlesTest, PressingAnEndStopSelectsItWithoutMovingIt)
{
    // A midpoint is selected beforehand so that the test can see the press on the stop take the
    // selection from it.
    view().updateState([](ImageEditorViewState& s) { s.selectedGradientOverlayMidpointIndex = 0; });
    const std::size_t entries = vm().document.get().history.size();
    // Had the end stop followed the pointer, it would now be at (250 - 100) / 200, or 0.75, with a
    // step in the history.
    f.drag(belowAxis(300, 20), belowAxis(250, 20));
    EXPECT_EQ(f.state().selectedGradientOverlayStopIndex, 2);
    EXPECT_FALSE(f.state().selectedGradientOverlayMidpointIndex);
    EXPECT_EQ(stops()[2].position, 1);
    EXPECT_EQ(vm().document.get().history.size(), entries);
}

// The gesture functions are called directly here, with a view state of the test's own. The same
// state must go through all the calls, because it is what carries the copy from one to the next.
TEST_F(GradientOverlayHandlesTest, AnOptionDragCopiesTheStopFromTwoPointsOnAndTheCopyFollows)
{
    namespace G = ImageEditorGradientOverlayHandleGestures;
    ImageEditorViewState state;
    const QPointF axisStart(100, 150);
    const QPointF axisEnd(300, 150);
    // Option held, the drag begun on the middle stop's place on the axis.
    const auto at = [](double x) {
        return ImageEditorGradientOverlayDragEvent{{x, 150}, {200, 150}, {x, 150}, false, true};
    };
    G::stopDragChanged(state, vm(), 1, false, axisStart, axisEnd, at(201.9));
    EXPECT_EQ(stops().size(), 3u) << "under two points nothing is copied";
    // The copy lands at (202 - 100) / 200, or 0.51, just above the original's 0.5, and so takes
    // index 2.
    G::stopDragChanged(state, vm(), 1, false, axisStart, axisEnd, at(202));
    EXPECT_EQ(stops().size(), 4u);
    EXPECT_EQ(state.selectedGradientOverlayStopIndex, 2) << "the copy, above the original";
    // The index passed in is still 1, that of the stop the press began on, although the stop being
    // moved is now the copy at 2.
    G::stopDragChanged(state, vm(), 1, false, axisStart, axisEnd, at(250));
    G::stopDragEnded(state, vm(), 1, axisStart, axisEnd, at(250));
    ASSERT_EQ(stops().size(), 4u);
    EXPECT_NEAR(stops()[1].position, 0.5, 1e-9) << "the original stays";
    EXPECT_NEAR(stops()[2].position, 0.75, 1e-9) << "the copy follows the pointer";
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.gradientOverlayStopDuplicated"));
}

TEST_F(GradientOverlayHandlesTest, DoubleClicksAddAStopOnTheAxisAndResetAMidpointOnTheNextTurn)
{
    f.doubleClick(f.viewPoint({250, 150}));
    test::settlePublishedChanges();
    ASSERT_EQ(stops().size(), 4u);
    // The click at 250 gives (250 - 100) / 200, or 0.75. That lies between the stops at 0.5 and 1,
    // so the new stop gets index 2 and the last one moves up to 3.
    EXPECT_NEAR(stops()[2].position, 0.75, 1e-9);
    EXPECT_EQ(f.state().selectedGradientOverlayStopIndex, 2);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.gradientOverlayStopAdded"));

    // Move the first midpoint, then double-click it back to the middle.
    f.drag(belowAxis(150, -14), belowAxis(120, -14));
    // A midpoint is a fraction of the gap between its two stops, not of the axis. The first gap
    // runs from 100 to 200, so 120 is 0.2.
    EXPECT_NEAR(stops()[0].midpoint, 0.2, 1e-9);
    EXPECT_EQ(f.state().selectedGradientOverlayMidpointIndex, 0);
    const QPointF midpoint = belowAxis(120, -14);
    // The events are sent one by one in the order Qt delivers a double-click, where the second
    // press arrives as the double-click event.
    f.press(midpoint);
    f.release(midpoint);
    f.send(QEvent::MouseButtonDblClick, midpoint, Qt::LeftButton);
    f.release(midpoint);
    EXPECT_NE(stops()[0].midpoint, 0.5) << "the reset waits for the next turn";
    test::settlePublishedChanges();
    EXPECT_EQ(stops()[0].midpoint, 0.5);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.gradientOverlayMidpointReset"));
}

// The overlay's handles are on screen with the move tool but not with the brush. The refusals are
// tried first, since removing stop 1 leaves just the two end stops.
TEST_F(GradientOverlayHandlesTest, RemovingAStopNeedsTheEditorOnScreen)
{
    vm().tool.selectedTool = ImageEditorTool::brush;
    EXPECT_FALSE(view().removeGradientOverlayStop(1));
    vm().tool.selectedTool = ImageEditorTool::move;
    EXPECT_FALSE(view().removeGradientOverlayStop(0)) << "an end stop stays";
    EXPECT_TRUE(view().removeGradientOverlayStop(1));
    EXPECT_EQ(stops().size(), 2u);
}

// A begin that cannot open says why (another overlay drag open, no overlay
// to edit, the layer or its group locked), in the overlay's own words and
// never the transform lock; a stop or midpoint that is not there is no
// refusal to tell. None records a step.
TEST_F(GradientOverlayHandlesTest, ARefusedBeginSaysWhyAndAHandleThatIsNotThereSaysNothing)
{
    // The lock is set on the document itself and not by a user's command, so that it can be put on
    // and taken off around a case.
    const auto lockLayer = [this](bool locked) {
        f.fixture.editDocument([&](ImageEditorDocument& d) {
            d.layers.edit(*d.layers.indexOf(layerID)).isLocked = locked;
        });
    };
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<bool()> begin;
        const char* statusKey; // nothing: the status is left as it was
        // The cases share one fixture, so a setup that locks the layer, opens an edit or turns the
        // overlay off has to be undone here. A case that changes nothing leaves this empty.
        std::function<void()> cleanup = {};
    };
    // Three stops have the indexes 0 to 2 and two midpoints between them, 0 and 1. Stop 3 and
    // midpoint 2 therefore do not exist, while the handles in the other cases do and are refused
    // for the layer's or the edit's sake.
    const Case cases[] = {
        {"the centre of a locked layer", [&] { lockLayer(true); },
         [&] { return beginGradientOverlayCenterEdit(vm()); }, "imageEditor.status.gradientOverlayLayerLocked",
         [&] { lockLayer(false); }},
        {"a stop of a locked layer", [&] { lockLayer(true); },
         [&] { return beginGradientOverlayStopEdit(vm(), 1); }, "imageEditor.status.gradientOverlayLayerLocked",
         [&] { lockLayer(false); }},
        {"the axis while the centre is dragged", [&] { ASSERT_TRUE(beginGradientOverlayCenterEdit(vm())); },
         [&] { return beginGradientOverlayAxisEdit(vm()); }, "imageEditor.status.gradientOverlayEditOpen",
         [&] { cancelGradientOverlayCenterEdit(vm()); }},
        {"a midpoint with the overlay turned off",
         [&] {
             // The stops stay in the style when the overlay is turned off, so midpoint 0 would
             // still be found if the switch were not looked at.
             f.fixture.editDocument([&](ImageEditorDocument& d) {
                 d.layers.edit(*d.layers.indexOf(layerID)).style.edit().gradientOverlayEnabled = false;
             });
         },
         [&] { return beginGradientOverlayMidpointEdit(vm(), 0); }, "imageEditor.status.gradientOverlayMissing",
         [&] {
             f.fixture.editDocument([&](ImageEditorDocument& d) {
                 d.layers.edit(*d.layers.indexOf(layerID)).style.edit().gradientOverlayEnabled = true;
             });
         }},
        {"a stop past the last", [] {}, [&] { return beginGradientOverlayStopEdit(vm(), 3); }, nullptr},
        {"a midpoint after the last stop", [] {}, [&] { return beginGradientOverlayMidpointEdit(vm(), 2); },
         nullptr},
    };
    const QString stale = QStringLiteral("stale");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        // Counted after the setup, so that a step the setup may record is not blamed on the
        // refused begin.
        const std::size_t steps = vm().undoStack.size();
        // Overwrites whatever the setup or the case before left in the status, so that an old
        // message cannot pass for this one's.
        vm().workspace.statusText = stale;
        EXPECT_FALSE(c.begin());
        EXPECT_EQ(vm().workspace.statusText.get(), c.statusKey ? text(c.statusKey) : stale);
        EXPECT_NE(vm().workspace.statusText.get(), text("imageEditor.status.layerLocked"));
        EXPECT_EQ(vm().undoStack.size(), steps);
        // Calling an empty std::function throws, and the last two cases have no cleanup.
        if (c.cleanup)
            c.cleanup();
    }
}

} // namespace
} // namespace nilt
