/*
 * Lets the selected history entry be deleted through the view model's truncation.
 */
#include "editor/ImageEditorHistoryEntryDeletion.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

bool canDeleteSelectedHistoryEntry(const ImageEditorViewModel& viewModel)
{
    return viewModel.canTruncateHistoryAtSelectedEntry();
}

void deleteSelectedHistoryEntry(ImageEditorViewModel& viewModel)
{
    // Asked again here, so a call while truncation is not possible does nothing.
    if (canDeleteSelectedHistoryEntry(viewModel))
        viewModel.truncateHistoryAtSelectedEntry();
}

} // namespace nilt
