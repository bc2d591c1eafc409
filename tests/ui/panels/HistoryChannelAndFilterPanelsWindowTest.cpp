// The history, channels and quick filter panels through the real dock, and
// the screen picker's menu entries.
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "commands/NiltCommandContext.h"
#include "commands/NiltMenuBuilder.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorChannelPreviewImages.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"
#include "selection/ImageEditorHistoryFill.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"
#include "ui/controls/ImageEditorFilterPopUpButton.h"
#include "ui/panels/channels/ImageEditorChannelsPanel.h"
#include "ui/panels/filters/ImageEditorQuickFilterPanel.h"
#include "ui/panels/history/ImageEditorHistoryPanel.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/panels/ImageEditorPanelListDrop.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

// A history entry each, the rows they make built.
void addBlankChannels(ImageEditorViewModel& vm, int count)
{
    // Each pass leaves one entry on top of the one a fresh document starts with, so a count of 3
    // gives a history of 4, the size the tests below assert before they index into it.
    for (int i = 0; i < count; ++i)
        ImageEditorAlphaChannelOperations::createBlankAlphaChannel(vm);
    // The event loop is run once after the whole batch, not after each channel, so the panel has
    // caught up with the final history before a caller looks for rows.
    settle();
}

// The text has to match what the panels put at the end of their widgets' object names. The lookups
// by id in these tests join a fixed prefix to it, so a change of format on one side makes them
// find nothing.
QString idText(const QUuid& id) { return ImageEditorPanelListDrop::payload(id); }

// A real editor window over a 120 by 80 document. The model is declared before the view because
// members are built in that order and the view is made from the model; on destruction the view
// goes first. Tests change the model or click widgets found by object name, then let the event
// loop run before they check the result.
struct PanelsRestUiDockFixture {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(120, 80));
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());

    PanelsRestUiDockFixture()
    {
        // Both docks are opened before the window is shown, so the history and filter panels
        // belong to the dock whose building is waited for below.
        view->updateState([](ImageEditorViewState& state) {
            state.isHistoryDockExpanded = true;
            state.isFiltersDockExpanded = true;
        });
        view->resize(1400, 1000);
        view->show();
        // EXPECT rather than ASSERT, because an ASSERT returns from the function it stands in and
        // cannot be used in a constructor. When the wait times out the test therefore still runs
        // on and reports further failures.
        EXPECT_TRUE(waitUntil([&] { return test::isRightDockBuilt(view); }));
        settle();
    }
    ImageEditorViewModel& vm() { return *viewModel; }
    template <typename T>
    T* find(const QString& name) const
    {
        // Searches the whole tree under the view and gives null when no widget of that type has
        // the name. Hidden widgets are found too, so finding one says nothing about its being
        // shown.
        return view->findChild<T*>(name);
    }
    // Waits for a widget of a row the panel rebuilds after a change.
    template <typename T>
    T* await(const QString& name) const
    {
        // The name is looked up again on each poll, since a rebuilt row is a new widget under the
        // old name. Visibility is asked relative to the view, so the state of the window itself
        // does not count.
        EXPECT_TRUE(waitUntil([&] { return find<T>(name) != nullptr && find<T>(name)->isVisibleTo(view.get()); }))
            << name.toStdString();
        // After a timeout this may be null or a hidden widget. The failure is already recorded by
        // then; click() stops on a null, but a caller that dereferences the result directly has no
        // such guard.
        return find<T>(name);
    }
    void click(QAbstractButton* button)
    {
        // A failed ASSERT leaves this helper, not the test that called it: the click is skipped,
        // and the test goes on to its next line with the failure recorded.
        ASSERT_NE(button, nullptr);
        // A disabled button ignores the mouse, so without this check the failure would first show
        // in some later expectation about the model, far from its cause.
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    void showChannels()
    {
        view->updateState(
            [](ImageEditorViewState& state) { state.selectedLayerPanelTab = ImageEditorLayerPanelTab::channels; });
        settle();
        // This waits for the panel to exist, not to be visible. Tests that need a widget of it on
        // screen use await() for that widget.
        ASSERT_TRUE(
            waitUntil([&] { return find<ImageEditorChannelsPanel>(QStringLiteral("image-editor-channels-panel")); }));
    }
};

// --- history ---------------------------------------------------------------

