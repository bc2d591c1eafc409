#include "layers/ImageEditorLayerMove.h"

#include "editor/ImageEditorViewModel.h"
#include "pointer/ImageEditorMoveToolPress.h"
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
    if (!isMoveToolPickingEnabled(viewModel)) {
        // Without picking the selected layers move from anywhere over them.
        for (const ImageEditorLayer& layer : document.layers) {
            if (document.selectedLayerIDs.contains(layer.id) && layer.frame.normalized().contains(canvasPoint))
                return true;
        }
        return false;
    }
    // With picking, only a press on a selected layer's own pixels (or a
    // pixel of a selected group's content) moves the selection as it is.
    const std::optional<qsizetype> hit = topmostVisibleLayerIndexAtPoint(document, canvasPoint);
    if (!hit)
        return false;
    std::optional<ImageEditorLayer> layer = document.layers[std::size_t(*hit)];
    while (layer) {
        if (document.selectedLayerIDs.contains(layer->id))
            return true;
        layer = document.parentGroup(*layer);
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
