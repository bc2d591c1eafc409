/*
 * Moves layers by drop, by stacking step and by key over small stacks, and checks the order,
 * parents and selection that result. Layer lists run from the bottom up with a group's entry after
 * its members, so an expected list reads in the opposite direction to the panel rows. The DropMove
 * tests work on bare lists, while the others run commands on a view model and read its document
 * back. A layer may sit between a group's members and its entry without belonging to the group, so
 * parents are checked beside the order.
 */
#include "LayerStack.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "layers/ImageEditorVisibleLayerMove.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::LayerStack;
using Direction = ImageEditorVisibleLayerMove::Direction;
using Placement = ImageEditorLayerDropPlacement;

TEST(DropMove, GathersTheMovableLayersAtTheSpot)
{
    LayerStack s;
    s.add("bg").isLocked = true;
    s.add("A");
    s.add("g1", "G");
    s.group("G").isGroupExpanded = false;
    s.add("B").locksPosition = true; // a partial lock does not stop a reorder
    s.add("C");
    // bg is locked and stays behind while the rest of the drag goes on. A and C land above g1, the
    // existing member, and keep their own order, so [bg, A, g1, G, B, C] becomes [bg, g1, A, C, G,
    // B]. The drop also opens the collapsed group.
    const auto result =
        ImageEditorVisibleLayerMove::apply(s.ids({"bg", "A", "C"}), {s.id("G"), Placement::insideGroup}, s.layers);
    ASSERT_TRUE(result);
    EXPECT_EQ(LayerStack::names(result->layers), QStringList({"bg", "g1", "A", "C", "G", "B"}));
    EXPECT_EQ(LayerStack::parentName(result->layers, "C"), "G");
    EXPECT_TRUE(LayerStack::find(result->layers, "G").isGroupExpanded);
    EXPECT_EQ(result->movableRoots, s.ids({"A", "C"}));

    const auto below = ImageEditorVisibleLayerMove::apply(s.ids({"B"}), {s.id("G"), Placement::below}, s.layers);
    ASSERT_TRUE(below);
    // Directly below the group's own entry, beside the group rather than in it.
    EXPECT_EQ(LayerStack::names(below->layers), QStringList({"bg", "A", "g1", "B", "G", "C"}));
    EXPECT_EQ(LayerStack::parentName(below->layers, "B"), "");
}

TEST(DropMove, RefusedDrops)
{
    LayerStack s;
    s.add("A");
    s.add("inner", "Nested");
    s.group("Nested", "G");
    s.group("G");
    s.add("x", "L");
    s.group("L").isLocked = true;
    struct Case {
        QStringList sources;
        const char* target;
        Placement placement;
    };
    const Case cases[] = {
        {{"A"}, "A", Placement::above}, // onto a dragged layer
        {{"G"}, "Nested", Placement::insideGroup}, // into its own nested group
        {{"A"}, "L", Placement::insideGroup}, // into a locked group
        {{"A"}, "x", Placement::above}, // beside a layer inside a locked group
        {{"x"}, "A", Placement::below}, // locked through its group
        {{"A"}, "inner", Placement::insideGroup}, // not a group
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_FALSE(ImageEditorVisibleLayerMove::apply(s.ids(c.sources), {s.id(c.target), c.placement}, s.layers))
            << i;
    }
    // Where it already is: no change, no result.
    EXPECT_FALSE(ImageEditorVisibleLayerMove::apply(s.ids({"G"}), {s.id("A"), Placement::above}, s.layers));
}

// Rows top first: A, G (expanded) with G1 and G2, B at the bottom.
struct StackEditor {
    // Declared before vm, because members are initialised in declaration order and the reference
    // binds to the object this pointer owns.
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel();
    ImageEditorViewModel& vm = *viewModel;
    // Keeps the names and ids of the starting stack. Moves in the document leave ids alone, so
    // s.id and s.ids still find the right layer afterwards.
    LayerStack s;

