/*
 * Applies a hover change to the view state, then notifies with isHoverOnlyStateChange_ raised,
 * putting back the earlier value for nested calls.
 */
#include "ui/workspace/ImageEditorView.h"

#include "workspace/state/ImageEditorViewState.h"

namespace nilt {

void ImageEditorView::updateHoverState(const std::function<void(ImageEditorViewState&)>& change)
{
    change(state_);
    const bool wasHoverOnly = isHoverOnlyStateChange_;
    isHoverOnlyStateChange_ = true;
    notifyStateChanged();
    isHoverOnlyStateChange_ = wasHoverOnly;
}

} // namespace nilt
