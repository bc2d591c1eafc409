#include "editor/vector/ImageEditorShapeGradientEdit.h"

#include "editor/ImageEditorUndoComparison.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

namespace nilt {

bool isEditingShapeGradient(const ImageEditorViewModel& viewModel)
{
    return viewModel.liveEdit.editingShapeGradientLayerID.has_value();
}

void commitShapeGradientEdit(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (!live.editingShapeGradientLayerID)
        return;
    // Against the step the drag recorded, not whether it ever stored: a drag
    // that passed through changes and came back changed nothing.
    const bool changed = layerChangedSinceNewestUndoStep(viewModel, live.editingShapeGradientLayerID);
    const QString titleKey =
        live.editingShapeGradientStopIndex       ? QStringLiteral("imageEditor.history.shapeGradientStop")
        : live.editingShapeGradientMidpointIndex ? QStringLiteral("imageEditor.history.shapeGradientMidpoint")
                                                 : QStringLiteral("imageEditor.history.shapeGradientHandle");
    // An unchanged end takes back its own step, never one below it.
    viewModel.shapeGradientStep.finish(viewModel, changed, L10n::string(titleKey), true);
    live.returnToRest(ImageEditorLiveEditState::Gesture::shapeGradientEdit);
}

bool cancelShapeGradientEdit(ImageEditorViewModel& viewModel)
{
    if (!isEditingShapeGradient(viewModel))
        return false;
    viewModel.shapeGradientStep.takeBack(viewModel, true);
    viewModel.liveEdit.returnToRest(ImageEditorLiveEditState::Gesture::shapeGradientEdit);
    viewModel.resetStatusToReady();
    return true;
}

} // namespace nilt
