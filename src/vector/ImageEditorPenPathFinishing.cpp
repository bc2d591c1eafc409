#include "vector/ImageEditorPenPathFinishing.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

bool finishPendingPenPath(ImageEditorViewModel& viewModel)
{
    // Nothing places pending anchors yet, so nothing is ever finished here.
    (void)viewModel.readouts.pendingPenPathAnchors.get();
    return false;
}

bool removeLastPendingPenAnchor(ImageEditorViewModel& viewModel)
{
    if (!viewModel.hasPendingPenPathHistory())
        return false;
    if (!viewModel.readouts.pendingPenPathAnchors.get().empty())
        viewModel.readouts.pendingPenPathAnchors.modify([](auto& anchors) { anchors.pop_back(); });
    return true;
}

} // namespace nilt