TEST(PanelsRestUi, HistoryEntryRowsSelectRestoreMarkTheFillSourceAndTruncate)
{
    PanelsRestUiDockFixture f;
    ImageEditorViewModel& vm = f.vm();
    // The pointer is kept to the end of the test, across a restore, a truncation and the clear
    // itself, so it counts on the button staying the same widget while the rows below it change.
    auto* clear = f.find<QToolButton>(QStringLiteral("image-editor-history-clear"));
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isEnabled()) << "one entry and nothing to undo";
    ImageEditorAlphaChannelOperations::createBlankAlphaChannel(vm);
    ImageEditorAlphaChannelOperations::createBlankAlphaChannel(vm);
    settle();
    EXPECT_TRUE(clear->isEnabled());
    // A copy, not a reference: the restore and the delete further down shorten the document's own
    // list, and the ids read from here have to outlast that.
    const auto history = vm.document.get().history;
    ASSERT_EQ(history.size(), 3u);
    const QUuid first = history[0].id;
    const QUuid second = history[1].id;
    const QUuid newest = history[2].id;

    // The newest entry is the current state: nothing to restore.
    EXPECT_FALSE(f.await<QToolButton>(QStringLiteral("image-editor-history-restore-") + idText(newest))->isEnabled());

    // A tap only highlights the entry.
    f.click(f.await<QPushButton>(QStringLiteral("image-editor-history-entry-") + idText(first)));
    // The selection moved to the first entry, yet both channels made after it are still in the
    // document, which is what tells a highlight from a restore.
    EXPECT_EQ(vm.documentLevel.selectedHistoryEntryID.get(), first);
    EXPECT_EQ(vm.document.get().alphaChannels.size(), 2u);

    // The fill-source marker turns into the brush right after its press,
    // and the previous source's back into a circle.
    f.click(f.await<QToolButton>(QStringLiteral("image-editor-history-fill-source-") + idText(second)));
    // The source is set to the second entry and then to the first, so the later checks see a
    // marker taken away as well as one given.
    EXPECT_TRUE(isHistoryFillSourceEntry(vm, second));
    f.click(f.await<QToolButton>(QStringLiteral("image-editor-history-fill-source-") + idText(first)));
    EXPECT_TRUE(isHistoryFillSourceEntry(vm, first));
    EXPECT_FALSE(isHistoryFillSourceEntry(vm, second));
    EXPECT_NE(f.await<QToolButton>(QStringLiteral("image-editor-history-fill-source-") + idText(first))->text(),
              f.await<QToolButton>(QStringLiteral("image-editor-history-fill-source-") + idText(second))->text());

    // Restoring the first state brings back its history and appends the
    // revert entry after it.
    f.click(f.await<QToolButton>(QStringLiteral("image-editor-history-restore-") + idText(first)));
    EXPECT_TRUE(vm.document.get().alphaChannels.empty());
    // Of the three entries the two later ones are dropped and the revert is added: the first entry
    // plus the revert makes 2.
    ASSERT_EQ(vm.document.get().history.size(), 2u);
    EXPECT_EQ(vm.document.get().history[0].id, first);
    const QUuid revert = vm.document.get().history.back().id;
    EXPECT_EQ(vm.document.get().history.back().title, L10n::string(QStringLiteral("imageEditor.history.revert")));
    EXPECT_TRUE(vm.canUndo());

    // Delete drops the selected entry and all later ones once no layer is
    // selected to take the key first.
    f.click(f.await<QPushButton>(QStringLiteral("image-editor-history-entry-") + idText(revert)));
    vm.document.modify([](ImageEditorDocument& document) { document.selectedLayerIDs.clear(); });
    settle();
    auto* panel = f.find<ImageEditorHistoryPanel>(QStringLiteral("image-editor-history-panel"));
    QTest::keyClick(panel, Qt::Key_Delete);
    settle();
    // The revert was the selected entry and the last of two, so deleting from it onwards leaves
    // just the first.
    ASSERT_EQ(vm.document.get().history.size(), 1u);
    EXPECT_EQ(vm.document.get().history[0].id, first);

    // Clear leaves one entry and nothing to undo: the button goes grey.
    ImageEditorAlphaChannelOperations::createBlankAlphaChannel(vm);
    // The history was down to one entry, at which the clear button is disabled. The new channel
    // makes it two, and the button has to be enabled again for the click below to pass its check.
    settle();
    f.click(clear);
    EXPECT_EQ(vm.document.get().history.size(), 1u);
    EXPECT_FALSE(vm.canUndo());
    EXPECT_FALSE(clear->isEnabled());
}

