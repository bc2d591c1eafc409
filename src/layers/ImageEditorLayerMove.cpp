#include "layers/ImageEditorLayerMove.h"

#include "editor/ImageEditorViewModel.h"
#include "pointer/ImageEditorObjectPicking.h"
#include "platform/L10n.h"

namespace nilt {
namespace {

using Gesture = ImageEditorLiveEditState::Gesture;

std::set<QUuid> movableSelectedLayerIDs(const ImageEditorDocument& document)
{
    std::set<QUuid> ids;
    for (const ImageEditorLayer& layer : document.layers) {
        if (document.selectedLayerIDs.contains(layer.id) && isLayerMovable(document, layer))
            ids.insert(layer.id);
    }
    return ids;
}

} // namespace

bool canStartObjectMove(const ImageEditorViewModel& viewModel, QPointF canvasPoint)
{
    const ImageEditorDocument& document = viewModel.document.get();
    for (const ImageEditorLayer& layer : document.layers) {
        if (document.selectedLayerIDs.contains(layer.id) && layer.frame.normalized().contains(canvasPoint))
            return true;
    }
    return false;
}

bool beginLayerMove(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (!live.movingLayerIDs.empty())
        return false;
    std::set<QUuid> ids = movableSelectedLayerIDs(viewModel.document.get());
    if (ids.empty()) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerLocked"));
        return false;
    }
    viewModel.recordUndoStep();
    live.movingLayerIDs = std::move(ids);
    live.movingLayerDidChange = false;
    live.movingLayerWasDuplicated = false;
    return true;
}

void moveSelectedLayersBy(ImageEditorViewModel& viewModel, QSizeF delta, std::optional<ImageEditorObjectDragAxis>)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.movingLayerIDs.empty() || (delta.width() == 0 && delta.height() == 0))
        return;
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = false;
    viewModel.document.modify([&](ImageEditorDocument& document) {
        for (ImageEditorLayer& layer : document.layers) {
            if (live.movingLayerIDs.contains(layer.id))
                layer.frame.translate(delta.width(), delta.height());
        }
    });
    live.movingLayerDidChange = true;
}

void finishLayerMove(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.movingLayerIDs.empty())
        return;
    const bool didChange = live.movingLayerDidChange || live.movingLayerWasDuplicated;
    const bool duplicated = live.movingLayerWasDuplicated;
    live.returnToRest(Gesture::layerMove);
    if (!didChange) {
        (void)viewModel.popUndoState();
        return;
    }
    viewModel.appendHistoryEntry(L10n::string(duplicated ? QStringLiteral("imageEditor.history.layerDuplicate")
                                                         : QStringLiteral("imageEditor.history.layerTranslate")));
}

} // namespace nilt
