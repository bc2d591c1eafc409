#include "ui/app/NiltEditorWindow.h"

#include "app/L10n.h"
#include "app/NiltEditorWindowScene.h"
#include "platform/UserDefaults.h"
#include "ui/app/AboutWindowPresenter.h"
#include "ui/app/BraskUpdateCommands.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/glentorApp.h"

#include <QAction>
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
    // The least of the File menu until the command groups arrive: the window
    // and the application can be closed from the keyboard, through the same
    // guards as the title bar.
    QMenu* file = menuBar()->addMenu(L10n::string(QStringLiteral("shell.menu.file")));
    QAction* newWindow = file->addAction(L10n::string(QStringLiteral("shell.menu.newWindow")));
    newWindow->setObjectName(QStringLiteral("shell.menu.newWindow"));
    connect(newWindow, &QAction::triggered, this, [] {
        if (glentorApp* app = glentorApp::instance())
            app->openEditorWindow();
    });
    file->addSeparator();
    QAction* close = file->addAction(L10n::string(QStringLiteral("shell.menu.closeWindow")));
    close->setObjectName(QStringLiteral("shell.menu.closeWindow"));
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    QAction* quit = file->addAction(L10n::string(QStringLiteral("shell.menu.quit")));
    quit->setObjectName(QStringLiteral("shell.menu.quit"));
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, [] {
        if (glentorApp* app = glentorApp::instance())
            app->requestQuit();
    });

    QMenu* help = menuBar()->addMenu(L10n::string(QStringLiteral("shell.menu.help")));
    QAction* about = help->addAction(L10n::string(QStringLiteral("shell.menu.about")));
    about->setObjectName(QStringLiteral("shell.menu.about"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, [] { AboutWindowPresenter::shared().show(); });
    help->addAction(BraskUpdateCommands::makeCheckForUpdatesAction(help));
}

} // namespace nilt
