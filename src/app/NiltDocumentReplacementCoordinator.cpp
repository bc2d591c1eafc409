/*
 * Holds back an operation that would replace a view model's document until unsaved work has been
 * asked about. A request runs its operation at once when nothing is unsaved; otherwise it is
 * blocked or turned into a question whose later answer runs or drops the operation. The set of
 * pending view models ties these together: requestReplacement adds to it, the completion removes
 * from it, and isAsking reads it.
 */
#include "app/NiltDocumentReplacementCoordinator.h"

#include "app/NiltDocumentWindowRegistry.h"
#include "app/NiltUnsavedDocumentActions.h"
#include "editor/ImageEditorViewModel.h"

#include <QPointer>

namespace nilt {

NiltDocumentReplacementCoordinator::NiltDocumentReplacementCoordinator(WindowProvider windowProvider,
                                                                       ConfirmationPresenter confirmationPresenter)
    : windowProvider_(std::move(windowProvider)),
      confirmationPresenter_(std::move(confirmationPresenter))
{}

NiltDocumentReplacementCoordinator::~NiltDocumentReplacementCoordinator() { *alive_ = false; }

NiltDocumentReplacementCoordinator& NiltDocumentReplacementCoordinator::shared()
{
    static NiltDocumentReplacementCoordinator coordinator(
        [](ImageEditorViewModel& viewModel) { return NiltDocumentWindowRegistry::shared().window(viewModel); },
        [](QObject* window, ImageEditorViewModel& viewModel, std::function<void(bool)> completion) {
            NiltUnsavedDocumentActions::shared().presentConfirmation(
                window, viewModel, QStringLiteral("imageEditor.confirmation.unsavedReplaceTitle"),
                std::move(completion));
        });
    return coordinator;
}

NiltDocumentReplacementRequestResult
NiltDocumentReplacementCoordinator::requestReplacement(ImageEditorViewModel& viewModel, std::function<void()> perform)
{
    // Runs before the pending check, so open edits are committed even when the request then ends
    // up blocked.
    if (!NiltUnsavedDocumentActions::shared().commitOpenEditsAndHasUnsavedChanges(viewModel)) {
        if (perform)
            perform();
        return NiltDocumentReplacementRequestResult::performed;
    }
    const ImageEditorViewModel* identity = &viewModel;
    // A second request while the question is up is turned away and its operation dropped, not
    // queued.
    if (pendingViewModelIDs_.contains(identity))
        return NiltDocumentReplacementRequestResult::blocked;
    QObject* window = windowProvider_ ? windowProvider_(viewModel) : nullptr;
    if (!window)
        return NiltDocumentReplacementRequestResult::blocked;

    // Marked before presenting: a presenter that answered at once would otherwise erase first and
    // leave the mark behind, blocking later requests.
    pendingViewModelIDs_.insert(identity);
    std::weak_ptr<bool> alive = alive_;
    QPointer<ImageEditorViewModel> weakViewModel(&viewModel);
    confirmationPresenter_(window, viewModel,
                           [this, alive, weakViewModel, identity, perform = std::move(perform)](bool proceed) {
                               if (alive.expired())
                                   return;
                               // Erased before the operation runs, and even when the view model is
                               // gone, because a new one could get the same address.
                               pendingViewModelIDs_.erase(identity);
                               if (proceed && weakViewModel && perform)
                                   perform();
                           });
    return NiltDocumentReplacementRequestResult::confirmationPresented;
}

bool NiltDocumentReplacementCoordinator::isAsking(const ImageEditorViewModel& viewModel) const
{
    return pendingViewModelIDs_.contains(&viewModel);
}

} // namespace nilt
