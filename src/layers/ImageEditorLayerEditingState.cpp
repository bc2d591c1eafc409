/*
 * Answers whether the live edit under way is the layerMove gesture, changing nothing.
 */
#include "layers/ImageEditorLayerEditingState.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

bool isMovingLayers(const ImageEditorViewModel& viewModel)
{
    return viewModel.liveEdit.isUnderWay(ImageEditorLiveEditState::Gesture::layerMove);
}

} // namespace nilt
