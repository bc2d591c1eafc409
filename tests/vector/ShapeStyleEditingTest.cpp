// Shape styles: the gradient builders, the one style setter every control
// goes through, the stop editor's operations and the batch restyle.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorShapeContent.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "document/vector/ImageEditorShapeOutline.h"
#include "document/vector/ImageEditorShapeStyleComparison.h"
#include "vector/ImageEditorShapeStyleSetters.h"
#include "platform/L10n.h"
#include "editor/vector/ImageEditorShapeGradientEdit.h"
#include "vector/ImageEditorCornerRadiusOperations.h"
#include "vector/ImageEditorShapeGradientEdits.h"
#include "vector/ImageEditorShapeStyleEditing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using Stop = ImageEditorGradientColorStop;

// A grey has equal channels, so the tests can read the red one alone as the stop's brightness.
Stop grey(double position, double white, double midpoint = 0.5)
{
    return Stop::fromColor(position, RGBAColor::gray(white), midpoint);
}

TEST(GradientBuilders, ColourAtPositionBendsAtTheMidpointAndClampsOutside)
{
    struct Case {
        double midpoint;
        double position;
        double white;
    };
    // The midpoint is where the even mix falls, with a straight ramp on either side. With 0.25,
    // position 0.25 gives 0.5, and 0.625, halfway from there to 1, gives 0.75. Positions outside
    // take the nearest end stop, and a position that is not a number takes the last stop.
    const Case cases[] = {
        {0.5, 0.25, 0.25}, {0.25, 0.25, 0.5}, {0.25, 0.625, 0.75},
        {0.5, -0.5, 0},    {0.5, 1.5, 1},     {0.5, std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const Case& c : cases) {
        // The midpoint belongs to the stop that opens a span, so the first stop carries it and the
        // last stop's value plays no part.
        const ImageEditorGradientFillContent gradient = fromColorStops({grey(0, 0, c.midpoint), grey(1, 1)}, 0);
        EXPECT_NEAR(colorAtPosition(gradient, c.position).red, c.white, 1e-9)
            << "midpoint " << c.midpoint << " at " << c.position;
    }
    // A midpoint of 1 reaches the even mix only at the next stop itself.
    const auto late = fromColorStops({grey(0, 0, 1), grey(0.5, 1), grey(1, 1)}, 0);
    // 0.5 is also the position of the second stop, whose own white is 1. The result 0.5 shows that
    // a shared boundary is resolved in the span that ends there.
    EXPECT_DOUBLE_EQ(colorAtPosition(late, 0.5).red, 0.5);
    // Alpha mixes like the colour.
    const auto fade = twoColorGradient(RGBAColor::clear(), RGBAColor::black(), 0);
    EXPECT_DOUBLE_EQ(colorAtPosition(fade, 0.5).alpha, 0.5);
}

TEST(GradientBuilders, FromStopsKeepsTheFirstSixteenSortedAndFallsBackToBlackWhite)
{
    // One stop makes no gradient, so it is dropped for the black and white pair rather than
    // completed.
    EXPECT_EQ(resolvedColorStops(fromColorStops({grey(0.3, 0.2)}, 0)), (std::vector{grey(0, 0), grey(1, 1)}));
    std::vector<Stop> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(grey(1 - i * 0.05, i / 20.0));
    // The stops are passed from position 1 downwards in steps of 0.05. Cutting to sixteen comes
    // before sorting: the last kept is 1 - 15 × 0.05 = 0.25 with white 0.75. Sorting first would
    // have kept 0.05 as the lowest.
    const ImageEditorGradientFillContent gradient = fromColorStops(twenty, 30, 2);
    const std::vector<Stop> stops = *gradient.colorStops;
    ASSERT_EQ(stops.size(), 16u);
    EXPECT_DOUBLE_EQ(stops.front().position, 1 - 15 * 0.05) << "the sixteenth as passed is the lowest";
    // The separate start colour has to agree with the first stop after sorting, not with the first
    // stop passed in.
    EXPECT_DOUBLE_EQ(gradient.startRed, 15 / 20.0);
    EXPECT_EQ(gradient.preset, ImageEditorGradientFillPreset::custom);
    EXPECT_EQ(gradient.angle, 30);
    EXPECT_EQ(firstStopColor(gradient), stops.front().color());
}

// Fixture for the style tests: shapes are added as layers, selected, edited through the view model
// and read back by ID. Each read looks at the current document, so it also shows the result of an
// undo.
class ShapeStyleTest : public ::testing::Test {
protected:
    // Filled red, so that both a new colour and an untouched one are easy to tell.
    static ImageEditorShapeContent content(ImageEditorShapeKind kind = ImageEditorShapeKind::rectangle)
    {
        ImageEditorShapeContent shape;
        shape.kind = kind;
        shape.fillColor = RGBAColor{1, 0, 0, 1};
        return shape;
    }
    // The added layer becomes the selection, and tests that never call select() rely on that.
    QUuid add(const ImageEditorShapeContent& shape, QRectF frame = QRectF(10, 10, 200, 100))
    {
        return f.addSelectedLayer(ImageEditorLayer::shape(QStringLiteral("Shape"), shape, frame));
    }
    // Sets the two halves of the selection separately, so a test can have a primary layer with an
    // empty set.
    void select(std::set<QUuid> ids, std::optional<QUuid> primary)
    {
        f.editDocument([&](ImageEditorDocument& d) {
            d.selectedLayerIDs = std::move(ids);
            d.selectedLayerID = primary;
        });
    }
    // Returns a copy, so a value taken before an edit stays as it was. An unknown ID gives default
    // content, while the ID of a layer that is no shape must not be passed, because its content is
    // dereferenced unchecked.
    ImageEditorShapeContent shapeOf(QUuid id)
    {
        for (const ImageEditorLayer& layer : vm().document.get().layers)
            if (layer.id == id)
                return *layer.shapeContent();
        return {};
    }
    ImageEditorViewModel& vm() { return f.model(); }
    std::size_t entries() { return vm().document.get().history.size(); }

    test::ViewModelFixture f{QStringLiteral("Shapes"), 400, 300};
};

TEST_F(ShapeStyleTest, OneStepChangesEveryEditableSelectedShapeAndSkipsTheRest)
{
    const QUuid a = add(content());
    const QUuid b = add(content(ImageEditorShapeKind::ellipse));
    const QUuid locked = add(content());
    // This is a pixel layer, selected to show that a style edit passes over layers without shape
    // content.
    const QUuid text = f.addSelectedLayer(ImageEditorLayer::make(QStringLiteral("Pixels"), {20, 20}));
    f.editDocument([&](ImageEditorDocument& d) {
        // Locking the pixels alone is enough to keep a shape from being restyled.
        for (ImageEditorLayer& layer : d.layers.editAll())
            if (layer.id == locked)
                layer.locksPixels = true;
    });
    select({a, b, locked, text}, a);
    // Taken after the selection and the lock are set up, so the undo below can be compared with
    // exactly this state.
    const ImageEditorDocument before = vm().document.get();
    const std::size_t steps = vm().undoStack.size();

    setShapeFillColor(vm(), RGBAColor{0, 0, 1, 1});
    EXPECT_EQ(shapeOf(a).fillColor, (RGBAColor{0, 0, 1, 1}));
    EXPECT_EQ(shapeOf(b).fillColor, (RGBAColor{0, 0, 1, 1}));
    EXPECT_EQ(shapeOf(locked).fillColor, (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(vm().undoStack.size(), steps + 1);
    EXPECT_EQ(vm().document.get().history.back().title, L10n::string(QStringLiteral("imageEditor.history.shapeStyle")));
    // Two of the four selected layers changed, and the status counts just those.
    EXPECT_EQ(vm().workspace.statusText.get(), L10n::format(QStringLiteral("imageEditor.status.shapeStyle"), 2));

    // The colour they already have: nothing recorded, the status kept.
    vm().workspace.statusText = QStringLiteral("kept");
    setShapeFillColor(vm(), RGBAColor{0, 0, 1, 1});
    EXPECT_EQ(vm().undoStack.size(), steps + 1);
    EXPECT_EQ(vm().workspace.statusText.get(), QStringLiteral("kept"));

    // One undo brings back both shapes, because the edit was a single step.
    vm().undo();
    EXPECT_EQ(vm().document.get().layers, before.layers);

    // No multi-selection: the primary alone.
    select({}, b);
    setShapeFillColor(vm(), RGBAColor{0, 1, 0, 1});
    EXPECT_EQ(shapeOf(b).fillColor, (RGBAColor{0, 1, 0, 1}));
    // The undo had made this shape red again, and it is not the primary, so it stays red.
    EXPECT_EQ(shapeOf(a).fillColor, (RGBAColor{1, 0, 0, 1}));
}

TEST_F(ShapeStyleTest, FillKindGivesEveryTargetThePrimaryGradientInTheNewStyle)
{
    ImageEditorShapeContent striped = content();
    // Four stops tell this gradient apart from a two-colour one built from a target's own fill.
    striped.fillGradient = fromColorStops({grey(0, 0), grey(0.2, 0.3), grey(0.7, 0.6), grey(1, 1)}, 0);
    const QUuid primary = add(striped);
    const QUuid solid = add(content());
    select({primary, solid}, primary);

    // The solid shape has no gradient of its own, so it receives the primary's four stops. The
    // primary keeps its stops and changes just the style.
    setShapeFillKind(vm(), ImageEditorShapeFillKind::diamondGradient);
    for (const QUuid id : {primary, solid}) {
        ASSERT_TRUE(shapeOf(id).fillGradient);
        EXPECT_EQ(shapeOf(id).fillGradient->style, ImageEditorGradientFillStyle::diamond);
        EXPECT_EQ(shapeOf(id).fillGradient->colorStops->size(), 4u);
    }
    EXPECT_EQ(selectedShapeFillKind(vm()), ImageEditorShapeFillKind::diamondGradient);

    setShapeFillKind(vm(), ImageEditorShapeFillKind::solid);
    // Going back to solid removes the gradient; the fill colour was kept underneath all along and
    // shows again.
    EXPECT_FALSE(shapeOf(solid).fillGradient);
    EXPECT_EQ(shapeOf(solid).fillColor, (RGBAColor{1, 0, 0, 1}));

    // A solid primary starts from its fill colour to the background colour.
    select({solid}, solid);
    vm().colors.backgroundColor = RGBAColor{0, 1, 0, 1};
    setShapeFillKind(vm(), ImageEditorShapeFillKind::radialGradient);
    const std::vector<Stop> stops = resolvedColorStops(*shapeOf(solid).fillGradient);
    EXPECT_EQ(shapeOf(solid).fillGradient->style, ImageEditorGradientFillStyle::radial);
    EXPECT_EQ(stops.front().color(), (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(stops.back().color(), (RGBAColor{0, 1, 0, 1}));
}

TEST_F(ShapeStyleTest, ReadOutsFallBackWithoutAShapeAndDashPresetsMatchWithinATolerance)
{
    // The selection is a pixel layer, so the read-outs have no shape to ask and return their
    // defaults.
    f.addSelectedLayer(ImageEditorLayer::make(QStringLiteral("Pixels"), {20, 20}));
    EXPECT_EQ(selectedShapeStrokeWidth(vm()), 1);
    EXPECT_EQ(selectedShapeStrokePosition(vm()), ImageEditorStrokePosition::inside);
    EXPECT_EQ(selectedShapeStrokeMiterLimit(vm()), 10);
    EXPECT_EQ(selectedShapeStrokeColor(vm()), RGBAColor::clear());
    EXPECT_EQ(selectedShapeStrokeDashPreset(vm()), ImageEditorStrokeDashPreset::solid);
    EXPECT_EQ(selectedShapeFillKind(vm()), ImageEditorShapeFillKind::solid);
    EXPECT_EQ(selectedShapeGradientColorStops(vm()).front().color(), RGBAColor::clear());

    struct Case {
        std::vector<double> pattern;
        ImageEditorStrokeDashPreset preset;
    };
    // Lengths match a preset within 0.001: 6.0005 still counts as 6, 6.002 does not. The number of
    // entries must match too, so 6, 3, 6, 3 is custom although it draws the same dashes as 6, 3.
    const Case cases[] = {{{6.0005, 3}, ImageEditorStrokeDashPreset::dash},
                          {{6.002, 3}, ImageEditorStrokeDashPreset::custom},
                          {{6, 3, 6, 3}, ImageEditorStrokeDashPreset::custom},
                          {{12, 4}, ImageEditorStrokeDashPreset::longDash}};
    for (const Case& c : cases)
        EXPECT_EQ(strokeDashPreset(c.pattern), c.preset) << c.pattern.front();
}

TEST_F(ShapeStyleTest, SameStyleIgnoresGeometryAndTinyDifferences)
{
    ImageEditorShapeContent a = content();
    ImageEditorShapeContent b = content(ImageEditorShapeKind::ellipse);
    // The kinds differ as well, so equality here shows that both the kind and a width difference
    // of 0.00005 are passed over.
    b.strokeWidth += 0.00005;
    EXPECT_TRUE(hasSameStyle(a, b));
    // The two were equal a line earlier, so this tiny shift alone makes them differ.
    b.fillGradientCenter.rx() += 1e-9;
    EXPECT_FALSE(hasSameStyle(a, b)) << "the centre is compared exactly";
    // Starts again from an exact copy, which leaves the dash pattern as the one difference.
    b = a;
    b.strokeDashPattern = {4, 2};
    EXPECT_FALSE(hasSameStyle(a, b));
}

// Adds gradient helpers to the style fixture. The stop edits address a stop by its index in
// position order.
class ShapeGradientStopsTest : public ShapeStyleTest {
protected:
    QUuid addWithStops(std::vector<Stop> stops)
    {
        ImageEditorShapeContent shape = content();
        shape.fillGradient = fromColorStops(std::move(stops), 0);
        return add(shape);
    }
    // Reads the resolved stops, the same list whose indices the edits use.
    std::vector<double> positions(QUuid id)
    {
        std::vector<double> result;
        for (const Stop& stop : resolvedColorStops(*shapeOf(id).fillGradient))
            result.push_back(stop.position);
        return result;
    }
};

TEST_F(ShapeGradientStopsTest, AddingGoesHalfwayAcrossTheWidestGapTheLowestOnATie)
{
    const QUuid even = addWithStops({grey(0, 0), grey(0.5, 0.5), grey(1, 1)});
    // The gaps 0 to 0.5 and 0.5 to 1 are equally wide, so the lower one is split at 0.25. The
    // returned index is that of the new stop.
    EXPECT_EQ(addShapeGradientStopInWidestGap(vm()), 1);
    EXPECT_EQ(positions(even), (std::vector<double>{0, 0.25, 0.5, 1}));
    // The new stop takes the colour the gradient already had at that place.
    EXPECT_NEAR(resolvedColorStops(*shapeOf(even).fillGradient)[1].red, 0.25, 1e-9);

    const QUuid uneven = addWithStops({grey(0, 0), grey(0.2, 0.5), grey(1, 1)});
    // The gap from 0.2 to 1 is the widest; its middle is 0.2 + 0.8 / 2 = 0.6, at index 2.
    EXPECT_EQ(addShapeGradientStopInWidestGap(vm()), 2);
    EXPECT_NEAR(positions(uneven)[2], 0.6, 1e-12);

    std::vector<Stop> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(grey(i / 15.0, 0));
    addWithStops(sixteen);
    const std::size_t steps = vm().undoStack.size();
    // Sixteen stops are the most a gradient holds, so there is no index to return and no step to
    // undo.
    EXPECT_EQ(addShapeGradientStopInWidestGap(vm()), std::nullopt);
    EXPECT_EQ(vm().undoStack.size(), steps);
}

TEST_F(ShapeGradientStopsTest, AddingReturnsNoIndexWhenEveryTargetIsLocked)
{
    const QUuid id = addWithStops({grey(0, 0), grey(1, 1)});
    // The shape was added last, so the back of the list is the layer to lock.
    f.editDocument([&](ImageEditorDocument& d) { d.layers.editBack().isLocked = true; });
    const std::size_t steps = vm().undoStack.size();
    const std::size_t before = entries();
    // An index here would name a stop that does not exist, since the locked layer was not changed.
    EXPECT_EQ(addShapeGradientStopInWidestGap(vm()), std::nullopt);
    EXPECT_EQ(positions(id).size(), 2u);
    EXPECT_EQ(vm().undoStack.size(), steps);
    EXPECT_EQ(entries(), before);
    // The position core still names where the stop would go.
    EXPECT_EQ(insertShapeGradientStopAt(vm(), 0.5), 1);
}

TEST_F(ShapeGradientStopsTest, StopEditsKeepTheirLimits)
{
    const QUuid id = addWithStops({grey(0, 0), grey(0.3, 0.3), grey(0.45, 0.5), grey(0.6, 0.6), grey(1, 1)});
    // A stop stays 0.01 away from its neighbours. Between 0.3 and 0.6 that leaves 0.31 to 0.59, so
    // 0.95 ends at 0.59 and 0.1 at 0.31.
    setShapeGradientStopPosition(vm(), 2, 0.95);
    EXPECT_NEAR(positions(id)[2], 0.59, 1e-12);
    setShapeGradientStopPosition(vm(), 2, 0.1);
    EXPECT_NEAR(positions(id)[2], 0.31, 1e-12);
    const std::size_t steps = vm().undoStack.size();
    setShapeGradientStopPosition(vm(), 0, 0.5);
    setShapeGradientStopPosition(vm(), 4, 0.5);
    // A midpoint shapes the span after its stop, and no span follows the last one.
    setShapeGradientStopMidpoint(vm(), 4, 0.2);
    EXPECT_EQ(vm().undoStack.size(), steps) << "end stops do not move and the last has no midpoint";

    // Midpoints are held to the range 0 to 1, so 1.4 becomes 1; the opacity of -2 below becomes 0
    // in the same way.
    setShapeGradientStopMidpoint(vm(), 0, 1.4);
    EXPECT_EQ(resolvedColorStops(*shapeOf(id).fillGradient)[0].midpoint, 1);
    // The alpha of 0.5 passed here is ignored, because opacity has its own setter.
    setShapeGradientStopColor(vm(), 1, RGBAColor{0, 0, 1, 0.5});
    setShapeGradientStopOpacity(vm(), 3, -2);
    const std::vector<Stop> stops = resolvedColorStops(*shapeOf(id).fillGradient);
    EXPECT_EQ(stops[1].color(), (RGBAColor{0, 0, 1, 1})) << "a colour edit keeps the stop's alpha";
    EXPECT_EQ(stops[3].alpha, 0);

    // Neighbours 0.30 and 0.31 leave no room for the stop between them.
    const QUuid tight = addWithStops({grey(0, 0), grey(0.3, 0), grey(0.305, 0), grey(0.31, 0), grey(1, 1)});
    const std::vector<double> was = positions(tight);
    // The lower limit would be 0.3 + 0.01 = 0.31 and the upper 0.31 - 0.01 = 0.30. The range is
    // empty, so the move is refused instead of pushing the stop past a neighbour.
    setShapeGradientStopPosition(vm(), 2, 0.5);
    EXPECT_EQ(positions(tight), was);
}

TEST_F(ShapeGradientStopsTest, TheStopTrackMovesAStopAndAMidpointAsOneLiveEdit)
{
    const QUuid id = addWithStops({grey(0, 0), grey(0.5, 0.5), grey(1, 1)});
    const std::size_t steps = vm().undoStack.size();
    // A drag is begun for one stop index, updated any number of times and then committed; the
    // updates carry just the value.
    ASSERT_TRUE(beginShapeGradientStopDrag(vm(), 1));
    updateShapeGradientStopPosition(vm(), 0.3);
    updateShapeGradientStopPosition(vm(), 2.0);
    // A position that is not a number is ignored, so the drag keeps the 0.99 that 2.0 was limited
    // to.
    updateShapeGradientStopPosition(vm(), std::numeric_limits<double>::quiet_NaN());
    commitShapeGradientEdit(vm());
    EXPECT_NEAR(positions(id)[1], 0.99, 1e-12) << "kept 0.01 inside the last stop";
    // Three updates leave one step, so a single undo takes back the whole drag.
    EXPECT_EQ(vm().undoStack.size(), steps + 1);
    EXPECT_EQ(vm().document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.shapeGradientStop")));

    ASSERT_TRUE(beginShapeGradientMidpointDrag(vm(), 0));
    // The midpoint drag limits its value as the direct setter does: -3 becomes 0.
    updateShapeGradientMidpointValue(vm(), -3);
    commitShapeGradientEdit(vm());
    EXPECT_EQ(resolvedColorStops(*shapeOf(id).fillGradient)[0].midpoint, 0);
}

// Redo pressed in the middle of a drag ends the drag first: the gradient
// goes back to where the drag began, the redo history is whole again and
// the next redo redoes what it held.
TEST_F(ShapeGradientStopsTest, RedoDuringADragEndsItWithoutLosingTheRedoStep)
{
    const QUuid id = addWithStops({grey(0, 0), grey(0.5, 0.5), grey(1, 1)});
    // An edit and its undo leave one step waiting in the redo history, which the drag must not use
    // up.
    setShapeFillColor(vm(), RGBAColor{0, 0, 1, 1});
    vm().undo();
    ASSERT_TRUE(vm().canRedo());
    const ImageEditorShapeContent before = shapeOf(id);
    const std::size_t undoSteps = vm().undoStack.size();
    const std::size_t entries = vm().document.get().history.size();

    ASSERT_TRUE(beginShapeGradientStopDrag(vm(), 1));
    updateShapeGradientStopPosition(vm(), 0.8);
    // The drag writes into the document as it goes, so there is really something to put back.
    ASSERT_NE(shapeOf(id), before);
    // This redo is spent on ending the drag; the blue fill comes back with the second one below.
    vm().redo();
    EXPECT_FALSE(isEditingShapeGradient(vm()));
    EXPECT_EQ(shapeOf(id), before);
    EXPECT_EQ(vm().undoStack.size(), undoSteps);
    EXPECT_EQ(vm().document.get().history.size(), entries) << "no entry without its step";
    // A pointer still held down would go on sending these calls, and without a running drag they
    // must do nothing.
    updateShapeGradientStopPosition(vm(), 0.7);
    commitShapeGradientEdit(vm());
    EXPECT_EQ(shapeOf(id), before) << "the rest of the drag changes nothing";
    vm().redo();
    EXPECT_EQ(shapeOf(id).fillColor, (RGBAColor{0, 0, 1, 1}));
}

// The layer holds the whole stroke: a rectangle's outline stays put as the
// stroke's outer part changes; a path's bitmap grows to take in miter tips.
TEST_F(ShapeStyleTest, StrokeEditsKeepTheOutlineAndGrowTheLayerToHoldTheStroke)
{
    // Returns a copy of the layer, so a value taken before an edit can be compared with one taken
    // after it. The ID must exist.
    const auto layerOf = [&](QUuid id) {
        return *std::ranges::find(vm().document.get().layers, id, &ImageEditorLayer::id);
    };
    ImageEditorShapeContent rect = content();
    rect.strokeOpacity = 0;
    rect.strokeWidth = 8;
    rect.strokePosition = ImageEditorStrokePosition::center;
    const QUuid a = add(rect);
    select({a}, a);
    const QRectF start = layerOf(a).frame;
    setSelectedShapeStrokeOpacity(vm(), 1); // an invisible stroke took no room; now half of it lies outside
    // Half of the width 8 lies outside the outline, so each side moves out by 4 and the 200 × 100
    // frame becomes 208 × 108.
    EXPECT_EQ(layerOf(a).frame, start.adjusted(-4, -4, 4, 4));
    setSelectedShapeStrokeWidth(vm(), 20);
    // The growth is measured from the outline, not from the frame already grown: half of 20 is 10
    // on each side, not 4 + 10.
    EXPECT_EQ(layerOf(a).frame, start.adjusted(-10, -10, 10, 10));
    // The bitmap has to follow the frame, or the shape would be drawn scaled.
    EXPECT_EQ(layerOf(a).image.size, layerOf(a).frame.size());
    setSelectedShapeStrokePosition(vm(), ImageEditorStrokePosition::inside);
    // An inside stroke needs no room, so the frame shrinks back to the outline exactly.
    EXPECT_EQ(layerOf(a).frame, start);

    // A spike whose miter reaches above its bitmap.
    ImageEditorShapeContent spike = content(ImageEditorShapeKind::path);
    // The tip lies 2 below the top edge. With a stroke of 6 the miter reaches about 11.8 above the
    // tip, so about 9.8 beyond the bitmap.
    spike.pathAnchors = {{QPointF(0, 40), {}, {}}, {QPointF(10, 2), {}, {}}, {QPointF(20, 40), {}, {}}};
    spike.isPathClosed = true;
    spike.strokeOpacity = 1;
    spike.strokeWidth = 2;
    spike.strokePosition = ImageEditorStrokePosition::center;
    // The sharp tip needs a miter ratio of about 3.9. A limit of 20 lets the full point be drawn
    // instead of being cut off.
    spike.strokeMiterLimit = 20;
    const QUuid b = add(spike);
    select({b}, b);
    setSelectedShapeStrokeWidth(vm(), 6);
    const ImageEditorLayer grown = layerOf(b);
    // Measured in the layer's own coordinates, whose origin is the bitmap's top-left corner, so a
    // negative top would mean a tip cut away.
    const QRectF painted = paintedBounds(*grown.shapeContent(), QRectF(QPointF(0, 0), grown.image.size));
    EXPECT_TRUE(QRectF(QPointF(0, 0), grown.image.size).contains(painted)) << painted.top();
    EXPECT_GT(grown.image.size.height(), 40);
    // The outline stays where it was on the canvas.
    const QPointF tip = grown.frame.topLeft() + grown.shapeContent()->pathAnchors[1].point;
    // The newest undo step holds the document from before the width change, which gives the old
    // frame. Growing upwards moves the frame's corner and shifts the anchors the other way, so the
    // sum of the two must stay the same.
    const ImageEditorDocument previous = vm().undoStack.back().document();
    const ImageEditorLayer& before = *std::ranges::find(previous.layers, b, &ImageEditorLayer::id);
    EXPECT_EQ(tip, before.frame.topLeft() + QPointF(10, 2));
}

TEST_F(ShapeStyleTest, BatchRestyleLimitsValuesAndAppliesOnlyWhereTheShapeAllows)
{
    const QUuid rectangle = add(content(), QRectF(0, 0, 400, 300));
    ImageEditorShapeContent open = content(ImageEditorShapeKind::path);
    // Two points with open ends give the arrow below a place to go; the closed rectangle has none.
    open.pathPoints = {{0, 0}, {100, 50}};
    const QUuid path = add(open, QRectF(0, 0, 400, 300));
    select({rectangle, path}, rectangle);

    // A change with no field set touches no shape and returns 0.
    EXPECT_EQ(applyShapeStyle(vm(), {}), 0);
    const std::size_t steps = vm().undoStack.size();

    // Nearly every value lies outside its range, to show that each is limited or skipped by itself
    // and does not stop the others.
    ImageEditorShapeStyleChange change;
    change.fillOpacity = 1.7;
    change.strokeOpacity = std::numeric_limits<double>::quiet_NaN();
    change.strokeWidth = 200;
    change.strokeMiterLimit = 0.5;
    change.strokeDashOffset = -3000;
    // The zero entry is dropped and 3000 is cut to 2048, which leaves 4, 2048.
    change.strokeDashPattern = std::vector<double>{4, 0, 3000};
    change.cornerRadius = -5;
    change.cornerRadii = ImageEditorRectangleCornerRadii::uniform(20);
    change.strokeEndDecoration = ImageEditorStrokeDecoration::filledArrow;
    // Clearing and setting a gradient together ends with none: clearing wins.
    change.clearsFillGradient = true;
    change.fillGradient = twoColorGradient(RGBAColor::black(), RGBAColor::white(), 0);
    EXPECT_EQ(applyShapeStyle(vm(), change), 2);
    EXPECT_EQ(vm().undoStack.size(), steps + 1);

    const ImageEditorShapeContent r = shapeOf(rectangle);
    EXPECT_EQ(r.fillOpacity, 1);
    // A stroke opacity that is not a number leaves the old one in place.
    EXPECT_EQ(r.strokeOpacity, content().strokeOpacity);
    EXPECT_EQ(r.strokeWidth, 96);
    EXPECT_EQ(r.strokeMiterLimit, 1);
    EXPECT_EQ(r.strokeDashOffset, -2048);
    EXPECT_EQ(r.strokeDashPattern, (std::vector<double>{4, 2048}));
    EXPECT_EQ(r.cornerRadius, 0);
    EXPECT_FALSE(r.cornerRadii) << "the radius wins over the record";
    EXPECT_EQ(r.strokeEndDecoration, ImageEditorStrokeDecoration::none);
    EXPECT_FALSE(r.fillGradient);
    EXPECT_EQ(shapeOf(path).strokeEndDecoration, ImageEditorStrokeDecoration::filledArrow);

    ImageEditorShapeStyleChange radii;
    // Without a single radius in the change the four corners apply, and the single radius follows
    // the top-left one, 10.
    radii.cornerRadii = ImageEditorRectangleCornerRadii{10, 20, 30, 40};
    select({rectangle}, rectangle);
    EXPECT_EQ(applyShapeStyle(vm(), radii), 1);
    EXPECT_EQ(shapeOf(rectangle).cornerRadii, radii.cornerRadii);
    EXPECT_EQ(shapeOf(rectangle).cornerRadius, 10);
}

TEST_F(ShapeStyleTest, CornerRadiiStayWithinTheLayerAndSwitchBetweenLinkedAndIndependent)
{
    const QUuid id = add(content(), QRectF(0, 0, 120, 80));
    const std::size_t steps = vm().undoStack.size();
    // The limit is half the shorter side: 80 / 2 = 40. The status reports the limited value, not
    // the 100 asked for.
    setShapeCornerRadius(vm(), 100);
    EXPECT_EQ(selectedShapeCornerRadius(vm()), 40);
    EXPECT_EQ(vm().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.shapeCornerRadius"), 40));
    setShapeCornerRadius(vm(), 39.9995);
    EXPECT_EQ(vm().undoStack.size(), steps + 1) << "within 0.001 is no change";

    setShapeCornerRadius(vm(), 12);
    setShapeCornerRadiusAtCorner(vm(), ImageEditorRectangleCorner::bottomRight, 30);
    EXPECT_EQ(selectedShapeCornerRadiiAreIndependent(vm()), false) << "a corner of linked radii does not move";
    // Separating the corners starts all four at the shared 12, so the edits below leave the other
    // two at 12.
    setShapeCornerRadiiIndependent(vm(), true);
    setShapeCornerRadiusAtCorner(vm(), ImageEditorRectangleCorner::bottomRight, 30);
    EXPECT_EQ(selectedShapeRadiusAtCorner(vm(), ImageEditorRectangleCorner::bottomRight), 30);
    EXPECT_EQ(vm().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.shapeCornerRadiusAtCorner"),
                           title(ImageEditorRectangleCorner::bottomRight), 30));
    setShapeCornerRadiusAtCorner(vm(), ImageEditorRectangleCorner::topLeft, 5);
    EXPECT_EQ(shapeOf(id).cornerRadius, 5) << "the uniform radius mirrors the top-left corner";

    // Linking again drops the four values and keeps the single radius, which the top-left edit had
    // set to 5.
    setShapeCornerRadiiIndependent(vm(), false);
    EXPECT_FALSE(shapeOf(id).cornerRadii);
    EXPECT_EQ(shapeOf(id).cornerRadius, 5);
    vm().undo();
    // The order is clockwise from the top left, so the bottom right 30 comes third.
    EXPECT_EQ(shapeOf(id).cornerRadii, (ImageEditorRectangleCornerRadii{5, 12, 30, 12}));

    // Given in percent and stored as a fraction: 37.5 becomes 0.375, while the status rounds it to
    // 38.
    setShapeCornerSmoothing(vm(), 37.5);
    EXPECT_EQ(shapeOf(id).cornerSmoothing, 0.375);
    EXPECT_EQ(vm().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.shapeCornerSmoothing"), 38));
    setShapeCornerSmoothing(vm(), 150);
    EXPECT_EQ(selectedShapeCornerSmoothingPercent(vm()), 100);

    // Locked: readers still read, edits do nothing.
    f.editDocument([&](ImageEditorDocument& d) { d.layers.editBack().locksPixels = true; });
    const std::size_t lockedSteps = vm().undoStack.size();
    setShapeCornerRadius(vm(), 3);
    EXPECT_EQ(vm().undoStack.size(), lockedSteps);
    EXPECT_EQ(selectedShapeCornerRadius(vm()), 5);

    // An ellipse has no corners to read.
    add(content(ImageEditorShapeKind::ellipse));
    // The added ellipse is now the selection, so the reader returns no value rather than 0.
    EXPECT_FALSE(selectedShapeCornerRadius(vm()));
}

} // namespace
} // namespace nilt
