#include "vector/ImageEditorPenPathFinishing.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

bool finishPendingPenPath(ImageEditorViewModel& viewModel)
{
    // Nothing places pending anchors yet, so nothing is ever finished here.
    (void)viewModel.readouts.pendingPenPathAnchors.get();
    return false;
}

} // namespace nilt
