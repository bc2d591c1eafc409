/*
 * Checks the tools that create a document, resize, crop and turn the canvas, select a tool, and
 * list what a document holds. Each test calls a tool by name and compares the view model with the
 * returned JSON. Names must match exactly, and an unknown one is refused before anything changes.
 * A command that finds nothing to do, or whose size is refused by the operation, still succeeds
 * and tells the outcome through the status text or an unchanged history.
 */
#include "DocumentToolCalls.h"

#include "automation/NiltAutomationArguments.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorTool.h"
#include "document/NiltCanvasDraft.h"
#include "platform/L10n.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::callTool;
using test::errorText;

TEST(DocumentCreateTool, TakesThePresetsSizeAndScaleWithTheGivenSidesAndAnswersTheState)
{
    struct Case {
        NiltJSONObject arguments;
        QSizeF size;
        qint64 exportScale;
    };
    // Sizes are taken from the preset table, so the cases hold if a preset is changed. The
    // expected export scales below are fixed numbers.
    const QSizeF phone = size(NiltCanvasPreset::phonePortrait);
    // A given side replaces that side of the preset and the other is kept. The scale comes from
    // the preset, 3 for the phone, unless it is given, and then its fraction is cut off: 2.9
    // becomes 2, not 3.
    const Case cases[] = {
        {{}, size(NiltCanvasPreset::desktopWide), 1},
        {{{u"preset"_s, u"phonePortrait"_s}, {u"width"_s, 500}}, QSizeF(500, phone.height()), 3},
        // A preset of the wrong kind is no preset; so are sizes sent as text.
        {{{u"preset"_s, 7}, {u"width"_s, u"500"_s}}, size(NiltCanvasPreset::desktopWide), 1},
        {{{u"exportScale"_s, 2.9}, {u"height"_s, 300}}, QSizeF(size(NiltCanvasPreset::desktopWide).width(), 300), 2},
    };
    for (const Case& c : cases) {
        // A new view model for every case, so that no size or scale left from the case before can
        // satisfy the check.
        auto viewModel = test::makeViewModel();
        const auto result = callTool(*viewModel, u"nilt.document.create"_s, c.arguments);
        const NiltJSONObject summary = test::objectOf(result);
        const ImageEditorDocument& document = viewModel->document.get();
        EXPECT_EQ(document.canvasSize, c.size);
        // ASSERT ends the test here if the metadata is missing, as the next line dereferences it.
        ASSERT_TRUE(document.designCanvasMetadata);
        EXPECT_EQ(document.designCanvasMetadata->exportScale, c.exportScale);
        EXPECT_EQ(summary, automationStateSummary(*viewModel));
    }
    // The default background is transparent.
    auto viewModel = test::makeViewModel();
    ASSERT_TRUE(callTool(*viewModel, u"nilt.document.create"_s, {{u"preset"_s, u"socialSquare"_s}}));
    // The bitmap of the first layer stands for the background, and its top left pixel must have
    // alpha 0.
    const QImage pixels = viewModel->document.get().layers.front().image.bitmap;
    EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 0);
}

TEST(DocumentCreateTool, RefusesUnknownNamesBeforeReplacingTheDocument)
{
    auto viewModel = test::makeViewModel(u"Kept"_s);
    // The preset name differs from a valid one by its capital P alone.
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.document.create"_s, {{u"preset"_s, u"PhonePortrait"_s}})),
              u"Invalid argument: Unknown canvas preset"_s);
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.document.create"_s, {{u"background"_s, u"black"_s}})),
              u"Invalid argument: Unknown canvas background"_s);
    // 1e19 is beyond the largest signed 64-bit integer, about 9.22e18, so it can't be converted
    // and has to be refused.
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.document.create"_s, {{u"exportScale"_s, 1e19}})),
              u"Invalid argument: exportScale is out of range"_s);
    // The source name given at the start is still there, so none of the three refusals replaced
    // the document.
    EXPECT_EQ(viewModel->document.get().sourceName, u"Kept"_s);
}

