#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// A window that may be asked about its unsaved work before the quit. Both
// references are weak (Qt owns windows and the window owns its view model):
// a window that goes away while waiting for its turn is simply passed over.
struct NiltDocumentTerminationCandidate {
    QPointer<QObject> window;
    QPointer<ImageEditorViewModel> viewModel;
};

// The answers to a quit request: go ahead now, or wait for the reply.
enum class NiltTerminateReply { terminateCancel = 0, terminateNow = 1, terminateLater = 2 };

// Asks Save / Don't Save / Cancel on every window with unsaved work, one
// window after another, and lets the quit go ahead only when every question
// ended in a proceed answer. Main thread only.
class NiltApplicationTerminationCoordinator {
public:
    using CandidateProvider = std::function<std::vector<NiltDocumentTerminationCandidate>()>;
    using ConfirmationPresenter =
        std::function<void(const NiltDocumentTerminationCandidate&, std::function<void(bool proceed)>)>;
    using ReplyHandler = std::function<void(bool terminate)>;

    NiltApplicationTerminationCoordinator(CandidateProvider candidateProvider,
                                          ConfirmationPresenter confirmationPresenter);
    // The live windows of the registry, asked with the close question
    // ("imageEditor.confirmation.unsavedCloseTitle").
    NiltApplicationTerminationCoordinator();
    ~NiltApplicationTerminationCoordinator();

    // terminateNow when no window holds unsaved work; otherwise terminateLater,
    // and `reply` is told the outcome. A request while one is being decided is
    // answered terminateLater and its reply dropped: the first one decides.
    NiltTerminateReply handleTerminationRequest(ReplyHandler reply);
    // Asks the next pending window that still holds unsaved work, or answers.
    void presentNextCandidate();

    [[nodiscard]] bool isDeciding() const { return static_cast<bool>(replyHandler_); }

private:
    void finish(bool terminate);

    CandidateProvider candidateProvider_;
    ConfirmationPresenter confirmationPresenter_;
    std::deque<NiltDocumentTerminationCandidate> pendingCandidates_;
    ReplyHandler replyHandler_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace nilt
