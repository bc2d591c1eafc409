#include "layers/ImageEditorLayerMove.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <cmath>
#include <set>
#include <vector>

namespace nilt {
namespace {

using Gesture = ImageEditorLiveEditState::Gesture;

std::optional<QSizeF> travelled(const ImageEditorLiveEditState& live)
{
    const std::optional<QRectF>& start = live.movingOriginalTransformFrame;
    const std::optional<QRectF>& now = live.movingObjectPreviewFrame.get();
    if (!start || !now)
        return std::nullopt;
    const QSizeF offset(now->left() - start->left(), now->top() - start->top());
    if (!std::isfinite(offset.width()) || !std::isfinite(offset.height())
        || (offset.width() == 0 && offset.height() == 0))
        return std::nullopt;
    return offset;
}

} // namespace

bool beginLayerMove(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    const ImageEditorDocument& document = viewModel.document.get();
    if (!live.movingLayerIDs.empty() || document.selectedLayerIDs.empty())
        return false;
    const std::vector<qsizetype> targets = movableTransformTargetIndices(viewModel, document.selectedLayerIDs);
    const std::optional<QRectF> bounds = targets.empty() ? std::nullopt : transformBounds(viewModel, targets);
    if (!bounds) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerLocked"));
        return false;
    }
    // The step parks the redo history, so a click that moves nothing gives
    // it back.
    if (!viewModel.beginTransformUndoTransaction())
        return false;
    live.movingLayerIDs = layerIDsToTranslate(viewModel, targets);
    live.movingLayerDidChange = false;
    live.movingLayerWasDuplicated = false;
    live.movingOriginalTransformFrame = RectMath::standardized(*bounds);
    live.movingObjectPreviewFrame = live.movingOriginalTransformFrame;
    live.activeAlignmentGuides = {};
    live.activeSpacingGuides = {};
    return true;
}

bool beginDuplicateLayerMove(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    const ImageEditorDocument& current = viewModel.document.get();
    if (!live.movingLayerIDs.empty() || current.selectedLayerIDs.empty())
        return false;
    for (const ImageEditorLayer& layer : current.layers) {
        if (current.selectedLayerIDs.contains(layer.id) && layer.isGroup())
            return false;
    }
    if (!viewModel.beginTransformUndoTransaction())
        return false;
    ImageEditorDocument document = current;
    std::set<QUuid> copies;
    for (std::size_t i = document.layers.size(); i-- > 0;) {
        if (!current.selectedLayerIDs.contains(document.layers[i].id))
            continue;
        ImageEditorLayer copy = document.layers[i];
        copy.id = QUuid::createUuid();
        copy.name = L10n::format(QStringLiteral("imageEditor.layer.duplicateName"), copy.name);
        copies.insert(copy.id);
        document.layers.insert(document.layers.begin() + std::ptrdiff_t(i) + 1, std::move(copy));
    }
    if (copies.empty()) {
        viewModel.endTransformUndoTransaction(false);
        return false;
    }
    document.selectedLayerIDs = copies;
    document.selectedLayerID = *copies.begin();
    viewModel.document = std::move(document);
    const std::vector<qsizetype> targets = movableTransformTargetIndices(viewModel, copies);
    const std::optional<QRectF> bounds = targets.empty() ? std::nullopt : transformBounds(viewModel, targets);
    if (!bounds) {
        viewModel.endTransformUndoTransaction(false);
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerLocked"));
        return false;
    }
    live.movingLayerIDs = layerIDsToTranslate(viewModel, targets);
    live.movingLayerDidChange = false;
    live.movingLayerWasDuplicated = true;
    live.movingOriginalTransformFrame = RectMath::standardized(*bounds);
    live.movingObjectPreviewFrame = live.movingOriginalTransformFrame;
    return true;
}

void moveSelectedLayersBy(ImageEditorViewModel& viewModel, bool live, std::optional<ImageEditorObjectDragAxis>,
                          QSizeF delta)
{
    ImageEditorLiveEditState& liveEdit = viewModel.liveEdit;
    const std::optional<QRectF> frame = liveEdit.movingObjectPreviewFrame.get();
    if (liveEdit.movingLayerIDs.empty() || !frame || !std::isfinite(delta.width()) || !std::isfinite(delta.height())
        || (delta.width() == 0 && delta.height() == 0))
        return;
    liveEdit.movingObjectPreviewFrame = frame->translated(delta.width(), delta.height());
    liveEdit.movingLayerDidChange = true;
    if (!live)
        return;
    // The layers follow the pointer; the step the move opened holds the
    // document from before it, so a cancel puts everything back.
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = false;
    viewModel.document.modify([&](ImageEditorDocument& document) {
        for (ImageEditorLayer& layer : document.layers) {
            if (liveEdit.movingLayerIDs.contains(layer.id))
                layer.frame.translate(delta.width(), delta.height());
        }
    });
}

void finishLayerMove(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.movingLayerIDs.empty())
        return;
    const bool duplicated = live.movingLayerWasDuplicated;
    const bool changed = travelled(live).has_value() || duplicated;
    if (changed) {
        viewModel.appendHistoryEntry(L10n::string(duplicated ? QStringLiteral("imageEditor.history.layerDuplicate")
                                                             : QStringLiteral("imageEditor.history.layerTranslate")));
    } else {
        viewModel.resetStatusToReady();
    }
    viewModel.endTransformUndoTransaction(changed);
    live.returnToRest(Gesture::layerMove);
}

} // namespace nilt
