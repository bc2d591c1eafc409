/*
 * Runs the layer commands against a whole view model and checks what they leave behind: the stack,
 * the selection, the undo depth and the status text. An Editor supplies the starting document and
 * finds layers by name, because their ids are made at run time. Setup follows one path: copy the
 * document out, edit the copy, assign it back. Undo depths are read after that setup, so a
 * comparison counts only what the commands add.
 */
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerHierarchyDuplication.h"
#include "layers/ImageEditorLayerLinks.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace nilt {
namespace {

// A view model over a starter document (locked background, "Layer 1") with
// three more pixel layers A, B, C on top.
struct Editor {
    // Has to stay above vm: members are initialised in the order they are declared, and the
    // reference binds to what this pointer owns.
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel();
    ImageEditorViewModel& vm = *viewModel;

    // push_back adds at the top of the stack, so the indices are Background 0, Layer 1 1, A 2, B 3
    // and C 4. Tests that call edit(2) rely on A being there.
    Editor()
    {
        ImageEditorDocument document = vm.document.get();
        for (const char* name : {"A", "B", "C"})
            document.layers.push_back(ImageEditorLayer::make(name, document.canvasSize));
        vm.document = std::move(document);
    }
    // The lowest layer wins when names repeat, and an unknown name gives a null id instead of
    // failing the test, so a misspelt name shows up only in later checks.
    QUuid id(const QString& name) const
    {
        for (const ImageEditorLayer& layer : vm.document.get().layers) {
            if (layer.name == name)
                return layer.id;
        }
        return {};
    }
    // The name must be in the stack, since the lookup is dereferenced unchecked. The result is a
    // copy: call again after a command to see its effect.
    ImageEditorLayer layer(const QString& name) const { return *layerWithID(vm, id(name)); }
    // The last name becomes the active layer: {"A", "B"} selects both and makes B active. An empty
    // list clears the selection and the active layer.
    void select(const QStringList& names)
    {
        ImageEditorDocument document = vm.document.get();
        document.selectedLayerIDs.clear();
        for (const QString& name : names)
            document.selectedLayerIDs.insert(id(name));
        document.selectedLayerID = names.isEmpty() ? std::nullopt : std::optional<QUuid>(id(names.back()));
        vm.document = std::move(document);
    }
    // Bottom to top, so the last name is the topmost layer.
    QStringList names() const
    {
        QStringList result;
        for (const ImageEditorLayer& layer : vm.document.get().layers)
            result << layer.name;
        return result;
    }
    QString status() const { return vm.workspace.statusText.get(); }
};

TEST(HierarchyCommands, DeleteDuplicateAndGroupAreOneUndoStepEach)
{
    struct Case {
        const char* name;
        std::function<bool(ImageEditorViewModel&)> command;
        QStringList after;
    };
    // With A and B selected, the copies and the new group both land directly above B, the topmost
    // selected layer, and C stays on top.
    const Case cases[] = {
        {"delete", deleteSelectedLayers, {"Background", "Layer 1", "C"}},
        {"duplicate", duplicateSelectedLayers, {"Background", "Layer 1", "A", "B", "A copy", "B copy", "C"}},
        {"group", groupSelectedLayers, {"Background", "Layer 1", "A", "B", "Group 1", "C"}},
    };
    for (const Case& c : cases) {
        Editor e;
        e.select({"A", "B"});
        // A full copy, taken after the selection is set, so that undo can be held to restoring the
        // selection as well as the layers.
        const ImageEditorDocument before = e.vm.document.get();
        const size_t undoDepth = e.vm.undoStack.size();
        const size_t historyLength = before.history.size();
        ASSERT_TRUE(c.command(e.vm)) << c.name;
        EXPECT_EQ(e.names(), c.after) << c.name;
        EXPECT_EQ(e.vm.undoStack.size(), undoDepth + 1) << c.name;
        EXPECT_EQ(e.vm.document.get().history.size(), historyLength + 1) << c.name;
        e.vm.undo();
        EXPECT_EQ(e.vm.document.get().layers, before.layers) << c.name;
        EXPECT_EQ(e.vm.document.get().selectedLayerIDs, before.selectedLayerIDs) << c.name;
    }
}

TEST(HierarchyCommands, RefusedCommandsRecordNothing)
{
    Editor e;
    e.select({"Background"});
    const size_t undoDepth = e.vm.undoStack.size();
    EXPECT_FALSE(deleteSelectedLayers(e.vm)); // the background is locked
    EXPECT_FALSE(groupSelectedLayers(e.vm));
    EXPECT_FALSE(ungroupSelectedLayers(e.vm));
    // Must stay the last of the refused commands: the status checked next is the one this call
    // sets, for a layer with no group.
    EXPECT_FALSE(moveSelectedLayersOutOfGroup(e.vm));
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.layerNotInGroup"));
    EXPECT_EQ(e.vm.undoStack.size(), undoDepth);
}

TEST(HierarchyCommands, DeletingEveryLayerLeavesOneFreshLayer)
{
    Editor e;
    ImageEditorDocument document = e.vm.document.get();
    // The starter background is locked and a locked layer refuses deletion, so it is unlocked
    // first to let the whole stack go.
    document.layers.editFront().isLocked = false;
    e.vm.document = std::move(document);
    e.select({"Background", "Layer 1", "A", "B", "C"});
    ASSERT_TRUE(deleteSelectedLayers(e.vm));
    ASSERT_EQ(e.names(), QStringList({L10n::format("imageEditor.layer.newName", 1)}));
    EXPECT_EQ(e.vm.document.get().selectedLayerID, e.vm.document.get().layers.front().id);
    // The anchor lives outside the document, so it has to be moved to the new layer separately;
    // otherwise it would keep the id of a deleted one.
    EXPECT_EQ(e.vm.documentLevel.layerSelectionAnchorID, e.vm.document.get().layers.front().id);
}

TEST(HierarchyCommands, LayerNamesAreArgumentsOfTheCopyFormat)
{
    Editor e;
    ImageEditorDocument document = e.vm.document.get();
    // Placeholders of several styles: if the name were pasted into the format before expansion,
    // they would be read as arguments and the name would come out changed.
    document.layers.editBack().name = QStringLiteral("50%d %@ %2$@");
    e.vm.document = std::move(document);
    e.select({"50%d %@ %2$@"});
    ASSERT_TRUE(duplicateSelectedLayers(e.vm));
    EXPECT_EQ(e.names().back(), QStringLiteral("50%d %@ %2$@ copy"));
}

TEST(HierarchyCommands, GroupNamesCountGroupsAndUngroupRestoresMembers)
{
    Editor e;
    e.select({"A"});
    ASSERT_TRUE(groupSelectedLayers(e.vm));
    e.select({"B", "C"});
    ASSERT_TRUE(groupSelectedLayers(e.vm));
    EXPECT_EQ(e.names(), QStringList({"Background", "Layer 1", "A", "Group 1", "B", "C", "Group 2"}));
    e.select({"Group 2"});
    ASSERT_TRUE(ungroupSelectedLayers(e.vm));
    EXPECT_EQ(e.names(), QStringList({"Background", "Layer 1", "A", "Group 1", "B", "C"}));
    // The freed members take over the selection from the dissolved group, and the topmost of them,
    // C, becomes active.
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, std::set<QUuid>({e.id("B"), e.id("C")}));
    EXPECT_EQ(e.vm.document.get().selectedLayerID, e.id("C"));
}

