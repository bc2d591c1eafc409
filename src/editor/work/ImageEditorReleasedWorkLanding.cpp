/*
 * Settles pending released work in a fixed order: work that gives way, the turn itself, what waits
 * for it, then released gestures.
 */
#include "editor/work/ImageEditorReleasedWorkLanding.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"

namespace nilt {

void finishLayerTurnBeingMade(ImageEditorViewModel& viewModel)
{
    ImageEditorBackgroundWork::landWorkThatGivesWay(viewModel);
    landLayerTurnBeingMade(viewModel);
    landWhatWaitsForLayerTurn(viewModel);
    viewModel.liveGestures.landReleased(viewModel);
}

} // namespace nilt