TEST(ToolTools, ListEveryToolInOrderAndSelectOnlyByExactName)
{
    auto viewModel = test::makeViewModel();
    const NiltJSONArray tools = test::arrayOf(callTool(*viewModel, u"nilt.tool.list"_s));
    // The count and the two ends are fixed, so adding or removing a tool means changing this test.
    // ASSERT also protects front() and back() from an empty list.
    ASSERT_EQ(tools.size(), 32u);
    EXPECT_EQ(tools.front(),
              NiltJSONValue(NiltJSONObject{{u"id"_s, u"move"_s}, {u"title"_s, title(ImageEditorTool::move)}}));
    EXPECT_EQ(test::stringAt(*tools.back().objectValue(), u"id"_s), u"zoom"_s);

    EXPECT_TRUE(callTool(*viewModel, u"nilt.tool.select"_s, {{u"tool"_s, u"brush"_s}}));
    EXPECT_EQ(viewModel->tool.selectedTool.get(), ImageEditorTool::brush);
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.tool.select"_s, {{u"tool"_s, u"Eraser"_s}})),
              u"Invalid argument: Unknown tool: Eraser"_s);
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.tool.select"_s)),
              u"Invalid argument: Missing string argument: tool"_s);
    // Neither the misspelled name nor the missing one may disturb the selection made before.
    EXPECT_EQ(viewModel->tool.selectedTool.get(), ImageEditorTool::brush);
}

TEST(CanvasSizeTools, ResizeAroundTheCentreByDefaultAndReportArgumentsInOrder)
{
    test::ViewModelFixture fixture(u"Sketch"_s, 40, 20);
    ImageEditorViewModel& viewModel = fixture.model();
    // Width and height are missing here too, yet the anchor is what gets reported, so it is
    // checked ahead of them.
    EXPECT_EQ(errorText(callTool(viewModel, u"nilt.canvas.resize_canvas"_s, {{u"anchor"_s, u"middle"_s}})),
              u"Invalid argument: Unknown canvas anchor: middle"_s);
    EXPECT_EQ(errorText(callTool(viewModel, u"nilt.canvas.resize_canvas"_s, {{u"width"_s, 60}})),
              u"Invalid argument: Missing number argument: height"_s);

    const QRectF before = viewModel.document.get().layers.front().frame;
    // Going from 40 by 20 to 60 by 40 adds 20 to each side. Around the centre, half of that falls
    // before the content, so the layer moves by 10 in both directions.
    ASSERT_TRUE(callTool(viewModel, u"nilt.canvas.resize_canvas"_s, {{u"width"_s, 60}, {u"height"_s, 40}}));
    EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(60, 40));
    EXPECT_EQ(viewModel.document.get().layers.front().frame.topLeft(), before.topLeft() + QPointF(10, 10));

    // Unlike the canvas resize above, this is the image command, and it goes down to exactly half
    // of 60 by 40.
    ASSERT_TRUE(callTool(viewModel, u"nilt.canvas.resize_image"_s, {{u"width"_s, 30}, {u"height"_s, 20}}));
    EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(30, 20));
    // The operation's own refusal is no tool error: the state tells it.
    const auto refused = callTool(viewModel, u"nilt.canvas.resize_image"_s, {{u"width"_s, 2}, {u"height"_s, 20}});
    EXPECT_EQ(test::stringAt(test::objectOf(refused), u"status"_s),
              L10n::string(u"imageEditor.status.resizeInvalid"_s));
    // The refused width of 2 must leave the size from the last successful resize.
    EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(30, 20));
}

