// History entries with their stored documents, and named snapshots.

#include "EditorTestSupport.h"

#include "document/ImageEditorRetainedMemory.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "platform/L10n.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <malloc.h>

#include <memory>

namespace nilt {
namespace {

using test::EditorFixture;
using test::selectedName;

// Built from the canvas size and zoom at the time of the call, so it is called after the edit
// whose status is checked.
QString readyText(const ImageEditorViewModel& vm)
{
    return L10n::format(QStringLiteral("imageEditor.status.ready"), vm.canvasSizeText(), vm.zoomPercentText());
}

// Copies the names in list order, so the result stays usable when the snapshot list changes later.
std::vector<QString> snapshotNames(const ImageEditorViewModel& vm)
{
    std::vector<QString> names;
    for (const ImageEditorHistorySnapshot& snapshot : vm.documentLevel.namedHistorySnapshots.get())
        names.push_back(snapshot.name);
    return names;
}

TEST(History, ACommittedEditSelectsItsEntryStoresItsDocumentAndKeepsTheComposite)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    // The step is recorded before the write, so it holds the document as it was before the edit.
    vm.recordUndoStep();
    vm.document.modify([](ImageEditorDocument& d) { d.layers.editBack().name = QStringLiteral("edited"); });
    // Asked for after the write, so this is the edited document's composite. Adding the entry must
    // keep it cached and not throw it away.
    const PlatformImage composite = vm.currentImage();
    // A text the entry has to replace; otherwise a ready text left from before would pass.
    vm.workspace.statusText = QStringLiteral("busy");
    vm.appendHistoryEntry(QStringLiteral("  Brush  "));

    const ImageEditorHistoryEntry& entry = f.doc().history.back();
    EXPECT_EQ(entry.title, QStringLiteral("  Brush  ")); // stored as given
    EXPECT_EQ(vm.documentLevel.selectedHistoryEntryID.get(), entry.id);
    ASSERT_TRUE(vm.historySnapshots.contains(entry.id));
    // The stored document already contains the new entry itself, since it equals the document
    // after the append.
    EXPECT_EQ(vm.historySnapshots.at(entry.id), f.doc());
    // Checked before the next line dereferences it.
    ASSERT_TRUE(vm.cachedCurrentImage);
    EXPECT_EQ(*vm.cachedCurrentImage, composite);
    EXPECT_EQ(vm.workspace.statusText.get(), readyText(vm));
    // The 2 counts the entry the document opened with and the new one.
    EXPECT_EQ(vm.historySummaryText(), L10n::format(QStringLiteral("imageEditor.history.summary"), 2, 1, 0));
}

TEST(History, FiltersMatchTrimmedQueriesRegardlessOfCase)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    // The fixture's rename titles its history entry with the new name, which gives the filter
    // something to find.
    f.rename(QStringLiteral("Brush"));
    f.rename(QStringLiteral("Eraser"));
    vm.createHistorySnapshot();
    const std::size_t all = f.doc().history.size();

    // Nothing is left of this query after trimming, and an empty query filters nothing out.
    vm.workspace.historyQuery = QStringLiteral(" \n\t ");
    EXPECT_EQ(vm.filteredHistoryEntries().size(), all);
    EXPECT_EQ(vm.filteredHistorySnapshots().size(), 1u);

    // Trimmed and compared without case, this finds "Brush" and not "Eraser".
    vm.workspace.historyQuery = QStringLiteral("  bRUSH\n");
    const std::vector<ImageEditorHistoryEntry> matches = vm.filteredHistoryEntries();
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches.front().title, QStringLiteral("Brush"));
    // The same query filters the snapshots too, and the one snapshot has a generated name that
    // does not match.
    EXPECT_TRUE(vm.filteredHistorySnapshots().empty());
}

