#include "ui/app/glentorApp.h"

#include "app/BraskUpdateController.h"
#include "app/NiltAutomationAppServicesInstallation.h"
#include "app/NiltDocumentReplacementCoordinator.h"
#include "app/NiltDocumentWindowRegistry.h"
// Before the open coordinator, whose header needs the complete type.
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "app/NiltSingleInstance.h"
#include "app/NiltUnsavedDocumentActions.h"
#include "ui/app/BraskUpdateCommands.h"
#include "ui/app/NiltApplicationCommands.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltProjectFilePanels.h"
#include "ui/app/NiltUnsavedDocumentCloseAlert.h"
#include "ui/input/ImageEditorCanvasTextEditor.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorWindowMemoryShortage.h"
#include "ui/workspace/WindowScreenFit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace nilt {
namespace {

glentorApp* currentApp = nullptr;

QWidget* windowWidget(QObject* window) { return qobject_cast<QWidget*>(window); }

// What clicking away from the open edits in `viewModel`'s window would do:
// the canvas's text edit becomes a text layer (an undo step), a name being
// typed in the Layers panel is taken, and the field holding the keys is
// left, so a panel field being typed in takes its draft. A window that is
// not active has no focus to clear, and its fields may keep a draft across
// a plain deactivation, so they are told outright.
void commitOpenEdits(ImageEditorViewModel& viewModel)
{
    QWidget* window = windowWidget(NiltDocumentWindowRegistry::shared().window(viewModel));
    if (!window)
        return;
    for (ImageEditorView* view : window->findChildren<ImageEditorView*>()) {
        if (&view->viewModel() != &viewModel)
            continue;
        const ImageEditorViewState& state = view->state();
        if (state.canvasTextEditingOrigin || state.canvasTextEditingLayerID)
            commitCanvasTextEditing(*view);
        if (const std::optional<QUuid> renaming = view->state().renamingLayerID)
            view->commitInlineLayerRename(*renaming);
    }
    QPointer<QWidget> focus = window->focusWidget();
    if (!focus)
        return;
    if (focus->hasFocus()) {
        focus->clearFocus();
    } else {
        QFocusEvent leave(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(focus, &leave);
    }
}

} // namespace

glentorApp::glentorApp(Terminator terminator, QObject* parent) : QObject(parent), terminator_(std::move(terminator))
{
    currentApp = this;
    NiltApplicationCommands::shared() = {[this] { openEditorWindow(); }, [this] { requestQuit(); }};
    NiltUnsavedDocumentActions::shared().presentConfirmation = [](QObject* window, ImageEditorViewModel& viewModel,
                                                                  const QString& titleKey,
                                                                  std::function<void(bool)> completion) {
        NiltUnsavedDocumentCloseAlert::present(windowWidget(window), viewModel, titleKey, std::move(completion));
    };
    NiltUnsavedDocumentActions::shared().commitOpenEdits = [](ImageEditorViewModel& viewModel) {
        commitOpenEdits(viewModel);
    };
    NiltProjectFilePanels::install();
    installAutomationAppServices();

    auto& opener = NiltExternalDocumentOpenCoordinator::shared();
    opener.setReplacementRequester([](ImageEditorViewModel& viewModel, std::function<void()> proceed) {
        return NiltDocumentReplacementCoordinator::shared().requestReplacement(viewModel, std::move(proceed));
    });
    opener.setOpenedDocumentWindowActivator([this] { bringForward(); });

    // Results of update checks are told over the active window; the notifier
    // lives as long as the application.
    BraskUpdateCommands::installNotifier(nullptr)->setParent(this);
    BraskUpdateController::shared().startIfNeeded();

    // The opener goes in on a later turn, never while the first window is
    // being made.
    QTimer::singleShot(0, this, [this] {
        NiltExternalDocumentOpenCoordinator::shared().installEditorWindowOpener([this] { openEditorWindow(); });
    });
    qApp->installEventFilter(this);
}

glentorApp::~glentorApp()
{
    qApp->removeEventFilter(this);
    NiltExternalDocumentOpenCoordinator::shared().installEditorWindowOpener({});
    if (currentApp == this) {
        currentApp = nullptr;
        NiltApplicationCommands::shared() = {};
    }
}

glentorApp* glentorApp::instance() { return currentApp; }

NiltEditorWindow* glentorApp::openEditorWindow()
{
    // Refused whole, before any of it is made, where it could not be built
    // to its end: the window's parts cannot be unmade halfway.
    ImageEditorWindowMemoryShortage::requireRoomForAWindow();
    auto* window = new NiltEditorWindow();
    // Its default size is a laptop screen's whole height, which the title
    // bar and a panel would push the status line off.
    WindowScreenFit::fitToScreen(*window);
    window->show();
    return window;
}

void glentorApp::openURLs(const QList<QUrl>& urls) { delegate_.openURLs(urls); }

void glentorApp::receiveHandOvers(NiltSingleInstance& instance)
{
    connect(&instance, &NiltSingleInstance::openRequested, this, [this](const QList<QUrl>& urls) {
        if (urls.isEmpty()) {
            // Started again without files: show the running program.
            bringForward();
            return;
        }
        openURLs(urls);
    });
}

void glentorApp::requestQuit()
{
    if (isQuitWaitingForWork_)
        return;
    QPointer<glentorApp> self(this);
    for (const NiltDocumentWindowRegistry::LiveEntry& entry : NiltDocumentWindowRegistry::shared().liveEntries()) {
        if (!entry.viewModel || !ImageEditorBackgroundWork::isRunningWorkThatMustLand(*entry.viewModel))
            continue;
        // Waiting once the wait is made: refused memory, a quit marked as
        // waiting was never asked again, every later one ignored for good.
        ImageEditorBackgroundWork::whenIdle(*entry.viewModel, [self] {
            if (!self)
                return;
            self->isQuitWaitingForWork_ = false;
            self->requestQuit();
        });
        isQuitWaitingForWork_ = true;
        return;
    }
    const NiltTerminateReply reply = delegate_.applicationShouldTerminate([self](bool terminate) {
        if (self && terminate)
            self->terminate();
    });
    if (reply == NiltTerminateReply::terminateNow)
        terminate();
}

void glentorApp::terminate()
{
    // Nothing a window writes is cut short by the end of the run.
    for (const NiltDocumentWindowRegistry::LiveEntry& entry : NiltDocumentWindowRegistry::shared().liveEntries()) {
        if (entry.viewModel && ImageEditorBackgroundWork::isRunningWorkThatMustLand(*entry.viewModel))
            ImageEditorBackgroundWork::finishRunning(*entry.viewModel);
    }
    delegate_.applicationWillTerminate();
    if (terminator_)
        terminator_();
    else
        QCoreApplication::exit(0);
}

void glentorApp::bringForward()
{
    QWidget* target = nullptr;
    if (ImageEditorViewModel* viewModel = NiltExternalDocumentOpenCoordinator::shared().attachedViewModel())
        target = windowWidget(NiltDocumentWindowRegistry::shared().window(*viewModel));
    if (!target) {
        const auto entries = NiltDocumentWindowRegistry::shared().liveEntries();
        if (!entries.empty())
            target = windowWidget(entries.front().window);
    }
    if (!target) {
        openEditorWindow();
        return;
    }
    target->show();
    target->raise();
    target->activateWindow();
}

bool glentorApp::eventFilter(QObject* watched, QEvent* event)
{
    // A quit asked of Qt (the last window closed, the session) goes through
    // the same questions as the Quit command instead of closing every
    // window at once.
    if (watched == qApp && event->type() == QEvent::Quit) {
        event->ignore();
        QTimer::singleShot(0, this, &glentorApp::requestQuit);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace nilt
