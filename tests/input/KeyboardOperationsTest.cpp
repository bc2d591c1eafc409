// What the single keys, Delete and the arrows do to the editor, headless.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerNudge.h"
#include "paint/ImageEditorToolOptionShortcuts.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/L10n.h"
#include "workspace/ImageEditorToolHintContent.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// A 40 × 30 canvas: the locked background and the edit layer of a new
// document, then a group holding a locked child, then a free layer on top.
struct LayerStack {
    // Declared before the ids because the constructor body reads them out of the fixture's
    // document.
    test::ViewModelFixture fixture{QStringLiteral("Stack"), 40, 30};
    QUuid background;
    QUuid edit;
    QUuid group;
    QUuid lockedChild;
    QUuid top;

    // Builds the layers bottom to top, giving the indices the tests rely on: 0 background, 1 edit,
    // 2 locked child, 3 group, 4 top. Inserting a layer here shifts those indices.
    LayerStack()
    {
        const ImageEditorDocument& document = fixture.model().document.get();
        background = document.layers[0].id;
        edit = document.layers[1].id;
        ImageEditorLayer groupLayer = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(40, 30));
        ImageEditorLayer child = ImageEditorLayer::make(QStringLiteral("Child"), QSizeF(10, 10));
        // Membership is carried by this id, not by nesting: the child sits in the same flat list,
        // directly before its group.
        child.groupID = groupLayer.id;
        child.isLocked = true;
        group = groupLayer.id;
        lockedChild = child.id;
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.layers.push_back(child);
            d.layers.push_back(groupLayer);
        });
        top = fixture.addSelectedLayer(ImageEditorLayer::make(QStringLiteral("Top"), QSizeF(8, 8)));
        // Drops whatever the setup recorded, so that a test can expect exactly one undo step after
        // one command.
        fixture.model().resetUndoHistory();
    }
    ImageEditorViewModel& model() { return fixture.model(); }
    const ImageEditorDocument& document() { return model().document.get(); }
    // The set must not be empty, since its first element becomes the primary layer. That element
    // is the smallest id in set order, not the first one the caller wrote.
    void select(std::set<QUuid> ids)
    {
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.selectedLayerIDs = ids;
            d.selectedLayerID = *ids.begin();
        });
    }
    std::vector<QUuid> ids()
    {
        std::vector<QUuid> result;
        for (const ImageEditorLayer& layer : document().layers)
            result.push_back(layer.id);
        return result;
    }
};

TEST(LayerDeletion, DeletesTheSelectionAsOneUndoStepAndSelectsTheLayerBelow)
{
    LayerStack stack;
    // A copy, because document() returns a reference that would show the state after the deletion.
    const ImageEditorDocument before = stack.document();
    ASSERT_TRUE(canDeleteSelectedLayers(stack.model()));
    ASSERT_TRUE(deleteSelectedLayers(stack.model()));
    // With top gone from index 4, the group at index 3 is the layer below it and takes the
    // selection.
    EXPECT_EQ(stack.ids(), (std::vector<QUuid>{stack.background, stack.edit, stack.lockedChild, stack.group}));
    EXPECT_EQ(stack.document().selectedLayerIDs, std::set<QUuid>{stack.group});
    EXPECT_EQ(stack.document().history.back().title, L10n::string(QStringLiteral("imageEditor.history.layerDelete")));
    EXPECT_EQ(stack.model().undoStack.size(), 1u);
    stack.model().undo();
    EXPECT_EQ(stack.ids(),
              (std::vector<QUuid>{stack.background, stack.edit, stack.lockedChild, stack.group, stack.top}));
    EXPECT_EQ(stack.document().selectedLayerIDs, before.selectedLayerIDs);
}

// The lock protects a layer that is selected itself, but not one that goes along with its group.
// Deleting {group, background} therefore removes group and child, and leaves the background.
TEST(LayerDeletion, AGroupTakesItsLockedChildrenWhileALockedLayerStays)
{
    LayerStack stack;
    stack.select({stack.group, stack.background});
    ASSERT_TRUE(deleteSelectedLayers(stack.model()));
    EXPECT_EQ(stack.ids(), (std::vector<QUuid>{stack.background, stack.edit, stack.top}));

    // Only locked layers selected: nothing to delete, no history.
    stack.select({stack.background});
    // Counted after the selection changed, so that the comparison covers the refused deletion
    // alone.
    const size_t steps = stack.model().undoStack.size();
    EXPECT_FALSE(canDeleteSelectedLayers(stack.model()));
    EXPECT_FALSE(deleteSelectedLayers(stack.model()));
    EXPECT_EQ(stack.model().undoStack.size(), steps);
}

TEST(LayerDeletion, APixelSelectionKeepsTheLayersAndTheLastLayerIsReplaced)
{
    LayerStack stack;
    stack.fixture.editDocument(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 4, 4)); });
    // While pixels are selected the command refuses, although an unlocked layer is selected too.
    // All five layers remain.
    EXPECT_FALSE(deleteSelectedLayers(stack.model()));
    EXPECT_EQ(stack.ids().size(), 5u);

    test::ViewModelFixture single(QStringLiteral("Single"), 12, 9);
    single.editDocument([](ImageEditorDocument& d) {
        d.layers.erase(d.layers.begin()); // only the edit layer is left
    });
    // Deleting the last layer succeeds but never leaves the document empty: a new layer takes its
    // place, numbered 1, covering the whole 12 × 9 canvas and selected.
    ASSERT_TRUE(deleteSelectedLayers(single.model()));
    const ImageEditorDocument& document = single.model().document.get();
    ASSERT_EQ(document.layers.size(), 1u);
    EXPECT_EQ(document.layers[0].name, L10n::format(QStringLiteral("imageEditor.layer.newName"), 1));
    EXPECT_EQ(document.layers[0].frame, QRectF(0, 0, 12, 9));
    EXPECT_EQ(document.selectedLayerID, document.layers[0].id);
}

