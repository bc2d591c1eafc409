// The shape gradient editor on the canvas: its hit order, and its drags
// through the real canvas.
#include "CanvasHandlesTestSupport.h"

#include "canvas/ImageEditorGradientHandleOverlaysContent.h"
#include "editor/vector/ImageEditorShapeGradientEdit.h"
#include "platform/L10n.h"
#include "vector/ImageEditorShapeGradientEdits.h"
#include "vector/ImageEditorShapeGradientGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nilt {
namespace {

using ShapeHandleTarget = ImageEditorShapeGradientHandleTarget;

// The alpha is fixed at 1, so the tests compare colour and position only. The midpoint is left at
// its default.
ImageEditorGradientColorStop stop(double position, double red, double green, double blue)
{
    return ImageEditorGradientColorStop::fromColor(position, RGBAColor{red, green, blue, 1});
}

// A 200 × 100 shape at (100, 100) with a horizontal gradient of three stops:
// red at 0, green at 0.5, blue at 1. Its axis runs from (100, 150) to
// (300, 150).
ImageEditorLayer threeStopShape(ImageEditorGradientFillStyle style = ImageEditorGradientFillStyle::linear)
{
    ImageEditorShapeContent shape;
    ImageEditorGradientFillContent gradient;
    gradient.style = style;
    gradient.colorStops = std::vector{stop(0, 1, 0, 0), stop(0.5, 0, 1, 0), stop(1, 0, 0, 1)};
    shape.fillGradient = gradient;
    return ImageEditorLayer::shape(QStringLiteral("Shape"), shape, QRectF(100, 100, 200, 100));
}

// The content is filled in by hand, so the hit order is tested without a view model or a canvas.
// Where handles overlap, a stop wins over a midpoint, and both win over the axis band beneath
// them.
TEST(ShapeGradientHandleHit, HandlesAreHitTopFirstAndTheAxisOnlyWhileItTakesInput)
{
    ImageEditorShapeGradientHandlesContent content;
    content.linear = ImageEditorShapeGradientHandlesContent::Linear{{100, 100}, {300, 100}};
    content.midpoints = {{0, 0.5, {150, 100}}, {1, 0.5, {250, 100}}};
    // The first number is the stop's index in the gradient, not its place in this list. A hit on
    // the second entry must therefore report 2.
    content.stops = {{1, {200, 100}, {}}, {2, {158, 100}, {}}};
    content.axisTakesInput = true;
    struct Case {
        QPointF at;
        std::optional<ShapeHandleTarget> expected;
    };
    // Half of each size gives the reach: 12 for an end, 12.5 for a stop, 11 for a midpoint and 9
    // for the axis. Stop 2 covers x from 145.5 to 170.5 and midpoint 0 from 139 to 161, so x = 150
    // is in both and 139 in the midpoint alone. At x = 230 no handle reaches, which leaves the
    // band: 8 off the axis is in, 10 is out.
    const Case cases[] = {
        {{300, 100}, ShapeHandleTarget{ImageEditorShapeGradientHandle::end}},
        {{300, 112}, ShapeHandleTarget{ImageEditorShapeGradientHandle::end}}, // 24 across
        {{100, 88}, ShapeHandleTarget{ImageEditorShapeGradientHandle::start}},
        {{212.5, 100}, ShapeHandleTarget{ShapeHandleTarget::StopHandle{1}}}, // 25 × 25
        {{150, 100}, ShapeHandleTarget{ShapeHandleTarget::StopHandle{2}}}, // a stop over a midpoint
        {{139, 100}, ShapeHandleTarget{ShapeHandleTarget::MidpointHandle{0}}}, // 22 × 22
        {{230, 108}, ShapeHandleTarget{ShapeHandleTarget::Axis{}}}, // 18 wide
        {{230, 110}, std::nullopt},
        {{330, 100}, std::nullopt}, // the band ends with the axis
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageEditorGradientHandleOverlaysGeometry::shapeGradientHandleHit(content, c.at), c.expected)
            << c.at.x() << ", " << c.at.y();
    }
    // At this point only the axis could be hit, so with its input off there is nothing left to
    // find.
    content.axisTakesInput = false;
    EXPECT_FALSE(ImageEditorGradientHandleOverlaysGeometry::shapeGradientHandleHit(content, {230, 100}));
}