// A tap on an entry, an undo and a redo move the highlight and the tick in
// the rows already built: the list is not made again whole (some 7 ms a
// jump over a few dozen entries), and the rows read as a fresh list would.
TEST(PanelsRestUi, HistoryRowsLeftAsTheyWereAreKeptThroughAJumpAnUndoAndARedo)
{
    PanelsRestUiDockFixture f;
    ImageEditorViewModel& vm = f.vm();
    addBlankChannels(vm, 3);
    const auto history = vm.document.get().history;
    ASSERT_EQ(history.size(), 4u);
    // Uses find, not await, so that a missing row comes back at once as null; the check after the
    // undo relies on that.
    const auto rowOf = [&](const QUuid& id) {
        return f.find<QWidget>(QStringLiteral("image-editor-history-row-") + idText(id));
    };
    // What a row shows behind its texts, above the body's text.
    const auto background = [](QWidget* row) { return row->grab().toImage().pixelColor(row->width() / 2, 1); };
    // Highlighted as the model says (as drawn: a highlight moved in place
    // must reach the style), the tick on the last state.
    const auto expectRows = [&] {
        // With nothing selected this is a null id, which equals no entry's id, so every row is
        // then expected to look plain.
        const QUuid selected = vm.documentLevel.selectedHistoryEntryID.get().value_or(QUuid());
        const QUuid current = vm.document.get().history.back().id;
        // No colour is written into the test. The first row of either kind sets the reference and
        // later rows of that kind must match it: with four entries and one selected, three plain
        // rows are compared with each other.
        std::optional<QColor> plain;
        std::optional<QColor> highlighted;
        for (const ImageEditorHistoryEntry& entry : vm.document.get().history) {
            SCOPED_TRACE(entry.title.toStdString());
            ASSERT_NE(rowOf(entry.id), nullptr);
            const QColor drawn = background(rowOf(entry.id));
            // A reference into one of the two optionals above, so filling it in below is
            // remembered for the next row of the same kind.
            std::optional<QColor>& expected = entry.id == selected ? highlighted : plain;
            if (!expected)
                expected = drawn;
            // Compared as text with the alpha included, so that two colours differing only in
            // opacity fail too and the message shows both values.
            EXPECT_EQ(drawn.name(QColor::HexArgb).toStdString(), expected->name(QColor::HexArgb).toStdString());
            auto* body = f.await<QPushButton>(QStringLiteral("image-editor-history-entry-") + idText(entry.id));
            EXPECT_EQ(body->text().startsWith(QStringLiteral("✔")), entry.id == current);
            EXPECT_EQ(
                f.find<QToolButton>(QStringLiteral("image-editor-history-restore-") + idText(entry.id))->isEnabled(),
                entry.id != current);
        }
        // The two kinds can be told apart only when a row of each was seen; if no listed entry is
        // selected there is nothing to compare.
        if (plain && highlighted) {
            EXPECT_NE(*plain, *highlighted) << "the highlighted row looks like any other";
        }
    };
    // A QPointer turns null when its widget is deleted. A plain pointer could match a new row that
    // happened to be allocated at the old address, and a rebuilt list would pass as kept.
    std::vector<QPointer<QWidget>> built;
    for (const ImageEditorHistoryEntry& entry : history)
        built.emplace_back(rowOf(entry.id));

    f.click(f.await<QPushButton>(QStringLiteral("image-editor-history-entry-") + idText(history[1].id)));
    ASSERT_EQ(vm.documentLevel.selectedHistoryEntryID.get(), history[1].id);
    for (std::size_t i = 0; i < history.size(); ++i)
        EXPECT_EQ(rowOf(history[i].id), built[i].data()) << "row " << i << " was made again";
    expectRows();

    vm.undo();
    settle();
    ASSERT_EQ(vm.document.get().history.size(), 3u);
    // The undo takes the newest of the four entries away, and its row has to go with it while the
    // other three stay the same widgets.
    EXPECT_EQ(rowOf(history[3].id), nullptr);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rowOf(history[i].id), built[i].data()) << "row " << i << " was made again";
    expectRows();

    vm.redo();
    settle();
    ASSERT_EQ(vm.document.get().history.size(), 4u);
    // The fourth row is left out on purpose: it was removed by the undo, so the one standing there
    // now is a new widget. The first three had no reason to be replaced.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rowOf(history[i].id), built[i].data()) << "row " << i << " was made again";
    expectRows();
}

