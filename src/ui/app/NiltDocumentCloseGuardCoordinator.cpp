#include "ui/app/NiltDocumentCloseGuardCoordinator.h"

#include "app/NiltDocumentWindowRegistry.h"
#include "app/NiltUnsavedDocumentActions.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/OutOfMemory.h"
#include "platform/WorkerPriority.h"
#include "ui/app/NiltDocumentWindowMetadataWindow.h"

#include <QCloseEvent>
#include <QWidget>

#include <utility>

namespace nilt {

NiltDocumentCloseGuardCoordinator::NiltDocumentCloseGuardCoordinator(std::shared_ptr<ImageEditorViewModel> viewModel,
                                                                     QObject* parent)
    : QObject(parent),
      viewModel_(std::move(viewModel))
{}

NiltDocumentCloseGuardCoordinator::~NiltDocumentCloseGuardCoordinator() { detach(); }

void NiltDocumentCloseGuardCoordinator::setViewModel(std::shared_ptr<ImageEditorViewModel> viewModel)
{
    const bool changed = viewModel != viewModel_;
    viewModel_ = std::move(viewModel);
    if (changed) {
        ++binding_;
    }
    if (!changed || !window_ || !viewModel_)
        return;
    NiltDocumentWindowRegistry::shared().registerWindow(window_, *viewModel_);
    startObservingPersistentState();
    synchronizeWindowMetadata();
}

void NiltDocumentCloseGuardCoordinator::attach(QWidget* window)
{
    if (window_) {
        if (!window) {
            detach();
            return;
        }
        if (window == window_)
            return;
    } else if (!window) {
        return;
    }
    detach();
    window_ = window;
    previousWindowMetadata_ = windowMetadata(*window);
    window->installEventFilter(this);
    if (viewModel_)
        NiltDocumentWindowRegistry::shared().registerWindow(window, *viewModel_);
    startObservingPersistentState();
    synchronizeWindowMetadata();
}

void NiltDocumentCloseGuardCoordinator::detach()
{
    if (QWidget* window = window_.data()) {
        NiltDocumentWindowRegistry::shared().unregisterWindow(window);
        window->removeEventFilter(this);
        if (previousWindowMetadata_)
            applyWindowMetadata(*previousWindowMetadata_, *window);
    }
    window_ = nullptr;
    ++binding_;
    previousWindowMetadata_.reset();
    persistentStateSubscriptions_.clear();
    isMetadataSynchronizationScheduled_ = false;
    isPresentingConfirmation_ = false;
    gate_.allowsNextClose = false;
}

bool NiltDocumentCloseGuardCoordinator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == window_.data()) {
        if (!windowShouldClose(window_.data())) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool NiltDocumentCloseGuardCoordinator::windowShouldClose(QWidget* window)
{
    // A save under way is never cut short, and its outcome decides whether
    // there is anything to ask: the close is tried again once it has landed.
    if (viewModel_ && ImageEditorBackgroundWork::isRunningWorkThatMustLand(*viewModel_)) {
        if (!isCloseWaitingForWork_) {
            QPointer<NiltDocumentCloseGuardCoordinator> self(this);
            QPointer<QWidget> weakWindow(window);
            // Waiting once the wait is made: refused memory, a close marked
            // as waiting was never tried again when the save landed.
            ImageEditorBackgroundWork::whenIdle(*viewModel_, [self, weakWindow] {
                if (!self)
                    return;
                self->isCloseWaitingForWork_ = false;
                if (weakWindow && weakWindow == self->window_)
                    weakWindow->close();
            });
            isCloseWaitingForWork_ = true;
        }
        return false;
    }
    const bool dirty =
        viewModel_ && NiltUnsavedDocumentActions::shared().commitOpenEditsAndHasUnsavedChanges(*viewModel_);
    switch (gate_.consult(dirty)) {
    case NiltDocumentCloseGateAction::allow:
        return true;
    case NiltDocumentCloseGateAction::requestConfirmation:
        presentCloseConfirmation(window);
        return false;
    }
    return false;
}

void NiltDocumentCloseGuardCoordinator::presentCloseConfirmation(QWidget* window)
{
    if (isPresentingConfirmation_ || !viewModel_)
        return;
    isPresentingConfirmation_ = true;
    QPointer<NiltDocumentCloseGuardCoordinator> self(this);
    QPointer<QWidget> weakWindow(window);
    NiltUnsavedDocumentActions::shared().presentConfirmation(
        window, *viewModel_, QStringLiteral("imageEditor.confirmation.unsavedCloseTitle"),
        [self, weakWindow](bool proceed) {
            if (!self)
                return;
            self->isPresentingConfirmation_ = false;
            if (proceed && weakWindow) {
                self->gate_.allowsNextClose = true;
                weakWindow->close();
            } else {
                self->gate_.allowsNextClose = false;
            }
        });
}

void NiltDocumentCloseGuardCoordinator::startObservingPersistentState()
{
    persistentStateSubscriptions_.clear();
    if (!viewModel_)
        return;
    ImageEditorViewModel& model = *viewModel_;
    // Everything the project file records, besides its location: any of
    // them can change whether the document differs from its saved form.
    auto schedule = [self = QPointer<NiltDocumentCloseGuardCoordinator>(this)](const auto&) {
        if (self)
            self->scheduleMetadataSynchronization();
    };
    auto& subscriptions = persistentStateSubscriptions_;
    subscriptions.push_back(model.document.subscribe(schedule));
    subscriptions.push_back(model.documentLevel.currentProjectURL.subscribe(schedule));
    subscriptions.push_back(model.workspace.niltComponentTheme.subscribe(schedule));
    subscriptions.push_back(model.workspace.niltLocalThemeTokenSnapshot.subscribe(schedule));
    subscriptions.push_back(model.colors.colorSamplerPoints.subscribe(schedule));
    subscriptions.push_back(model.readouts.selectedColorSamplerReadoutMode.subscribe(schedule));
    subscriptions.push_back(model.readouts.selectedColorSamplerSampleSize.subscribe(schedule));
    subscriptions.push_back(model.readouts.selectedColorSamplerSource.subscribe(schedule));
    subscriptions.push_back(model.readouts.colorSamplerIgnoresAdjustmentLayers.subscribe(schedule));
}

void NiltDocumentCloseGuardCoordinator::scheduleMetadataSynchronization()
{
    if (isMetadataSynchronizationScheduled_)
        return;
    // Published values announce a change before storing it: the refresh must
    // run on a later turn, and one refresh covers a whole burst. Marked once
    // posted: marked and refused memory, the window's title and its mark of
    // unsaved changes were never brought up to date again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            isMetadataSynchronizationScheduled_ = false;
            synchronizeWindowMetadata();
        },
        Qt::QueuedConnection);
    isMetadataSynchronizationScheduled_ = true;
}