TEST(LayerLinks, LinkRepairsOneSidedLinksAndRefusesWhatIsDone)
{
    Editor e;
    ImageEditorDocument document = e.vm.document.get();
    document.layers.edit(2).linkedLayerIDs = {e.id("B")}; // A links B, B does not link A
    e.vm.document = std::move(document);
    EXPECT_TRUE(canLinkLayers(e.vm, {e.id("A"), e.id("B")}));
    ASSERT_TRUE(linkLayers(e.vm, {e.id("A"), e.id("B")}));
    EXPECT_EQ(e.layer("B").linkedLayerIDs, std::set<QUuid>{e.id("A")});

    const size_t undoDepth = e.vm.undoStack.size();
    EXPECT_FALSE(linkLayers(e.vm, {e.id("A"), e.id("B")}));
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.layerAlreadyLinked"));
    // The random id matches no layer, which leaves A alone, and a link needs two layers. This
    // refusal has its own status, so each is read before the next call replaces it.
    EXPECT_FALSE(linkLayers(e.vm, {e.id("A"), QUuid::createUuid()}));
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.layerLinkNeedsSelection"));
    EXPECT_EQ(e.vm.undoStack.size(), undoDepth);
}

TEST(LayerLinks, UnlinkingOneKeepsTheOthersLinkedAndSelectLinkedFollowsChains)
{
    Editor e;
    // Links all three pairwise, so taking B out still leaves A and C linked to each other.
    ASSERT_TRUE(linkLayers(e.vm, {e.id("A"), e.id("B"), e.id("C")}));
    ASSERT_TRUE(unlinkLayers(e.vm, {e.id("B")}));
    EXPECT_TRUE(e.layer("B").linkedLayerIDs.empty());
    EXPECT_EQ(e.layer("A").linkedLayerIDs, std::set<QUuid>{e.id("C")});

    // A has no direct link to B now; selecting from A reaches B only by going through C.
    ASSERT_TRUE(linkLayers(e.vm, {e.id("B"), e.id("C")})); // A - C - B
    e.select({"A"});
    const size_t undoDepth = e.vm.undoStack.size();
    selectLinkedLayers(e.vm);
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, std::set<QUuid>({e.id("A"), e.id("B"), e.id("C")}));
    EXPECT_EQ(e.vm.document.get().selectedLayerID, e.id("C")); // the topmost, not the old active layer
    EXPECT_EQ(e.vm.undoStack.size(), undoDepth);
    // All of the chain is already selected, so a second call finds nothing to add and reports no
    // links.
    selectLinkedLayers(e.vm);
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.layerNoLinks"));
}