// The oldest steps let go for memory take the history brush's default
// source with them: its marker moves down the rows already built, where
// the whole list was made again (87 ms over 44 rows on a real display).
TEST(PanelsRestUi, TheFillSourceMovedByLettingGoOfStepsMovesItsMarkerInTheRowsBuilt)
{
    PanelsRestUiDockFixture f;
    ImageEditorViewModel& vm = f.vm();
    addBlankChannels(vm, 3);
    const auto history = vm.document.get().history;
    ASSERT_EQ(history.size(), 4u);
    const auto marker = [&](const QUuid& id) {
        return f.await<QToolButton>(QStringLiteral("image-editor-history-fill-source-") + idText(id));
    };
    // No source has been picked in this test, so the default one, the oldest entry, is in force.
    // The move checked below applies to that default.
    ASSERT_TRUE(isHistoryFillSourceEntry(vm, history[0].id));
    std::vector<QPointer<QToolButton>> built;
    for (const ImageEditorHistoryEntry& entry : history)
        built.emplace_back(marker(entry.id));
    // Both looks of the marker are read while it is known which row has it. They must differ, or
    // the comparison of texts after the move would pass whatever the rows showed.
    const QString source = marker(history[0].id)->text();
    const QString other = marker(history[1].id)->text();
    ASSERT_NE(source, other);

    // The result must be above zero, or nothing was let go and the marker had no reason to move.
    // The entries stay listed: the loop below still finds the markers of all four.
    ASSERT_GT(vm.letGoOfOldestStepsToMakeRoom(), 0u);
    settle();
    ASSERT_FALSE(isHistoryFillSourceEntry(vm, history[0].id));
    for (std::size_t i = 0; i < history.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(marker(history[i].id), built[i].data()) << "the row was made again";
        // Where the source ends up depends on how many steps were let go, so the model is asked
        // for each row instead of expecting a fixed index.
        const bool isSource = isHistoryFillSourceEntry(vm, history[i].id);
        EXPECT_EQ(marker(history[i].id)->text(), isSource ? source : other);
        EXPECT_EQ(marker(history[i].id)->property("historyFillSource").toBool(), isSource);
    }
}

// A row made from a style sheet of its own (the row, its marker, its
// button) had each sheet parsed and matched for that widget alone as it was
// polished: some 0.4 ms a row, 6-9 ms to bring back ten rows after a
// restore. The list's one sheet styles every row, built anew or in place.
TEST(PanelsRestUi, HistoryRowsAreStyledByTheListsOneSheet)
{
    PanelsRestUiDockFixture f;
    ImageEditorViewModel& vm = f.vm();
    f.click(f.find<QToolButton>(QStringLiteral("image-editor-history-snapshot-create")));
    addBlankChannels(vm, 8);
    const auto history = vm.document.get().history;
    auto* panel = f.find<ImageEditorHistoryPanel>(QStringLiteral("image-editor-history-panel"));
    ASSERT_NE(panel, nullptr);
    auto* scroll = panel->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The widgets of the list's rows that carry a sheet of their own, and
    // the first of them.
    const auto ownSheets = [&] {
        // The pair starts as zero and an empty name. The counter goes up for each widget with a
        // sheet, but the name is taken only at the first, for the failure message. findChildren
        // leaves out the list widget itself, so a sheet set on that one is not counted.
        std::pair<int, std::string> found;
        for (QWidget* widget : scroll->widget()->findChildren<QWidget*>())
            if (!widget->styleSheet().isEmpty() && found.first++ == 0)
                found.second = widget->objectName().toStdString();
        return found;
    };
    // A count of zero would also come from an empty list, so a row has to be there before the
    // sheets are counted.
    ASSERT_NE(f.await<QWidget>(QStringLiteral("image-editor-history-row-") + idText(history[1].id)), nullptr);
    EXPECT_EQ(ownSheets().first, 0) << ownSheets().second;

    // Back past every step, and forward again: the rows that come back are
    // built anew.
    f.click(f.await<QToolButton>(QStringLiteral("image-editor-history-restore-") + idText(history[0].id)));
    // The restore was a single step, so one undo brings the whole earlier history back, as the
    // size check below confirms.
    vm.undo();
    settle();
    ASSERT_EQ(vm.document.get().history.size(), history.size());
    ASSERT_NE(f.await<QWidget>(QStringLiteral("image-editor-history-row-") + idText(history.back().id)), nullptr);
    EXPECT_EQ(ownSheets().first, 0) << ownSheets().second;
}

