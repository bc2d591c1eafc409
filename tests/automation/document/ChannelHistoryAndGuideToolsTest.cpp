/*
 * Calls the channel, history, guide, layer effect and view tools by name on a view model and
 * checks the document, the view state and the returned JSON. Many of the tests first go through
 * refusals, whose order shows which argument is read first, and then run the edits that succeed.
 * The length of the history is the usual measure of whether a call was an undoable step, a mere
 * view change or nothing at all. An operation that declines valid arguments still answers
 * successfully, and its outcome shows in the state or the status text.
 */
#include "automation/document/DocumentToolCalls.h"

#include "automation/NiltAutomationArguments.h"
#include "platform/L10n.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::callTool;
using test::errorText;
using test::numberAt;

// Ids travel as text in tool arguments and answers. Using the automation layer's own conversion
// keeps the comparisons independent of the format it chooses.
QString idText(const QUuid& id) { return automationUUIDText(id); }

// The reference leads into the current document, which an edit may replace. The tests therefore
// call this again after each edit instead of holding on to the result.
const std::vector<ImageEditorAlphaChannel>& channels(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().alphaChannels;
}

// A view model holding one blank channel, made through the tool.
std::shared_ptr<ImageEditorViewModel> modelWithChannel()
{
    // These are EXPECT checks because gtest's ASSERT macros return without a value, which doesn't
    // compile in a function that returns one.
    auto viewModel = test::makeViewModel();
    EXPECT_TRUE(callTool(*viewModel, u"nilt.channel.create"_s));
    EXPECT_EQ(channels(*viewModel).size(), 1U);
    return viewModel;
}

TEST(ChannelTools, CreateRenameDuplicateSelectAndDeleteByID)
{
    auto viewModel = modelWithChannel();
    // The id is copied, as it is still needed after the channel itself has been deleted.
    const QUuid first = channels(*viewModel).front().id;
    const NiltJSONObject id{{u"id"_s, idText(first)}};

    const NiltJSONObject renamed = test::objectOf(
        callTool(*viewModel, u"nilt.channel.rename"_s, {{u"id"_s, idText(first)}, {u"name"_s, u"Hair"_s}}));
    EXPECT_EQ(channels(*viewModel).front().name, u"Hair"_s);
    // The answer must equal a summary taken after the call, so it has to describe the state with
    // the rename already in it.
    EXPECT_EQ(renamed, automationStateSummary(*viewModel));
    // A blank name is the operation's to refuse: the call answers the state.
    EXPECT_TRUE(callTool(*viewModel, u"nilt.channel.rename"_s, {{u"id"_s, idText(first)}, {u"name"_s, u"   "_s}}));
    EXPECT_EQ(channels(*viewModel).front().name, u"Hair"_s);

    ASSERT_TRUE(callTool(*viewModel, u"nilt.channel.duplicate"_s, id));
    ASSERT_EQ(channels(*viewModel).size(), 2U);
    // The original is selected by its id although a copy exists by now, so the check shows that
    // the id decides which channel is taken.
    ASSERT_TRUE(callTool(*viewModel, u"nilt.channel.select"_s, id));
    EXPECT_EQ(viewModel->readouts.selectedAlphaChannelID.get(), first);
    ASSERT_TRUE(callTool(*viewModel, u"nilt.channel.delete"_s, id));
    ASSERT_EQ(channels(*viewModel).size(), 1U);
    // One channel left is not proof enough: it must be the copy, whose id differs from the deleted
    // one.
    EXPECT_NE(channels(*viewModel).front().id, first);
}

