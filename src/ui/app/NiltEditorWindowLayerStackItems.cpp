/*
 * Fills the first part of the Layer menu from two kinds of item: direct ones run a function on the
 * view model, keyed ones have a shortcut and run a method of the editor view. Items with a test go
 * into a shared list that is evaluated when the menu or its lock submenu opens. Keyed actions are
 * also kept in a second list, which is enabled again when the menu closes. Both kinds look up the
 * editor view at the click and do nothing without one.
 */
#include "ui/app/NiltEditorWindow.h"

#include "document/layers/ImageEditorLayerLockKind.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltMenuItems.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <functional>
#include <utility>
#include <vector>

namespace nilt {

// New, duplicate and delete; the background conversions; locks; groups;
// visibility. Each item is enabled from its availability test when the menu
// opens, and does nothing in a window still loading its document.
void NiltEditorWindow::populateLayerStackItems(QMenu* menu)
{
    const auto editorView = [this] { return workspace_->editorView(); };
    using Enabled = std::function<bool(const ImageEditorViewModel&)>;
    // Both lists are shared because the menu handlers use them after this function has returned.
    auto items = std::make_shared<std::vector<std::pair<QAction*, Enabled>>>();
    auto keyedActions = std::make_shared<std::vector<QAction*>>();

    // A direct item calls the view model; its test decides its enabled state.
    const auto direct = [&](QMenu* into, const char* key, std::function<void(ImageEditorViewModel&)> run,
                            Enabled enabled) {
        // No shortcut is passed, which is why direct items may stay disabled after the menu closes
        // while keyed ones may not.
        QAction* action = addMenuItem(into, key);
        connect(action, &QAction::triggered, this, [editorView, run = std::move(run)] {
            if (ImageEditorView* view = editorView())
                run(view->viewModel());
        });
        // An empty test keeps the item out of the list, so nothing here ever disables it. New
        // Group is such an item: it looks enabled even without an editor, and a click then ends at
        // the view check above.
        if (enabled)
            items->emplace_back(action, std::move(enabled));
        return action;
    };
    // A keyed item goes through the view's gated command, which the key
    // monitor shares, so one press runs it once whoever sees it first.
    const auto keyed = [&](const char* key, const QKeySequence& shortcut, void (ImageEditorView::*perform)(),
                           Enabled enabled) {
        // Goes into the outer menu, unlike a direct item, which can be placed in a submenu.
        QAction* action = addMenuItem(menu, key, shortcut);
        // perform is a pointer to a member function, called on the view found at that moment, so
        // no view is stored in the connection.
        connect(action, &QAction::triggered, this, [editorView, perform] {
            if (ImageEditorView* view = editorView())
                (view->*perform)();
        });
        if (enabled)
            items->emplace_back(action, std::move(enabled));
        // Added whether or not there is a test; enabling an action that was never disabled changes
        // nothing.
        keyedActions->push_back(action);
    };

    // The empty braces make an empty std::function, which the check in keyed reads as no test.
    keyed("imageEditor.action.layerNew", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
          &ImageEditorView::performNewLayerCommand, {});
    keyed("imageEditor.action.layerDuplicate", QKeySequence(Qt::CTRL | Qt::Key_J),
          &ImageEditorView::performLayerDuplicateCommand, canCopyToNewLayer);
    keyed("imageEditor.action.layerViaCut", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J),
          &ImageEditorView::performCutToLayerCommand, canCutSelection);
    direct(menu, "imageEditor.action.layerDelete", deleteLayersCommand, canDeleteSelectedLayers);
    menu->addSeparator();

    direct(menu, "imageEditor.action.layerFromBackground", layerFromBackground, isActiveLayerBackground);
    direct(menu, "imageEditor.action.backgroundFromLayer", backgroundFromLayer, canMakeBackgroundFromLayer);
    menu->addSeparator();