TEST(History, RestoringAnEarlierEntryAppendsARevertAfterIt)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    const QString original = selectedName(f.doc());
    f.rename(QStringLiteral("a"));
    // Taken at once, because the next rename puts its own entry at the back.
    const QUuid entryA = f.doc().history.back().id;
    f.rename(QStringLiteral("b"));

    const ImageEditorDocument current = f.doc();
    const std::size_t steps = vm.undoStack.size();
    vm.restoreHistoryEntry(f.doc().history.back().id); // the last entry: nothing
    EXPECT_EQ(f.doc(), current);
    EXPECT_EQ(vm.undoStack.size(), steps);

    // Written straight to the document after entry a was stored. The restore has to keep this
    // setting as it is now and not take it from the stored document.
    vm.document.modify([](ImageEditorDocument& d) { d.areRulersVisible = false; });
    vm.restoreHistoryEntry(entryA);
    EXPECT_EQ(vm.undoStack.size(), steps + 1);
    EXPECT_EQ(selectedName(f.doc()), QStringLiteral("a"));
    EXPECT_FALSE(f.doc().areRulersVisible);
    // The list was opened, a, b and becomes opened, a, revert. Entry b leaves the list, and the
    // step recorded by the restore is the way back to it.
    ASSERT_EQ(f.doc().history.size(), 3u);
    EXPECT_EQ(f.doc().history[1].id, entryA);
    EXPECT_EQ(f.doc().history[2].title, L10n::string(QStringLiteral("imageEditor.history.revert")));
    // The selection goes to the new revert entry, not to the entry that was asked for.
    EXPECT_EQ(vm.documentLevel.selectedHistoryEntryID.get(), f.doc().history[2].id);
    // Makes sure that finding the name "a" above could not simply mean the layer never had another
    // name.
    EXPECT_NE(original, QStringLiteral("a"));
}

TEST(History, TruncatingAtEntryIOfNLeavesIEntriesAndUndoBringsThemBack)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    for (const char* name : {"a", "b", "c", "d"})
        f.rename(QString::fromLatin1(name));
    // A copy, since the list itself is about to be cut.
    const std::vector<ImageEditorHistoryEntry> full = f.doc().history; // 5 entries

    vm.truncateHistory(full.front().id); // the first entry: nothing
    EXPECT_EQ(f.doc().history, full);

    // Index 2 is the entry for "b", with opened and "a" before it.
    vm.documentLevel.selectedHistoryEntryID = full[2].id;
    ASSERT_TRUE(vm.canTruncateHistoryAtSelectedEntry());
    const std::size_t historyBefore = f.doc().history.size();
    vm.truncateHistoryAtSelectedEntry();
    // The selected entry goes along with those after it: b, c and d are cut, opened and a stay.
    EXPECT_EQ(f.doc().history.size(), 2u);
    EXPECT_EQ(vm.documentLevel.selectedHistoryEntryID.get(), full[1].id);
    // The document follows the cut and returns to the state of the last entry left.
    EXPECT_EQ(selectedName(f.doc()), QStringLiteral("a"));
    // Reports how many entries went: 5 - 2 = 3.
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.historyTruncated"), qint64(historyBefore - 2)));
    vm.undo();
    // Truncating is itself an undoable step, and undoing it restores all five entries.
    EXPECT_EQ(f.doc().history, full);
}

// An edit undone and replaced, or undone, redone and undone again, cycle
// after cycle: the history reaches one version of the edited pixels, and
// so much it keeps, not one more per cycle.
TEST(History, CyclesOfAnEditUndoneKeepOnlyTheVersionsTheHistoryReaches)
{
    // One version of the pixels is 256 x 256 x 4 = 262,144 bytes, large enough to stand out in the
    // retained count.
    constexpr int side = 256;
    struct Case {
        const char* name;
        bool redoesAndUndoesAgain;
    };
    for (const Case& c : {Case{"undone", false}, Case{"undone, redone and undone", true}}) {
        SCOPED_TRACE(c.name);
        EditorFixture f(side, side);
        ImageEditorViewModel& vm = f.viewModel;
        // A whole layer of new pixels, as a filter leaves it.
        const auto cycle = [&](int round) {
            f.edit(QStringLiteral("Blur"), [&](ImageEditorDocument& d) {
                QImage pixels(side, side, workingFormat);
                // Rounds 0 to 5 give the hues 0, 37, 74, 111, 148 and 185, so each round's pixels
                // differ and two versions can't pass for one.
                pixels.fill(QColor::fromHsv(round * 37 % 360, 200, 200));
                d.layers.editBack().image = PlatformImage(pixels);
            });
            // Leaves the edit on the redo stack, where the next round's edit replaces it.
            vm.undo();
            if (c.redoesAndUndoesAgain) {
                vm.redo();
                vm.undo();
            }
        };
        cycle(0);
        // Measured after a full cycle, so it already includes the one version that redo can still
        // reach.
        const std::int64_t heldAfterOne = retainedBytes();
        const std::size_t snapshotsAfterOne = vm.historySnapshots.size();
        // Shows that the count really sees the undone pixels; if it did not, the comparison after
        // the loop would hold for no reason.
        ASSERT_GE(heldAfterOne, std::int64_t(side) * side * 4);
        for (int round = 1; round <= 5; ++round)
            cycle(round);
        // Five more rounds may not add anything. A version kept per round would add 5 x 262,144
        // bytes.
        EXPECT_LE(retainedBytes(), heldAfterOne);
        EXPECT_EQ(vm.historySnapshots.size(), snapshotsAfterOne);
        // Each cycle ends undone, so the single step left is the one waiting to be redone.
        EXPECT_EQ(vm.undoStack.size() + vm.redoStack.size(), 1u);
    }
}