TEST(ChannelTools, ReadTheIDBeforeAnythingElse)
{
    auto viewModel = modelWithChannel();
    const QString id = idText(channels(*viewModel).front().id);
    struct Case {
        QString tool;
        NiltJSONObject arguments;
        QString error;
    };
    // A missing id and a malformed id give different messages. With a valid id the next argument
    // is reported, and the action name must match by exact case, so "Invert" is unknown.
    const Case cases[] = {
        {u"nilt.channel.select"_s, {}, u"Invalid argument: Missing string argument: id"_s},
        {u"nilt.channel.delete"_s, {{u"id"_s, u"not-a-uuid"_s}}, u"Invalid argument: Invalid UUID argument: id"_s},
        {u"nilt.channel.rename"_s, {{u"id"_s, id}}, u"Invalid argument: Missing string argument: name"_s},
        // A valid action does not excuse a missing id.
        {u"nilt.channel.action"_s, {{u"action"_s, u"invert"_s}}, u"Invalid argument: Missing string argument: id"_s},
        {u"nilt.channel.action"_s, {{u"id"_s, id}}, u"Invalid argument: Missing string argument: action"_s},
        {u"nilt.channel.action"_s,
         {{u"id"_s, id}, {u"action"_s, u"Invert"_s}},
         u"Invalid argument: Unknown channel action"_s},
    };
    // The whole document is copied and compared, history included, so a refused call that had
    // still added a step would be noticed.
    const ImageEditorDocument before = viewModel->document.get();
    for (const Case& c : cases) {
        EXPECT_EQ(errorText(callTool(*viewModel, c.tool, c.arguments)), c.error) << qPrintable(c.tool);
    }
    EXPECT_EQ(viewModel->document.get(), before);
}

TEST(ChannelActionTool, RunsEachEditOnTheChannelAndToleratesUnknownIDs)
{
    auto viewModel = modelWithChannel();
    const QUuid id = channels(*viewModel).front().id;
    // Note the order of the two strings: the action comes first and the channel id second. Both
    // are QString, so swapping them would compile.
    const auto act = [&](const QString& action, const QString& target) {
        return callTool(*viewModel, u"nilt.channel.action"_s, {{u"id"_s, target}, {u"action"_s, action}});
    };

    // An id of no channel reaches the operation, which changes nothing.
    const double historyBefore = double(viewModel->document.get().history.size());
    // A well-formed but unknown id is no argument error. The call succeeds and the history keeps
    // its length, unlike the malformed id in the test above.
    const NiltJSONObject untouched = test::objectOf(act(u"invert"_s, idText(QUuid::createUuid())));
    EXPECT_EQ(numberAt(untouched, u"historyCount"_s), historyBefore);

    // A blank channel inverted is fully selected; loading it selects.
    const ImageEditorSelectionMask blank = channels(*viewModel).front().mask;
    const NiltJSONObject inverted = test::objectOf(act(u"invert"_s, idText(id)));
    EXPECT_EQ(numberAt(inverted, u"historyCount"_s), historyBefore + 1);
    EXPECT_NE(channels(*viewModel).front().mask, blank);
    // Inverting changes the channel's mask and leaves the document without a selection. Loading
    // the channel is a separate step.
    EXPECT_FALSE(viewModel->document.get().selection);
    ASSERT_TRUE(act(u"loadSelection"_s, idText(id)));
    EXPECT_TRUE(viewModel->document.get().selection);

    // "createLayer" is one of the actions outside the pixel edits.
    const std::size_t layers = viewModel->document.get().layers.size();
    // The layer count is compared with the one taken just before, so the number of layers in the
    // starter document doesn't matter.
    ASSERT_TRUE(act(u"createLayer"_s, idText(id)));
    EXPECT_EQ(viewModel->document.get().layers.size(), layers + 1);
    // "clear" undoes the inversion's content.
    ASSERT_TRUE(act(u"clear"_s, idText(id)));
    EXPECT_EQ(channels(*viewModel).front().mask, blank);
}

TEST(HistoryTools, UndoRedoRestoreAndClear)
{
    auto viewModel = test::makeViewModel();
    // A copy is needed because its first history entry names the state to restore after the
    // document has moved on.
    const ImageEditorDocument start = viewModel->document.get();
    ASSERT_TRUE(callTool(*viewModel, u"nilt.guide.add"_s, {{u"orientation"_s, u"vertical"_s}, {u"position"_s, 3}}));
    ASSERT_EQ(viewModel->document.get().guides.size(), 1U);
    ASSERT_TRUE(callTool(*viewModel, u"nilt.history.undo"_s));
    EXPECT_TRUE(viewModel->document.get().guides.empty());
    ASSERT_TRUE(callTool(*viewModel, u"nilt.history.redo"_s));
    EXPECT_EQ(viewModel->document.get().guides.size(), 1U);

    // The redo has just brought the guide back, so an empty guide list here can only come from
    // restoring the first entry.
    ASSERT_TRUE(callTool(*viewModel, u"nilt.history.restore"_s, {{u"id"_s, idText(start.history.front().id)}}));
    EXPECT_TRUE(viewModel->document.get().guides.empty());

    const NiltJSONObject cleared =
        test::objectOf(callTool(*viewModel, u"nilt.history.action"_s, {{u"action"_s, u"clearStates"_s}}));
    // Clearing leaves one entry rather than none, so the current state still has a place in the
    // history.
    EXPECT_EQ(numberAt(cleared, u"historyCount"_s), 1);
}

