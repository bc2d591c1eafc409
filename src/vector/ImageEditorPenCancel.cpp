/*
 * Drops an unfinished pen path, its anchors and its continuation bookkeeping together, and changes
 * no layer of the document.
 */
#include "vector/ImageEditorPenCancel.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

namespace nilt {

bool cancelPen(ImageEditorViewModel& viewModel)
{
    ImageEditorReadoutState& readouts = viewModel.readouts;
    // Undone anchors count too: with each point undone the placed list is empty, but there is
    // still something to drop.
    const bool hadPoints =
        !readouts.pendingPenPathAnchors.get().empty() || !readouts.undonePendingPenPathAnchors.get().empty();
    if (!hadPoints)
        return false;
    readouts.pendingPenPathAnchors = {};
    readouts.undonePendingPenPathAnchors = {};
    readouts.pendingPenContinuationLayerID.reset();
    readouts.pendingPenContinuationSubpathIndex.reset();
    readouts.pendingPenContinuationInitialAnchorCount = 0;
    setStatus(viewModel, "imageEditor.status.penCancelled");
    return true;
}

} // namespace nilt