TEST(History, AReplacedRedoHistoryKeepsTheSnapshotsOfEveryEntryStillReached)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    const QUuid opened = f.doc().history.front().id;
    for (const char* name : {"a", "b", "c"})
        f.rename(QString::fromLatin1(name));
    const std::vector<ImageEditorHistoryEntry> full = f.doc().history; // opened, a, b, c
    // Two undos go back from c to a, leaving b and c to be redone until the next edit replaces
    // them.
    vm.undo();
    vm.undo();
    f.rename(QStringLiteral("d")); // b and c are out of reach

    EXPECT_TRUE(vm.historySnapshots.contains(opened));
    // Indexes follow the list above: 0 is opened, 1 is a, 2 is b and 3 is c.
    EXPECT_TRUE(vm.historySnapshots.contains(full[1].id));
    EXPECT_FALSE(vm.historySnapshots.contains(full[2].id));
    EXPECT_FALSE(vm.historySnapshots.contains(full[3].id));
    // Having the key is not enough; the stored document also has to restore.
    vm.restoreHistoryEntry(full[1].id);
    EXPECT_EQ(selectedName(f.doc()), QStringLiteral("a"));
}

TEST(History, ClearingLeavesOneEntryNoStepsAndTheSnapshots)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    f.rename(QStringLiteral("a"));
    vm.createHistorySnapshot();
    f.rename(QStringLiteral("b"));
    // Leaves a step to undo and one to redo, so the clear has both stacks to empty.
    vm.undo();
    vm.clearHistory();
    ASSERT_EQ(f.doc().history.size(), 1u);
    EXPECT_EQ(f.doc().history.front().title, L10n::string(QStringLiteral("imageEditor.history.currentState")));
    // These are the documents stored for history entries, and just the new entry's is left. The
    // named snapshots checked below are a separate list that the clear does not touch.
    EXPECT_EQ(vm.historySnapshots.size(), 1u);
    EXPECT_EQ(vm.documentLevel.selectedHistoryEntryID.get(), f.doc().history.front().id);
    EXPECT_FALSE(vm.canUndo());
    EXPECT_FALSE(vm.canRedo());
    EXPECT_EQ(vm.documentLevel.namedHistorySnapshots.get().size(), 1u);
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.historyCleared")));
}

TEST(History, NewSnapshotNamesCountFromOneAndAvoidTakenNames)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    const auto name = [](qint64 n) { return L10n::format(QStringLiteral("imageEditor.history.snapshotName"), n); };
    for (int i = 0; i < 3; ++i)
        vm.createHistorySnapshot();
    EXPECT_EQ(snapshotNames(vm), (std::vector<QString>{name(1), name(2), name(3)}));
    // Looks up the first id at each call, since each removal moves another snapshot to the front.
    const auto removeFirst = [&] { vm.deleteHistorySnapshot(vm.documentLevel.namedHistorySnapshots.get().front().id); };
    removeFirst(); // two left, so the next base name is "3", which is taken
    vm.createHistorySnapshot();
    // The base number is the count plus one, 2 + 1 = 3. That name is taken, so a suffix is added,
    // and suffixes start at 2.
    EXPECT_EQ(snapshotNames(vm).back(), name(3) + QStringLiteral(" 2"));
    removeFirst(); // "3" and "3 2" left
    vm.createHistorySnapshot();
    // Again two are left and the base is "3". Both it and "3 2" are taken, so the suffix moves on
    // to 3.
    EXPECT_EQ(snapshotNames(vm).back(), name(3) + QStringLiteral(" 3"));
    const QString taken = name(3) + QStringLiteral(" 2");
    // The suffix goes after the whole name, giving "3 2 2"; the number already at its end is not
    // counted up.
    EXPECT_EQ(vm.uniqueHistorySnapshotName(taken), taken + QStringLiteral(" 2"));
    // The optional id leaves one snapshot out of the comparison. Index 1 is the one that holds
    // this name, so it may keep it, as a rename to its own name needs.
    EXPECT_EQ(vm.uniqueHistorySnapshotName(taken, vm.documentLevel.namedHistorySnapshots.get()[1].id), taken);
}