TEST(LayerLinks, LinksToMissingLayersCountForNothing)
{
    Editor e;
    ImageEditorDocument document = e.vm.document.get();
    // One id that no layer has and A's own id: neither counts as a link, so the document as a
    // whole has none.
    document.layers.edit(2).linkedLayerIDs = {QUuid::createUuid(), document.layers[2].id};
    e.vm.document = std::move(document);
    EXPECT_FALSE(documentHasLinks(e.vm));
    unlinkAllLayers(e.vm);
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.layerNoLinks"));
}

TEST(LayerLockKinds, RawValuesAreExact)
{
    for (const ImageEditorLayerLockKind kind : allCases<ImageEditorLayerLockKind>())
        EXPECT_EQ(fromString<ImageEditorLayerLockKind>(toString(kind)), kind);
    // The round trip above would still pass if a spelling changed in both directions, so one is
    // pinned literally. Matching is case-sensitive: "Full" gives no kind.
    EXPECT_EQ(toString(ImageEditorLayerLockKind::transparentPixels), "transparentPixels");
    EXPECT_FALSE(fromString<ImageEditorLayerLockKind>(u"Full"));
}

TEST(LayerLockKinds, ContextItemsLookAtTheTargetsOwnFlags)
{
    Editor e;
    ImageEditorDocument document = e.vm.document.get();
    document.layers.push_back(ImageEditorLayer::solidColorFillLayer("Fill", document.canvasSize, 1, 0, 0));
    document.layers.push_back(ImageEditorLayer::group("G", document.canvasSize));
    document.layers.edit(2).locksPosition = true; // A: a partial lock only
    e.vm.document = std::move(document);
    using Kind = ImageEditorLayerLockKind;
    EXPECT_FALSE(canApplyContextLayerLock(e.vm, e.id("Fill"), Kind::pixels, true));
    EXPECT_FALSE(canApplyContextLayerLock(e.vm, e.id("G"), Kind::transparentPixels, true));
    EXPECT_FALSE(canApplyContextLayerLock(e.vm, e.id("Background"), Kind::full, true));
    EXPECT_FALSE(canApplyContextLayerLock(e.vm, QUuid::createUuid(), Kind::full, true));
    // A is not fully locked, yet its position lock alone is enough for the full unlock to be
    // offered, and applying it clears that partial lock.
    ASSERT_TRUE(canApplyContextLayerLock(e.vm, e.id("A"), Kind::full, false));

    e.select({"B", "C"});
    ASSERT_TRUE(applyContextLayerLock(e.vm, e.id("A"), Kind::full, false));
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, std::set<QUuid>{e.id("A")}); // the row outside the selection
    EXPECT_FALSE(e.layer("A").locksPosition);

    e.select({"B", "C"});
    // C is part of the selection, so the lock reaches B too. With A, outside the selection, the
    // command took A alone and selected it.
    ASSERT_TRUE(applyContextLayerLock(e.vm, e.id("C"), Kind::pixels, true));
    EXPECT_TRUE(e.layer("B").locksPixels);
    EXPECT_TRUE(e.layer("C").locksPixels);
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.layerPixelsLockSelected"));
}

// The panel's buttons ask after every edit whether the selection can be
// duplicated: with every layer of a large stack selected, the answer reads
// the first selected layer found, not the whole selection.
TEST(HierarchyCommands, WhetherTheSelectionDuplicatesReadsUpToTheFirstRoot)
{
    Editor e;
    ImageEditorDocument document = e.vm.document.get();
    for (int i = 0; i < 2000; ++i)
        document.layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), document.canvasSize));
    for (const ImageEditorLayer& layer : document.layers)
        document.selectedLayerIDs.insert(layer.id);
    e.vm.document = std::move(document);
    // The counter is a running total, so only the difference counts: at most one id read out of
    // the 2,005 selected.
    const std::int64_t read = ImageEditorLayerHierarchyDuplication::selectedIDsRead();
    EXPECT_TRUE(canDuplicateSelectedLayers(e.vm));
    EXPECT_LE(ImageEditorLayerHierarchyDuplication::selectedIDsRead() - read, 1);
    e.select({});
    EXPECT_FALSE(canDuplicateSelectedLayers(e.vm));
}

} // namespace
} // namespace nilt
