/*
 * Tests the tools that measure, pivot and pick layers on a canvas, mostly on a small red square
 * over a white background. Square builds that document and keeps both layer IDs, while rect and
 * pivot build the JSON shapes that the answers are compared with. The bounds tests set the
 * selection or the model's live preview fields directly and then read the result through the tool.
 * In the pivot and picking tests the calls themselves change state, and each expectation builds on
 * what the calls before it left, so their order matters.
 */
#include "InspectionToolCalls.h"

#include "automation/NiltAutomationArguments.h"
#include "components/NiltComponentInsertion.h"
#include "platform/RectMath.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::inspect;
using test::member;

// A white 40 by 40 background and a red 10 by 10 square at (10, 10) above
// it; the square is selected.
struct Square {
    test::ViewModelFixture fixture{u"Board"_s, 40, 40};
    QUuid backgroundID;
    QUuid redID;

    Square()
    {
        ImageEditorLayer red = ImageEditorLayer::make(u"Red"_s, QSizeF(10, 10));
        red.image = test::ViewModelFixture::image(10, 10, Qt::red);
        red.frame = QRectF(10, 10, 10, 10);
        redID = red.id;
        fixture.editDocument([&](ImageEditorDocument& document) {
            document.layers.resize(1);
            // The background is made by the fixture, so its ID can only be read here, once the
            // document is cut down to that layer.
            backgroundID = document.layers.front().id;
            document.layers.push_back(red);
        });
        // Comes after the edit, so that the selected ID already belongs to a layer of the
        // document.
        select({redID});
    }
    ImageEditorViewModel& model() { return fixture.model(); }
    void select(const std::set<QUuid>& ids)
    {
        fixture.editDocument([&](ImageEditorDocument& document) {
            document.selectedLayerIDs = ids;
            // Keeps the primary layer in step with the set: none for an empty set, otherwise the
            // smallest ID.
            document.selectedLayerID = ids.empty() ? std::nullopt : std::optional<QUuid>(*ids.begin());
        });
    }
    NiltJSONValue id(const QUuid& layer) const { return automationUUIDText(layer); }
};

NiltJSONObject rect(double x, double y, double width, double height)
{
    return {{u"x"_s, x}, {u"y"_s, y}, {u"width"_s, width}, {u"height"_s, height}};
}

// "custom" tells a pivot that was set by a call from the default one at the centre of the box,
// even when both have the same coordinates.
NiltJSONObject pivot(double x, double y, bool custom) { return {{u"x"_s, x}, {u"y"_s, y}, {u"custom"_s, custom}}; }