TEST(LayerNudge, MovesTheSelectedLayersAndGroupContentsExceptLockedOnes)
{
    LayerStack stack;
    stack.select({stack.top, stack.edit});
    // Serves both halves of the test, because the undo below brings the layers back to exactly
    // this copy.
    const ImageEditorDocument before = stack.document();
    ASSERT_TRUE(nudgeSelectedLayers(stack.model(), 10, -1));
    EXPECT_EQ(stack.document().layers[4].frame, before.layers[4].frame.translated(10, -1));
    EXPECT_EQ(stack.document().layers[1].frame, before.layers[1].frame.translated(10, -1));
    // Two layers moved, one step: the nudge is recorded once for the selection, not once per
    // layer.
    EXPECT_EQ(stack.model().undoStack.size(), 1u);
    stack.model().undo();
    EXPECT_EQ(stack.document().layers, before.layers);

    // Inside a selected group only the unlocked layers move; a locked
    // selection alone reports the lock.
    stack.select({stack.group});
    // The nudge succeeds if something could move. The group's own frame shifts by 1 while its
    // locked child at index 2 stays where it was.
    ASSERT_TRUE(nudgeSelectedLayers(stack.model(), 1, 0));
    EXPECT_EQ(stack.document().layers[2].frame, before.layers[2].frame);
    EXPECT_EQ(stack.document().layers[3].frame, before.layers[3].frame.translated(1, 0));
    stack.select({stack.background});
    // When nothing can move the call returns false and explains itself in the status text.
    EXPECT_FALSE(nudgeSelectedLayers(stack.model(), 1, 0));
    EXPECT_EQ(stack.model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.layerLocked")));
}

TEST(ToolOptionKeys, ToolLettersBracketsAndDigits)
{
    test::ViewModelFixture f(QStringLiteral("Keys"), 8, 8);
    ImageEditorViewModel& model = f.model();
    // The upper-case letter selects the tool as well, so the lookup does not depend on case.
    selectToolForShortcutKey(model, u"B");
    EXPECT_EQ(model.tool.selectedTool.get(), ImageEditorTool::brush);
    cycleToolForShortcutKey(model, u"w"); // brush is not a wand tool: the first
    EXPECT_EQ(model.tool.selectedTool.get(), ImageEditorTool::magicWand);
    // Cycling goes on from the current tool and wraps after the last: magic wand, quick selection,
    // magic wand.
    cycleToolForShortcutKey(model, u"w");
    EXPECT_EQ(model.tool.selectedTool.get(), ImageEditorTool::quickSelection);
    cycleToolForShortcutKey(model, u"w");
    EXPECT_EQ(model.tool.selectedTool.get(), ImageEditorTool::magicWand);
    selectToolForShortcutKey(model, u"k"); // no such group
    EXPECT_EQ(model.tool.selectedTool.get(), ImageEditorTool::magicWand);

    // 96 and 1 act as the ends of the size range, and a step beyond either leaves the size as it
    // is.
    model.brush.brushSize = 96;
    adjustBrushSize(model, 1);
    EXPECT_EQ(model.brush.brushSize.get(), 96);
    model.brush.brushSize = 1;
    adjustBrushSize(model, -1);
    EXPECT_EQ(model.brush.brushSize.get(), 1);
    model.brush.hardness = 0.9;
    // 0.9 + 0.25 would be 1.15, which is held at 1.
    adjustBrushHardness(model, 0.25);
    EXPECT_EQ(model.brush.hardness.get(), 1);
    EXPECT_EQ(model.workspace.statusText.get(), optionsPanelSummary(model));

    // A digit stands for tens of percent, except that 0 means 100 percent and not zero.
    setToolOpacityFromDigit(model, 1);
    EXPECT_DOUBLE_EQ(model.brush.opacity.get(), 0.1);
    setToolOpacityFromDigit(model, 0);
    EXPECT_DOUBLE_EQ(model.brush.opacity.get(), 1.0);
    // Two percent is raised to the minimum of 5, which no single digit can fall below.
    setToolOpacityPercent(model, 2);
    EXPECT_DOUBLE_EQ(model.brush.opacity.get(), 0.05);
}

TEST(ToolHint, NamesTheToolOrTheComponentLibrary)
{
    test::ViewModelFixture f(QStringLiteral("Hint"), 8, 8);
    f.model().tool.selectedTool = ImageEditorTool::eraser;
    const ImageEditorToolHintContent tool = toolHintContent(f.model());
    EXPECT_EQ(tool.identifier, QStringLiteral("image-editor-selected-tool-hint"));
    EXPECT_EQ(tool.value, QStringLiteral("eraser"));
    EXPECT_EQ(tool.subtitle, L10n::string(QStringLiteral("imageEditor.tool.eraser.help")));

    // The eraser is still selected, yet the hint now describes the library: the tab takes
    // precedence over the tool.
    f.model().workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    const ImageEditorToolHintContent library = toolHintContent(f.model());
    EXPECT_EQ(library.identifier, QStringLiteral("image-editor-component-library-hint"));
    EXPECT_EQ(library.value, QStringLiteral("components"));
    EXPECT_EQ(toolHintBottomPadding(true), 4);
    EXPECT_EQ(toolHintBottomPadding(false), 8);
}

} // namespace
} // namespace nilt