    QMenu* locks = menu->addMenu(L10n::string(QStringLiteral("imageEditor.menu.layer.lock")));
    locks->setObjectName(QStringLiteral("imageEditor.menu.layer.lock"));
    // One kind of lock with its two titles. Locking and unlocking are separate items, not one
    // toggle, so a mixed selection can be sent either way.
    struct LockItem {
        const char* lockKey;
        const char* unlockKey;
        ImageEditorLayerLockKind kind;
    };
    const LockItem lockItems[] = {
        {"imageEditor.action.layerLockSelected", "imageEditor.action.layerUnlockSelected",
         ImageEditorLayerLockKind::full},
        {"imageEditor.action.layerPixelsLockSelected", "imageEditor.action.layerPixelsUnlockSelected",
         ImageEditorLayerLockKind::pixels},
        {"imageEditor.action.layerPositionLockSelected", "imageEditor.action.layerPositionUnlockSelected",
         ImageEditorLayerLockKind::position},
        {"imageEditor.action.layerTransparentPixelsLockSelected",
         "imageEditor.action.layerTransparentPixelsUnlockSelected", ImageEditorLayerLockKind::transparentPixels},
    };
    // Four kinds with two items each give eight items, with three separators between the pairs.
    for (const LockItem& item : lockItems) {
        // full is the first entry of the table, so skipping it keeps a separator from opening the
        // submenu. Moving another kind to the front would put one there.
        if (item.kind != ImageEditorLayerLockKind::full)
            locks->addSeparator();
        // Lock comes first in each pair, then unlock.
        for (const bool locked : {true, false}) {
            // Copied for the lambdas to capture: item refers into a local array that is gone by
            // the time a menu opens.
            const ImageEditorLayerLockKind kind = item.kind;
            direct(
                locks, locked ? item.lockKey : item.unlockKey,
                [kind, locked](ImageEditorViewModel& model) { setLockOfSelectedLayers(model, kind, locked); },
                [kind, locked](const ImageEditorViewModel& model) {
                    return canSetLockOfSelectedLayers(model, kind, locked);
                });
        }
    }
    menu->addSeparator();

    direct(menu, "imageEditor.action.layerGroupNew", newGroup, {});
    // Grouping and ungrouping are keyed and go through the view; the group items between them are
    // direct and act on the view model.
    keyed("imageEditor.action.layerGroupSelected", QKeySequence(Qt::CTRL | Qt::Key_G),
          &ImageEditorView::performGroupCommand, canGroupSelectedLayers);
    direct(menu, "imageEditor.action.layerSelectGroupMembers", selectGroupMembers, canSelectGroupMembers);
    direct(menu, "imageEditor.action.layerSelectParentGroup", selectParentGroup, canSelectParentGroup);
    direct(menu, "imageEditor.action.layerMoveIntoGroup",
           [](ImageEditorViewModel& model) { moveSelectedLayersIntoGroup(model); }, canMoveSelectedLayersIntoGroup);
    direct(menu, "imageEditor.action.layerMoveOutOfGroup",
           [](ImageEditorViewModel& model) { moveSelectedLayersOutOfGroup(model); }, canMoveSelectedLayersOutOfGroup);
    keyed("imageEditor.action.layerUngroup", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G),
          &ImageEditorView::performUngroupCommand, canUngroupSelectedLayers);
    menu->addSeparator();

    direct(menu, "imageEditor.action.layerIsolateSelected", isolateSelectedLayers, canIsolateSelectedLayers);
    direct(menu, "imageEditor.action.layerShowSelected", showSelectedLayers, canShowSelectedLayers);
    direct(menu, "imageEditor.action.layerHideSelected", hideSelectedLayers, canHideSelectedLayers);
    direct(menu, "imageEditor.action.layerShowAll", showAllLayers, hasHiddenLayers);
    menu->addSeparator();

    // Without a view the listed items are all disabled and no test runs. The lambda holds its own
    // copies of the lookup and the list pointer, so it can be connected to both menus.
    const auto refresh = [editorView, items] {
        ImageEditorView* view = editorView();
        for (const auto& [action, enabled] : *items)
            action->setEnabled(view && enabled(view->viewModel()));
    };
    connect(menu, &QMenu::aboutToShow, this, refresh);
    // A disabled action hears no shortcut; the state shown in the menu must
    // not silence the keys later, and the commands check for themselves.
    connect(menu, &QMenu::aboutToHide, this, [keyedActions] {
        for (QAction* action : *keyedActions)
            action->setEnabled(true);
    });
    // Opening the lock submenu tests the full list again, the outer menu's items included.
    connect(locks, &QMenu::aboutToShow, this, refresh);
}

} // namespace nilt
