// The layer selection commands as the editor window offers them: the Select
// menu's items with their enabled state and key equivalent, and the keyboard
// navigation that steps the active layer.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "input/ImageEditorKeyboardShortcutAction.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/workspace/ImageEditorKeyboardShortcutMonitor.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// One editor window on its starter document plus layers A and B (B active
// and alone selected), shown and active.
struct LayerSelectWindowFixture : test::EditorWindowFixture {
    LayerSelectWindowFixture() : EditorWindowFixture({.focus = Focus::nothing})
    {
        ImageEditorDocument document = model().document.get();
        for (const char* name : {"A", "B"})
            document.layers.push_back(ImageEditorLayer::make(name, document.canvasSize));
        document.selectedLayerIDs = {document.layers.back().id};
        document.selectedLayerID = document.layers.back().id;
        model().document = std::move(document);
        view().setFocus();
        settle();
    }
    QAction* item(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    // The layer selection commands are the Layer menu's.
    QMenu* layerMenu() const { return window->findChild<QMenu*>(QStringLiteral("imageEditor.menu.layer")); }
    // The enabled state as the open menu shows it.
    bool enabledWhenShown(const char* name) const
    {
        emit layerMenu()->aboutToShow();
        const bool enabled = item(name)->isEnabled();
        emit layerMenu()->aboutToHide();
        return enabled;
    }
    QStringList selected() const
    {
        QStringList result;
        for (const ImageEditorLayer& layer : model().document.get().layers) {
            if (model().document.get().selectedLayerIDs.contains(layer.id))
                result << layer.name;
        }
        return result;
    }
    QString active() const
    {
        const std::optional<ImageEditorLayer> layer = model().document.get().selectedLayer();
        return layer ? layer->name : QString();
    }
};

TEST(LayerSelectWindow, AllLayersByKeyAndDeselectFromTheMenu)
{
    LayerSelectWindowFixture f;
    ASSERT_NE(f.layerMenu(), nullptr);
    ASSERT_NE(f.item("imageEditor.action.layerSelectAll"), nullptr);
    const size_t undoDepth = f.model().undoStack.size();

    f.type(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(f.selected(), QStringList({"Background", "Layer 1", "A", "B"}));
    EXPECT_EQ(f.active(), "B");
    EXPECT_EQ(f.model().undoStack.size(), undoDepth);

    EXPECT_TRUE(f.enabledWhenShown("imageEditor.action.layerSelectionClear"));
    f.item("imageEditor.action.layerSelectionClear")->trigger();
    settle();
    EXPECT_TRUE(f.selected().isEmpty());
    EXPECT_EQ(f.active(), QString());

    // Nothing selected: the items that need a selection or an active layer grey out.
    for (const char* name : {"imageEditor.action.layerSelectionClear", "imageEditor.action.layerSelectSameKind",
                             "imageEditor.action.layerSelectSimilar", "imageEditor.action.layerSelectSameLabelColor"})
        EXPECT_FALSE(f.enabledWhenShown(name)) << name;
    EXPECT_TRUE(f.enabledWhenShown("imageEditor.action.layerSelectAll"));
    EXPECT_TRUE(f.enabledWhenShown("imageEditor.action.layerSelectionInvert"));

    // A disabled item's trigger does nothing even if it reaches the handler.
    f.item("imageEditor.action.layerSelectionInvert")->trigger();
    settle();
    EXPECT_EQ(f.selected().size(), 4);
}

TEST(LayerSelectWindow, LockedLayersAndSameKindFromTheMenu)
{
    LayerSelectWindowFixture f;
    f.item("imageEditor.action.layerSelectLocked")->trigger();
    settle();
    EXPECT_EQ(f.selected(), QStringList({"Background"}));
    EXPECT_FALSE(f.view().viewModel().workspace.statusText.get().isEmpty());

    f.item("imageEditor.action.layerSelectSameKind")->trigger();
    settle();
    EXPECT_EQ(f.selected(), QStringList({"Background", "Layer 1", "A", "B"}));
}

// The key monitor resolves Alt+[ and Alt+] (with Shift to extend) to this
// action; the window test drives the action as the monitor hands it on.
TEST(LayerSelectWindow, NavigationStepsTheActiveLayerAlongTheRows)
{
    LayerSelectWindowFixture f;
    using Direction = ImageEditorLayerSelectionNavigation::Direction;
    const auto step = [&](Direction direction, bool extending) {
        f.view().keyboardMonitor()->perform(
            ImageEditorKeyboardShortcutAction{ImageEditorKeyboardShortcutActionCase::navigateLayerSelection,
                                              ImageEditorLayerSelectionNavigation{direction, extending}});
        settle();
    };
    step(Direction::below, false);
    EXPECT_EQ(f.active(), "A");
    EXPECT_EQ(f.selected(), QStringList({"A"}));
    step(Direction::below, true);
    EXPECT_EQ(f.selected(), QStringList({"Layer 1", "A"}));
    step(Direction::above, false);
    EXPECT_EQ(f.selected(), QStringList({"A"}));
    EXPECT_TRUE(f.enabledWhenShown("imageEditor.action.layerSelectionClear"));
}

} // namespace
} // namespace nilt