// Puts the three-stop shape on the canvas as the selected layer, which the handle functions depend
// on as they are given no layer id. The accessors read the document anew on each call and return
// copies, so a value taken before an edit stays as it was. They dereference without a check and
// need a shape with a gradient and its stops.
class ShapeGradientHandlesTest : public ::testing::Test {
protected:
    ShapeGradientHandlesTest() { shapeID = f.fixture.addSelectedLayer(threeStopShape()); }

    ImageEditorViewModel& vm() { return f.viewModel(); }
    ImageEditorShapeContent shape() { return *f.layer(shapeID).shapeContent(); }
    std::vector<ImageEditorGradientColorStop> stops() { return *shape().fillGradient->colorStops; }
    ImageEditorShapeGradientHandlePoints ends() { return *shapeGradientHandlePoints(vm()); }

    test::CanvasHandlesFixture f;
    QUuid shapeID;
};

TEST_F(ShapeGradientHandlesTest, ListsInnerStopsAndEveryMidpointOnTheAxis)
{
    // Only the stop at 0.5 is listed, since the outer two sit where the start and end handles are.
    // Its index stays 1, its place among all the stops. The midpoints lie halfway between
    // neighbours, at 0.25 and 0.75 of the 200-pixel axis.
    const auto stopPoints = shapeGradientStopHandlePoints(vm());
    ASSERT_EQ(stopPoints.size(), 1u);
    EXPECT_EQ(stopPoints[0].index, 1);
    EXPECT_EQ(stopPoints[0].canvasPoint, QPointF(200, 150));
    const auto midpoints = shapeGradientMidpointHandlePoints(vm());
    ASSERT_EQ(midpoints.size(), 2u);
    EXPECT_EQ(midpoints[0].canvasPoint, QPointF(150, 150));
    EXPECT_EQ(midpoints[1].canvasPoint, QPointF(250, 150));

    // A reversed fill mirrors them along the axis.
    f.fixture.editDocument([&](ImageEditorDocument& d) {
        for (ImageEditorLayer& layer : d.layers.editAll())
            if (layer.id == shapeID) {
                // The content is copied, changed and then assigned back as a whole new kind.
                ImageEditorShapeContent reversed = *layer.shapeContent();
                reversed.fillGradient->reverse = true;
                reversed.fillGradient->colorStops->at(0).midpoint = 0.25;
                layer.kind = ImageEditorLayerKind::Shape{reversed};
            }
    });
    // A midpoint of 0.25 between stops at 0 and 0.5 lies at 0.125. Reversing turns that into
    // 0.875, and 100 + 0.875 × 200 = 275. The entry for stop 0 stays first although it is now the
    // one furthest right.
    EXPECT_EQ(shapeGradientMidpointHandlePoints(vm())[0].canvasPoint, QPointF(275, 150));
}