TEST(HistoryActionTool, ManagesSnapshotsAndChecksArgumentsInOrder)
{
    auto viewModel = test::makeViewModel();
    const auto act = [&](NiltJSONObject arguments) {
        return callTool(*viewModel, u"nilt.history.action"_s, arguments);
    };
    // The lambda returns the list by value. Ids and names read from it are copies, and a fresh
    // call is needed to see the effect of an edit.
    const auto snapshots = [&] { return viewModel->documentLevel.namedHistorySnapshots.get(); };

    struct Case {
        NiltJSONObject arguments;
        QString error;
    };
    // The cases follow the order of the checks: action present, action known, id present, id
    // well-formed, then name. The last id belongs to no snapshot, yet the missing name is what
    // gets reported.
    const Case errors[] = {
        {{}, u"Invalid argument: Missing string argument: action"_s},
        {{{u"action"_s, u"Truncate"_s}}, u"Invalid argument: Unknown history action"_s},
        {{{u"action"_s, u"truncate"_s}}, u"Invalid argument: Missing string argument: id"_s},
        {{{u"action"_s, u"selectSnapshot"_s}, {u"id"_s, u"x"_s}}, u"Invalid argument: Invalid UUID argument: id"_s},
        {{{u"action"_s, u"renameSnapshot"_s}, {u"id"_s, idText(QUuid::createUuid())}},
         u"Invalid argument: Missing string argument: name"_s},
    };
    for (const Case& c : errors)
        EXPECT_EQ(errorText(act(c.arguments)), c.error);

    ASSERT_TRUE(act({{u"action"_s, u"createSnapshot"_s}}));
    ASSERT_EQ(snapshots().size(), 1U);
    // Kept as text because it is used after the list has changed, including to check that the
    // snapshot is gone.
    const QString first = idText(snapshots().front().id);
    ASSERT_TRUE(act({{u"action"_s, u"renameSnapshot"_s}, {u"id"_s, first}, {u"name"_s, u"Before"_s}}));
    EXPECT_EQ(snapshots().front().name, u"Before"_s);
    ASSERT_TRUE(act({{u"action"_s, u"duplicateSnapshot"_s}, {u"id"_s, first}}));
    ASSERT_EQ(snapshots().size(), 2U);

    // At the last snapshot "nextSnapshot" keeps the selection.
    ASSERT_TRUE(act({{u"action"_s, u"selectSnapshot"_s}, {u"id"_s, idText(snapshots().back().id)}}));
    // With two snapshots and the last one selected there is no next one, and the selection doesn't
    // wrap to the first. The step back afterwards does reach the first.
    ASSERT_TRUE(act({{u"action"_s, u"nextSnapshot"_s}}));
    EXPECT_EQ(viewModel->documentLevel.selectedHistorySnapshotID.get(), snapshots().back().id);
    ASSERT_TRUE(act({{u"action"_s, u"previousSnapshot"_s}}));
    EXPECT_EQ(viewModel->documentLevel.selectedHistorySnapshotID.get(), snapshots().front().id);

    // The duplicate made earlier must survive, so the remaining snapshot has to have another id.
    ASSERT_TRUE(act({{u"action"_s, u"deleteSnapshot"_s}, {u"id"_s, first}}));
    ASSERT_EQ(snapshots().size(), 1U);
    EXPECT_NE(idText(snapshots().front().id), first);
}

