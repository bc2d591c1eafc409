#include "app/NiltExternalDocumentOpenCoordinator.h"

// The windows the coordinator opens files into: the one attached, and the
// ones it asks for.
namespace nilt {

void NiltExternalDocumentOpenCoordinator::attach(ImageEditorViewModel& viewModel)
{
    viewModel_ = &viewModel;
    isOpeningEditorWindow_ = false;
    if (pendingFailureStatus_)
        reportFailure(viewModel, *std::exchange(pendingFailureStatus_, std::nullopt));
    startLoadingIfPossible();
}

void NiltExternalDocumentOpenCoordinator::detach(ImageEditorViewModel& viewModel)
{
    if (viewModel_.data() == &viewModel)
        viewModel_.clear();
    // A load into a window that has left the screen must not install into
    // it, write its status or note the file: it ends as if cancelled.
    if (loadTask_ && activeRequestID_ && loadTarget_ == &viewModel) {
        loadTask_->cancelled = true;
        finishRequest(*activeRequestID_);
    }
}

ImageEditorViewModel* NiltExternalDocumentOpenCoordinator::attachedViewModel() const { return viewModel_.data(); }

void NiltExternalDocumentOpenCoordinator::installEditorWindowOpener(EditorWindowOpener opener)
{
    editorWindowOpener_ = std::move(opener);
    if (pendingURL_ || figmaLinkImportRequest.get())
        openEditorWindowIfNeeded();
    else if (!activeRequestID_)
        openNextLaterURL();
}

void NiltExternalDocumentOpenCoordinator::openEditorWindowIfNeeded()
{
    if (viewModel_ || (!pendingURL_ && !figmaLinkImportRequest.get()) || isOpeningEditorWindow_ || !editorWindowOpener_)
        return;
    isOpeningEditorWindow_ = true;
    editorWindowOpener_();
}

void NiltExternalDocumentOpenCoordinator::consumeEditorKeyboardFocusRequest(const QUuid& id)
{
    if (editorKeyboardFocusRequestID.get() == id)
        editorKeyboardFocusRequestID = std::nullopt;
}

void NiltExternalDocumentOpenCoordinator::consumeFigmaLinkImportRequest(const QUuid& id)
{
    if (figmaLinkImportRequest.get() && figmaLinkImportRequest.get()->id == id)
        figmaLinkImportRequest = std::nullopt;
}

} // namespace nilt
