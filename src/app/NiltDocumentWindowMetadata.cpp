#include "app/NiltDocumentWindowMetadata.h"

#include "app/NiltUnsavedDocumentActions.h"
#include "editor/ImageEditorViewModel.h"

namespace nilt {

NiltDocumentWindowMetadata NiltDocumentWindowMetadata::fromViewModel(const ImageEditorViewModel& viewModel)
{
    NiltDocumentWindowMetadata metadata;
    metadata.representedURL = viewModel.documentLevel.currentProjectURL.get();
    if (metadata.representedURL)
        metadata.title = metadata.representedURL->fileName();
    else
        metadata.title = viewModel.document.get().sourceName;
    metadata.isDocumentEdited = NiltUnsavedDocumentActions::shared().hasUnsavedChanges(viewModel);
    return metadata;
}

} // namespace nilt