TEST(GuideTools, AddListDeleteAndClear)
{
    // The canvas is 100 by 80, so the vertical guide at 25 and the horizontal one at 40 both lie
    // inside it.
    auto viewModel = test::makeViewModel(QSizeF(100, 80));
    // The position is valid in this call, so the refusal is due to the spelling of the orientation
    // alone.
    EXPECT_EQ(
        errorText(callTool(*viewModel, u"nilt.guide.add"_s, {{u"orientation"_s, u"Vertical"_s}, {u"position"_s, 3}})),
        u"Invalid argument: Unknown guide orientation"_s);
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.guide.add"_s, {{u"orientation"_s, u"vertical"_s}})),
              u"Invalid argument: Missing number argument: position"_s);
    ASSERT_TRUE(callTool(*viewModel, u"nilt.guide.add"_s, {{u"orientation"_s, u"vertical"_s}, {u"position"_s, 25}}));
    ASSERT_TRUE(callTool(*viewModel, u"nilt.guide.add"_s, {{u"orientation"_s, u"horizontal"_s}, {u"position"_s, 40}}));

    const NiltJSONObject list = test::objectOf(callTool(*viewModel, u"nilt.guide.list"_s));
    // This reference is good until the next edit. The delete call below turns the id into text
    // before the tool runs, and later checks fetch the document again.
    const std::vector<ImageEditorGuide>& guides = viewModel->document.get().guides;
    ASSERT_EQ(guides.size(), 2U);
    // Guides are listed in the order they were added, under the ids the document holds.
    const NiltJSONArray expectedGuides{
        NiltJSONObject{{u"id"_s, idText(guides[0].id)}, {u"orientation"_s, u"vertical"_s}, {u"position"_s, 25}},
        NiltJSONObject{{u"id"_s, idText(guides[1].id)}, {u"orientation"_s, u"horizontal"_s}, {u"position"_s, 40}},
    };
    // The whole object is compared, so the test also fixes the five flags of a new document:
    // guides visible and snapping, not locked, and the grid off for both showing and snapping.
    const NiltJSONObject expected{{u"visible"_s, true},      {u"locked"_s, false},       {u"snapping"_s, true},
                                  {u"gridVisible"_s, false}, {u"gridSnapping"_s, false}, {u"guides"_s, expectedGuides}};
    EXPECT_EQ(list, expected);

    ASSERT_TRUE(callTool(*viewModel, u"nilt.guide.delete"_s, {{u"id"_s, idText(guides[0].id)}}));
    ASSERT_EQ(viewModel->document.get().guides.size(), 1U);
    ASSERT_TRUE(callTool(*viewModel, u"nilt.guide.clear"_s));
    EXPECT_TRUE(viewModel->document.get().guides.empty());
}

TEST(GuideSettingsTool, FlipsOnlyFlagsThatDifferAndSkipsValuesOfOtherKinds)
{
    auto viewModel = test::makeViewModel();
    // The count is read anew at every call, so it can be compared before and after a change.
    const auto history = [&] { return viewModel->document.get().history.size(); };
    const std::size_t before = history();

    // Guides start visible and the grid hidden, so both values differ from the current ones and
    // both flags flip. Even so, no history entry is added.
    ASSERT_TRUE(callTool(*viewModel, u"nilt.guide.settings"_s, {{u"visible"_s, false}, {u"gridVisible"_s, true}}));
    EXPECT_FALSE(viewModel->document.get().areGuidesVisible);
    EXPECT_TRUE(viewModel->document.get().isGridVisible);
    EXPECT_EQ(history(), before);

    // Asking for what is set already, or giving text, leaves no status.
    viewModel->workspace.statusText = u"unchanged"_s;
    // "visible" is already false from the call before, and "snapping" is given as text instead of
    // a boolean. Neither flips anything, so the marker put in the status text must still be there.
    ASSERT_TRUE(callTool(*viewModel, u"nilt.guide.settings"_s, {{u"visible"_s, false}, {u"snapping"_s, u"false"_s}}));
    EXPECT_EQ(viewModel->workspace.statusText.get(), u"unchanged"_s);
    EXPECT_TRUE(viewModel->document.get().isGuideSnappingEnabled);

    // Only locking is a step of the history.
    const NiltJSONObject locked = test::objectOf(callTool(*viewModel, u"nilt.guide.settings"_s, {{u"locked"_s, true}}));
    EXPECT_TRUE(viewModel->document.get().areGuidesLocked);
    // Locking adds exactly one entry to the count from the start of the test, which also confirms
    // that the earlier settings added none.
    EXPECT_EQ(numberAt(locked, u"historyCount"_s), double(before + 1));
}

