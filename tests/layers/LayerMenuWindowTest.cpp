// The layer stack commands through a real editor window, as a user reaches
// them: the keys of the Layer menu, and its items as the menu shows them.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// One editor window on its starter document (a locked background and the
// selected edit layer), shown and active.
struct WindowFixture : test::EditorWindowFixture {
    const ImageEditorDocumentLayers& layers() const { return model().document.get().layers; }
    QStringList names() const
    {
        QStringList result;
        for (const ImageEditorLayer& layer : layers())
            result << layer.name;
        return result;
    }
    QMenu* layerMenu() const { return window->findChild<QMenu*>(QStringLiteral("imageEditor.menu.layer")); }
    // Opens the Layer menu (and the submenu holding the item) as a click on
    // the menu bar would, and answers whether the item shows enabled.
    bool isShownEnabled(const char* key) const
    {
        QAction* action = window->findChild<QAction*>(QString::fromLatin1(key));
        EXPECT_NE(action, nullptr) << key;
        if (!action)
            return false;
        layerMenu()->popup(window->mapToGlobal(QPoint(10, 10)));
        settle();
        // The open menu has filled its submenus; the one listing the item
        // opens too.
        QMenu* menu = layerMenu();
        for (QMenu* submenu : layerMenu()->findChildren<QMenu*>()) {
            if (submenu->actions().contains(action))
                menu = submenu;
        }
        if (menu != layerMenu())
            menu->popup(window->mapToGlobal(QPoint(40, 40)));
        settle();
        const bool enabled = action->isEnabled();
        if (menu != layerMenu())
            menu->hide();
        layerMenu()->hide();
        settle();
        return enabled;
    }
    void choose(const char* key) const
    {
        ASSERT_TRUE(isShownEnabled(key)) << key;
        window->findChild<QAction*>(QString::fromLatin1(key))->trigger();
        settle();
    }
};

TEST(LayerMenuWindow, NewDuplicateGroupAndDeleteKeysAreOneUndoStepEach)
{
    WindowFixture f;
    const ImageEditorDocumentLayers start = f.layers();
    const size_t undoDepth = f.model().undoStack.size();

    f.type(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.names(), QStringList({"Background", "Layer 1", "Layer 2"}));
    EXPECT_EQ(f.model().document.get().selectedLayer()->name, QStringLiteral("Layer 2"));
    EXPECT_EQ(f.model().undoStack.size(), undoDepth + 1);

    f.type(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(f.names(), QStringList({"Background", "Layer 1", "Layer 2", "Layer 2 copy"}));
    EXPECT_EQ(f.model().undoStack.size(), undoDepth + 2);

    f.type(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(f.names(), QStringList({"Background", "Layer 1", "Layer 2", "Layer 2 copy", "Group 1"}));
    EXPECT_EQ(f.layers()[3].groupID, f.layers()[4].id);
    EXPECT_EQ(f.model().undoStack.size(), undoDepth + 3);

    f.type(Qt::Key_Delete);
    EXPECT_EQ(f.names(), QStringList({"Background", "Layer 1", "Layer 2"}));
    EXPECT_EQ(f.model().undoStack.size(), undoDepth + 4);

    // Four presses, four steps back to the start.
    for (int step = 0; step < 4; ++step)
        f.type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.layers(), start);

    // A key still works after the menu showed its item disabled.
    EXPECT_TRUE(f.isShownEnabled("imageEditor.action.layerNew"));
    ImageEditorDocument document = f.model().document.get();
    document.selectedLayerIDs.clear();
    f.model().document = std::move(document);
    EXPECT_FALSE(f.isShownEnabled("imageEditor.action.layerGroupSelected"));
    document = f.model().document.get();
    document.selectedLayerIDs = {document.layers[1].id};
    f.model().document = std::move(document);
    f.type(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(f.names(), QStringList({"Background", "Layer 1", "Group 1"}));
}

TEST(LayerMenuWindow, HidingShowingAndLockingFromTheLayerMenu)
{
    WindowFixture f;
    const QUuid edit = f.layers()[1].id;

    EXPECT_FALSE(f.isShownEnabled("imageEditor.action.layerShowSelected"));
    EXPECT_FALSE(f.isShownEnabled("imageEditor.action.layerShowAll"));
    f.choose("imageEditor.action.layerHideSelected");
    EXPECT_FALSE(f.layers()[1].isVisible);
    f.choose("imageEditor.action.layerShowAll");
    EXPECT_TRUE(f.layers()[1].isVisible);

    EXPECT_FALSE(f.isShownEnabled("imageEditor.action.layerUnlockSelected"));
    f.choose("imageEditor.action.layerPositionLockSelected");
    EXPECT_TRUE(f.layers()[1].locksPosition);
    f.choose("imageEditor.action.layerLockSelected");
    EXPECT_TRUE(f.layers()[1].isLocked);
    // Fully locked, the layer cannot be deleted.
    EXPECT_FALSE(f.isShownEnabled("imageEditor.action.layerDelete"));
    f.choose("imageEditor.action.layerUnlockSelected");
    EXPECT_FALSE(f.layers()[1].isLocked || f.layers()[1].locksPosition);
    EXPECT_EQ(f.layers()[1].id, edit);

    // The background converts both ways from the menu.
    ImageEditorDocument document = f.model().document.get();
    document.selectedLayerID = document.layers[0].id;
    document.selectedLayerIDs = {document.layers[0].id};
    f.model().document = std::move(document);
    EXPECT_FALSE(f.isShownEnabled("imageEditor.action.backgroundFromLayer"));
    f.choose("imageEditor.action.layerFromBackground");
    EXPECT_FALSE(f.layers()[0].isLocked);
    f.choose("imageEditor.action.backgroundFromLayer");
    EXPECT_TRUE(f.layers()[0].isLocked);
    EXPECT_EQ(f.layers()[0].name, QStringLiteral("Background"));
}

} // namespace
} // namespace nilt
