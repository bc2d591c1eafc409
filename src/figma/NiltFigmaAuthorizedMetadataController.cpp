/*
 * Drives the token and metadata state of a Figma connection through a credential store and a
 * metadata fetcher. connect() takes the token from the draft and saves it,
 * loadWithStoredCredential() reads it from the store, and both end in loadMetadata(), which hands
 * the fetcher a callback. Each new request, reset or removal replaces requestGeneration_, and the
 * callback compares its own copy before it touches the state. Changes are announced through
 * onChange, which runs synchronously and may call back into the controller.
 */
#include "figma/NiltFigmaAuthorizedMetadataController.h"

namespace nilt {
namespace {

using State = NiltFigmaAuthorizedMetadataState;
using Error = NiltFigmaAuthorizedMetadataError;

// A null task, the default argument of the public calls, counts as not cancelled.
bool isCancelled(const std::shared_ptr<const NiltFigmaTask>& task) { return task && task->isCancelled(); }

} // namespace

NiltFigmaAuthorizedMetadataController::NiltFigmaAuthorizedMetadataController()
    : NiltFigmaAuthorizedMetadataController(std::make_shared<NiltFigmaKeychainCredentialStore>(),
                                            std::make_shared<NiltFigmaMetadataAPIClient>())
{}

NiltFigmaAuthorizedMetadataController::NiltFigmaAuthorizedMetadataController(
    std::shared_ptr<NiltFigmaCredentialStoring> store, std::shared_ptr<NiltFigmaMetadataFetching> fetcher)
    : store_(std::move(store)),
      fetcher_(std::move(fetcher)),
      self_(std::make_shared<NiltFigmaAuthorizedMetadataController*>(this))
{}

// A callback that has locked self_ keeps the pointer cell alive after the controller, so the cell
// has to be nulled for the check on *self to work.
NiltFigmaAuthorizedMetadataController::~NiltFigmaAuthorizedMetadataController() { *self_ = nullptr; }

void NiltFigmaAuthorizedMetadataController::changed()
{
    if (onChange)
        onChange();
}

void NiltFigmaAuthorizedMetadataController::setTokenDraft(QString text)
{
    tokenDraft_ = std::move(text);
    changed();
}

void NiltFigmaAuthorizedMetadataController::setState(State state)
{
    state_ = std::move(state);
    changed();
}

void NiltFigmaAuthorizedMetadataController::refreshCredentialState()
{
    const auto token = store_->readToken();
    if (!token) {
        // A request still running would otherwise replace the failure set below with its own
        // outcome.
        requestGeneration_ = QUuid::createUuid();
        hasStoredCredential_ = false;
        setState(State::failed(Error::secureStorageUnavailable));
        return;
    }
    // A successful read updates only the flag; the state and a running request stay as they are.
    hasStoredCredential_ = token->has_value();
    changed();
}

void NiltFigmaAuthorizedMetadataController::connect(const NiltFigmaLinkPreview& link,
                                                    std::shared_ptr<const NiltFigmaTask> task)
{
    // Returns before the generation changes, so a task that is already cancelled leaves a running
    // request undisturbed.
    if (isCancelled(task))
        return;
    const QUuid generation = QUuid::createUuid();
    // Set before the draft is validated, so that an older request cannot later overwrite an
    // invalidCredential state.
    requestGeneration_ = generation;
    const auto token = NiltFigmaPersonalAccessToken::validating(tokenDraft_);
    if (!token) {
        setState(State::failed(Error::invalidCredential));
        return;
    }
    if (!store_->saveToken(*token)) {
        setState(State::failed(Error::secureStorageUnavailable));
        return;
    }
    // Cleared only once the token is stored; after a failed check or save the draft stays for
    // another try.
    tokenDraft_.clear();
    hasStoredCredential_ = true;
    changed();
    loadMetadata(link, *token, generation, std::move(task));
}

void NiltFigmaAuthorizedMetadataController::loadWithStoredCredential(const NiltFigmaLinkPreview& link,
                                                                     std::shared_ptr<const NiltFigmaTask> task)
{
    if (isCancelled(task))
        return;
    const QUuid generation = QUuid::createUuid();
    requestGeneration_ = generation;
    const auto token = store_->readToken();
    // The result has two layers: the outer one is empty when the store could not be read, the
    // inner one when it was read but holds no token.
    if (!token) {
        setState(State::failed(Error::secureStorageUnavailable));
        return;
    }
    if (!token->has_value()) {
        hasStoredCredential_ = false;
        setState(State::failed(Error::credentialMissing));
        return;
    }
    hasStoredCredential_ = true;
    changed();
    loadMetadata(link, **token, generation, std::move(task));
}

void NiltFigmaAuthorizedMetadataController::loadMetadata(const NiltFigmaLinkPreview& link,
                                                         const NiltFigmaPersonalAccessToken& token,
                                                         const QUuid& generation,
                                                         std::shared_ptr<const NiltFigmaTask> task)
{
    // The callers run changed() just before this, and an onChange handler may have called reset()
    // or begun another request. In that case this one must not start.
    if (requestGeneration_ != generation)
        return;
    setState(State::loading());
    // A weak pointer, so that a pending fetch does not keep the cell alive once the controller is
    // gone.
    std::weak_ptr<NiltFigmaAuthorizedMetadataController*> weakSelf = self_;
    fetcher_->fetchMetadata(link, token, [weakSelf, generation, task](auto result) {
        const auto self = weakSelf.lock();
        if (!self || !*self)
            return;
        NiltFigmaAuthorizedMetadataController& controller = **self;
        if (controller.requestGeneration_ != generation)
            return;
        if (result && !isCancelled(task)) {
            controller.setState(State::loaded(std::move(*result)));
            return;
        }
        // cancel() only sets a flag and tells nobody, so the state stays `loading` until the
        // outcome arrives here. A cancelled task ends as idle whether the fetch succeeded or
        // failed.
        if (isCancelled(task)) {
            controller.setState(State::idle());
            return;
        }
        // A success has returned above, cancelled or not, so the result holds an error here.
        const NiltFigmaFetchFailure& failure = result.error();
        switch (failure.kind) {
        case NiltFigmaFetchFailure::Kind::metadata:
            controller.setState(State::failed(failure.error));
            break;
        case NiltFigmaFetchFailure::Kind::cancellation:
            controller.setState(State::idle());
            break;
        case NiltFigmaFetchFailure::Kind::other:
            controller.setState(State::failed(Error::transportFailed));
            break;
        }
    });
}

void NiltFigmaAuthorizedMetadataController::reset()
{
    requestGeneration_ = QUuid::createUuid();
    setState(State::idle());
}

void NiltFigmaAuthorizedMetadataController::forgetCredential()
{
    requestGeneration_ = QUuid::createUuid();
    // If deletion fails, the stored flag and the draft keep their values, since the token may
    // still be in the store. The running request is abandoned either way.
    if (!store_->deleteToken()) {
        setState(State::failed(Error::secureStorageUnavailable));
        return;
    }
    hasStoredCredential_ = false;
    tokenDraft_.clear();
    setState(State::idle());
}

} // namespace nilt