TEST(LayerEffectTool, TurnsTheEffectOnForAllThenOffAndReportsLockedLayers)
{
    test::ViewModelFixture fixture(u"Doc"_s, 16, 16);
    ImageEditorViewModel& viewModel = fixture.model();
    // Two copies of the starter's edit layer, the second with a stroke.
    ImageEditorLayer plain = *viewModel.document.get().selectedLayer();
    // Both layers are copied from one that is already in the document. Without new ids the three
    // would share one id and could not be told apart below.
    plain.id = QUuid::createUuid();
    ImageEditorLayer styled = plain;
    styled.id = QUuid::createUuid();
    styled.style.edit().strokeEnabled = true;
    const QUuid first = fixture.addSelectedLayer(plain);
    const QUuid second = fixture.addSelectedLayer(styled);
    // Both ids are put into the selection together, so that the effect call has two targets.
    fixture.editDocument([&](ImageEditorDocument& document) { document.selectedLayerIDs = {first, second}; });
    // The flags come in layer order, plain layer first, and other layers of the document are left
    // out.
    const auto strokes = [&] {
        std::vector<bool> on;
        for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
            if (layer.id == first || layer.id == second)
                on.push_back(layer.style->strokeEnabled);
        }
        return on;
    };

    EXPECT_EQ(errorText(callTool(viewModel, u"nilt.layer.effect"_s, {{u"effect"_s, u"dropShadow"_s}})),
              u"Invalid argument: Unknown layer effect"_s);
    EXPECT_EQ(errorText(callTool(viewModel, u"nilt.layer.effect"_s, {{u"effect"_s, u""_s}})),
              u"Invalid argument: Missing string argument: effect"_s);

    // The selection is mixed, with the stroke off on one layer and on in the other. The call turns
    // it on for both instead of flipping each, which would give on and off. Now that both are on,
    // the next call turns both off.
    ASSERT_TRUE(callTool(viewModel, u"nilt.layer.effect"_s, {{u"effect"_s, u"stroke"_s}}));
    EXPECT_EQ(strokes(), (std::vector<bool>{true, true}));
    ASSERT_TRUE(callTool(viewModel, u"nilt.layer.effect"_s, {{u"effect"_s, u"stroke"_s}}));
    EXPECT_EQ(strokes(), (std::vector<bool>{false, false}));

    // Locking all layers leaves the effect no target it may change.
    fixture.editDocument([&](ImageEditorDocument& document) {
        for (ImageEditorLayer& layer : document.layers.editAll())
            layer.isLocked = true;
    });
    const std::size_t history = viewModel.document.get().history.size();
    // Locked layers are no tool error. The call answers a summary whose history count is unchanged
    // and whose status text gives the reason.
    const NiltJSONObject summary =
        test::objectOf(callTool(viewModel, u"nilt.layer.effect"_s, {{u"effect"_s, u"satin"_s}}));
    EXPECT_EQ(numberAt(summary, u"historyCount"_s), double(history));
    EXPECT_EQ(test::stringAt(summary, u"status"_s), L10n::string(u"imageEditor.status.layerStyleTargetsLocked"_s));
}

