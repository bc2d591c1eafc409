#include "ui/app/NiltEditorWindow.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "app/NiltDocumentReplacementCoordinator.h"
#include "app/NiltEditorWindowScene.h"
#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "ui/app/BraskUpdateCommands.h"
#include "ui/app/NiltApplicationCommands.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltSupportCommands.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace nilt {

NiltEditorWindow::NiltEditorWindow(QWidget* parent)
    : NiltEditorWindow(UserDefaults::standard(), parent)
{
}

NiltEditorWindow::NiltEditorWindow(UserDefaults& defaults, QWidget* parent)
    : QMainWindow(parent)
    , workspace_(new NiltEditorWorkspaceView(defaults, this))
{
    setObjectName(NiltEditorWindowScene::id);
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(workspace_);
    buildMenus();
    resize(1280, 800);
}

ImageEditorViewModel& NiltEditorWindow::viewModel() const
{
    return workspace_->viewModel();
}

void NiltEditorWindow::buildMenus()
{
    // The least of the File menu until the command groups arrive: a canvas
    // can be made, a file opened and saved, and the window and the
    // application closed from the keyboard, through the same guards as the
    // title bar.
    QMenu* file = menuBar()->addMenu(L10n::string(QStringLiteral("shell.menu.file")));
    const auto addItem = [file](const char* key, const QKeySequence& shortcut) {
        QAction* action = file->addAction(L10n::string(QString::fromLatin1(key)));
        action->setObjectName(QString::fromLatin1(key));
        action->setShortcut(shortcut);
        return action;
    };
    connect(addItem("shell.menu.newCanvas", QKeySequence::New), &QAction::triggered, this,
            [this] { viewModel().documentLevel.isNewCanvasSheetPresented = true; });
    // Ctrl+Shift+N is the Layer menu's New Layer; a second owner of the
    // key would leave both items deaf to it.
    connect(addItem("shell.menu.newWindow", QKeySequence()), &QAction::triggered, this,
            [] { openNewEditorWindow(); });
    connect(addItem("shell.menu.open", QKeySequence::Open), &QAction::triggered, this, [this] {
        ImageEditorViewModel& model = viewModel();
        presentOpenProjectPanel(model, [&model](std::function<void()> perform) {
            NiltDocumentReplacementCoordinator::shared().requestReplacement(model, std::move(perform));
        });
    });
    file->addSeparator();
    connect(addItem("shell.menu.closeWindow", QKeySequence::Close), &QAction::triggered, this, &QWidget::close);
    connect(addItem("shell.menu.save", QKeySequence::Save), &QAction::triggered, this,
            [this] { saveProject(viewModel()); });
    connect(addItem("shell.menu.saveAs", QKeySequence::SaveAs), &QAction::triggered, this,
            [this] { saveProjectAs(viewModel()); });
    file->addSeparator();
    QAction* quit = addItem("shell.menu.quit", QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, [] { requestApplicationQuit(); });

    buildEditMenu();
    buildLayerMenu();
    buildSelectMenu();
    buildViewMenu();

    QMenu* help = menuBar()->addMenu(L10n::string(QStringLiteral("shell.menu.help")));
    NiltSupportCommands::populateHelpMenu(help);
    help->addAction(BraskUpdateCommands::makeCheckForUpdatesAction(help));
}

void NiltEditorWindow::buildEditMenu()
{
    // The least of the Edit menu until the command groups arrive: undo, redo
    // and Delete, through the same entry points (and once-per-key gates) as
    // the key monitor. A window still loading its document has no editor
    // and does nothing.
    QMenu* edit = menuBar()->addMenu(L10n::string(QStringLiteral("shell.menu.edit")));
    const auto addItem = [edit](const char* key, const QKeySequence& shortcut) {
        QAction* action = edit->addAction(L10n::string(QString::fromLatin1(key)));
        action->setObjectName(QString::fromLatin1(key));
        action->setShortcut(shortcut);
        return action;
    };
    const auto editorView = [this] { return workspace_->editorView(); };
    connect(addItem("shell.menu.undo", QKeySequence::Undo), &QAction::triggered, this, [editorView] {
        if (ImageEditorView* view = editorView())
            view->performHistoryCommand(ImageEditorView::HistoryCommand::undo);
    });
    connect(addItem("shell.menu.redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)), &QAction::triggered, this,
            [editorView] {
                if (ImageEditorView* view = editorView())
                    view->performHistoryCommand(ImageEditorView::HistoryCommand::redo);
            });
    edit->addSeparator();
    populateSelectedPixelEditItems(edit);
    edit->addSeparator();
    populateEditFillItems(edit);
    QAction* remove = addItem("shell.menu.delete", QKeySequence(Qt::Key_Delete));
    // The key itself belongs to the key monitor, which offers it to every
    // editor of the window and then to the history panel; the menu only
    // shows it.
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this, [editorView] {
        if (ImageEditorView* view = editorView())
            view->deleteSelectedObject(ImageEditorKeyboardShortcutEventSignature::current());
    });
    connect(edit, &QMenu::aboutToShow, this, [editorView, remove] {
        ImageEditorView* view = editorView();
        remove->setEnabled(view && view->canDeleteSelectedObject());
    });
}

} // namespace nilt
