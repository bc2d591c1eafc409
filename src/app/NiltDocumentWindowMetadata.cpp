/*
 * Builds a window's title, represented file and edited mark afresh from the view model at each
 * call, keeping no state.
 */
#include "app/NiltDocumentWindowMetadata.h"

#include "app/NiltUnsavedDocumentActions.h"
#include "editor/ImageEditorViewModel.h"

namespace nilt {

NiltDocumentWindowMetadata NiltDocumentWindowMetadata::fromViewModel(const ImageEditorViewModel& viewModel)
{
    NiltDocumentWindowMetadata metadata;
    metadata.representedURL = viewModel.documentLevel.currentProjectURL.get();
    metadata.title = titleOf(viewModel);
    metadata.isDocumentEdited = NiltUnsavedDocumentActions::shared().hasUnsavedChanges(viewModel);
    return metadata;
}

QString NiltDocumentWindowMetadata::titleOf(const ImageEditorViewModel& viewModel)
{
    // With a project at /a/Poster.niltproject the title is "Poster.niltproject", extension
    // included; the source name is not consulted then.
    if (const std::optional<QUrl>& url = viewModel.documentLevel.currentProjectURL.get())
        return url->fileName();
    return viewModel.document.get().sourceName;
}

} // namespace nilt
