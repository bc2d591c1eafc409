#include "editor/vector/ImageEditorShapeGradientEdit.h"

#include "editor/ImageEditorUndoComparison.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

namespace nilt {

void commitShapeGradientEdit(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (!live.editingShapeGradientLayerID)
        return;
    const bool changed =
        live.editingShapeGradientDidChange || layerChangedSinceNewestUndoStep(viewModel, live.editingShapeGradientLayerID);
    const QString titleKey = live.editingShapeGradientStopIndex       ? QStringLiteral("imageEditor.history.shapeGradientStop")
                             : live.editingShapeGradientMidpointIndex ? QStringLiteral("imageEditor.history.shapeGradientMidpoint")
                                                                      : QStringLiteral("imageEditor.history.shapeGradientHandle");
    viewModel.endLiveEditUndoTransaction(viewModel.activeShapeGradientRedoStack,
                                         viewModel.activeShapeGradientRedoThemeStates, changed);
    live.returnToRest(ImageEditorLiveEditState::Gesture::shapeGradientEdit);
    if (changed)
        viewModel.appendHistoryEntry(L10n::string(titleKey));
    else
        viewModel.resetStatusToReady();
}

} // namespace nilt