void NiltDocumentCloseGuardCoordinator::synchronizeWindowMetadata()
{
    if (!window_ || !viewModel_)
        return;
    const NiltUnsavedDocumentActions& actions = NiltUnsavedDocumentActions::shared();
    if (!actions.unsavedChangesCheck) {
        applyWindowMetadata(NiltDocumentWindowMetadata::fromViewModel(*viewModel_), *window_);
        return;
    }
    // The title and file show at once; the edited mark keeps its last
    // answer until the worker's comes.
    NiltDocumentWindowMetadata metadata;
    metadata.representedURL = viewModel_->documentLevel.currentProjectURL.get();
    metadata.title = NiltDocumentWindowMetadata::titleOf(*viewModel_);
    metadata.isDocumentEdited = window_->isWindowModified();
    applyWindowMetadata(metadata, *window_);
    startUnsavedChangesCheck();
}

void NiltDocumentCloseGuardCoordinator::startUnsavedChangesCheck()
{
    if (!unsavedChangesWatcher_) {
        unsavedChangesWatcher_ = new QFutureWatcher<std::optional<bool>>(this);
        connect(unsavedChangesWatcher_, &QFutureWatcher<std::optional<bool>>::finished, this,
                &NiltDocumentCloseGuardCoordinator::finishUnsavedChangesCheck);
    }
    // One check at a time, and the state is copied only when one starts: a
    // burst of edits is answered by its last state.
    if (unsavedChangesWatcher_->isRunning()) {
        isUnsavedChangesCheckQueued_ = true;
        return;
    }
    const NiltUnsavedDocumentActions& actions = NiltUnsavedDocumentActions::shared();
    if (!window_ || !viewModel_ || !actions.unsavedChangesCheck)
        return;
    checkedBinding_ = binding_;
    unsavedChangesWatcher_->setFuture(
        OutOfMemory::run(ImageEditorWorkerPools::unsavedChangesChecks(),
                         WorkerPriority::lowering(actions.unsavedChangesCheck(*viewModel_))));
}

void NiltDocumentCloseGuardCoordinator::finishUnsavedChangesCheck()
{
    // A check short of memory answers as edited, the answer that loses
    // nothing: the close still asks about the changes it could not weigh.
    if (OutOfMemory::endedIn(unsavedChangesWatcher_->future())) {
        isUnsavedChangesCheckQueued_ = false;
        if (window_ && checkedBinding_ == binding_)
            window_->setWindowModified(true);
        return;
    }
    // A check that a write took a bitmap back from has no answer: the state
    // it copied is gone, and the one now is asked about instead.
    const std::optional<bool> edited = unsavedChangesWatcher_->result();
    if (std::exchange(isUnsavedChangesCheckQueued_, false) || !edited) {
        startUnsavedChangesCheck();
        return;
    }
    if (window_ && checkedBinding_ == binding_)
        window_->setWindowModified(*edited);
}

} // namespace nilt
