#include "vector/ImageEditorPenPathFinishing.h"

#include "editor/ImageEditorViewModel.h"
#include "vector/ImageEditorPenPaths.h"

namespace nilt {

bool finishPendingPenPath(ImageEditorViewModel& viewModel)
{
    return finishPenPath(viewModel, false);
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