TEST(History, RenamingTrimsRefusesBlankIgnoresTheSameNameAndMakesTakenNamesUnique)
{
    struct Case {
        const char* name;
        QString newName;
        QString expectedName; // of the renamed snapshot
        QString expectedStatusKey; // empty: the status is untouched
    };
    const Case cases[] = {
        {"blank", QStringLiteral(" \n "), QStringLiteral("first"),
         QStringLiteral("imageEditor.status.historySnapshotNameInvalid")},
        {"same name with spaces", QStringLiteral("  first "), QStringLiteral("first"), QString()},
        {"other snapshot's name", QStringLiteral("second"), QStringLiteral("second 2"),
         QStringLiteral("imageEditor.status.historySnapshotRenamed")},
        {"new name", QStringLiteral(" third "), QStringLiteral("third"),
         QStringLiteral("imageEditor.status.historySnapshotRenamed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        ImageEditorViewModel& vm = f.viewModel;
        vm.createHistorySnapshot();
        vm.createHistorySnapshot();
        const QUuid first = vm.documentLevel.namedHistorySnapshots.get()[0].id;
        const QUuid second = vm.documentLevel.namedHistorySnapshots.get()[1].id;
        vm.renameHistorySnapshot(first, QStringLiteral("first"));
        vm.renameHistorySnapshot(second, QStringLiteral("second"));
        // A marker that shows whether the rename touched the status at all.
        vm.workspace.statusText = QStringLiteral("before");
        // The first snapshot is always the one renamed, so "second" collides with the other one,
        // while "  first " trims to its own name and must not become "first 2".
        vm.renameHistorySnapshot(first, c.newName);
        EXPECT_EQ(vm.documentLevel.namedHistorySnapshots.get()[0].name, c.expectedName);
        // A rename that changes nothing is silent, a refused one shows a fixed text, and a
        // successful one shows the name as stored: typing "second" reports "second 2".
        if (c.expectedStatusKey.isEmpty())
            EXPECT_EQ(vm.workspace.statusText.get(), QStringLiteral("before"));
        else if (c.expectedStatusKey.endsWith(QStringLiteral("Invalid")))
            EXPECT_EQ(vm.workspace.statusText.get(), L10n::string(c.expectedStatusKey));
        else
            EXPECT_EQ(vm.workspace.statusText.get(), L10n::format(c.expectedStatusKey, c.expectedName));
    }
}

TEST(History, DuplicateGoesRightAfterItsSourceWithTheSourceDate)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    vm.createHistorySnapshot();
    vm.createHistorySnapshot();
    // A copy, because duplicating changes the list it comes from.
    const ImageEditorHistorySnapshot source = vm.documentLevel.namedHistorySnapshots.get()[0];
    vm.selectHistorySnapshot(source.id);
    vm.duplicateSelectedHistorySnapshot();
    const auto& snapshots = vm.documentLevel.namedHistorySnapshots.get();
    ASSERT_EQ(snapshots.size(), 3u);
    // The copy keeps the source's date but gets an id of its own, so the two can be selected and
    // deleted apart.
    EXPECT_EQ(snapshots[1].createdAt, source.createdAt);
    EXPECT_NE(snapshots[1].id, source.id);
    EXPECT_EQ(snapshots[1].name, L10n::format(QStringLiteral("imageEditor.history.snapshotCopyName"), source.name));
    // The selection moves from the source to the copy.
    EXPECT_EQ(vm.documentLevel.selectedHistorySnapshotID.get(), snapshots[1].id);
}

TEST(History, DeletingMovesTheSelectionOnlyWhenTheSelectedOneGoes)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    for (int i = 0; i < 3; ++i)
        vm.createHistorySnapshot();
    const auto id = [&](std::size_t i) { return vm.documentLevel.namedHistorySnapshots.get()[i].id; };
    // Taken before anything is deleted, since the indexes shift with each removal while the ids
    // stay.
    const QUuid a = id(0), b = id(1), c = id(2);
    vm.selectHistorySnapshot(b);
    vm.deleteHistorySnapshot(a); // not selected: the selection stays
    EXPECT_EQ(vm.documentLevel.selectedHistorySnapshotID.get(), b);
    vm.selectHistorySnapshot(c);
    vm.deleteSelectedHistorySnapshot(); // the last one: the new last is selected
    EXPECT_EQ(vm.documentLevel.selectedHistorySnapshotID.get(), b);
    vm.deleteSelectedHistorySnapshot(); // the only one: nothing selected
    EXPECT_FALSE(vm.documentLevel.selectedHistorySnapshotID.get());
}