TEST(SelectionBoundsTool, ReportsTheBoxThePivotAndTheRunningPreview)
{
    Square square;
    ImageEditorViewModel& model = square.model();
    const QString tool = u"nilt.layer.selection_bounds"_s;

    // Without a selection the answer has these four members and leaves out bounds and pivot
    // altogether.
    square.select({});
    EXPECT_EQ(test::resultObject(inspect(model, tool)), (NiltJSONObject{{u"active"_s, false},
                                                                        {u"preview"_s, false},
                                                                        {u"selectedCount"_s, 0},
                                                                        {u"selectedLayerIds"_s, NiltJSONArray()}}));

    // The default pivot is the centre of the box: 10 + 10 / 2 = 15 on both axes.
    square.select({square.redID});
    EXPECT_EQ(test::resultObject(inspect(model, tool)),
              (NiltJSONObject{{u"active"_s, true},
                              {u"preview"_s, false},
                              {u"selectedCount"_s, 1},
                              {u"selectedLayerIds"_s, NiltJSONArray{square.id(square.redID)}},
                              {u"bounds"_s, rect(10, 10, 10, 10)},
                              {u"referencePoint"_s, pivot(15, 15, false)}}));

    // Imitates a drag in progress by filling the preview fields. The layer's own frame stays at
    // (10, 10), so the box at (15, 12) can only come from the preview, and the delta is 15 - 10 =
    // 5 and 12 - 10 = 2.
    model.liveEdit.movingOriginalTransformFrame = QRectF(10, 10, 10, 10);
    model.liveEdit.movingObjectPreviewFrame = QRectF(15, 12, 10, 10);
    const NiltJSONObject moving = test::resultObject(inspect(model, tool));
    EXPECT_EQ(member(moving, u"operation"_s), NiltJSONValue(u"move"_s));
    EXPECT_EQ(member(moving, u"preview"_s), NiltJSONValue(true));
    EXPECT_EQ(member(moving, u"bounds"_s), NiltJSONValue(rect(15, 12, 10, 10)));
    EXPECT_EQ(member(moving, u"originalBounds"_s), NiltJSONValue(rect(10, 10, 10, 10)));
    EXPECT_EQ(member(moving, u"delta"_s), NiltJSONValue(NiltJSONObject{{u"x"_s, 5}, {u"y"_s, 2}}));
    // A move and a rotation each report their own measure, and the other key is absent, not null.
    EXPECT_FALSE(moving.contains(u"rotationDeltaDegrees"_s));

    // Ends the move by clearing its preview frame only. The original frame of the move is still
    // set, and the tool must report the rotation all the same.
    model.liveEdit.movingObjectPreviewFrame = std::nullopt;
    model.liveEdit.rotatingOriginalTransformFrame = QRectF(10, 10, 10, 10);
    model.liveEdit.rotatingPreviewDegrees = 30.0;
    const NiltJSONObject rotating = test::resultObject(inspect(model, tool));
    EXPECT_EQ(member(rotating, u"operation"_s), NiltJSONValue(u"rotate"_s));
    EXPECT_EQ(member(rotating, u"rotationDeltaDegrees"_s), NiltJSONValue(30));
    EXPECT_EQ(member(rotating, u"originalBounds"_s), NiltJSONValue(rect(10, 10, 10, 10)));
    EXPECT_FALSE(rotating.contains(u"delta"_s));
}

// A selected layer whose box has no width still counts as selected, but there is no box to
// transform.
TEST(SelectionBoundsTool, ASelectionWithoutAreaIsInactive)
{
    Square square;
    // A fill whose frame has collapsed to a vertical line.
    ImageEditorLayer line = ImageEditorLayer::solidColorFillLayer(u"Line"_s, QSizeF(40, 40), 0, 0, 1);
    // 40 high but 0 wide, which leaves no area.
    line.frame = QRectF(12, 0, 0, 40);
    square.fixture.addSelectedLayer(line);
    const NiltJSONObject result = test::resultObject(inspect(square.model(), u"nilt.layer.selection_bounds"_s));
    EXPECT_EQ(member(result, u"active"_s), NiltJSONValue(false));
    EXPECT_EQ(member(result, u"selectedCount"_s), NiltJSONValue(1));
    // The same four members as for an empty selection, hence no bounds and no pivot.
    EXPECT_EQ(result.size(), 4u);
}

