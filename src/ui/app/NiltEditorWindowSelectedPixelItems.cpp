/*
 * Fills the edit items that act on selected pixels: the clipboard commands, content-aware fill,
 * and flips, rotations and scalings. Clipboard and fill triggers go to the editor view, while the
 * transforms call their function on the view model directly. Items with a test are kept in a list
 * shared by the handlers for opening and closing the menu; the clipboard items have none and are
 * left out of it. Each trigger looks up the editor when it fires and does nothing if there is
 * none.
 */
#include "ui/app/NiltEditorWindow.h"

#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorCommandDispatchGates.h"
#include "selection/ImageEditorSelectedPixelTransforms.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltMenuItems.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace nilt {

// Cut, copy, copy merged and paste reach the view's gated clipboard
// command, which the key monitor shares, so one press runs it once. Each
// item is enabled from its test while the menu is open and enabled again
// when it closes, so a greyed item never silences its key.
void NiltEditorWindow::populateSelectedPixelEditItems(QMenu* menu)
{
    const auto editorView = [this] { return workspace_->editorView(); };
    using Enabled = std::function<bool(const ImageEditorViewModel&)>;
    // Shared between the handlers for opening and closing, which both outlive this function. The
    // list is freed once their connections are gone, at the latest with the menu or the window.
    auto items = std::make_shared<std::vector<std::pair<QAction*, Enabled>>>();
    const auto clipboardItem = [&](const char* key, const QKeySequence& shortcut,
                                   ImageEditorClipboardCommandAction command, Enabled enabled) {
        QAction* action = addMenuItem(menu, key, shortcut);
        // Runs no test of its own: whether there is anything to cut, copy or paste is left to the
        // view's command.
        connect(action, &QAction::triggered, this, [editorView, command] {
            if (ImageEditorView* view = editorView())
                view->performClipboardCommand(command);
        });
        // An empty std::function counts as false. It must not enter the list, because the opening
        // handler calls every listed test and calling an empty one throws std::bad_function_call.
        if (enabled)
            items->emplace_back(action, std::move(enabled));
    };
    using Command = ImageEditorClipboardCommandAction;
    // The empty braces mean no test, so this item and the three after it stay enabled here, even
    // while a document loads; the trigger then finds no editor.
    clipboardItem("imageEditor.action.cutSelectionClipboard", QKeySequence(Qt::CTRL | Qt::Key_X), Command::cutSelection,
                  {});
    clipboardItem("imageEditor.action.copySelectionClipboard", QKeySequence(Qt::CTRL | Qt::Key_C),
                  Command::copySelection, {});
    clipboardItem("imageEditor.action.copyMergedClipboard", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                  Command::copyMerged, {});
    clipboardItem("imageEditor.action.pasteClipboardLayer", QKeySequence(Qt::CTRL | Qt::Key_V), Command::pasteAsLayer,
                  {});
    menu->addSeparator();
    QAction* contentAware = addMenuItem(menu, "imageEditor.action.contentAwareFill");
    connect(contentAware, &QAction::triggered, this, [editorView] {
        if (ImageEditorView* view = editorView())
            view->performContentAwareFillCommand();
    });
    // Added by hand, since the item calls a method of the view and so fits neither helper.
    items->emplace_back(contentAware, canFillSelection);

    // Transforms of the selected pixels, each straight on the view model.
    const auto direct = [&](QMenu* into, const char* key, void (*run)(ImageEditorViewModel&), Enabled enabled) {
        // Given no shortcut, so these items are reached through the menu, where the test has just
        // set their state. That is why the trigger below checks for an editor but doesn't repeat
        // the test.
        QAction* action = addMenuItem(into, key);
        connect(action, &QAction::triggered, this, [editorView, run] {
            if (ImageEditorView* view = editorView())
                run(view->viewModel());
        });
        items->emplace_back(action, std::move(enabled));
    };
    menu->addSeparator();
    direct(menu, "imageEditor.action.flipSelectedPixelsHorizontal", flipSelectedPixelsHorizontally,
           canFlipSelectedPixels);
    direct(menu, "imageEditor.action.flipSelectedPixelsVertical", flipSelectedPixelsVertically, canFlipSelectedPixels);
    QMenu* rotation = menu->addMenu(L10n::string(QStringLiteral("imageEditor.menu.selectionPixelRotation")));
    rotation->setObjectName(QStringLiteral("imageEditor.menu.selectionPixelRotation"));
    direct(rotation, "imageEditor.action.rotateSelectedPixelsClockwise", rotateSelectedPixelsClockwise,
           canRotateSelectedPixelsQuarterTurn);
    direct(rotation, "imageEditor.action.rotateSelectedPixelsCounterclockwise", rotateSelectedPixelsCounterclockwise,
           canRotateSelectedPixelsQuarterTurn);
    // Shares the flip's test and not the quarter turn's. A half turn keeps width and height as a
    // flip does: 40 by 20 stays 40 by 20, while a quarter turn makes it 20 by 40.
    direct(rotation, "imageEditor.action.rotateSelectedPixels180", rotateSelectedPixels180, canFlipSelectedPixels);
    QMenu* scale = menu->addMenu(L10n::string(QStringLiteral("imageEditor.menu.selectionPixelScale")));
    scale->setObjectName(QStringLiteral("imageEditor.menu.selectionPixelScale"));
    direct(scale, "imageEditor.action.scaleSelectedPixelsUp", scaleSelectedPixelsUp, canScaleSelectedPixels);
    direct(scale, "imageEditor.action.scaleSelectedPixelsDown", scaleSelectedPixelsDown, canScaleSelectedPixels);

    // Also sets the items of the rotation and scale submenus, which are in the same list. They
    // need no handler of their own, as this menu opens before either of them can.
    connect(menu, &QMenu::aboutToShow, this, [editorView, items] {
        ImageEditorView* view = editorView();
        for (const auto& [action, enabled] : *items)
            action->setEnabled(view && enabled(view->viewModel()));
    });
    connect(menu, &QMenu::aboutToHide, this, [items] {
        for (const auto& entry : *items)
            entry.first->setEnabled(true);
    });
}

} // namespace nilt