TEST(History, SteppingThroughSnapshotsDoesNotWrap)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    vm.createHistorySnapshot();
    vm.createHistorySnapshot();
    const QUuid first = vm.documentLevel.namedHistorySnapshots.get()[0].id;
    vm.selectHistorySnapshot(first);
    // A marker: a step that goes nowhere must leave even the status text alone.
    vm.workspace.statusText = QStringLiteral("kept");
    EXPECT_FALSE(vm.canSelectPreviousHistorySnapshot());
    vm.selectPreviousHistorySnapshot();
    EXPECT_EQ(vm.workspace.statusText.get(), QStringLiteral("kept"));
    // Moves to the second of two snapshots, which is the last, so there is no next one.
    vm.selectNextHistorySnapshot();
    EXPECT_FALSE(vm.canSelectNextHistorySnapshot());
    // Set again because the selection that just succeeded may have written a status of its own.
    vm.workspace.statusText = QStringLiteral("kept");
    vm.selectNextHistorySnapshot();
    EXPECT_EQ(vm.workspace.statusText.get(), QStringLiteral("kept"));
}

TEST(History, RestoringASnapshotRecordsAStepAndShowsItsComposite)
{
    EditorFixture f(16, 12);
    ImageEditorViewModel& vm = f.viewModel;
    // A deep copy, so nothing painted later can reach the pixels used for the comparison.
    const QImage composite = vm.currentImage().bitmap.copy();
    vm.createHistorySnapshot();
    const ImageEditorHistorySnapshot snapshot = vm.documentLevel.namedHistorySnapshots.get()[0];
    // Changes the pixels, and the rename after it changes the name, so the restore has to bring
    // back both.
    f.edit(QStringLiteral("paint"),
           [](ImageEditorDocument& d) { d.layers.edit(0).image = test::solidImage(16, 12, Qt::red); });
    f.rename(QStringLiteral("later"));
    // If painting had not changed the composite, finding the old one after the restore would prove
    // nothing.
    ASSERT_NE(vm.currentImage().bitmap, composite);
    const std::size_t steps = vm.undoStack.size();
    vm.restoreHistorySnapshot(snapshot.id);
    // The restore can be undone like any other edit.
    EXPECT_EQ(vm.undoStack.size(), steps + 1);
    EXPECT_EQ(selectedName(f.doc()), selectedName(snapshot.document.document()));
    EXPECT_EQ(f.doc().history.back().title, L10n::string(QStringLiteral("imageEditor.history.snapshotRestore")));
    EXPECT_EQ(vm.currentImage().size, snapshot.renderedImage.size);
    EXPECT_EQ(vm.currentImage().bitmap, composite);
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.historySnapshotRestored"), snapshot.name));
}