// The snapshot is taken first, then a channel is added and the pixels are painted over, so that
// restoring it has both a structural change and a pixel change to take back.
TEST(PanelsRestUi, SnapshotRowsSelectRestoreMarkAndDeleteAndTheSearchHidesThem)
{
    PanelsRestUiDockFixture f;
    ImageEditorViewModel& vm = f.vm();
    f.click(f.find<QToolButton>(QStringLiteral("image-editor-history-snapshot-create")));
    ASSERT_EQ(vm.documentLevel.namedHistorySnapshots.get().size(), 1u);
    const QUuid snapshot = vm.documentLevel.namedHistorySnapshots.get().front().id;
    // copy() makes a deep copy with pixels of its own, so the reference stays as it was whatever
    // is later written to the composite.
    const QImage composite = vm.currentImage().bitmap.copy();
    ImageEditorAlphaChannelOperations::createBlankAlphaChannel(vm);
    // The paint is made by hand around a direct change of the document: the undo step is recorded
    // while the old pixels are still there, and the history entry is appended once the red fill is
    // in.
    vm.recordUndoStep();
    vm.document.modify([](ImageEditorDocument& d) {
        QImage red = d.layers.front().image.bitmap.copy();
        red.fill(Qt::red);
        d.layers.editFront().image.bitmap = red;
    });
    vm.appendHistoryEntry(QStringLiteral("paint"));
    settle();
    // If the red fill did not reach the composite, the comparison after the restore would pass
    // without anything having been restored.
    ASSERT_NE(vm.currentImage().bitmap, composite);
    // Cleared so that the selection expected after the next click can only come from that click.
    vm.documentLevel.selectedHistorySnapshotID = std::nullopt;
    settle();

    f.click(f.await<QToolButton>(QStringLiteral("image-editor-history-snapshot-select-") + idText(snapshot)));
    EXPECT_EQ(vm.documentLevel.selectedHistorySnapshotID.get(), snapshot);
    f.click(f.await<QToolButton>(QStringLiteral("image-editor-history-snapshot-fill-source-") + idText(snapshot)));
    EXPECT_TRUE(isHistoryFillSourceSnapshot(vm, snapshot));

    f.click(f.await<QToolButton>(QStringLiteral("image-editor-history-snapshot-restore-") + idText(snapshot)));
    EXPECT_TRUE(vm.document.get().alphaChannels.empty()) << "the snapshot was taken before the channel";
    EXPECT_EQ(vm.currentImage().bitmap, composite) << "the canvas shows the snapshot's pixels again";
    EXPECT_EQ(vm.document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.snapshotRestore")));

    // A query matching no snapshot hides its rows; the clear button brings them back.
    auto* search = f.find<QLineEdit>(QStringLiteral("image-editor-history-search-field"));
    ASSERT_NE(search, nullptr);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("NO SUCH STEP"));
    settle();
    ASSERT_EQ(vm.workspace.historyQuery.get(), QStringLiteral("NO SUCH STEP"));
    EXPECT_TRUE(waitUntil(
        [&] { return !f.find<QWidget>(QStringLiteral("image-editor-history-snapshot-") + idText(snapshot)); }));
    f.click(f.await<QToolButton>(QStringLiteral("image-editor-history-search-clear")));
    EXPECT_TRUE(vm.workspace.historyQuery.get().isEmpty());

    f.click(f.await<QToolButton>(QStringLiteral("image-editor-history-snapshot-delete-") + idText(snapshot)));
    EXPECT_TRUE(vm.documentLevel.namedHistorySnapshots.get().empty());
    // The selection must not keep the id of a snapshot that is gone.
    EXPECT_FALSE(vm.documentLevel.selectedHistorySnapshotID.get().has_value());
}

// --- channels --------------------------------------------------------------