    StackEditor()
    {
        s.add("B");
        s.add("G2", "G");
        s.add("G1", "G");
        s.group("G");
        s.add("A");
        ImageEditorDocument document = vm.document.get();
        document.layers = s.layers;
        vm.document = std::move(document);
    }
    // The last name becomes the active layer, so the list must not be empty.
    void select(const QStringList& names)
    {
        ImageEditorDocument document = vm.document.get();
        document.selectedLayerIDs = s.ids(names);
        document.selectedLayerID = s.id(names.back());
        vm.document = std::move(document);
    }
    void setExpanded(bool expanded)
    {
        ImageEditorDocument document = vm.document.get();
        LayerStack::find(document.layers, "G").isGroupExpanded = expanded;
        vm.document = std::move(document);
    }
    QStringList names() const { return LayerStack::names(vm.document.get().layers); }
    QString parent(const QString& name) const { return LayerStack::parentName(vm.document.get().layers, name); }
};

// The planners of drops, stacking steps and group moves all refuse a result
// that this finds unchanged: order, parents and group expansion count, the
// rest of a layer does not.
TEST(DropMove, StructuralChangeIsOrderParentsAndExpansion)
{
    LayerStack s;
    s.add("A");
    s.add("m", "G");
    s.group("G");
    using Layers = ImageEditorDocumentLayers;
    // Each change runs on a fresh copy, so one case can't leak into the next and s.layers stays
    // the baseline.
    const auto changed = [&](auto change) {
        Layers after = s.layers;
        change(after);
        return ImageEditorVisibleLayerMove::hasStructuralChange(s.layers, after);
    };
    EXPECT_FALSE(changed([](Layers&) {}));
    EXPECT_FALSE(changed([](Layers& l) { LayerStack::find(l, "A").name = "renamed"; }));
    EXPECT_FALSE(changed([](Layers& l) { LayerStack::find(l, "A").isVisible = false; }));
    EXPECT_TRUE(changed([](Layers& l) { l.reorder({1, 0, 2}); }));
    EXPECT_TRUE(changed([](Layers& l) { LayerStack::find(l, "m").groupID.reset(); }));
    EXPECT_TRUE(changed([](Layers& l) { LayerStack::find(l, "G").isGroupExpanded = false; }));
    EXPECT_TRUE(changed([](Layers& l) { l.erase(l.begin()); }));
}

TEST(StackingOrder, StepsCrossGroupBoundariesOneLevelAtATime)
{
    StackEditor e;
    // B climbs from the bottom through the open group. The first step both enters G and passes G2,
    // the second passes G1 inside it, and the third passes G's own entry and returns B to the top
    // level.
    e.select({"B"});
    const auto up = [&] { moveSelectedLayersInDisplayedRows(e.vm, Direction::up); };
    up();
    EXPECT_EQ(e.names(), QStringList({"G2", "B", "G1", "G", "A"}));
    EXPECT_EQ(e.parent("B"), "G");
    up();
    EXPECT_EQ(e.names(), QStringList({"G2", "G1", "B", "G", "A"}));
    up();
    EXPECT_EQ(e.names(), QStringList({"G2", "G1", "G", "B", "A"}));
    EXPECT_EQ(e.parent("B"), "");
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, e.s.ids({"B"}));
    EXPECT_EQ(e.vm.workspace.statusText.get(), L10n::string("imageEditor.status.layerReordered"));
}

TEST(StackingOrder, ACollapsedGroupIsPassedInOneStep)
{
    StackEditor e;
    e.setExpanded(false);
    e.select({"A"});
    // A lands just below G's entry, above G1 in the list yet with no parent. Its row then lies
    // between G and B, as the members of a collapsed group have no rows.
    moveSelectedLayersInDisplayedRows(e.vm, Direction::down);
    EXPECT_EQ(e.names(), QStringList({"B", "G2", "G1", "A", "G"}));
    EXPECT_EQ(e.parent("A"), "");

    StackEditor expanded;
    expanded.select({"A"});
    moveSelectedLayersInDisplayedRows(expanded.vm, Direction::down);
    EXPECT_EQ(expanded.parent("A"), "G"); // the topmost member of the open group
}