// Snapshots cost what changed between them, counted as the bytes the
// process's heap holds: ten snapshots with a small stroke before each, on a
// canvas whose composite is 16 MiB, grow it by less than one composite.
TEST(History, SnapshotsBetweenSmallStrokesKeepNoWholeImages)
{
    constexpr int side = 2048;
    const auto heapBytes = [] {
        QCoreApplication::processEvents(); // the history tiles what it alone holds
        const struct mallinfo2 info = mallinfo2();
        // Both figures are needed: uordblks counts bytes in use in the ordinary heap, and hblkhd
        // counts the large blocks that malloc maps separately.
        return std::int64_t(info.uordblks + info.hblkhd);
    };
    {
        // A heap the count cannot see (another allocator's) proves nothing.
        const std::int64_t before = heapBytes();
        // Has to be alive during the second measurement. It is freed at the end of this block,
        // before the real measuring starts.
        const auto probe = std::make_unique<std::uint8_t[]>(std::size_t(side) * side * 4);
        if (heapBytes() - before < std::int64_t(side) * side * 4)
            GTEST_SKIP() << "the heap's in-use count is not this allocator's";
    }
    EditorFixture f(side, side);
    ImageEditorViewModel& vm = f.viewModel;
    vm.brush.brushSize = 25;
    const auto stroke = [&](int i) {
        // Lays the strokes out ten to a row, 97 pixels apart, with rows 131 apart. Stroke 9 starts
        // at (973, 100) and stroke 10 at (100, 231), so no stroke paints over another.
        const QPointF at(100 + 97 * (i % 10), 100 + 131 * (i / 10));
        commitPaintStroke(vm, {{at, std::nullopt, std::nullopt}, {at + QPointF(25, 0), std::nullopt, std::nullopt}},
                          ImageEditorPaintStrokeTool::brush);
    };
    // The first stroke leaves the layer as it was opened with the history.
    vm.createHistorySnapshot();
    stroke(0);
    // Measured after the first snapshot and stroke, so the opening layer's pixels kept by the
    // history are not charged to the ten snapshots that follow.
    const std::int64_t before = heapBytes();
    for (int i = 1; i <= 10; ++i) {
        stroke(i);
        vm.createHistorySnapshot();
    }
    // The snapshot taken before the first stroke and one after each of strokes 1 to 10.
    ASSERT_EQ(vm.documentLevel.namedHistorySnapshots.get().size(), 11u);
    // The limit is 2048 x 2048 x 4 bytes, or 16 MiB. Ten snapshots each holding a whole composite
    // would need 160 MiB.
    EXPECT_LT(heapBytes() - before, std::int64_t(side) * side * 4);
    // Index 5 was taken right after stroke 5. Restoring it shows that a snapshot kept this cheaply
    // still gives a full-size image.
    vm.restoreHistorySnapshot(vm.documentLevel.namedHistorySnapshots.get()[5].id);
    EXPECT_EQ(vm.currentImage().bitmap.size(), QSize(side, side));
}

TEST(History, UnknownIdsDoNothing)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    // Gives the snapshot calls a list that is not empty, so the unknown id is really searched for
    // and not found.
    vm.createHistorySnapshot();
    vm.workspace.statusText = QStringLiteral("kept");
    const ImageEditorDocument before = f.doc();
    const QUuid unknown = QUuid::createUuid();
    vm.selectHistoryEntry(unknown);
    vm.restoreHistoryEntry(unknown);
    vm.truncateHistory(unknown);
    vm.renameHistorySnapshot(unknown, QStringLiteral("x"));
    vm.restoreHistorySnapshot(unknown);
    vm.deleteHistorySnapshot(unknown);
    vm.selectHistorySnapshot(unknown);
    EXPECT_EQ(f.doc(), before);
    // Holds for the snapshot made above as well: creating one records no undo step.
    EXPECT_TRUE(vm.undoStack.empty());
    EXPECT_EQ(vm.workspace.statusText.get(), QStringLiteral("kept"));
}

TEST(History, ApplyHandsAFreshCompositeToTheCallbackThenCompletes)
{
    // Declared before the view model, as are the two variables its callback writes to, so all of
    // them outlive it.
    test::ScratchDefaults defaults;
    std::vector<std::string> calls;
    PlatformImage applied;
    ImageEditorViewModel vm(QStringLiteral("apply"), test::solidImage(4, 3, Qt::red), defaults.get(),
                            [&](const PlatformImage& image) {
                                calls.push_back("apply");
                                applied = image;
                            });
    vm.applyRenderedImage([&] { calls.push_back("done"); });
    // Checked straight after the call with no event loop run, so both callbacks have to be called
    // before it returns, and in this order.
    EXPECT_EQ(calls, (std::vector<std::string>{"apply", "done"}));
    // Stops here if no picture arrived, before a pixel is read from it.
    ASSERT_TRUE(applied.hasBitmap());
    EXPECT_EQ(applied.bitmap.pixelColor(1, 1), QColor(Qt::red));
}

} // namespace
} // namespace nilt
