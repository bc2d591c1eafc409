/*
 * Checks the queries that tell whether a layer command can be offered, mostly by building a small
 * named stack, setting flags and a selection, and comparing the answers. The queries come in two
 * forms: one reads the selection in the view model, the other takes the id of a row. Tests change
 * one editor step by step, so later expectations depend on the edits above them.
 */
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "layers/SelectFixture.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::SelectEditor;

TEST(LayerAvailability, WholeDocumentTestsAreFalseWithoutLayers)
{
    SelectEditor e;
    using Query = bool (*)(const ImageEditorViewModel&);
    // The casts give the list a single element type, which the loop needs to deduce it, and settle
    // the signature meant for each name.
    for (Query query :
         {Query(hasVisibleLayers), Query(hasLayersHiddenInHierarchy), Query(hasLockedLayers), Query(hasUnlockedLayers),
          Query(hasHiddenLayers), Query(hasMaskedLayers), Query(hasStyledLayers), Query(hasClippingLayers),
          Query(hasSmartFilteredLayers), Query(isActiveLayerGroup), Query(canSelectParentGroup), Query(canMergeDown),
          Query(canStampSelectedLayers), Query(canMoveSelectedLayersUp)})
        EXPECT_FALSE(query(e.vm));
}

TEST(LayerAvailability, HiddenGroupCountsByItsOwnFlagAndInHierarchy)
{
    SelectEditor e;
    e.add("Member", "Group");
    e.group("Group");
    e.change("Group", [](ImageEditorLayer& l) { l.isVisible = false; });
    EXPECT_TRUE(hasHiddenLayers(e.vm));
    EXPECT_TRUE(hasLayersHiddenInHierarchy(e.vm));
    // No visible layer is left although the member's own flag was never turned off: the hidden
    // group counts for it.
    EXPECT_FALSE(hasVisibleLayers(e.vm));

    // Only the member hidden by the group: its own flag is on.
    e.change("Group", [](ImageEditorLayer& l) { l.isVisible = true; });
    // The group is shown again and the member's own flag is turned off, so here the member is
    // hidden by itself.
    e.change("Member", [](ImageEditorLayer& l) { l.isVisible = false; });
    e.select({"Member"}, "Member");
    EXPECT_TRUE(hasHiddenSelectedLayers(e.vm));
    EXPECT_FALSE(hasVisibleSelectedLayers(e.vm));
}

TEST(LayerAvailability, SelectAllIsOfferedUntilTheSelectionIsEveryLayerAndNothingElse)
{
    SelectEditor e;
    EXPECT_FALSE(canSelectAllObjects(e.vm)); // no layers
    e.add("A");
    e.add("B");
    e.add("C");
    struct Case {
        QStringList selected;
        bool offered;
    };
    const Case cases[] = {{{}, true}, {{"A"}, true}, {{"C"}, true}, {{"A", "C"}, true}, {{"A", "B", "C"}, false}};
    for (const Case& c : cases) {
        // The first name becomes the primary layer; an empty selection has none.
        e.select(c.selected, c.selected.isEmpty() ? QString() : c.selected.front());
        EXPECT_EQ(canSelectAllObjects(e.vm), c.offered) << c.selected.join(',').toStdString();
    }
    // Every layer, and an id that names none of them.
    e.edit([](ImageEditorDocument& document) { document.selectedLayerIDs.insert(QUuid::createUuid()); });
    // The set now holds four ids for three layers, so covering every layer is not enough to
    // withdraw the command.
    EXPECT_TRUE(canSelectAllObjects(e.vm));
}

TEST(LayerAvailability, SelectionQueries)
{
    SelectEditor e;
    e.add("Member", "Inner");
    e.group("Inner", "Outer");
    e.group("Outer");
    e.add("Top");
    e.change("Inner", [](ImageEditorLayer& l) { l.isGroupExpanded = false; });

    e.select({"Outer"}, "Outer");
    // Outer itself is still expanded and only Inner is collapsed, so one selected group answers
    // yes to both queries.
    EXPECT_TRUE(hasCollapsedSelectedGroups(e.vm)); // through the nested group
    EXPECT_TRUE(hasExpandedSelectedGroups(e.vm));
    EXPECT_TRUE(isActiveLayerGroup(e.vm));
    EXPECT_FALSE(canSelectParentGroup(e.vm));

    e.select({"Member"}, "Member");
    EXPECT_TRUE(canSelectParentGroup(e.vm));
    e.select({"Member", "Top"}, "Member");
    // Member is still primary and still has a parent, but Top beside it lies in no group.
    EXPECT_FALSE(canSelectParentGroup(e.vm));
}

TEST(LayerAvailability, DeleteAndCut)
{
    SelectEditor e;
    e.push(ImageEditorLayer::background(ImageEditorViewModel::makeClearImage(QSizeF(4, 4))));
    e.add("A");
    const QString background = e.vm.document.get().layers.front().name;
    e.select({background}, background);
    EXPECT_FALSE(canDeleteSelectedLayers(e.vm));
    EXPECT_FALSE(canDeleteContextLayers(e.vm, e.id(background)));
    // The selection is still the background: the row's id decides, not what is selected.
    EXPECT_TRUE(canDeleteContextLayers(e.vm, e.id("A")));

    EXPECT_TRUE(canCutLayers(e.vm, e.ids({"A"})));
    EXPECT_TRUE(canCutContextLayers(e.vm, e.id("A")));
    // Unlocked first, so the refusal below comes from taking both layers and not from a lock.
    e.change(background, [](ImageEditorLayer& l) { l.isLocked = false; });
    EXPECT_FALSE(canCutLayers(e.vm, e.ids({"A", background}))); // would leave no layer
    // A alone could be cut above; being among the layers in a live move is what refuses it now.
    e.vm.liveEdit.movingLayerIDs = e.ids({"A"});
    EXPECT_FALSE(canCutLayers(e.vm, e.ids({"A"})));
}

TEST(LayerAvailability, ContextFormsActOnTheRowsContextLayers)
{
    SelectEditor e;
    e.add("A");
    e.add("B");
    e.add("Member", "Group");
    e.group("Group");
    e.select({"A", "B"}, "B");
    EXPECT_TRUE(canGroupContextLayers(e.vm, e.id("A")));
    EXPECT_FALSE(canUngroupContextLayers(e.vm, e.id("A")));
    // Group is not part of the selection, so its row answers for itself and not for A and B.
    EXPECT_TRUE(canUngroupContextLayers(e.vm, e.id("Group")));
    EXPECT_TRUE(canDuplicateContextLayers(e.vm, e.id("Member")));
    EXPECT_FALSE(canDuplicateContextLayers(e.vm, QUuid::createUuid()));
    // A and B were added first and lie at the bottom, with layers above them and none below.
    EXPECT_TRUE(canMoveSelectedLayersUp(e.vm));
    EXPECT_FALSE(canMoveSelectedLayersDown(e.vm));
}

} // namespace
} // namespace nilt