TEST(StackingOrder, NothingToDoIsDisabledAndSilent)
{
    StackEditor e;
    e.select({"A"});
    // A is already the top row, so up is refused while down is allowed.
    const std::vector<QUuid> rows = layersPanelRowLayerIDs(e.vm);
    EXPECT_FALSE(canApplyStackingOrder(e.vm, rows, Direction::up, ImageEditorLayerStackExtent::oneStep));
    EXPECT_TRUE(canApplyStackingOrder(e.vm, rows, Direction::down, ImageEditorLayerStackExtent::allTheWay));
    const size_t undoDepth = e.vm.undoStack.size();
    // A move with no effect must not add an undo entry, or an undo would appear to do nothing; the
    // real move below adds exactly one.
    moveSelectedLayersToTop(e.vm, rows);
    EXPECT_EQ(e.vm.undoStack.size(), undoDepth);
    moveSelectedLayersToBottom(e.vm, rows);
    EXPECT_EQ(e.names(), QStringList({"A", "B", "G2", "G1", "G"}));
    EXPECT_EQ(e.vm.undoStack.size(), undoDepth + 1);
}

TEST(StackingOrder, DragReorderSelectsTheMovedLayers)
{
    StackEditor e;
    e.select({"G1"});
    // The sources are named A then B, but the result keeps their stacking order with B below A.
    // The moved layers also replace the earlier selection of G1.
    ASSERT_TRUE(reorderLayers(e.vm, e.s.ids({"A", "B"}), {e.s.id("G"), ImageEditorLayerDropPlacement::above}));
    EXPECT_EQ(e.names(), QStringList({"G2", "G1", "G", "B", "A"}));
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, e.s.ids({"A", "B"}));
    EXPECT_EQ(e.vm.document.get().selectedLayerID, e.s.id("A")); // the topmost moved layer
    EXPECT_FALSE(reorderLayers(e.vm, e.s.ids({"A"}), {e.s.id("B"), ImageEditorLayerDropPlacement::above}));
}

TEST(LayerNavigation, MovesAlongTheRowsWithoutWrapping)
{
    StackEditor e;
    e.setExpanded(false);
    ImageEditorDocument document = e.vm.document.get();
    document.selectedLayerIDs = e.s.ids({"G2"});
    document.selectedLayerID = e.s.id("G2"); // inside the collapsed group
    e.vm.document = std::move(document);
    using Nav = ImageEditorLayerSelectionNavigation;
    ASSERT_TRUE(navigateLayerSelection(e.vm, {Nav::Direction::below, false}));
    EXPECT_EQ(e.vm.document.get().selectedLayerID, e.s.id("B")); // the row below G's row
    EXPECT_EQ(e.vm.workspace.statusText.get(), L10n::format("imageEditor.status.layerKeyboardSelected", "B"));
    // B is the last row, so both a step down and a jump to the bottom return false instead of
    // going round to A.
    EXPECT_FALSE(navigateLayerSelection(e.vm, {Nav::Direction::below, false}));
    EXPECT_FALSE(navigateLayerSelection(e.vm, {Nav::Direction::bottom, false}));
    // The flag extends the selection: B stays and G, the next row up, joins it. Without the flag,
    // the jump to the top replaces both with A.
    ASSERT_TRUE(navigateLayerSelection(e.vm, {Nav::Direction::above, true}));
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, e.s.ids({"B", "G"}));
    EXPECT_EQ(e.vm.workspace.statusText.get(), L10n::format("imageEditor.status.layerRangeSelected", 2));
    ASSERT_TRUE(navigateLayerSelection(e.vm, {Nav::Direction::top, false}));
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, e.s.ids({"A"}));
    EXPECT_FALSE(navigateLayerSelection(e.vm, {Nav::Direction::above, false}));

    // With A selected, a jump to the bottom has B to go to, so it is the sidebar tab alone that
    // makes this call return false.
    e.vm.workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    EXPECT_FALSE(navigateLayerSelection(e.vm, {Nav::Direction::bottom, false}));
}

} // namespace
} // namespace nilt
