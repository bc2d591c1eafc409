/*
 * Checks the automation calls that make a new selection from a shape, a point or a set of seeds,
 * and the pair that selects all or clears. Refused input must give an exact message and leave no
 * selection, while accepted input must give known bounds. The colour-based tools run on a canvas
 * painted half black and half white, so the expected area can be read off the drawing. Several
 * cases are wrong in two ways at once, which fixes the order of the checks.
 */
#include "automation/selection/AutomationSelectionSupport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::AutomationFixture;

// Shared by the size and the position cases, because the tool gives one message for both.
const QString rectangleMessage =
    u"Invalid argument: Selection rectangle must have positive dimensions above 2 pixels and remain inside the canvas"_s;

TEST(SelectionShapeTools, RectangleSelectsItsAreaAndRefusesWhatDoesNotFitTheCanvas)
{
    struct Case {
        const char* name;
        NiltJSONObject arguments;
        QString error;
    };
    // The right edge itself is allowed, as 90 + 10 = 100, but 95 + 6 = 101 runs past the bottom.
    // The size limit is exclusive: 2.5 passes and exactly 2 does not. A number sent as text is
    // reported as missing, not as a wrong type.
    const std::vector<Case> cases{
        {"touching the right edge", test::rectangle(90, 0, 10, 10), {}},
        {"just above 2 pixels", test::rectangle(0, 0, 2.5, 3), {}},
        {"width exactly 2", test::rectangle(10, 10, 2, 10), rectangleMessage},
        {"negative width", test::rectangle(10, 10, -5, 10), rectangleMessage},
        {"left of the canvas", test::rectangle(-1, 0, 10, 10), rectangleMessage},
        {"past the bottom", test::rectangle(0, 95, 10, 6), rectangleMessage},
        {"height missing",
         {{u"x"_s, 1}, {u"y"_s, 1}, {u"width"_s, 5}},
         u"Invalid argument: Missing number argument: height"_s},
        {"x as text",
         {{u"x"_s, u"1"_s}, {u"y"_s, 1}, {u"width"_s, 5}, {u"height"_s, 5}},
         u"Invalid argument: Missing number argument: x"_s},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps a selection made by an accepted rectangle from being
        // found after a refused one.
        AutomationFixture f;
        EXPECT_EQ(f.error(u"nilt.selection.rectangle"_s, c.arguments), c.error) << c.name;
        // A selection must exist exactly when no error is expected, so a call that reports an
        // error but still selects something fails here.
        EXPECT_EQ(f.selection().has_value(), c.error.isEmpty()) << c.name;
    }

    AutomationFixture f;
    const auto result = f.call(u"nilt.selection.rectangle"_s, test::rectangle(10, 20, 30, 40));
    ASSERT_TRUE(result);
    EXPECT_EQ(f.selectionBounds(), QRectF(10, 20, 30, 40));
    // The summary is compared with the fixture's state after the call, so it has to describe the
    // document with the new selection already in it.
    EXPECT_EQ(test::member(*result, u"historyCount"_s), NiltJSONValue(double(f.historyCount())));
    EXPECT_EQ(test::member(*result, u"status"_s), NiltJSONValue(f.status()));
    EXPECT_EQ(test::member(*result, u"selectedLayerId"_s), NiltJSONValue(automationUUIDText(f.layerID)));
}

TEST(SelectionShapeTools, EllipseLeavesTheEllipseMarqueeChosen)
{
    AutomationFixture f;
    // Starts from the other shape, so the ellipse found at the end can only have come from the
    // call.
    f.model.tool.marqueeShape = ImageEditorMarqueeShape::rectangle;
    ASSERT_TRUE(f.call(u"nilt.selection.ellipse"_s, test::rectangle(10, 10, 40, 20)));
    ASSERT_TRUE(f.selection());
    EXPECT_TRUE(f.selection()->isPolygon);
    // The ellipse is held as a polygon of 64 points, not as a shape of its own.
    EXPECT_EQ(f.selection()->points.size(), 64u);
    // Tests that the bounds lie within the requested rectangle, with 0.01 of slack on each side
    // for rounding in the computed points. It does not ask for equality.
    EXPECT_TRUE(QRectF(10, 10, 40, 20).adjusted(-0.01, -0.01, 0.01, 0.01).contains(f.selectionBounds()));
    EXPECT_EQ(f.model.tool.marqueeShape.get(), ImageEditorMarqueeShape::ellipse);
    EXPECT_EQ(f.model.tool.selectedTool.get(), ImageEditorTool::marquee);
}

