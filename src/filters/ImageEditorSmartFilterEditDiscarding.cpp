#include "filters/ImageEditorSmartFilterEditDiscarding.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

bool discardPendingSmartFilterChanges(ImageEditorViewModel& viewModel)
{
    // Without a comparison of the controls with the stored filter, no edit
    // counts as pending, so the key passes on.
    (void)viewModel.filterControls.loadedSmartFilterID.get();
    return false;
}

} // namespace nilt
