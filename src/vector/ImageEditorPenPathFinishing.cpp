#include "vector/ImageEditorPenPathFinishing.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "vector/ImageEditorPenPaths.h"

namespace nilt {

bool finishPendingPenPath(ImageEditorViewModel& viewModel) { return finishPenPath(viewModel, false); }

bool removeLastPendingPenAnchor(ImageEditorViewModel& viewModel)
{
    if (!viewModel.hasPendingPenPathHistory())
        return false;
    // The anchors a continuation copied in belong to the path being
    // continued: taking them back would cut that path short when it is
    // written back. The key is still the pen's.
    undoPendingPenPoint(viewModel);
    return true;
}

} // namespace nilt