TEST_F(ShapeGradientHandlesTest, DraggingTheEndHandleTurnsTheGradientAsOneUndoStep)
{
    const ImageEditorShapeContent before = shape();
    const std::size_t steps = vm().undoStack.size();
    // The end from (300, 150) to (200, 250): the start stays, the axis turns
    // to 45 degrees (y down).
    f.drag(f.viewPoint({300, 150}), f.viewPoint({200, 250}));
    const ImageEditorShapeContent after = shape();
    // From the fixed start at (100, 150) the new end lies 100 right and 100 down, which makes 45
    // degrees.
    EXPECT_NEAR(after.fillGradient->angle, 45, 1e-6);
    EXPECT_NEAR(ends().start.x(), 100, 1e-6);
    EXPECT_NEAR(ends().start.y(), 150, 1e-6);
    EXPECT_EQ(vm().undoStack.size(), steps + 1);
    EXPECT_EQ(vm().document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.shapeGradientHandle")));
    // The release must clear both the active handle and the open edit. Either one left behind
    // would make the view act as if the drag were still going on.
    EXPECT_FALSE(f.state().activeShapeGradientHandle);
    EXPECT_FALSE(isEditingShapeGradient(vm()));

    vm().undo();
    EXPECT_EQ(shape(), before);
}

TEST_F(ShapeGradientHandlesTest, ConstrainedEndDragsKeepFifteenDegreeStepsAndTheScaleInItsRange)
{
    // These calls take document points and skip the canvas, so the angles and lengths are exact
    // and do not depend on the zoom.
    ASSERT_TRUE(beginShapeGradientHandleDrag(vm(), ImageEditorShapeGradientHandle::end));
    // 10 degrees off the axis snaps back to it; the scale is the length over
    // the 200-pixel extent, here 1.5.
    const double length = 300;
    const double a = 10 * std::numbers::pi / 180;
    updateShapeGradientHandleDrag(vm(), ImageEditorShapeGradientHandle::end, true,
                                  QPointF(100 + length * std::cos(a), 150 + length * std::sin(a)));
    // The angle goes to the nearest multiple of 15: 10 degrees is 5 away from 15 but 10 away from
    // 0.
    EXPECT_DOUBLE_EQ(shape().fillGradient->angle, 15);
    // This point is about 0.2 degrees off the axis and snaps to 0. The length is √(290² + 1²),
    // about 290.002, which is why the scale is compared with a small tolerance.
    updateShapeGradientHandleDrag(vm(), ImageEditorShapeGradientHandle::end, true, QPointF(100 + 290, 151));
    EXPECT_DOUBLE_EQ(shape().fillGradient->angle, 0);
    EXPECT_NEAR(shape().fillGradient->scale, 290.0 / 200, 1e-4);
    // One pixel from the start would make the scale 1 / 200 = 0.005. It is held at 0.25, so the
    // gradient cannot collapse to nothing.
    updateShapeGradientHandleDrag(vm(), ImageEditorShapeGradientHandle::end, false, QPointF(101, 150));
    EXPECT_DOUBLE_EQ(shape().fillGradient->scale, 0.25);
    commitShapeGradientEdit(vm());
}

// An undo pressed during a drag rolls the drag back; the rest of the drag
// changes nothing and its end removes no step below it.
TEST_F(ShapeGradientHandlesTest, UndoDuringADragRollsItBackAndKeepsTheEarlierStepReachable)
{
    const ImageEditorDocument beforeRename = vm().document.get();
    // The step has to be recorded before the rename, so that undoing it brings the old name back.
    // It is the step that must survive the drag below.
    vm().recordUndoStep();
    f.fixture.editDocument([&](ImageEditorDocument& d) {
        for (ImageEditorLayer& layer : d.layers.editAll())
            if (layer.id == shapeID)
                layer.name = QStringLiteral("Renamed");
    });
    const ImageEditorShapeContent before = shape();

    const QPointF end = f.viewPoint({300, 150});
    f.press(end);
    f.move(f.viewPoint({250, 220}));
    ASSERT_NE(shape(), before);
    EXPECT_TRUE(vm().canRedo()) << "an open drag can be rolled back by redo as well";
    // This undo takes back the drag alone: the gradient returns to what it was while the new name
    // stays.
    vm().undo();
    EXPECT_EQ(shape(), before);
    EXPECT_EQ(f.layer(shapeID).name, QStringLiteral("Renamed"));
    // The pointer comes back where it started and is released: nothing changed.
    f.move(f.viewPoint({260, 200}));
    EXPECT_EQ(shape(), before) << "the rolled-back drag no longer edits";
    // Ending at the starting point is the risky case. A drag that changed nothing removes its own
    // step on release, but here the undo has already used that step up, and removing another would
    // take the rename's.
    f.move(end);
    f.release(end);
    EXPECT_EQ(shape(), before);

    vm().undo();
    EXPECT_EQ(f.layer(shapeID).name, beforeRename.selectedLayer()->name) << "the step before the drag is reachable";
}

TEST_F(ShapeGradientHandlesTest, ADragThatEndsWhereItBeganRemovesOnlyItsOwnStep)
{
    // The snapshot keeps the selected layer as it was, so the final check covers the whole shape
    // and not just the angle.
    const ImageEditorDocument before = vm().document.get();
    const std::size_t steps = vm().undoStack.size();
    const std::size_t entries = before.history.size();
    const QPointF end = f.viewPoint({300, 150});
    f.press(end);
    f.move(f.viewPoint({250, 220}));
    // The move in between did change the shape. Coming back to the press point must restore it
    // exactly, as the release compares where the drag ended with where it began.
    f.move(end);
    f.release(end);
    EXPECT_EQ(vm().undoStack.size(), steps);
    EXPECT_EQ(vm().document.get().history.size(), entries);
    EXPECT_EQ(shape(), *before.selectedLayer()->shapeContent());
}

TEST_F(ShapeGradientHandlesTest, StopsAndMidpointsFollowTheAxisAndALockedShapeOnlySelects)
{
    // Only the part of the move along the horizontal axis counts: (240 - 100) / 200 = 0.7, and the
    // 20 pixels downward are dropped.
    f.drag(f.viewPoint({200, 150}), f.viewPoint({240, 170}));
    EXPECT_NEAR(stops()[1].position, 0.7, 1e-9) << "the stop follows the projection on the axis";
    EXPECT_EQ(f.state().selectedShapeGradientStopIndex, 1);
    EXPECT_EQ(vm().document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.shapeGradientStop")));

    // The midpoint between stops 0 and 1 (at 0 and 0.7) sits at 0.35, x 170.
    f.drag(f.viewPoint({170, 150}), f.viewPoint({121, 150}));
    // x = 121 is 0.105 along the axis. A midpoint is stored as a share of the gap between its two
    // stops, so this becomes 0.105 / 0.7 = 0.15.
    EXPECT_NEAR(stops()[0].midpoint, 0.15, 1e-9);
    EXPECT_EQ(f.state().selectedShapeGradientStopIndex, 0) << "a midpoint selects the stop below it";

    f.fixture.editDocument([&](ImageEditorDocument& d) {
        for (ImageEditorLayer& layer : d.layers.editAll())
            if (layer.id == shapeID)
                layer.isLocked = true;
    });
    const auto lockedBefore = stops();
    // The press lands on stop 1, which the first drag left at x = 240. The selection moves from 0
    // to 1 although the lock keeps the stop itself in place.
    f.drag(f.viewPoint({240, 150}), f.viewPoint({280, 150}));
    EXPECT_EQ(stops(), lockedBefore);
    EXPECT_EQ(f.state().selectedShapeGradientStopIndex, 1);
    EXPECT_EQ(vm().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.layerLocked")));
}

TEST_F(ShapeGradientHandlesTest, ADoubleClickOnTheAxisAddsAStopThereAndSelectsIt)
{
    // x = 275 lies between the midpoint handle at 250 and the end handle at 300, so the double
    // click falls on the bare axis.
    const QPointF at = f.viewPoint({275, 150});
    f.doubleClick(at);
    test::settlePublishedChanges();
    ASSERT_EQ(stops().size(), 4u);
    // The position is worked out from the view point converted back to the document, the way the
    // click itself arrives, and not from the 275 written above.
    const double expected = (f.documentPoint(at).x() - 100) / 200;
    EXPECT_NEAR(stops()[2].position, expected, 1e-9);
    // At 0.875 the mix is 0.375 / 0.5 = 0.75, which gives a green of 0.25 and a blue of 0.75. The
    // new stop takes index 2 and pushes blue to 3.
    const double mix = (expected - 0.5) / 0.5; // from green at 0.5 to blue at 1
    EXPECT_NEAR(stops()[2].green, 1 - mix, 1e-9) << "the gradient's colour at the stop";
    EXPECT_NEAR(stops()[2].blue, mix, 1e-9);
    EXPECT_EQ(f.state().selectedShapeGradientStopIndex, 2);
    EXPECT_EQ(vm().document.get().history.back().title, L10n::string(QStringLiteral("imageEditor.history.shapeStyle")));

    // A single click on the axis is not the editor's.
    const std::size_t count = stops().size();
    // Pressing and releasing at one spot on the bare axis, away from the handles, must not add a
    // stop; that takes a double click.
    f.drag(f.viewPoint({130, 150}), f.viewPoint({130, 150}), 1);
    EXPECT_EQ(stops().size(), count);
}

TEST_F(ShapeGradientHandlesTest, HandlesShowTheirHelpAsTooltips)
{
    struct Case {
        QPointF at;
        const char* key;
    };
    // The points are those of the untouched shape: its ends, its inner stop at 200 and the
    // midpoint at 150.
    const Case cases[] = {
        {{300, 150}, "imageEditor.help.shapeGradientHandle.end"},
        {{100, 150}, "imageEditor.help.shapeGradientHandle.start"},
        {{200, 150}, "imageEditor.help.shapeGradientStopHandle"},
        {{150, 150}, "imageEditor.help.shapeGradientMidpointHandle"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::canvasToolTip(f, f.viewPoint(c.at)), L10n::string(QString::fromLatin1(c.key))) << c.key;
    // The band is 18 view points wide whatever the zoom.
    EXPECT_EQ(test::canvasToolTip(f, f.viewPoint({275, 150}) + QPointF(0, 8)),
              L10n::string(QStringLiteral("imageEditor.help.shapeGradientAxis")));
}

} // namespace
} // namespace nilt