TEST(SelectionShapeTools, LassoChecksCountThenCanvasThenArea)
{
    struct Case {
        const char* name;
        NiltJSONValue points;
        QString error;
    };
    // The two points off the canvas get the count message, so the count comes first. A vertex at x
    // 100 lies on the edge and is accepted, while 101 is refused. Repeated and collinear points
    // pass the count but enclose no area, which is checked last.
    const std::vector<Case> cases{
        {"a vertex on the right edge", test::points({{0, 0}, {100, 0}, {100, 50}}), {}},
        {"two points, even off the canvas", test::points({{-5, -5}, {200, 200}}),
         u"Invalid argument: Lasso selection needs at least three points"_s},
        {"off the canvas", test::points({{0, 0}, {101, 0}, {50, 50}}),
         u"Invalid argument: Lasso points must all be inside the canvas"_s},
        {"collinear", test::points({{0, 0}, {10, 10}, {20, 20}}),
         u"Invalid argument: Lasso selection must enclose a nonzero area"_s},
        {"repeated first point", test::points({{5, 5}, {5, 5}, {5, 5}, {5, 5}}),
         u"Invalid argument: Lasso selection must enclose a nonzero area"_s},
        {"points as text", NiltJSONValue(u"0,0 10,0 10,10"_s), u"Invalid argument: Missing point array: points"_s},
        {"no points", NiltJSONArray{}, u"Invalid argument: Point array cannot be empty"_s},
        {"point without y", NiltJSONArray{test::point(0, 0), NiltJSONObject{{u"x"_s, 3}}, test::point(5, 9)},
         u"Invalid argument: Each point needs numeric x and y"_s},
    };
    for (const Case& c : cases) {
        AutomationFixture f;
        EXPECT_EQ(f.error(u"nilt.selection.lasso"_s, {{u"points"_s, c.points}}), c.error) << c.name;
        EXPECT_EQ(f.selection().has_value(), c.error.isEmpty()) << c.name;
    }
}

TEST(SelectionShapeTools, MagicWandPointMustLieInsideBeforeAnythingElseIsRead)
{
    // Black covers x 0 to 50 and the rest keeps the white background, which gives the wand two
    // flat areas with a sharp border at x 50.
    AutomationFixture f(100, 100, [](QPainter& p) { p.fillRect(0, 0, 50, 100, Qt::black); });
    // Tolerance 7 is also out of range, but the point is reported. Unlike a lasso vertex, a wand
    // point at x 100 is refused: the last pixel column runs from 99 up to, but not including, 100.
    const NiltJSONObject onEdge{{u"x"_s, 100}, {u"y"_s, 10}, {u"tolerance"_s, 7}};
    EXPECT_EQ(f.error(u"nilt.selection.magic"_s, onEdge),
              u"Invalid argument: Magic-wand point is outside the canvas"_s);
    EXPECT_EQ(f.error(u"nilt.selection.magic"_s, {{u"x"_s, 10}, {u"y"_s, 10}, {u"tolerance"_s, u"0.5"_s}}),
              u"Invalid argument: Selection tolerance must be a number from 0 through 1"_s);
    EXPECT_FALSE(f.selection());

    // Half a pixel inside the right edge, in the white half.
    ASSERT_TRUE(f.call(u"nilt.selection.magic"_s, {{u"x"_s, 99.5}, {u"y"_s, 10}, {u"tolerance"_s, 0.1}}));
    // The point at 99.5 falls in the last column and the selection spreads over the white half, x
    // 50 to 100, stopping at the black. With a tolerance of 0.1 the two colours are far too
    // different to join.
    EXPECT_EQ(f.selectionBounds(), QRectF(50, 0, 50, 100));
}

TEST(SelectionShapeTools, MagicWandKeepsABooleanContiguousOptionAndIgnoresOtherKinds)
{
    AutomationFixture f;
    // Set to true by hand, so the ignored text and the accepted boolean lead to different values
    // below.
    f.model.selectionSettings.isMagicWandContiguous = true;
    ASSERT_TRUE(f.call(u"nilt.selection.magic"_s, {{u"x"_s, 5}, {u"y"_s, 5}, {u"contiguous"_s, u"false"_s}}));
    EXPECT_TRUE(f.model.selectionSettings.isMagicWandContiguous.get());
    ASSERT_TRUE(f.call(u"nilt.selection.magic"_s, {{u"x"_s, 5}, {u"y"_s, 5}, {u"contiguous"_s, false}}));
    EXPECT_FALSE(f.model.selectionSettings.isMagicWandContiguous.get());
}

// One seed outside is enough to refuse the whole set: (10, 10) is fine, but (100, 10) sits on the
// excluded right edge, and nothing is selected.
TEST(SelectionShapeTools, QuickSelectionSeedsMustLieInsideTheCanvas)
{
    AutomationFixture f(100, 100, [](QPainter& p) { p.fillRect(0, 0, 50, 100, Qt::black); });
    EXPECT_EQ(f.error(u"nilt.selection.quick"_s, {{u"points"_s, test::points({{10, 10}, {100, 10}})}}),
              u"Invalid argument: Quick-selection points must all be inside the canvas"_s);
    EXPECT_FALSE(f.selection());
    ASSERT_TRUE(
        f.call(u"nilt.selection.quick"_s, {{u"points"_s, test::points({{10, 10}, {20, 60}})}, {u"tolerance"_s, 0.1}}));
    // Both accepted seeds lie in the black half, so the result is all of it, x 0 to 50, and none
    // of the white.
    EXPECT_EQ(f.selectionBounds(), QRectF(0, 0, 50, 100));
    EXPECT_EQ(f.model.document.get().history.back().title, test::text("imageEditor.history.quickSelection"));
}

TEST(SelectionShapeTools, SelectAllAndClearAnswerWithTheStateSummary)
{
    AutomationFixture f;
    // The extra argument is one the tool does not use; the call has to succeed despite it.
    ASSERT_TRUE(f.call(u"nilt.selection.all"_s, {{u"ignored"_s, 1}}));
    EXPECT_EQ(f.selectionBounds(), QRectF(0, 0, 100, 100));
    const auto cleared = f.call(u"nilt.selection.clear"_s);
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(f.selection());
    EXPECT_EQ(test::member(*cleared, u"status"_s), NiltJSONValue(f.status()));
}

} // namespace
} // namespace nilt
