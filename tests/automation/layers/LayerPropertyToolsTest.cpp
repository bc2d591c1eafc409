/*
 * Runs the tools that change layers through the registry and checks the answer, the document and
 * the number of history steps after each call. The LayerToolTest fixture supplies the document and
 * the helpers: ok for calls that must succeed, error for calls that must fail. Most tests prepare
 * their layers first, then note the history count, and then expect an exact number of new steps.
 * That order matters, since setup edits made after the count was noted could be mistaken for the
 * tool's own. Values that change nothing and refused calls are expected to add no step.
 */
#include "LayerToolTestSupport.h"

#include "document/styles/ImageEditorBlendMode.h"
#include "selection/ImageEditorSelectionOperations.h"

#include <QFile>
#include <QTemporaryDir>

namespace nilt::test {
namespace {

using LayerPropertyTest = LayerToolTest;

// The second layer is added last and so starts out selected, which lets the first call show that
// selecting replaces what was there.
TEST_F(LayerPropertyTest, SelectReplacesOrExtendsTheSelectionAndChecksTheId)
{
    const QUuid first = addPixelLayer();
    const QUuid second = addPixelLayer();
    // The ID goes in as lower case and must come back in the spelling of automationUUIDText.
    const NiltJSONValue answer = ok(u"nilt.layer.select"_s, {{u"id"_s, automationUUIDText(first).toLower()}});
    // The expected status and history count are read after the call, so the answer has to describe
    // the state the call left behind.
    EXPECT_EQ(answer, NiltJSONValue(NiltJSONObject{{u"status"_s, status()},
                                                   {u"selectedLayerId"_s, automationUUIDText(first)},
                                                   {u"historyCount"_s, historyCount()},
                                                   {u"busy"_s, false}}));
    EXPECT_EQ(document().selectedLayerIDs, std::set<QUuid>{first});

    // A flag that is not a boolean is no flag.
    ok(u"nilt.layer.select"_s, {{u"id"_s, automationUUIDText(second)}, {u"extend"_s, u"yes"_s}});
    EXPECT_EQ(document().selectedLayerIDs, std::set<QUuid>{second});
    ok(u"nilt.layer.select"_s, {{u"id"_s, automationUUIDText(first)}, {u"extend"_s, true}});
    EXPECT_EQ(document().selectedLayerIDs, (std::set<QUuid>{first, second}));

    // QUuid's own text form has braces, but the tool takes the bare form only.
    EXPECT_EQ(error(u"nilt.layer.select"_s, {{u"id"_s, u"{"_s + automationUUIDText(first) + u"}"_s}}),
              u"Invalid argument: Invalid UUID argument: id"_s);
    EXPECT_EQ(error(u"nilt.layer.select"_s), u"Invalid argument: Missing string argument: id"_s);
}

// These tools set a value and do not toggle it, so repeating a call is harmless: the second lock
// below leaves the layer locked and adds no step.
TEST_F(LayerPropertyTest, VisibilityAndLockSetTheWantedValueOnlyWhenItDiffers)
{
    const QUuid id = addPixelLayer();
    const QString text = automationUUIDText(id);
    const int history = historyCount();
    // A new layer is visible already, so asking for visible must not add a step.
    ok(u"nilt.layer.set_visibility"_s, {{u"id"_s, text}, {u"visible"_s, true}});
    EXPECT_EQ(historyCount(), history);
    ok(u"nilt.layer.set_visibility"_s, {{u"id"_s, text}, {u"visible"_s, false}});
    EXPECT_FALSE(layer(id).isVisible);
    ok(u"nilt.layer.set_lock"_s, {{u"id"_s, text}, {u"locked"_s, true}});
    ok(u"nilt.layer.set_lock"_s, {{u"id"_s, text}, {u"locked"_s, true}});
    EXPECT_TRUE(layer(id).isLocked);
    // Four calls, two steps: hiding the layer and the first lock.
    EXPECT_EQ(historyCount(), history + 2);

    const QUuid missing = QUuid::createUuid();
    // The ID is sent without braces in QUuid's lower-case form, while the message must name it as
    // automationUUIDText writes it.
    EXPECT_EQ(error(u"nilt.layer.set_lock"_s, {{u"id"_s, missing.toString(QUuid::WithoutBraces)}, {u"locked"_s, true}}),
              u"Not found: Layer "_s + automationUUIDText(missing));
    // The number 1 does not pass for true. A required flag of the wrong type is an error, unlike
    // the optional "extend" flag, which is ignored.
    EXPECT_EQ(error(u"nilt.layer.set_visibility"_s, {{u"id"_s, text}, {u"visible"_s, 1}}),
              u"Invalid argument: Missing boolean argument: visible"_s);
}

// None of these calls names a layer. They act on the selection, which is the layer added on the
// first line.
TEST_F(LayerPropertyTest, RenameOpacityBlendModeAndNudgeActOnTheSelectedLayers)
{
    const QUuid id = addPixelLayer();
    // Some pixels for the nudge to move.
    edit(id, [](ImageEditorLayer& layer) {
        layer.image = ImageEditorViewModel::makeClearImage(QSizeF(6, 6));
        layer.frame = QRectF(4, 4, 6, 6);
    });
    fillSelectedLayers(model());
    // Taken after the pixels are in place, so that only the calls below are counted.
    const int history = historyCount();
    ok(u"nilt.layer.rename"_s, {{u"name"_s, u"Sky"_s}});
    EXPECT_EQ(layer(id).name, u"Sky"_s);

    // 1.5 is clamped to 1, which the layer has already, so this call succeeds without a step.
    ok(u"nilt.layer.set_opacity"_s, {{u"opacity"_s, 1.5}});
    EXPECT_EQ(layer(id).opacity, 1);
    ok(u"nilt.layer.set_opacity"_s, {{u"opacity"_s, 0.25}});
    EXPECT_EQ(layer(id).opacity, 0.25);

    // Mode names are matched with their case: "Multiply" is unknown, "multiply" is accepted.
    EXPECT_EQ(error(u"nilt.layer.set_blend_mode"_s, {{u"mode"_s, u"Multiply"_s}}),
              u"Invalid argument: Unknown blend mode: Multiply"_s);
    ok(u"nilt.layer.set_blend_mode"_s, {{u"mode"_s, u"multiply"_s}});
    EXPECT_EQ(layer(id).blendMode, ImageEditorBlendMode::multiply);

    // A copy of the frame, since the nudge below changes the one in the document.
    const QRectF frame = layer(id).frame;
    ok(u"nilt.layer.nudge"_s, {{u"dx"_s, 1}, {u"dy"_s, 2}});
    EXPECT_EQ(layer(id).frame, frame.translated(1, 2));
    // Rename, one opacity step (the clamped 1 was the layer's value already),
    // blend mode, nudge.
    EXPECT_EQ(historyCount(), history + 4);
    // Moving by nothing succeeds but must not leave an empty step to undo.
    ok(u"nilt.layer.nudge"_s, {{u"dx"_s, 0}, {u"dy"_s, 0}});
    EXPECT_EQ(historyCount(), history + 4);
    EXPECT_EQ(error(u"nilt.layer.nudge"_s, {{u"dx"_s, 1}}), u"Invalid argument: Missing number argument: dy"_s);
}

// With a selection outline present and the brush active, the nudge shifts the outline and leaves
// the layer's frame alone.
TEST_F(LayerPropertyTest, NudgeMovesASelectionOutlineBeforeLayersExceptWithTheMoveTool)
{
    const QUuid id = addPixelLayer();
    fillSelectedLayers(model());
    model().tool.selectedTool = ImageEditorTool::brush;
    ASSERT_TRUE(selectRectangle(model(), QPointF(2, 2), QPointF(10, 10)));
    // Copied before the nudge, so that the outline before and after can be compared.
    const auto outline = document().selection;
    const QRectF frame = layer(id).frame;
    ok(u"nilt.layer.nudge"_s, {{u"dx"_s, 2}, {u"dy"_s, 0}});
    EXPECT_NE(document().selection, outline);
    EXPECT_EQ(layer(id).frame, frame);
}

// All these routes share one contract: a single history step for the whole command, even when it
// touches two layers, and the editor state as the answer.
TEST_F(LayerPropertyTest, MenuCommandRoutesRunTheirOperationAndAnswerTheState)
{
    // Each leaves a history entry on a document of two selected pixel layers.
    const QString routes[] = {
        u"nilt.layer.duplicate"_s,     u"nilt.layer.group"_s,          u"nilt.layer.merge_selected"_s,
        u"nilt.layer.stamp_visible"_s, u"nilt.layer.stamp_selected"_s, u"nilt.layer.merge_visible"_s,
        u"nilt.layer.flatten"_s,       u"nilt.layer.delete"_s,
    };
    for (const QString& route : routes) {
        SCOPED_TRACE(route.toStdString());
        // The previous route may have merged, grouped or deleted layers, so each round cuts the
        // document back to its bottom layer before adding a new pair.
        fixture.editDocument([](ImageEditorDocument& d) { d.layers.erase(d.layers.begin() + 1, d.layers.end()); });
        const QUuid a = addPixelLayer(u"A"_s);
        const QUuid b = addPixelLayer(u"B"_s);
        // Adding a layer selects it, so the pair has to be selected explicitly for the routes that
        // need two layers.
        select({a, b});
        fillSelectedLayers(model(), Qt::red);
        const int history = historyCount();
        // The surplus argument checks that these routes tolerate keys they do not know.
        const NiltJSONValue answer = ok(route, {{u"ignored"_s, 1}});
        EXPECT_EQ(member(answer, u"historyCount"_s), NiltJSONValue(history + 1));
    }
    // A refused command is no failure: the status tells.
    fixture.editDocument([](ImageEditorDocument& d) {
        // Both selection fields are emptied, as either one left behind would still name a layer.
        d.selectedLayerIDs.clear();
        d.selectedLayerID.reset();
    });
    const int history = historyCount();
    // With nothing selected there is nothing to ungroup. The call still succeeds, and the
    // unchanged count shows that nothing was done.
    EXPECT_EQ(member(ok(u"nilt.layer.ungroup"_s), u"historyCount"_s), NiltJSONValue(history));
    EXPECT_EQ(member(ok(u"nilt.layer.merge_down"_s), u"selectedLayerId"_s), NiltJSONValue());
}

// Out-of-range numbers are clamped and not refused, and a value that ends up equal to the stored
// one is no edit.
TEST_F(LayerPropertyTest, NumericPropertiesAreOneClampedEditEach)
{
    const QUuid id = addPixelLayer();
    edit(id, [](ImageEditorLayer& layer) {
        // Sets the ceiling for the black point: the 0.8 sent below must stop at this 0.6 so that
        // black does not pass white.
        layer.blendIfSourceWhite = 0.6;
        // The feather and density rows need a mask to act on. Without one the tool refuses the
        // density, as the refusal test below shows.
        layer.setMask(ImageEditorViewModel::makeClearImage(QSizeF(40, 30)));
    });
    const int history = historyCount();
    const struct {
        QString property;
        double value;
        // A pointer to member lets each row name the field that its property text must reach.
        double ImageEditorLayer::*field;
        double stored;
    } cases[] = {
        {u"fillOpacity"_s, 1.5, &ImageEditorLayer::fillOpacity, 1},
        {u"fillOpacity"_s, 0.4, &ImageEditorLayer::fillOpacity, 0.4},
        {u"blendIfSourceBlack"_s, 0.8, &ImageEditorLayer::blendIfSourceBlack, 0.6},
        {u"maskFeather"_s, 200, &ImageEditorLayer::maskFeather, 80},
        {u"maskDensity"_s, -1, &ImageEditorLayer::maskDensity, 0},
    };
    // The rows run on one layer in sequence, so the 0.4 row starts from the fill opacity of 1 left
    // by the row before it. Stored in turn are 1, 0.4, 0.6, 80 and 0, and the last four are
    // changes.
    for (const auto& c : cases) {
        ok(u"nilt.layer.properties"_s, {{u"property"_s, c.property}, {u"value"_s, c.value}});
        EXPECT_EQ(layer(id).*c.field, c.stored) << c.property.toStdString();
    }
    // The first fill opacity found 1 already there: no entry for it.
    EXPECT_EQ(historyCount(), history + 4);
    // A transaction left open could swallow later edits into the same history step.
    EXPECT_FALSE(model().layerPropertyTransactionState->hasOpenTransaction());
}

// A call the editor refuses answers with the reason the window's status
// line shows for it (a locked Background's opacity, a read-only file), and
// leaves no history step.
TEST_F(LayerPropertyTest, EachRefusalAnswersWithTheReasonTheUserIsShown)
{
    const QUuid background = document().layers.front().id;
    const QUuid group = add(ImageEditorLayer::group(u"Group"_s, QSizeF(40, 30)));
    const QUuid smart = addPixelLayer(u"Smart"_s);
    fillSelectedLayers(model(), Qt::blue);
    // Converting replaces the pixel layer by one with a new ID, so the ID is read again from the
    // selection and the old one is not used further.
    ok(u"nilt.layer.smart_object"_s, {{u"action"_s, u"convert"_s}});
    const QUuid smartObject = *document().selectedLayerID;
    ASSERT_NE(smartObject, smart);
    // The folder is deleted when this object goes out of scope, so it must live until the file is
    // read back at the end.
    QTemporaryDir folder;
    const QString readOnly = folder.filePath(u"kept.png"_s);
    {
        // The inner scope closes the file, and so writes its content out, before it is made
        // read-only.
        QFile file(readOnly);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    // Looks up the text by key, so the expectations hold in whichever language the strings are
    // loaded.
    const auto reason = [](const char* key) { return L10n::string(QString::fromLatin1(key)); };
    // Each row pairs a selection with a call that cannot apply to it. The reasons differ on
    // purpose: a locked Background, an empty selection and a layer that has no such property must
    // not share one message.
    const struct {
        const char* what;
        std::set<QUuid> selected;
        QString tool;
        NiltJSONObject arguments;
        QString subject;
        QString reason;
    } cases[] = {
        {"opacity of the Background",
         {background},
         u"nilt.layer.set_opacity"_s,
         {{u"opacity"_s, 0.5}},
         u"Layer opacity was not set"_s,
         reason("imageEditor.status.layerPropertyTargetsLocked")},
        {"opacity of nothing",
         {},
         u"nilt.layer.set_opacity"_s,
         {{u"opacity"_s, 0.5}},
         u"Layer opacity was not set"_s,
         reason("imageEditor.status.layerPropertyNeedsLayer")},
        {"blend mode of the Background",
         {background},
         u"nilt.layer.set_blend_mode"_s,
         {{u"mode"_s, u"multiply"_s}},
         u"Layer blend mode was not set"_s,
         reason("imageEditor.status.layerPropertyTargetsLocked")},
        {"fill opacity of the Background",
         {background},
         u"nilt.layer.properties"_s,
         {{u"property"_s, u"fillOpacity"_s}, {u"value"_s, 0.5}},
         u"The layer property was not set"_s,
         reason("imageEditor.status.layerPropertyTargetsLocked")},
        {"fill opacity of a group",
         {group},
         u"nilt.layer.properties"_s,
         {{u"property"_s, u"fillOpacity"_s}, {u"value"_s, 0.5}},
         u"The layer property was not set"_s,
         reason("imageEditor.status.layerPropertyNotTaken")},
        {"mask density without a mask",
         {smartObject},
         u"nilt.layer.properties"_s,
         {{u"property"_s, u"maskDensity"_s}, {u"value"_s, 0.5}},
         u"The layer property was not set"_s,
         reason("imageEditor.status.layerPropertyNotTaken")},
        {"a blank name",
         {smartObject},
         u"nilt.layer.rename"_s,
         {{u"name"_s, u"   "_s}},
         u"Layer was not renamed"_s,
         reason("imageEditor.status.layerNameInvalid")},
        {"source PNG over a read-only file",
         {smartObject},
         u"nilt.layer.smart_object"_s,
         {{u"action"_s, u"exportSourcePNG"_s}, {u"path"_s, readOnly}},
         u"Smart Object source PNG export failed"_s,
         reason("imageEditor.error.writeReason.readOnlyFile")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selected);
        // Read after the selection is set, so that only the refused call lies between the two
        // counts.
        const int history = historyCount();
        const QString answer = error(c.tool, c.arguments);
        // status() is read after the call, so the client's message must end in the very text now
        // on the status line.
        EXPECT_EQ(answer.toStdString(), (c.subject + u": "_s + status()).toStdString());
        // Checks for containment because the status line may say more than the reason itself.
        EXPECT_TRUE(status().contains(c.reason)) << status().toStdString();
        EXPECT_EQ(historyCount(), history);
    }
    EXPECT_EQ(layer(background).opacity, 1);
    EXPECT_EQ(layer(background).blendMode, ImageEditorBlendMode::normal);
    // The refused export must leave the old content whole, neither truncated nor replaced.
    QFile kept(readOnly);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
}

// One tool covers all these properties, and "property" decides which further arguments are read.
TEST_F(LayerPropertyTest, LockLabelClippingAndVisibilityProperties)
{
    const QUuid base = addPixelLayer(u"Base"_s);
    const QUuid id = addPixelLayer(u"Clipped"_s);
    fillSelectedLayers(model());
    const int history = historyCount();

    ok(u"nilt.layer.properties"_s, {{u"property"_s, u"lock"_s}, {u"kind"_s, u"position"_s}, {u"enabled"_s, true}});
    EXPECT_TRUE(layer(id).locksPosition);
    ok(u"nilt.layer.properties"_s, {{u"property"_s, u"label"_s}, {u"label"_s, u"green"_s}});
    EXPECT_EQ(layer(id).labelColor, ImageEditorLayerLabelColor::green);
    // Leaving out the label clears the colour, whereas an unknown label is an error further down.
    ok(u"nilt.layer.properties"_s, {{u"property"_s, u"label"_s}});
    EXPECT_EQ(layer(id).labelColor, std::nullopt);

    // The clipping mask takes no value and toggles: the first call turns it on, the second turns
    // it off. It is the layer below, Base, that Clipped is clipped to.
    ok(u"nilt.layer.properties"_s, {{u"property"_s, u"clippingMask"_s}});
    EXPECT_TRUE(layer(id).isClippingMask);
    ok(u"nilt.layer.properties"_s, {{u"property"_s, u"clippingMask"_s}});
    EXPECT_FALSE(layer(id).isClippingMask);

    // Isolating keeps the selected layer and hides the others, so the check looks at Base.
    ok(u"nilt.layer.properties"_s, {{u"property"_s, u"visibility"_s}, {u"action"_s, u"isolate"_s}});
    EXPECT_FALSE(layer(base).isVisible);
    ok(u"nilt.layer.properties"_s, {{u"property"_s, u"visibility"_s}, {u"action"_s, u"showAll"_s}});
    EXPECT_TRUE(layer(base).isVisible);
    // One step each for the lock, two label changes, two clipping toggles, isolate and showAll.
    EXPECT_EQ(historyCount(), history + 7);

    // "opacity" is unknown here because it has its own tool, nilt.layer.set_opacity. A lock call
    // without "enabled" and "kind" is told about "enabled".
    const struct {
        NiltJSONObject arguments;
        QString message;
    } failures[] = {
        {{{u"property"_s, u"opacity"_s}, {u"value"_s, 1}}, u"Unknown layer property"_s},
        {{{u"property"_s, u"fillOpacity"_s}}, u"Missing number argument: value"_s},
        {{{u"property"_s, u"lock"_s}}, u"Missing boolean argument: enabled"_s},
        {{{u"property"_s, u"lock"_s}, {u"enabled"_s, true}, {u"kind"_s, u"everything"_s}},
         u"Unknown layer lock kind"_s},
        {{{u"property"_s, u"label"_s}, {u"label"_s, u"Red"_s}}, u"Unknown layer label color"_s},
        {{{u"property"_s, u"visibility"_s}, {u"action"_s, u"hide"_s}}, u"Unknown visibility action"_s},
        {{}, u"Missing string argument: property"_s},
    };
    for (const auto& f : failures)
        EXPECT_EQ(error(u"nilt.layer.properties"_s, f.arguments), u"Invalid argument: "_s + f.message);
    // None of the refused calls may have added to the seven steps above.
    EXPECT_EQ(historyCount(), history + 7);
}

} // namespace
} // namespace nilt::test
