/*
 * Tests expanding and collapsing layer groups, from a row's context menu and for the whole
 * document. ExpansionEditor installs a small nested stack, and the tests read back the expanded
 * flags, selection, status text and undo depth. Applying a change alters the document, so the
 * order of the calls within a test matters.
 */
#include "layers/ImageEditorLayerGroupExpansion.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// G holds N1 (expanded) and N2 (collapsed), each with one layer; Flat is a
// group with only a pixel layer; A is selected.
struct ExpansionEditor {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel();
    // Bound to the object the pointer above owns, so viewModel has to stay declared first: members
    // are initialised in declaration order.
    ImageEditorViewModel& vm = *viewModel;
    std::map<QString, QUuid> ids;

    ExpansionEditor()
    {
        // The stack is built on a copy and installed in one assignment at the end, with its
        // selection already in place.
        ImageEditorDocument document = vm.document.get();
        // Takes the layer by value, so setting its parent leaves the caller's object alone. The
        // parent's id must be known already, as ids.at throws otherwise.
        const auto add = [&](ImageEditorLayer layer, const char* parent) {
            ids[layer.name] = layer.id;
            if (parent)
                layer.groupID = ids.at(parent);
            document.layers.push_back(layer);
        };
        const QSizeF size = document.canvasSize;
        ImageEditorLayer g = ImageEditorLayer::group("G", size);
        ImageEditorLayer n1 = ImageEditorLayer::group("N1", size);
        ImageEditorLayer n2 = ImageEditorLayer::group("N2", size);
        n2.isGroupExpanded = false;
        ImageEditorLayer flat = ImageEditorLayer::group("Flat", size);
        // Groups are pushed after their members, so their ids are entered ahead of time for the
        // members to refer to.
        ids["G"] = g.id;
        ids["N1"] = n1.id;
        ids["N2"] = n2.id;
        ids["Flat"] = flat.id;
        add(ImageEditorLayer::make("a1", size), "N1");
        add(n1, "G");
        add(ImageEditorLayer::make("a2", size), "N2");
        add(n2, "G");
        add(g, nullptr);
        add(ImageEditorLayer::make("f1", size), "Flat");
        add(flat, nullptr);
        add(ImageEditorLayer::make("A", size), nullptr);
        document.selectedLayerIDs = {ids["A"]};
        document.selectedLayerID = ids["A"];
        vm.document = std::move(document);
    }
    // An unknown name also gives false, so a misspelt one would pass for a collapsed group.
    bool expanded(const QString& name) const
    {
        for (const ImageEditorLayer& layer : vm.document.get().layers) {
            if (layer.name == name)
                return layer.isGroupExpanded;
        }
        return false;
    }
};

TEST(GroupExpansionContext, ItemsAreEnabledByTheNestedGroupsOnly)
{
    ExpansionEditor e;
    // Both directions are open for G: expanding would open N2, collapsing would close N1.
    EXPECT_TRUE(contextGroupExpansionWouldChange(e.vm, e.ids["G"], true));
    EXPECT_TRUE(contextGroupExpansionWouldChange(e.vm, e.ids["G"], false));
    EXPECT_FALSE(contextGroupExpansionWouldChange(e.vm, e.ids["Flat"], true));
    EXPECT_FALSE(contextGroupExpansionWouldChange(e.vm, e.ids["Flat"], false));
    // N2's own collapsed state does not count for its row.
    EXPECT_FALSE(contextGroupExpansionWouldChange(e.vm, e.ids["N2"], true));
}

TEST(GroupExpansionContext, ApplyingSelectsTheRowAndChangesEveryNestedGroup)
{
    ExpansionEditor e;
    const size_t undoDepth = e.vm.undoStack.size();
    ASSERT_TRUE(applyContextGroupExpansion(e.vm, e.ids["G"], true));
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, std::set<QUuid>{e.ids["G"]});
    EXPECT_TRUE(e.expanded("N2"));
    // Everything under G is open by now, so a second expand has nothing to change and reports
    // false.
    EXPECT_FALSE(applyContextGroupExpansion(e.vm, e.ids["G"], true));

    ASSERT_TRUE(applyContextGroupExpansion(e.vm, e.ids["G"], false));
    EXPECT_FALSE(e.expanded("G"));
    EXPECT_FALSE(e.expanded("N1"));
    // Three groups were closed: G itself, N1 and N2.
    EXPECT_EQ(e.vm.workspace.statusText.get(), L10n::format("imageEditor.status.layerGroupsCollapsed", 3));
    EXPECT_EQ(e.vm.undoStack.size(), undoDepth); // no undo step for expansion
}

TEST(GroupExpansion, CollapsingMovesTheSelectionToWhatStaysVisible)
{
    ExpansionEditor e;
    ImageEditorDocument document = e.vm.document.get();
    document.selectedLayerIDs = {e.ids["G"], e.ids["N1"]};
    document.selectedLayerID = e.ids["N1"];
    e.vm.document = std::move(document);
    collapseAllLayerGroups(e.vm);
    // N1 disappears inside the closed G, so it leaves the selection and G, already selected,
    // becomes the active layer in its place.
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, std::set<QUuid>{e.ids["G"]});
    EXPECT_EQ(e.vm.document.get().selectedLayerID, e.ids["G"]);
    // All groups are closed after the first call, so the second finds no work and reports a
    // failure.
    collapseAllLayerGroups(e.vm);
    EXPECT_EQ(e.vm.workspace.statusText.get(), L10n::string("imageEditor.status.operationFailed"));
}

} // namespace
} // namespace nilt