TEST(TransformReferenceTool, SetsAndResetsThePivotWithoutHistory)
{
    Square square;
    ImageEditorViewModel& model = square.model();
    const QString tool = u"nilt.layer.transform_reference"_s;
    const auto call = [&](const NiltJSONObject& arguments) { return inspect(model, tool, arguments); };

    square.select({});
    // The missing selection is reported before the unknown action, so the selection is checked
    // first.
    EXPECT_EQ(test::failureText(call({{u"action"_s, u"bogus"_s}})), u"No transformable layer selection"_s);
    square.select({square.redID});
    // Noted once before all the calls, since neither the refused ones nor the successful ones may
    // add a step.
    const std::size_t historyCount = model.document.get().history.size();

    // Action names are matched with their case, and "set" needs both coordinates: one alone is
    // refused and not filled in from the present pivot.
    const struct {
        NiltJSONObject arguments;
        QString message;
    } refusals[] = {
        {{}, u"Invalid argument: Missing string argument: action"_s},
        {{{u"action"_s, u"Set"_s}}, u"Invalid argument: Unknown transform reference action: Set"_s},
        {{{u"action"_s, u"set"_s}, {u"y"_s, 3}}, u"Invalid argument: Missing number argument: x"_s},
        {{{u"action"_s, u"set"_s}, {u"x"_s, 3}}, u"Invalid argument: Missing number argument: y"_s},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(test::failureText(call(r.arguments)), r.message);

    // Builds the complete expected answer, so that an extra or missing member fails the comparison
    // too.
    const auto answer = [&](const QString& action, bool changed, const NiltJSONObject& point) {
        return NiltJSONObject{{u"action"_s, action},
                              {u"changed"_s, changed},
                              {u"referencePoint"_s, point},
                              {u"selectedLayerIds"_s, NiltJSONArray{square.id(square.redID)}}};
    };
    const NiltJSONObject setCentre{{u"action"_s, u"set"_s}, {u"x"_s, 15}, {u"y"_s, 15}};
    // The first set stores a custom pivot even on the default's coordinates.
    EXPECT_EQ(test::resultObject(call(setCentre)), answer(u"set"_s, true, pivot(15, 15, true)));
    // Setting the same custom pivot again succeeds but reports no change.
    EXPECT_EQ(test::resultObject(call(setCentre)), answer(u"set"_s, false, pivot(15, 15, true)));
    // Outside the box is kept as sent.
    EXPECT_EQ(test::resultObject(call({{u"action"_s, u"set"_s}, {u"x"_s, 50}, {u"y"_s, -5}})),
              answer(u"set"_s, true, pivot(50, -5, true)));
    // Reset drops the pivot at (50, -5) and returns to the computed centre at (15, 15). A second
    // reset finds nothing to drop and reports no change.
    EXPECT_EQ(test::resultObject(call({{u"action"_s, u"reset"_s}})), answer(u"reset"_s, true, pivot(15, 15, false)));
    EXPECT_EQ(test::resultObject(call({{u"action"_s, u"reset"_s}})), answer(u"reset"_s, false, pivot(15, 15, false)));
    // The pivot belongs to the editing session and is not an undoable document change.
    EXPECT_EQ(model.document.get().history.size(), historyCount);
}

TEST(ObjectSelectAtTool, SelectsWhatAClickWouldAndReportsIt)
{
    Square square;
    ImageEditorViewModel& model = square.model();
    const QString tool = u"nilt.object.select_at"_s;
    // Takes the extra arguments by value, so the coordinates can be added without touching the
    // caller's object.
    const auto at = [&](double x, double y, NiltJSONObject more = {}) {
        more[u"x"_s] = x;
        more[u"y"_s] = y;
        return inspect(model, tool, more);
    };

    // Starts from the other layer, so that the square in the answer shows the pick replaced the
    // selection.
    square.select({square.backgroundID});
    EXPECT_EQ(test::resultObject(at(15, 15)),
              (NiltJSONObject{{u"hit"_s, true},
                              {u"mode"_s, u"auto"_s},
                              {u"selectedLayerId"_s, square.id(square.redID)},
                              {u"selectedLayerIds"_s, NiltJSONArray{square.id(square.redID)}},
                              {u"name"_s, u"Red"_s},
                              {u"kind"_s, u"pixel"_s},
                              {u"component"_s, nullptr},
                              {u"bounds"_s, rect(10, 10, 10, 10)}}));

    // Extending adds the hit; the answer names the hit as the selected layer.
    const NiltJSONObject extended = test::resultObject(at(2, 2, {{u"extend"_s, true}, {u"mode"_s, 7}}));
    // A mode that is not a string falls back to "auto", while an unknown string is refused in the
    // last test.
    EXPECT_EQ(member(extended, u"mode"_s), NiltJSONValue(u"auto"_s));
    EXPECT_EQ(member(extended, u"selectedLayerId"_s), square.id(square.backgroundID));
    EXPECT_EQ(member(extended, u"selectedLayerIds"_s).arrayValue()->size(), 2u);
    // The box is that of the background just hit, not one around both selected layers.
    EXPECT_EQ(member(extended, u"bounds"_s), NiltJSONValue(rect(0, 0, 40, 40)));

    // No component on the board: a component pick misses and changes nothing.
    const NiltJSONObject component = test::resultObject(at(15, 15, {{u"mode"_s, u"component"_s}}));
    EXPECT_EQ(member(component, u"hit"_s), NiltJSONValue(false));
    // A miss leaves out name, kind, component and bounds, which describe a hit.
    EXPECT_EQ(component.size(), 4u);
    EXPECT_EQ(member(component, u"selectedLayerIds"_s).arrayValue()->size(), 2u);

    // This pick does not extend, so it leaves the square alone selected. The miss that follows
    // relies on that when it expects the square to be kept.
    EXPECT_EQ(member(test::resultObject(at(15, 15, {{u"mode"_s, u"deep"_s}})), u"selectedLayerId"_s),
              square.id(square.redID));

    // A point off the canvas is a miss, and clears only when asked to.
    EXPECT_EQ(member(test::resultObject(at(-5, -5)), u"selectedLayerId"_s), square.id(square.redID));
    // The same miss with clearOnMiss empties the selection, and the primary layer is reported as
    // null.
    EXPECT_EQ(test::resultObject(at(-5, -5, {{u"clearOnMiss"_s, true}})),
              (NiltJSONObject{{u"hit"_s, false},
                              {u"mode"_s, u"auto"_s},
                              {u"selectedLayerId"_s, nullptr},
                              {u"selectedLayerIds"_s, NiltJSONArray()}}));
}

// An "auto" pick on a component stops at its group, while "deep" goes through to a layer inside
// it.
TEST(ObjectSelectAtTool, PicksAComponentWholeUnlessAskedToGoDeep)
{
    test::ViewModelFixture fixture(u"Screen"_s, 300, 200);
    ImageEditorViewModel& model = fixture.model();
    insertComponent(model, NiltComponentKind::button, QPointF(100, 80));
    // Inserting leaves the new component's group selected. It is copied here because the picks
    // below change the selection.
    const ImageEditorLayer group = *model.document.get().selectedLayer();
    ASSERT_TRUE(group.niltComponentInstance);
    // Standardised first, so the point is right for a frame with negative sides too. All the picks
    // below use this one point, so only the mode can make them differ.
    const QPointF centre = RectMath::standardized(group.frame).center();
    const auto at = [&](const QString& mode) {
        return test::resultObject(inspect(model, u"nilt.object.select_at"_s,
                                          {{u"x"_s, centre.x()}, {u"y"_s, centre.y()}, {u"mode"_s, mode}}));
    };

    const NiltJSONObject whole = at(u"auto"_s);
    EXPECT_EQ(member(whole, u"selectedLayerId"_s), NiltJSONValue(automationUUIDText(group.id)));
    EXPECT_EQ(member(whole, u"kind"_s), NiltJSONValue(u"group"_s));
    EXPECT_EQ(member(whole, u"component"_s), NiltJSONValue(u"button"_s));
    EXPECT_EQ(member(whole, u"bounds"_s).objectValue()->at(u"width"_s),
              NiltJSONValue(RectMath::standardized(group.frame).width()));
    EXPECT_EQ(member(at(u"component"_s), u"hit"_s), NiltJSONValue(true));

    // Deep picks the member layer under the point, which is no component.
    const NiltJSONObject deep = at(u"deep"_s);
    EXPECT_EQ(member(deep, u"hit"_s), NiltJSONValue(true));
    EXPECT_NE(member(deep, u"selectedLayerId"_s), NiltJSONValue(automationUUIDText(group.id)));
    EXPECT_TRUE(member(deep, u"component"_s).isNull());
    // The layer picked sits directly in the component's group, so the deep pick reached a member
    // and not some unrelated layer at that point.
    EXPECT_EQ(model.document.get().selectedLayer()->groupID, group.id);
}

TEST(ObjectSelectAtTool, RefusesMissingCoordinatesAndUnknownModes)
{
    Square square;
    // The text "1" is not taken for a number, and mode names are matched with their case.
    const struct {
        NiltJSONObject arguments;
        QString message;
    } cases[] = {
        {{{u"y"_s, 1}}, u"Invalid argument: Missing number argument: x"_s},
        {{{u"x"_s, 1}, {u"y"_s, u"1"_s}}, u"Invalid argument: Missing number argument: y"_s},
        {{{u"x"_s, 15}, {u"y"_s, 15}, {u"mode"_s, u"Deep"_s}},
         u"Invalid argument: Unknown object selection mode: Deep"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::failureText(inspect(square.model(), u"nilt.object.select_at"_s, c.arguments)), c.message);
    // After all the refusals the square must still be the one selected layer.
    EXPECT_EQ(square.model().document.get().selectedLayerIDs, std::set<QUuid>{square.redID});
}

} // namespace
} // namespace nilt
