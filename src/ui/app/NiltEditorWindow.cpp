/*
 * Assembles a document window: a workspace as the central widget and a menu bar whose menus are
 * filled through an adapter. The constructor makes the workspace first, then the command context,
 * which looks up the editor view through the workspace when asked, then the adapter, which works
 * on that context. Teardown runs the other way for the adapter and the context. Activation of the
 * window is passed on to the panel host.
 */
#include "ui/app/NiltEditorWindow.h"

#include "app/NiltEditorWindowScene.h"
#include "commands/NiltMenuBuilder.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "ui/app/BraskUpdateCommands.h"
#include "ui/app/NiltApplicationCommands.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltMenuItems.h"
#include "ui/app/NiltSupportCommands.h"
#include "ui/commands/NiltMenuBarAdapter.h"
#include "ui/commands/NiltMenuBelowBar.h"
#include "ui/commands/NiltWindowCommandContext.h"
#include "ui/controls/ImageEditorWheelFocusGuard.h"
#include "ui/workspace/NiltPanelHost.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace nilt {

NiltEditorWindow::NiltEditorWindow(QWidget* parent) : NiltEditorWindow(UserDefaults::standard(), parent) {}

NiltEditorWindow::NiltEditorWindow(UserDefaults& defaults, QWidget* parent)
    : QMainWindow(parent),
      workspace_(new NiltEditorWorkspaceView(defaults, this))
{
    installWheelFocusGuard();
    setObjectName(NiltEditorWindowScene::id);
    // Closing deletes the object, so a window that may be closed has to be allocated with new, and
    // pointers to it end there.
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(workspace_);
    // Needs workspace_ to be set, since the command context built here reaches the editor through
    // it.
    buildMenus();
    resize(1280, 800);
}

// commandContext_ is destroyed only after this body has run, and child objects later still, so the
// raw pointer is deleted by hand here.
NiltEditorWindow::~NiltEditorWindow()
{
    // The adapter refers to the context; it goes first.
    delete menuBarAdapter_;
}

void NiltEditorWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; the second test
    // lets through the gain alone.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        NiltPanelHost::noteActivated(this);
}

ImageEditorViewModel& NiltEditorWindow::viewModel() const { return workspace_->viewModel(); }

void NiltEditorWindow::buildMenus()
{
    // Every menu but Help comes from the menu models. The shell keeps New
    // Window and Quit at the end of File, and Help.
    commandContext_ = std::make_unique<NiltWindowCommandContext>(this, [this] { return workspace_->editorView(); });
    menuBarAdapter_ = new NiltMenuBarAdapter(this, *commandContext_);
    // The title key doubles as the object name, so a menu can be found by name whatever the
    // language of its title.
    const auto addTopLevel = [this](const char* titleKey) {
        QMenu* menu = new NiltMenuBelowBar(L10n::string(QString::fromLatin1(titleKey)), *menuBar());
        menuBar()->addMenu(menu);
        menu->setObjectName(QString::fromLatin1(titleKey));
        return menu;
    };

    QMenu* file = addTopLevel("shell.menu.file");
    // Added before the window's own items and handed to attach() below, so the adapter knows where
    // they begin.
    QAction* shellItems = file->addSeparator();
    // Ctrl+Shift+N is the Layer menu's New Layer; a second owner of the
    // key would leave both items deaf to it.
    QAction* newWindow = addMenuItem(file, "shell.menu.newWindow");
    connect(newWindow, &QAction::triggered, this, [] { openNewEditorWindow(); });
    QAction* quit = addMenuItem(file, "shell.menu.quit", QKeySequence::Quit);
    // On macOS this role moves the item into the application menu.
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, [] { requestApplicationQuit(); });
    menuBarAdapter_->attach(NiltTopLevelMenu::file, file, shellItems);
    menuBarAdapter_->attach(NiltTopLevelMenu::edit, addTopLevel("shell.menu.edit"));
    menuBarAdapter_->attach(NiltTopLevelMenu::image, addTopLevel("imageEditor.menu.image"));

    menuBarAdapter_->attach(NiltTopLevelMenu::layer, addTopLevel("imageEditor.menu.layer"));
    menuBarAdapter_->attach(NiltTopLevelMenu::select, addTopLevel("imageEditor.menu.select"));
    menuBarAdapter_->attach(NiltTopLevelMenu::filter, addTopLevel("imageEditor.menu.filter"));
    menuBarAdapter_->attach(NiltTopLevelMenu::view, addTopLevel("imageEditor.menu.view"));
    menuBarAdapter_->attach(NiltTopLevelMenu::window, addTopLevel("imageEditor.menu.window"));

    // Help is filled directly and never attached to the adapter, so no menu model feeds it.
    QMenu* help = menuBar()->addMenu(L10n::string(QStringLiteral("shell.menu.help")));
    NiltSupportCommands::populateHelpMenu(help);
    help->addAction(BraskUpdateCommands::makeCheckForUpdatesAction(help));
}

} // namespace nilt
