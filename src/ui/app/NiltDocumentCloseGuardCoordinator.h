#pragma once

#include "app/NiltDocumentCloseGate.h"
#include "app/NiltDocumentWindowMetadata.h"
#include "editor/Published.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace nilt {

class ImageEditorViewModel;

// Binds one editor window to its view model: refuses a close while the
// document holds unsaved work and asks Save / Don't Save / Cancel first
// (a close while a save runs waits for it, then is tried again),
// registers the window in the window registry, and mirrors the document's
// title, file and edited mark onto the window.
//
// It watches the window's close events as an event filter, in front of the
// window's own close handling, which still runs (and may still refuse) when
// the guard lets a close through.
class NiltDocumentCloseGuardCoordinator : public QObject {
    Q_OBJECT
public:
    explicit NiltDocumentCloseGuardCoordinator(std::shared_ptr<ImageEditorViewModel> viewModel,
                                               QObject* parent = nullptr);
    ~NiltDocumentCloseGuardCoordinator() override;

    [[nodiscard]] const std::shared_ptr<ImageEditorViewModel>& viewModel() const { return viewModel_; }
    // A different view model is registered and observed at once when bound.
    void setViewModel(std::shared_ptr<ImageEditorViewModel> viewModel);

    // Binds to `window`, or unbinds when it is null; binding to the bound
    // window changes nothing.
    void attach(QWidget* window);
    // Unbinds and puts back the window's title, file and mark as they were.
    void detach();

    [[nodiscard]] QWidget* window() const { return window_.data(); }
    [[nodiscard]] bool isPresentingConfirmation() const { return isPresentingConfirmation_; }
    [[nodiscard]] const NiltDocumentCloseGate& gate() const { return gate_; }

    // Whether the window may close now; asks the question (once) when not.
    bool windowShouldClose(QWidget* window);
    void presentCloseConfirmation(QWidget* window);
    void synchronizeWindowMetadata();
    void scheduleMetadataSynchronization();
    [[nodiscard]] bool isMetadataSynchronizationScheduled() const { return isMetadataSynchronizationScheduled_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startObservingPersistentState();
    void startUnsavedChangesCheck();
    void finishUnsavedChangesCheck();

    std::shared_ptr<ImageEditorViewModel> viewModel_;
    QPointer<QWidget> window_;
    std::optional<NiltDocumentWindowMetadata> previousWindowMetadata_;
    std::vector<PublishedSubscription> persistentStateSubscriptions_;
    bool isMetadataSynchronizationScheduled_ = false;
    NiltDocumentCloseGate gate_;
    bool isPresentingConfirmation_ = false;
    bool isCloseWaitingForWork_ = false;
    // The edited mark's check on a worker, and whether another was asked for
    // meanwhile; an answer counts only for the binding it was asked in.
    QFutureWatcher<std::optional<bool>>* unsavedChangesWatcher_ = nullptr;
    bool isUnsavedChangesCheckQueued_ = false;
    int binding_ = 0;
    int checkedBinding_ = 0;
};

} // namespace nilt
