// The dock lists' shared rules: where a dropped row lands, what dropped
// text is accepted, and the saved-path operations behind the paths tab.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "vector/ImageEditorSavedPathOperations.h"
#include "workspace/panels/ImageEditorPanelListDrop.h"
#include "workspace/panels/ImageEditorPanelRenameDrafts.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Drop = ImageEditorPanelListDrop;

// The destination is an index in the list with the dragged row already taken out. Dropping row 0
// below row 2 aims at gap 3; less one for the row that left, that gives 2.
TEST(PanelListDrop, DestinationOfADraggedRow)
{
    using P = Drop::Placement;
    struct Case {
        int source, target;
        P placement;
        int count;
        // Empty means the drop moves nothing: the row would land in its own place, or the source
        // is not in the list, as with source 3 of three rows. Row 1 below row 0 aims at gap 1,
        // which is where it already is.
        std::optional<int> destination;
    };
    // Three rows, B (1) dragged: only above A and below C move it.
    const Case cases[] = {
        {1, 0, P::above, 3, 0},
        {1, 0, P::below, 3, std::nullopt},
        {1, 1, P::above, 3, std::nullopt},
        {1, 1, P::below, 3, std::nullopt},
        {1, 2, P::above, 3, std::nullopt},
        {1, 2, P::below, 3, 2},
        {2, 0, P::above, 3, 0},
        {0, 2, P::below, 3, 2},
        {0, 0, P::below, 1, std::nullopt},
        {3, 0, P::above, 3, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Drop::destinationIndex(c.source, c.target, c.placement, c.count), c.destination)
            << c.source << " onto " << c.target << (c.placement == P::below ? " below" : " above");
}

TEST(PanelListDrop, OnlyABareUuidIsADroppedRow)
{
    const QUuid id = QUuid::createUuid();
    EXPECT_EQ(Drop::parsePayload(Drop::payload(id)), id);
    // 32 hex digits and four hyphens make 36. QUuid::toString() adds braces by default, which
    // would make it 38.
    EXPECT_EQ(Drop::payload(id).size(), 36);
    // The payload is in upper case, while QUuid itself writes lower case, so the conversion has to
    // be made explicitly.
    EXPECT_EQ(Drop::payload(id), Drop::payload(id).toUpper());
    // The braced form is refused although QUuid can read it. A prefix naming another kind of drag,
    // a trailing space and an empty text are refused too, so stray text dropped on a list does not
    // pass for a row.
    for (const QString& text :
         {id.toString(), QStringLiteral("nilt-layer-comp:move:") + Drop::payload(id),
          Drop::payload(id) + QStringLiteral(" "), QString(), QStringLiteral("not a uuid at all, 36 characters!!")})
        EXPECT_FALSE(Drop::parsePayload(text)) << text.toStdString();
}

// The three paths have one-letter names, so joining them spells the order: "ABC" at the start,
// "CAB" once the last is moved to the front.
class SavedPathsTest : public ::testing::Test {
protected:
    SavedPathsTest()
    {
        f.editDocument([&](ImageEditorDocument& d) {
            for (const char* name : {"A", "B", "C"}) {
                ImageEditorSavedPath path;
                path.id = QUuid::createUuid();
                path.name = QString::fromLatin1(name);
                d.savedPaths.push_back(path);
            }
        });
    }
    ImageEditorViewModel& vm() { return f.model(); }
    QString names()
    {
        QString result;
        for (const auto& path : vm().document.get().savedPaths)
            result += path.name;
        return result;
    }
    // This looks up whatever sits at the index now. Take the id before a move, because afterwards
    // the same index names another path.
    QUuid id(int index) { return vm().document.get().savedPaths[std::size_t(index)].id; }
    test::ViewModelFixture f{QStringLiteral("Paths"), 8, 8};
};

TEST_F(SavedPathsTest, MovingReordersAsOneStepAndSelectsThePath)
{
    const QUuid c = id(2);
    const std::size_t steps = vm().undoStack.size();
    EXPECT_TRUE(moveSavedPath(vm(), c, 0));
    EXPECT_EQ(names(), QStringLiteral("CAB"));
    EXPECT_EQ(vm().document.get().selectedSavedPathID, c);
    // Reordering and selecting count as one undo step together.
    EXPECT_EQ(vm().undoStack.size(), steps + 1);
    EXPECT_EQ(vm().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.savedPathMoved"), QStringLiteral("C")));
    // A move to the place it already has returns false and adds no step, so a drop that changes
    // nothing cannot clutter the history.
    EXPECT_FALSE(moveSavedPath(vm(), c, 0)) << "its own place";
    // Three paths have destinations 0 to 2. The count itself is refused and not read as "at the
    // end", which matches the indexes destinationIndex gives.
    EXPECT_FALSE(moveSavedPath(vm(), c, 3));
    EXPECT_EQ(vm().undoStack.size(), steps + 1);
    vm().undo();
    EXPECT_EQ(names(), QStringLiteral("ABC"));
}

TEST_F(SavedPathsTest, RenameTrimsRefusesEmptyAndTheDraftFollowsTheStoredName)
{
    std::map<QUuid, QString> drafts;
    const QUuid a = id(0);
    drafts[a] = QStringLiteral("  Outline  ");
    // A draft that exists wins over the stored name passed last: the result is the typed
    // "Outline", without its spaces, and not "A".
    renameSavedPath(vm(), a, ImageEditorPanelRenameDrafts::text(drafts, a, QStringLiteral("A")));
    EXPECT_EQ(vm().document.get().savedPaths[0].name, QStringLiteral("Outline"));
    // Counted after the successful rename, so the comparison below covers the refused one alone.
    const std::size_t steps = vm().undoStack.size();
    // Three spaces trim to nothing, which counts as no name: the old name stays, no step is added
    // and the status asks for one.
    renameSavedPath(vm(), a, QStringLiteral("   "));
    EXPECT_EQ(vm().document.get().savedPaths[0].name, QStringLiteral("Outline"));
    EXPECT_EQ(vm().undoStack.size(), steps);
    EXPECT_EQ(vm().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.savedPathNameRequired")));
    // A fresh id belongs to no path, for example when a path is gone before its rename arrives.
    // That gets its own message.
    renameSavedPath(vm(), QUuid::createUuid(), QStringLiteral("X"));
    EXPECT_EQ(vm().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.savedPathMissing")));
}

TEST(HistorySnapshotDrafts, CommitStoresTheUniqueNameAndReloadsTheDraft)
{
    auto vm = test::makeViewModel();
    vm->createHistorySnapshot();
    vm->createHistorySnapshot();
    // This is a copy, so it keeps the names from before the commit. The stored name has to be
    // fetched again afterwards.
    const auto snapshots = vm->documentLevel.namedHistorySnapshots.get();
    ASSERT_EQ(snapshots.size(), 2u);
    // The second snapshot's draft asks for the name the first one already has, which forces the
    // commit to change it.
    std::map<QUuid, QString> drafts{{snapshots[1].id, snapshots[0].name}};
    ImageEditorPanelRenameDrafts::commitHistorySnapshotName(drafts, *vm, snapshots[1].id);
    const QString stored = vm->documentLevel.namedHistorySnapshots.get()[1].name;
    EXPECT_NE(stored, snapshots[0].name) << "made unique";
    // What was stored differs from what was typed, so the draft must be reloaded or the field
    // would show a name the snapshot does not have.
    EXPECT_EQ(drafts[snapshots[1].id], stored);

    drafts[snapshots[1].id] = QStringLiteral("   ");
    ImageEditorPanelRenameDrafts::commitHistorySnapshotName(drafts, *vm, snapshots[1].id);
    EXPECT_EQ(drafts[snapshots[1].id], stored) << "a refused name shows the old one again";
}

} // namespace
} // namespace nilt

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorTextBaseline.h"

namespace nilt {
namespace {

TEST(TextBaseline, ScaledFromTheImageToTheFrameAndKeptOnTheImage)
{
    struct Case {
        double ascenderBelowTop, imageHeight, frameHeight, expected;
    };
    // The result is ascender / image height × frame height, kept between 0 and the frame height.
    // 30 of 100 in a frame of 50 gives 15; 130 would give 65 and stops at 50; -4 stops at 0. An
    // image height below 1 counts as 1, so 0.75 in 0.5 shown at 10 gives 7.5, not 15. A negative
    // frame height is used by its size.
    const Case cases[] = {{30, 100, 50, 15},    {130, 100, 50, 50}, {0, 100, 50, 0},   {-4, 100, 50, 0},
                          {0.75, 0.5, 10, 7.5}, {30, 100, 0, 0},    {30, 100, -50, 15}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(textBaselineInFrame(c.ascenderBelowTop, c.imageHeight, c.frameHeight), c.expected)
            << c.ascenderBelowTop << " in " << c.imageHeight << " shown " << c.frameHeight;
    // The overload that takes a layer gives no baseline for one made without text.
    EXPECT_FALSE(textBaselineInFrame(ImageEditorLayer::make(QStringLiteral("Pixels"), {10, 10})));
}

} // namespace
} // namespace nilt
