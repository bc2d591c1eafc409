/*
 * Drives the group disclosure toggle and the expand and collapse commands on a nested stack of
 * groups, then reads back the expansion flags, the selection, the status text and the undo depth.
 * The toggle takes a row and an Option flag, while the commands work from the selected layers.
 * Expansion counts as view state, so the toggle may move the selection and end mask editing, yet
 * it adds no undo step.
 */
#include "MaskEditor.h"

#include "layers/ImageEditorLayerGroupExpansion.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// G holds N1 (expanded, with a1) and N2 (collapsed, with a2); A lies above.
struct Nested : test::MaskEditor {
    Nested()
    {
        add("a1", "N1");
        group("N1", "G");
        add("a2", "N2");
        group("N2", "G");
        group("G");
        add("A");
        // N2 starts closed so that a collapse of everything under G has one group that does not
        // change.
        change("N2", [](ImageEditorLayer& layer) { layer.isGroupExpanded = false; });
    }
};

TEST(GroupDisclosure, OptionClickCollapsesTheGroupAndItsNestedGroups)
{
    Nested e;
    e.select({"A"}, "A");
    const size_t undo = e.vm.undoStack.size();
    toggleGroupExpanded(e.vm, e.id("G"), true);
    EXPECT_FALSE(e["G"].isGroupExpanded);
    EXPECT_FALSE(e["N1"].isGroupExpanded);
    // G and N1 closed and N2 was closed already, so the count is 2 and not 3.
    EXPECT_EQ(e.status(), L10n::format(QStringLiteral("imageEditor.status.layerGroupsCollapsed"), 2));
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, std::set{e.id("A")});
    EXPECT_EQ(e.vm.undoStack.size(), undo); // expansion is no edit

    // A plain click flips the group alone and leaves the status alone.
    e.vm.workspace.statusText = QStringLiteral("ready");
    toggleGroupExpanded(e.vm, e.id("G"), false);
    EXPECT_TRUE(e["G"].isGroupExpanded);
    EXPECT_FALSE(e["N1"].isGroupExpanded);
    EXPECT_EQ(e.status(), QStringLiteral("ready"));

    toggleGroupExpanded(e.vm, e.id("A"), true); // not a group: nothing
    EXPECT_EQ(e.status(), QStringLiteral("ready"));
}

TEST(GroupDisclosure, CollapsingOverTheActiveLayerSelectsTheGroup)
{
    Nested e;
    e.select({"a1"}, "a1");
    e.vm.readouts.isEditingLayerMask = true;
    toggleGroupExpanded(e.vm, e.id("N1"), false);
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, std::set{e.id("N1")});
    EXPECT_EQ(e.vm.document.get().selectedLayerID, e.id("N1"));
    EXPECT_FALSE(e.vm.readouts.isEditingLayerMask.get());

    // With a layer outside still selected, the topmost kept layer is active.
    toggleGroupExpanded(e.vm, e.id("N1"), false);
    // The call above opened N1 again, so the next toggle closes it over the active a1 a second
    // time.
    e.select({"a1", "A"}, "a1");
    toggleGroupExpanded(e.vm, e.id("N1"), false);
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, (std::set{e.id("N1"), e.id("A")}));
    // N1 takes the place of a1 in the selection and A stays. A lies above N1, so A becomes active.
    EXPECT_EQ(e.vm.document.get().selectedLayerID, e.id("A"));
}

TEST(GroupExpansionCommands, AvailableOnlyWhenASelectedGroupWouldChange)
{
    Nested e;
    e.select({"A"}, "A");
    EXPECT_FALSE(canExpandSelectedLayerGroups(e.vm));
    expandAllLayerGroups(e.vm);
    EXPECT_EQ(e.status(), L10n::string(QStringLiteral("imageEditor.status.operationFailed")));
    e.select({"G"}, "G");
    // Both directions are open at once: N2 inside G can still expand, while G and N1 can still
    // collapse.
    EXPECT_TRUE(canExpandSelectedLayerGroups(e.vm));
    EXPECT_TRUE(canCollapseSelectedLayerGroups(e.vm));
    expandAllLayerGroups(e.vm);
    EXPECT_TRUE(e["N2"].isGroupExpanded);
    EXPECT_FALSE(canExpandSelectedLayerGroups(e.vm));
}

} // namespace
} // namespace nilt
