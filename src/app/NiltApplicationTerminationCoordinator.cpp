/*
 * Holds back a quit while windows with unsaved work are asked about it one by one. A request
 * queues the dirty windows and presents the first; each proceed answer presents the next, and the
 * first refusal or an empty queue ends in finish, which sends the reply. The stored reply handler
 * doubles as the mark that a decision is running, so it has to be set before the first question
 * and cleared when the decision ends.
 */
#include "app/NiltApplicationTerminationCoordinator.h"

#include "app/NiltDocumentWindowRegistry.h"
#include "app/NiltUnsavedDocumentActions.h"
#include "editor/ImageEditorViewModel.h"

namespace nilt {
namespace {

// More than a test: it also commits edits still open in the window, so that they count as unsaved
// work. A window or view model already gone counts as having none.
bool isDirty(const NiltDocumentTerminationCandidate& candidate)
{
    return candidate.window && candidate.viewModel
           && NiltUnsavedDocumentActions::shared().commitOpenEditsAndHasUnsavedChanges(*candidate.viewModel);
}

} // namespace

NiltApplicationTerminationCoordinator::NiltApplicationTerminationCoordinator(
    CandidateProvider candidateProvider, ConfirmationPresenter confirmationPresenter)
    : candidateProvider_(std::move(candidateProvider)),
      confirmationPresenter_(std::move(confirmationPresenter))
{}

NiltApplicationTerminationCoordinator::NiltApplicationTerminationCoordinator()
    : NiltApplicationTerminationCoordinator(
        [] {
            std::vector<NiltDocumentTerminationCandidate> candidates;
            for (const auto& entry : NiltDocumentWindowRegistry::shared().liveEntries())
                candidates.push_back({entry.window, entry.viewModel});
            return candidates;
        },
        [](const NiltDocumentTerminationCandidate& candidate, std::function<void(bool)> completion) {
            if (!candidate.window || !candidate.viewModel) {
                completion(true);
                return;
            }
            NiltUnsavedDocumentActions::shared().presentConfirmation(
                candidate.window, *candidate.viewModel, QStringLiteral("imageEditor.confirmation.unsavedCloseTitle"),
                std::move(completion));
        })
{}

NiltApplicationTerminationCoordinator::~NiltApplicationTerminationCoordinator() { *alive_ = false; }

NiltTerminateReply NiltApplicationTerminationCoordinator::handleTerminationRequest(ReplyHandler reply)
{
    if (replyHandler_)
        return NiltTerminateReply::terminateLater;
    std::deque<NiltDocumentTerminationCandidate> candidates;
    for (auto& candidate : candidateProvider_()) {
        if (isDirty(candidate))
            candidates.push_back(std::move(candidate));
    }
    if (candidates.empty())
        return NiltTerminateReply::terminateNow;
    pendingCandidates_ = std::move(candidates);
    // A request must always be decided through its reply, even a reply-less one.
    replyHandler_ = reply ? std::move(reply) : ReplyHandler([](bool) {});
    // The queue and the handler must be in place by now: a presenter that answers at once runs
    // through to finish inside this call, and the reply is then heard before terminateLater is
    // returned.
    presentNextCandidate();
    return NiltTerminateReply::terminateLater;
}

void NiltApplicationTerminationCoordinator::presentNextCandidate()
{
    while (!pendingCandidates_.empty()) {
        NiltDocumentTerminationCandidate candidate = std::move(pendingCandidates_.front());
        pendingCandidates_.pop_front();
        // Saved meanwhile, or gone with its window: nothing to ask.
        if (!isDirty(candidate))
            continue;
        // The answer may come after the coordinator is destroyed. Only a weak reference is
        // captured, so it has expired by then and `this` is left untouched.
        std::weak_ptr<bool> alive = alive_;
        confirmationPresenter_(candidate, [this, alive](bool proceed) {
            if (alive.expired())
                return;
            if (proceed)
                presentNextCandidate();
            else
                finish(false);
        });
        // One question at a time: the remaining windows wait in the queue until the answer calls
        // back in.
        return;
    }
    finish(true);
}

void NiltApplicationTerminationCoordinator::finish(bool terminate)
{
    pendingCandidates_.clear();
    // Emptied before the call, so that isDeciding is already false inside the reply and a new
    // request made there is accepted.
    ReplyHandler reply = std::exchange(replyHandler_, {});
    if (reply)
        reply(terminate);
}

} // namespace nilt