TEST(CanvasSizeTools, CropToSelectionCropsToTheSelectedPartAndOtherwiseOnlyReports)
{
    test::ViewModelFixture fixture(u"Sketch"_s, 40, 40);
    ImageEditorViewModel& viewModel = fixture.model();
    const qsizetype entries = viewModel.document.get().history.size();
    // Without a selection there is nothing to crop to. The call still succeeds, and the history
    // keeps its length.
    ASSERT_TRUE(callTool(viewModel, u"nilt.canvas.crop_to_selection"_s));
    EXPECT_EQ(viewModel.document.get().history.size(), entries);

    // The rectangle starts at 4, 8 and is 10 wide and 12 high, so the cropped canvas must be 10 by
    // 12. Being neither square nor at the origin, it would reveal swapped sides or a mix-up of
    // position and size.
    fixture.editDocument([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect({4, 8, 10, 12}); });
    ASSERT_TRUE(callTool(viewModel, u"nilt.canvas.crop_to_selection"_s));
    EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(10, 12));
}

TEST(CanvasTransformTool, RunsTheImageMenuCommandsByName)
{
    test::ViewModelFixture fixture(u"Sketch"_s, 1000, 500);
    ImageEditorViewModel& viewModel = fixture.model();
    // The crop keeps 84 percent of each side: 1000 by 500 becomes 840 by 420. The 160 and 80 taken
    // away are split evenly, which puts the layer at -80, -40.
    ASSERT_TRUE(callTool(viewModel, u"nilt.canvas.transform"_s, {{u"action"_s, u"cropCenter"_s}}));
    EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(840, 420));
    EXPECT_EQ(viewModel.document.get().layers.front().frame.topLeft(), QPointF(-80, -40));
    EXPECT_EQ(viewModel.document.get().history.back().title, L10n::string(u"imageEditor.history.crop"_s));

    // A quarter turn swaps the sides, from 840 by 420 to 420 by 840. The summary's history count
    // must match the document after the turn.
    const auto turned = callTool(viewModel, u"nilt.canvas.transform"_s, {{u"action"_s, u"rotateClockwise"_s}});
    EXPECT_EQ(test::numberAt(test::objectOf(turned), u"historyCount"_s),
              double(viewModel.document.get().history.size()));
    EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(420, 840));

    // An opaque canvas has no transparent edge: only the status says so.
    const auto trimmed = callTool(viewModel, u"nilt.canvas.transform"_s, {{u"action"_s, u"trimTransparent"_s}});
    EXPECT_EQ(test::stringAt(test::objectOf(trimmed), u"status"_s),
              L10n::string(u"imageEditor.status.trimNoTransparentEdges"_s));

    // One name has the wrong case and the other is just the start of a valid name, so neither
    // loose case nor a prefix is accepted.
    for (const QString& action : {u"rotateclockwise"_s, u"crop"_s}) {
        EXPECT_EQ(errorText(callTool(viewModel, u"nilt.canvas.transform"_s, {{u"action"_s, action}})),
                  u"Invalid argument: Unknown canvas transform action"_s);
    }
    EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(420, 840));
}

