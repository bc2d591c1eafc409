/*
 * Builds the View menu: canvas aids, guides, grid and zoom. A trigger looks up the editor and
 * hands its view model to the item's function, directly or through a wrapper that first asks a
 * dispatch gate. The gated items are those whose command the key monitor can run for the same
 * event, so both routes have to pass the same gate. Opening the menu refreshes one item only, the
 * one that clears the guides.
 */
#include "ui/app/NiltEditorWindow.h"

#include "document/ImageEditorGuide.h"
#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorCommandDispatchGates.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "panels/ImageEditorZoomOperations.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorCanvasAidToggles.h"
#include "pointer/ImageEditorRulerGuides.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltMenuItems.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace nilt {

void NiltEditorWindow::buildViewMenu()
{
    QMenu* view = menuBar()->addMenu(L10n::string(QStringLiteral("imageEditor.menu.view")));
    view->setObjectName(QStringLiteral("imageEditor.menu.view"));
    // A window still loading its document has no editor: its items do nothing.
    const auto connectItem = [this](QAction* action, std::function<void(ImageEditorViewModel&)> run) {
        // The function is moved into the handler, which keeps it for as long as the connection
        // lasts. With the window as context, the connection ends when the window is destroyed.
        connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
            if (ImageEditorView* editor = workspace_->editorView())
                run(editor->viewModel());
        });
    };
    // The key monitor binds the same keys: the gate lets one press run once.
    const auto aid = [](ImageEditorCanvasAidCommandAction action, void (*toggle)(ImageEditorViewModel&)) {
        // Returns a closure with its own copies of the action and the function, as it is called
        // long after aid has returned. The event signature is read inside it, at the trigger: read
        // while the menu is built, it would describe the wrong event for every later press.
        return [action, toggle](ImageEditorViewModel& model) {
            if (ImageEditorCanvasAidCommandDispatchGate::shouldDispatch(
                    action, ImageEditorKeyboardShortcutEventSignature::current()))
                toggle(model);
        };
    };
    // The same wrapper for the zoom commands, which have their own action type and their own gate.
    const auto zoom = [](ImageEditorZoomCommandAction action, void (*run)(ImageEditorViewModel&)) {
        return [action, run](ImageEditorViewModel& model) {
            if (ImageEditorZoomCommandDispatchGate::shouldDispatch(action,
                                                                   ImageEditorKeyboardShortcutEventSignature::current()))
                run(model);
        };
    };
    using Aid = ImageEditorCanvasAidCommandAction;

    // Has no shortcut here and goes without a gate, like the selection edges, grid snapping and
    // center guide items below.
    connectItem(addMenuItem(view, "imageEditor.action.extrasVisible"), toggleExtras);
    view->addSeparator();
    // Qt maps Qt::CTRL to the Command key on macOS, so one sequence serves each platform. An item
    // given a shortcut in this menu also needs its gate, or one press could toggle twice and seem
    // to do nothing.
    connectItem(addMenuItem(view, "imageEditor.action.rulersVisible", QKeySequence(Qt::CTRL | Qt::Key_R)),
                aid(Aid::rulers, toggleRulers));
    connectItem(addMenuItem(view, "imageEditor.action.guidesVisible", QKeySequence(Qt::CTRL | Qt::Key_Semicolon)),
                aid(Aid::guides, toggleGuides));
    connectItem(addMenuItem(view, "imageEditor.action.guidesSnap",
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Semicolon)),
                aid(Aid::guideSnapping, toggleGuideSnapping));
    connectItem(addMenuItem(view, "imageEditor.action.guidesLocked",
                            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Semicolon)),
                aid(Aid::guidesLocked, toggleGuidesLocked));
    connectItem(addMenuItem(view, "imageEditor.action.selectionEdgesVisible"), toggleSelectionEdges);
    // Written out because this gate takes only the event signature, with no action to tell
    // commands apart, so aid doesn't fit. It is gated although the item shows no key here.
    connectItem(addMenuItem(view, "imageEditor.action.transformControlsVisible"), [](ImageEditorViewModel& model) {
        if (ImageEditorTransformControlsCommandDispatchGate::shouldDispatch(
                ImageEditorKeyboardShortcutEventSignature::current()))
            toggleTransformControls(model);
    });
    connectItem(addMenuItem(view, "imageEditor.action.gridVisible", QKeySequence(Qt::CTRL | Qt::Key_Apostrophe)),
                aid(Aid::grid, toggleGrid));
    connectItem(addMenuItem(view, "imageEditor.action.gridSnap"), toggleGridSnapping);
    view->addSeparator();
    connectItem(addMenuItem(view, "imageEditor.action.guideVerticalCenter"), addVerticalCenterGuide);
    connectItem(addMenuItem(view, "imageEditor.action.guideHorizontalCenter"), addHorizontalCenterGuide);
    // Kept in a variable, unlike the other items, because the handler at the end sets its enabled
    // state.
    QAction* clear = addMenuItem(view, "imageEditor.action.guidesClear");
    connectItem(clear, clearGuides);
    view->addSeparator();
    connectItem(addMenuItem(view, "imageEditor.menu.view.zoomIn", QKeySequence(Qt::CTRL | Qt::Key_Plus)),
                zoom(ImageEditorZoomCommandAction::zoomIn, zoomIn));
    connectItem(addMenuItem(view, "imageEditor.menu.view.zoomOut", QKeySequence(Qt::CTRL | Qt::Key_Minus)),
                zoom(ImageEditorZoomCommandAction::zoomOut, zoomOut));
    connectItem(addMenuItem(view, "imageEditor.menu.view.actualPixels", QKeySequence(Qt::CTRL | Qt::Key_1)),
                zoom(ImageEditorZoomCommandAction::actualPixels, zoomToActualPixels));
    connectItem(addMenuItem(view, "imageEditor.menu.view.fit", QKeySequence(Qt::CTRL | Qt::Key_0)),
                zoom(ImageEditorZoomCommandAction::fitOnScreen, zoomToFitOnScreen));

    // Nothing enables the item again on closing, and nothing has to: it has no shortcut here that
    // a greyed state could silence, and the next opening sets it anew.
    connect(view, &QMenu::aboutToShow, this, [this, clear] {
        ImageEditorView* editor = workspace_->editorView();
        // Without an editor the && stops before the document is read. No guides greys the item; a
        // single one enables it.
        clear->setEnabled(editor && !editor->viewModel().document.get().guides.empty());
    });
}

} // namespace nilt
