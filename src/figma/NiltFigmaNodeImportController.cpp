/*
 * Drives one import at a time through the states idle, loading, loaded and failed, calling
 * onChange after each change. Each load or reset takes a new generation id, and an answer carrying
 * an older id is dropped, so a slow earlier fetch cannot overwrite a later one.
 */
#include "figma/NiltFigmaNodeImportController.h"

namespace nilt {

NiltFigmaNodeImportController::NiltFigmaNodeImportController(std::shared_ptr<NiltFigmaCredentialStoring> store,
                                                             std::shared_ptr<NiltFigmaNodePlanFetching> fetcher)
    : store_(std::move(store)),
      fetcher_(std::move(fetcher))
{}

NiltFigmaNodeImportController::~NiltFigmaNodeImportController() { *alive_ = false; }

const NiltFigmaNodeImportPlan* NiltFigmaNodeImportController::plan() const
{
    // The pointer refers into the current state and is valid only until the next state change.
    const auto* loaded = std::get_if<NiltFigmaNodeImportState::Loaded>(&state_.value);
    return loaded ? &loaded->plan : nullptr;
}

void NiltFigmaNodeImportController::setState(NiltFigmaNodeImportState state)
{
    state_ = std::move(state);
    if (onChange)
        onChange();
}

void NiltFigmaNodeImportController::load(const NiltFigmaLinkPreview& preview, std::shared_ptr<const NiltFigmaTask> task)
{
    using State = NiltFigmaNodeImportState;
    // A task cancelled beforehand changes nothing: a load already running keeps its generation.
    if (task && task->isCancelled())
        return;
    const QUuid generation = QUuid::createUuid();
    generation_ = generation;
    if (!preview.nodeID) {
        setState({State::Failed{NiltFigmaNodeImportError::nodeSelectionRequired}});
        return;
    }
    // Two levels: the outer one is empty when the store could not be read, the inner one when it
    // holds no token.
    const auto token = store_->readToken();
    if (!token) {
        setState({State::Failed{NiltFigmaNodeImportError::secureStorageUnavailable}});
        return;
    }
    if (!*token) {
        setState({State::Failed{NiltFigmaNodeImportError::credentialMissing}});
        return;
    }
    // Set before the fetch, which may complete during the call; afterwards, Loading would
    // overwrite its result.
    setState({State::Loading{}});
    fetcher_->fetchPlan(preview, **token, task,
                        [self = this, alive = std::weak_ptr(alive_), generation, task](auto result) {
                            // The lifetime test comes first because self may be used only while
                            // the controller exists.
                            if (alive.expired() || self->generation_ != generation)
                                return;
                            if (result && !(task && task->isCancelled())) {
                                self->setState({State::Loaded{std::move(*result)}});
                                return;
                            }
                            // A plan that arrives after cancellation is discarded too, ending in
                            // Idle rather than Failed.
                            if ((task && task->isCancelled()) || (!result && result.error().isCancellation))
                                self->setState({State::Idle{}});
                            else
                                self->setState({State::Failed{result.error().error}});
                        });
}

void NiltFigmaNodeImportController::reset()
{
    // Disowns a running fetch without cancelling it.
    generation_ = QUuid::createUuid();
    setState({NiltFigmaNodeImportState::Idle{}});
}

} // namespace nilt