TEST(ViewZoomTool, ClampsSetValuesAndDefaultsToSet)
{
    auto viewModel = test::makeViewModel();
    // Without an action the tool sets the zoom, so it is the value that is missing. A misspelled
    // action is reported instead of the value, although the next call lacks both.
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.view.zoom"_s)),
              u"Invalid argument: Missing number argument: value"_s);
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.view.zoom"_s, {{u"action"_s, u"In"_s}})),
              u"Invalid argument: Unknown zoom action"_s);
    // Pairs of requested and resulting zoom. The range runs from 0.08 to 8, so 20 becomes 8 and
    // 0.01 becomes 0.08, while 1 and 2.5 pass unchanged.
    const std::pair<double, double> cases[] = {{20, 8}, {0.01, 0.08}, {1, 1}, {2.5, 2.5}};
    viewModel->tool.canvasOffset = QSizeF(5, 6);
    for (const auto& [value, zoom] : cases) {
        // An action that is a number counts as absent, so this sets the zoom.
        ASSERT_TRUE(callTool(*viewModel, u"nilt.view.zoom"_s, {{u"action"_s, 3}, {u"value"_s, value}}));
        EXPECT_DOUBLE_EQ(viewModel->tool.zoom.get(), zoom);
    }
    // Setting the zoom must leave the canvas offset where it was put before the loop.
    EXPECT_EQ(viewModel->tool.canvasOffset.get(), QSizeF(5, 6));
    // The loop ended at 2.5, which is the starting point for these steps. Two steps out follow one
    // step in, since a single one might do no more than return to 2.5.
    ASSERT_TRUE(callTool(*viewModel, u"nilt.view.zoom"_s, {{u"action"_s, u"in"_s}}));
    EXPECT_GT(viewModel->tool.zoom.get(), 2.5);
    ASSERT_TRUE(callTool(*viewModel, u"nilt.view.zoom"_s, {{u"action"_s, u"out"_s}}));
    ASSERT_TRUE(callTool(*viewModel, u"nilt.view.zoom"_s, {{u"action"_s, u"out"_s}}));
    EXPECT_LT(viewModel->tool.zoom.get(), 2.5);
}

TEST(ViewPanTool, NudgesResetsAndAnswersTheViewport)
{
    auto viewModel = test::makeViewModel();
    // A zoom other than 1 makes it visible whether the pan distance is scaled by it. The nudge
    // below shows that it isn't: dx 10 gives an x offset of 10.
    viewModel->tool.zoom = 2.0;
    struct Case {
        NiltJSONObject arguments;
        QString error;
    };
    // No action means a nudge, which reads dx before dy, and "center" reads x before y. "Reset"
    // with a capital is unknown, and here the message repeats the given name.
    const Case errors[] = {
        {{}, u"Invalid argument: Missing number argument: dx"_s},
        {{{u"dx"_s, 1}}, u"Invalid argument: Missing number argument: dy"_s},
        {{{u"action"_s, u"center"_s}, {u"x"_s, 1}}, u"Invalid argument: Missing number argument: y"_s},
        {{{u"action"_s, u"Reset"_s}}, u"Invalid argument: Unknown pan action: Reset"_s},
    };
    for (const Case& c : errors)
        EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.view.pan"_s, c.arguments)), c.error);

    const std::size_t history = viewModel->document.get().history.size();
    // An action of another kind is a nudge.
    const NiltJSONObject nudged =
        test::objectOf(callTool(*viewModel, u"nilt.view.pan"_s, {{u"action"_s, 5}, {u"dx"_s, 10}, {u"dy"_s, -4}}));
    // The answer names the action that was really run, so the number 5 comes back as "nudge".
    const NiltJSONObject expectedNudge{
        {u"action"_s, u"nudge"_s}, {u"offset"_s, NiltJSONObject{{u"x"_s, 10}, {u"y"_s, -4}}}, {u"zoom"_s, 2.0}};
    EXPECT_EQ(nudged, expectedNudge);

    // Reset returns the offset to zero but keeps the zoom at 2, so it doesn't reset the whole
    // view.
    const NiltJSONObject reset = test::objectOf(callTool(*viewModel, u"nilt.view.pan"_s, {{u"action"_s, u"reset"_s}}));
    const NiltJSONObject expectedReset{
        {u"action"_s, u"reset"_s}, {u"offset"_s, NiltJSONObject{{u"x"_s, 0}, {u"y"_s, 0}}}, {u"zoom"_s, 2.0}};
    EXPECT_EQ(reset, expectedReset);
    // Panning is a matter of the view alone and must not become an undoable step.
    EXPECT_EQ(viewModel->document.get().history.size(), history);
}

} // namespace
} // namespace nilt