TEST(PanelsRestUi, ChannelRowsPreviewLoadAndSaveTheirChannel)
{
    PanelsRestUiDockFixture f;
    ImageEditorViewModel& vm = f.vm();
    // Three different bytes, so that a value read back tells which channel it came from: 200 is
    // red, 40 is green.
    test::fillSelectedLayers(vm, QColor(200, 40, 0));
    f.showChannels();
    auto* caption = f.await<QLabel>(QStringLiteral("image-editor-channels-caption"));
    const QString rgb = ImageEditorChannelPreviewImages::localizedTitle(ImageEditorChannelPreview::composite);
    const QString red = ImageEditorChannelPreviewImages::localizedTitle(ImageEditorChannelPreview::red);
    EXPECT_EQ(caption->text(), L10n::format(QStringLiteral("imageEditor.channel.previewing"), rgb));
    // The section for saved channels exists from the start and is merely hidden while there are
    // none, so its visibility is checked and not its presence.
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("image-editor-channels-saved"))->isVisibleTo(f.view.get()));
    EXPECT_TRUE(f.find<QPushButton>(QStringLiteral("image-editor-channels-create-blank"))->isEnabled());
    EXPECT_FALSE(f.find<QPushButton>(QStringLiteral("image-editor-channels-save-selection"))->isEnabled());
    const auto highlighted = [&](const char* channel) {
        return f.find<QWidget>(QStringLiteral("image-editor-channels-row-") + QLatin1String(channel))
            ->property("highlighted")
            .toBool();
    };
    EXPECT_TRUE(highlighted("composite"));

    const std::size_t entries = vm.document.get().history.size();
    f.click(f.find<QPushButton>(QStringLiteral("image-editor-channels-preview-red")));
    EXPECT_EQ(vm.readouts.selectedChannelPreview.get(), ImageEditorChannelPreview::red);
    EXPECT_EQ(caption->text(), L10n::format(QStringLiteral("imageEditor.channel.previewing"), red));
    EXPECT_TRUE(highlighted("red"));
    EXPECT_FALSE(highlighted("composite"));
    EXPECT_EQ(vm.document.get().history.size(), entries) << "a preview records nothing";

    // The green byte is 40: the whole canvas loads at that level.
    f.click(f.find<QToolButton>(QStringLiteral("image-editor-channels-load-green")));
    // A level of 40 out of 255 covers the pixels by only about 16 percent, and that still has to
    // count as a selection, which in turn enables the save button.
    EXPECT_TRUE(hasSelection(vm));
    EXPECT_TRUE(f.find<QPushButton>(QStringLiteral("image-editor-channels-save-selection"))->isEnabled());

    f.click(f.find<QToolButton>(QStringLiteral("image-editor-channels-save-red")));
    ASSERT_EQ(vm.document.get().alphaChannels.size(), 1u);
    // The saved mask holds the red byte, 200. Had the loaded selection been saved instead, this
    // would read 40.
    EXPECT_EQ(vm.document.get().alphaChannels.front().mask.alpha.data()[0], 200);
    EXPECT_TRUE(waitUntil(
        [&] { return f.find<QWidget>(QStringLiteral("image-editor-channels-saved"))->isVisibleTo(f.view.get()); }));

    f.click(f.find<QPushButton>(QStringLiteral("image-editor-channels-create-blank")));
    EXPECT_EQ(vm.document.get().alphaChannels.size(), 2u);
}

TEST(PanelsRestUi, AlphaChannelRowsSelectRenameAndRunTheirMenu)
{
    PanelsRestUiDockFixture f;
    ImageEditorViewModel& vm = f.vm();
    f.showChannels();
    ImageEditorAlphaChannelOperations::createBlankAlphaChannel(vm);
    settle();
    // A copy taken before any edit, so its name can serve further down as the stored name the
    // field must return to.
    const ImageEditorAlphaChannel channel = vm.document.get().alphaChannels.front();
    const QString id = idText(channel.id);

    // Both ids are cleared so that the tap alone can account for them; one tap has to set the
    // selection and the preview together.
    vm.readouts.selectedAlphaChannelID = std::nullopt;
    vm.readouts.previewedAlphaChannelID = std::nullopt;
    settle();
    f.click(f.await<QToolButton>(QStringLiteral("image-editor-channels-select-") + id));
    EXPECT_EQ(vm.readouts.selectedAlphaChannelID.get(), channel.id);
    EXPECT_EQ(vm.readouts.previewedAlphaChannelID.get(), channel.id);
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("image-editor-channels-caption"))->text(),
              L10n::format(QStringLiteral("imageEditor.channel.previewing"), channel.name));
    EXPECT_FALSE(
        f.find<QWidget>(QStringLiteral("image-editor-channels-row-composite"))->property("highlighted").toBool());

    // A name of only spaces is refused and the field shows the stored name.
    auto* field = f.await<QLineEdit>(QStringLiteral("image-editor-channels-name-") + id);
    field->setFocus();
    // With the old name selected the typed spaces replace it. Added to its end they would leave a
    // name that is not blank, and the refusal would not be tested.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("   "));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.alphaChannelNameInvalid")));
    EXPECT_EQ(f.await<QLineEdit>(QStringLiteral("image-editor-channels-name-") + id)->text(), channel.name);

    // The menu asks its conditions as it opens: without a selection only the
    // selection rows are off.
    auto* more = f.await<QToolButton>(QStringLiteral("image-editor-channels-more-") + id);
    QMenu* menu = more->menu();
    ASSERT_NE(menu, nullptr);
    // popup() returns at once, where exec() would hold the test in a loop of its own until the
    // menu closed. The menu is opened anew before each round of checks because its items are
    // enabled or disabled at that moment.
    const auto openMenu = [&] {
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
        settle();
    };
    // The items are found by object name, which is their action key, and not by position or by
    // translated title.
    const auto action = [&](const char* key) { return menu->findChild<QAction*>(QLatin1String(key)); };
    openMenu();
    // actions() counts the dividers as well, which gives 34.
    ASSERT_EQ(menu->actions().size(), 31 + 3) << "31 items and three dividers";
    EXPECT_TRUE(action("imageEditor.action.alphaChannelLoadSelection")->isEnabled());
    for (const char* key :
         {"imageEditor.action.alphaChannelUpdate", "imageEditor.action.alphaChannelSelectionAdd",
          "imageEditor.action.alphaChannelSelectionSubtract", "imageEditor.action.alphaChannelSelectionIntersect"})
        EXPECT_FALSE(action(key)->isEnabled()) << key;
    EXPECT_TRUE(action("imageEditor.action.alphaChannelApplyToMask")->isEnabled());
    // trigger() runs the item's handler without a mouse click, so the menu does not close by
    // itself and is closed by hand after it.
    action("imageEditor.action.alphaChannelInvert")->trigger();
    menu->close();
    settle();
    // A blank channel holds 0, and 255 - 0 is 255.
    EXPECT_EQ(vm.document.get().alphaChannels.front().mask.alpha.data()[0], 255);
    EXPECT_EQ(vm.document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.alphaChannelInvert")));

    // With a selection in place the update item, which was off at the first opening, must be on at
    // the next one.
    selectAll(vm);
    settle();
    openMenu();
    EXPECT_TRUE(action("imageEditor.action.alphaChannelUpdate")->isEnabled());
    action("imageEditor.action.alphaChannelDelete")->trigger();
    menu->close();
    settle();
    EXPECT_TRUE(vm.document.get().alphaChannels.empty());
    EXPECT_TRUE(waitUntil(
        [&] { return !f.find<QWidget>(QStringLiteral("image-editor-channels-saved"))->isVisibleTo(f.view.get()); }));
}

