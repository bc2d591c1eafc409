#include "vector/ImageEditorPenPathFinishing.h"

#include "vector/ImageEditorPenPaths.h"

namespace nilt {

bool finishPendingPenPath(ImageEditorViewModel& viewModel)
{
    return finishPenPath(viewModel, false);
}

} // namespace nilt
