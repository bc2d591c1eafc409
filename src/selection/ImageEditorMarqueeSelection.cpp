/*
 * Turns marquee and lasso drags into selection changes by handing them to the shared selection
 * operations. The marquee path alone has a fallback: when nothing was committed, replace mode
 * clears the selection and the other modes stop there.
 */
#include "selection/ImageEditorMarqueeSelection.h"

#include "selection/ImageEditorSelectionOperations.h"

#include <utility>

namespace nilt {

void createMarqueeSelection(ImageEditorViewModel& viewModel, bool option, bool shift, ImageEditorSelectionMode mode,
                            QPointF start, QPointF end)
{
    if (commitMarqueeSelection(viewModel, option, shift, mode, start, end))
        return;
    // A replacing click that spans no area deselects.
    if (mode == ImageEditorSelectionMode::replace)
        clearSelection(viewModel);
}

void applyLassoSelection(ImageEditorViewModel& viewModel, std::vector<QPointF> points, ImageEditorSelectionMode mode)
{
    selectPolygon(viewModel, std::move(points), mode);
}

} // namespace nilt