// --- quick filters ---------------------------------------------------------

// Whatever filter is picked, the panel's buttons show whole: a filter with
// more rows than the first one shown must not leave them cut to a strip.
TEST(PanelsRestUi, TheQuickFilterButtonsShowWholeForEveryFilter)
{
    PanelsRestUiDockFixture f;
    for (const ImageEditorFilter filter :
         {ImageEditorFilter::offset, ImageEditorFilter::lensCorrection, ImageEditorFilter::gaussianBlur}) {
        // The filters are switched within one window, so the panel has to refit its layout each
        // time instead of being built for the filter it shows.
        f.vm().filterControls.selectedFilter = filter;
        settle();
        auto* scroll = f.find<QScrollArea>(QStringLiteral("image-editor-quick-filter-scroll"));
        ASSERT_NE(scroll, nullptr);
        for (const char* name :
             {"image-editor-filter-apply", "image-editor-filter-layer-new", "image-editor-filter-smart-add"}) {
            auto* button = f.find<QPushButton>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            // The button's rectangle in the viewport's coordinates. Taken in the scrolled
            // content's own coordinates it could look whole while part of it was out of view.
            const QRect inView(button->mapTo(scroll->viewport(), QPoint()), button->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(inView)) << name << ' ' << int(filter);
        }
    }
}