TEST(DocumentListTools, ListChannelsHistoryAndSnapshotsWithTheSelectedOneMarked)
{
    test::ViewModelFixture fixture(u"Sketch"_s, 16, 8);
    ImageEditorViewModel& viewModel = fixture.model();
    EXPECT_TRUE(test::arrayOf(callTool(viewModel, u"nilt.channel.list"_s)).empty());
    EXPECT_TRUE(test::arrayOf(callTool(viewModel, u"nilt.history.snapshot_list"_s)).empty());

    ImageEditorAlphaChannel channel;
    channel.name = u"Alpha 1"_s;
    // The mask has one byte for each pixel, 16 times 8 or 128, and its size must agree with the
    // width and height given beside it.
    channel.mask = ImageEditorSelectionMask{16, 8, SharedBytes(std::vector<std::uint8_t>(128, 255))};
    const QUuid channelID = channel.id;
    fixture.editDocument([&](ImageEditorDocument& d) { d.alphaChannels = {channel}; });
    // The selected channel is kept in the view model and not in the document, so it is set
    // separately from the edit above.
    viewModel.readouts.selectedAlphaChannelID = channelID;
    const NiltJSONArray channels = test::arrayOf(callTool(viewModel, u"nilt.channel.list"_s));
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels.front(), NiltJSONValue(NiltJSONObject{{u"id"_s, automationUUIDText(channelID)},
                                                             {u"name"_s, u"Alpha 1"_s},
                                                             {u"selected"_s, true},
                                                             {u"width"_s, 16},
                                                             {u"height"_s, 8}}));

    viewModel.appendHistoryEntry(u"First"_s);
    viewModel.appendHistoryEntry(u"Second"_s);
    // A copy of the history, against which the listed entries are compared index by index.
    const std::vector<ImageEditorHistoryEntry> history = viewModel.document.get().history;
    // The last entry is selected by hand, so the check on the marker doesn't depend on what
    // appending an entry selects.
    viewModel.documentLevel.selectedHistoryEntryID = history.back().id;
    const NiltJSONArray entries = test::arrayOf(callTool(viewModel, u"nilt.history.list"_s));
    ASSERT_EQ(entries.size(), history.size());
    int selectedCount = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const NiltJSONObject entry = *entries[i].objectValue();
        EXPECT_EQ(test::stringAt(entry, u"id"_s), automationUUIDText(history[i].id));
        EXPECT_EQ(test::stringAt(entry, u"title"_s), history[i].title);
        EXPECT_TRUE(test::stringAt(entry, u"timestamp"_s).endsWith(u'Z'));
        // The comparison adds 1 for a marked entry and 0 otherwise. A total of one, together with
        // the check on the last entry, rules out a second marked entry.
        selectedCount += entry.at(u"selected"_s) == NiltJSONValue(true);
    }
    EXPECT_EQ(selectedCount, 1);
    EXPECT_EQ(entries.back().objectValue()->at(u"selected"_s), NiltJSONValue(true));

    // The snapshot is put into the list without being selected, so it must be reported with
    // "selected" false.
    viewModel.documentLevel.namedHistorySnapshots = std::vector<ImageEditorHistorySnapshot>{
        ImageEditorHistorySnapshot::make(QUuid::createUuid(), u"Before"_s, viewModel.document.get(), PlatformImage())};
    const NiltJSONArray snapshots = test::arrayOf(callTool(viewModel, u"nilt.history.snapshot_list"_s));
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(test::stringAt(*snapshots.front().objectValue(), u"name"_s), u"Before"_s);
    EXPECT_EQ(snapshots.front().objectValue()->at(u"selected"_s), NiltJSONValue(false));
}

TEST(DocumentListTools, ComponentListHoldsEveryKindAndThemeInOrder)
{
    auto viewModel = test::makeViewModel();
    const NiltJSONObject list = test::objectOf(callTool(*viewModel, u"nilt.component.list"_s));
    // These pointers lead into the list object, which therefore has to stay alive, and they are
    // null when the value is no array. The ASSERT below stops the test before a null one is used.
    const NiltJSONArray* components = list.at(u"components"_s).arrayValue();
    const NiltJSONArray* themes = list.at(u"themes"_s).arrayValue();
    ASSERT_TRUE(components && themes);
    // The counts and both ends are fixed, so a new kind or theme has to be entered here as well.
    // The order in between is not compared.
    ASSERT_EQ(components->size(), 22u);
    ASSERT_EQ(themes->size(), 7u);
    EXPECT_EQ(components->front(), NiltJSONValue(u"button"_s));
    EXPECT_EQ(components->back(), NiltJSONValue(u"icon"_s));
    EXPECT_EQ(themes->front(), NiltJSONValue(u"native"_s));
    EXPECT_EQ(themes->back(), NiltJSONValue(u"radixThemes"_s));
}

} // namespace
} // namespace nilt