TEST(PanelsRestUi, TheQuickFilterPanelPicksAFilterSetsItsParameterAndApplies)
{
    PanelsRestUiDockFixture f;
    ImageEditorViewModel& vm = f.vm();
    // Stripes: a blur or pixelate of one flat colour changes nothing.
    vm.document.modify([](ImageEditorDocument& document) {
        // Stripes three pixels wide: x from 0 to 2 is red, x from 3 to 5 is blue, since 4 / 3 is 1
        // and odd. A new QImage has undefined pixels, so the loops write every one. The logical
        // size is kept, and only the bitmap is replaced.
        for (ImageEditorLayer& layer : document.layers.editAll()) {
            QImage bitmap(layer.image.pixelSize(), workingFormat);
            for (int y = 0; y < bitmap.height(); ++y)
                for (int x = 0; x < bitmap.width(); ++x)
                    bitmap.setPixelColor(x, y, (x / 3) % 2 ? QColor(90, 140, 200) : QColor(250, 20, 10));
            layer.image = PlatformImage(layer.image.size, bitmap);
        }
    });
    settle();
    auto* panel = f.await<ImageEditorQuickFilterPanel>(QStringLiteral("image-editor-quick-filter-panel"));
    auto* popUp = panel->findChild<ImageEditorFilterPopUpButton*>();
    ASSERT_NE(popUp, nullptr);
    ASSERT_EQ(popUp->numberOfItems(), 23);
    auto* radius = f.await<QLineEdit>(QStringLiteral("image-editor-filter-quick-gaussian-blur-radius-value"));
    // No filter has been picked yet, so this also shows that the panel opens on the Gaussian blur
    // with a radius of 9.0.
    EXPECT_EQ(radius->text(),
              L10n::format(QStringLiteral("imageEditor.filter.gaussianBlurRadiusValue"), QStringLiteral("9.0")));
    // The slider's steps never land on 50; typing does.
    radius->setFocus(Qt::MouseFocusReason);
    settle();
    // A bare number replaces the formatted text. After Return the model holds 50.0 and the field
    // shows the value in its own format again.
    radius->selectAll();
    QTest::keyClicks(radius, QStringLiteral("50"));
    QTest::keyClick(radius, Qt::Key_Return);
    settle();
    EXPECT_EQ(vm.filterControls.effectiveFilterGaussianBlurRadius(), 50.0);
    EXPECT_EQ(radius->text(),
              L10n::format(QStringLiteral("imageEditor.filter.gaussianBlurRadiusValue"), QStringLiteral("50.0")));

    // The choice is passed as the enum's number, and the check below makes sure that the same
    // filter comes out in the model.
    popUp->userDidChooseItem(int(ImageEditorFilter::pixelate));
    settle();
    EXPECT_EQ(vm.filterControls.selectedFilter.get(), ImageEditorFilter::pixelate);
    auto* slider = f.await<QSlider>(QStringLiteral("image-editor-filter-quick-pixelate-cell-size"));
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    settle();
    EXPECT_EQ(vm.filterControls.filterPixelateCellSize.get(), 19.0);
    // The model keeps the size as a double, but the text is formatted from a whole number, so the
    // field reads 19 and not 19.0.
    EXPECT_EQ(f.await<QLineEdit>(QStringLiteral("image-editor-filter-quick-pixelate-cell-size-value"))->text(),
              L10n::format(QStringLiteral("imageEditor.filter.pixelateCellSizeValue"), qint64(19)));

    // Counted just before the click, because the edits above may have added entries of their own;
    // the filter has to add exactly one.
    const std::size_t entries = vm.document.get().history.size();
    f.click(f.find<QPushButton>(QStringLiteral("image-editor-filter-apply")));
    // The filter runs off the main thread in a window; it lands when done.
    EXPECT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(vm); }, 60000));
    EXPECT_EQ(vm.document.get().history.size(), entries + 1);
    EXPECT_EQ(vm.filterControls.lastAppliedFilter.get()->kind, ImageEditorFilter::pixelate);

    // This pointer is used again after the filter layer is made, to see the same button turn grey.
    auto* smart = f.find<QPushButton>(QStringLiteral("image-editor-filter-smart-add"));
    f.click(smart);
    EXPECT_EQ(vm.document.get().selectedLayer()->smartFilters.size(), 1u);

    const std::size_t layers = vm.document.get().layers.size();
    f.click(f.find<QPushButton>(QStringLiteral("image-editor-filter-layer-new")));
    EXPECT_EQ(vm.document.get().layers.size(), layers + 1);
    // A filter layer cannot take a smart filter; apply stays enabled.
    EXPECT_FALSE(smart->isEnabled());
    EXPECT_TRUE(f.find<QPushButton>(QStringLiteral("image-editor-filter-apply"))->isEnabled());
}

// --- the screen picker's menu entries ---------------------------------------

class PanelsRestUiMenuContext : public NiltCommandContext {
public:
    std::shared_ptr<ImageEditorViewModel> model = test::makeViewModel(QSizeF(20, 20));
    ImageEditorViewModel* viewModel() const override { return model.get(); }
};

// The context is declared before the menu built from its address, so it is still alive when an
// item is triggered and is destroyed after the menu.
TEST(PanelsRestUi, TheWindowMenuPicksAColourFromTheScreen)
{
    PanelsRestUiMenuContext context;
    const NiltMenu menu = buildWindowMenu(&context);
    for (const char* id :
         {"imageEditor.action.colorScreenSampleForeground", "imageEditor.action.colorScreenSampleBackground"}) {
        const NiltMenuItem* item = findMenuItem(menu.items, QLatin1String(id));
        ASSERT_NE(item, nullptr) << id;
        // A title equal to its own key would mean that no text was found for the item.
        EXPECT_NE(L10n::string(item->titleKey), item->titleKey);
    }
    // Without a desktop portal (as here) the status says so; the editor
    // never grabs the screen itself.
    ASSERT_TRUE(findMenuItem(menu.items, QStringLiteral("imageEditor.action.colorScreenSampleForeground"))->trigger());
    // trigger() only says that the item ran; the status text may arrive later through the event
    // loop, so it is waited for.
    EXPECT_TRUE(waitUntil([&] {
        return context.model->workspace.statusText.get()
               == L10n::string(QStringLiteral("imageEditor.status.screenColorPickerUnavailable"));
    }));
}

} // namespace
} // namespace nilt
