#include "layers/ImageEditorLayerMove.h"

#include "editor/ImageEditorKeptPerViewModel.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorGroupMaskLanding.h"
#include "editor/layers/ImageEditorLayerFrameMapping.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "editor/layers/ImageEditorSelectedComponentBounds.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "editor/work/ImageEditorReleasedWorkLanding.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyDuplication.h"
#include "layers/ImageEditorLayerScaling.h"
#include "platform/L10n.h"
#include "platform/Numeric.h"
#include "platform/RectMath.h"
#include "pointer/ImageEditorLayerSnapping.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt {
namespace {

using Gesture = ImageEditorLiveEditState::Gesture;

// Increments this small count as no motion.
constexpr double minimumStep = 0.1;

void setStatusLayerLocked(ImageEditorViewModel& viewModel) { setStatus(viewModel, "imageEditor.status.layerLocked"); }

// Whether the move open now is a run of arrow nudges, and the last nudge's
// distance, which the status shows again as the run lands.
struct LayerNudgeRun {
    bool running = false;
    QPointF last;
};

LayerNudgeRun& layerNudgeRun(const ImageEditorViewModel& viewModel)
{
    return keptPerViewModel<LayerNudgeRun>(viewModel);
}

void setStatusLayerNudged(ImageEditorViewModel& viewModel, QPointF by)
{
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerNudged"),
                                          clampedIntegral<qint64>(std::round(by.x())),
                                          clampedIntegral<qint64>(std::round(by.y()))));
}

// The box a move of the selection starts from: the selected component
// groups' frames when that is what is selected, else the targets' bounds.
std::optional<QRectF> startFrame(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets)
{
    if (std::optional<QRectF> components = selectedLayersBounds(viewModel))
        return RectMath::standardized(*components);
    if (std::optional<QRectF> bounds = transformBounds(viewModel, targets))
        return RectMath::standardized(*bounds);
    return std::nullopt;
}

// Opens the gesture on the movable targets of the current selection. False
// when there is nothing to move.
bool startMoving(ImageEditorViewModel& viewModel, bool duplicated)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::vector<qsizetype> targets = movableTransformTargetIndices(viewModel, document.selectedLayerIDs);
    const std::optional<QRectF> start = targets.empty() ? std::nullopt : startFrame(viewModel, targets);
    if (!start)
        return false;
    live.movingLayerIDs = layerIDsToTranslate(viewModel, targets);
    layerNudgeRun(viewModel) = {};
    live.movingLayerDidChange = false;
    live.movingLayerWasDuplicated = duplicated;
    live.movingOriginalTransformFrame = *start;
    live.movingObjectPreviewFrame = *start;
    live.activeAlignmentGuides = {};
    live.activeSpacingGuides = {};
    beginLayerMoveSnapping(viewModel);
    return true;
}

std::optional<QPointF> travelled(const ImageEditorLiveEditState& live)
{
    const std::optional<QRectF>& start = live.movingOriginalTransformFrame;
    const std::optional<QRectF>& now = live.movingObjectPreviewFrame.get();
    if (!start || !now)
        return std::nullopt;
    const QPointF offset(now->left() - start->left(), now->top() - start->top());
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return std::nullopt;
    return offset;
}

} // namespace

bool beginLayerMove(ImageEditorViewModel& viewModel)
{
    // A drag pressed as the last one's masks are being mapped starts from
    // them.
    finishLayerTurnBeingMade(viewModel);
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (!live.movingLayerIDs.empty())
        return false;
    live.movingLayerWasDuplicated = false;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::vector<qsizetype> targets = movableTransformTargetIndices(viewModel, document.selectedLayerIDs);
    if (targets.empty() || !startFrame(viewModel, targets)) {
        setStatusLayerLocked(viewModel);
        return false;
    }
    // The step parks the redo history, so a click that moves nothing gives
    // it back.
    if (!viewModel.beginTransformUndoTransaction(layerMoveGesture))
        return false;
    return startMoving(viewModel, false);
}

bool beginDuplicateLayerMove(ImageEditorViewModel& viewModel)
{
    finishLayerTurnBeingMade(viewModel);
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    const ImageEditorDocument& current = viewModel.document.get();
    if (!live.movingLayerIDs.empty() || movableTransformTargetIndices(viewModel, current.selectedLayerIDs).empty())
        return false;
    std::optional<ImageEditorLayerDuplicationPlan> plan = ImageEditorLayerHierarchyDuplication::makePlan(
        current.layers, current.selectedLayerIDs, current.selectedLayerID, layerCopyName);
    if (!plan)
        return false;
    if (!viewModel.beginTransformUndoTransaction(layerMoveGesture))
        return false;
    // The copies, their links and the selection of them in one write.
    ImageEditorLayerCompositeHierarchy::normalizeLinks(plan->layers);
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.layers.adopt(std::move(plan->layers));
        document.selectedLayerIDs = plan->selectedLayerIDs;
        document.selectedLayerID = plan->primarySelectionID;
    });
    viewModel.documentLevel.layerSelectionAnchorID = viewModel.document.get().selectedLayerID;
    viewModel.readouts.isEditingLayerMask = false;
    if (!startMoving(viewModel, true)) {
        // Copies that cannot move are no gesture: everything goes back.
        viewModel.takeBackTransformUndoTransaction();
        return false;
    }
    return true;
}

void moveSelectedLayersBy(ImageEditorViewModel& viewModel, [[maybe_unused]] bool live,
                          std::optional<ImageEditorObjectDragAxis> axis, QSizeF pointerDelta)
{
    ImageEditorLiveEditState& liveEdit = viewModel.liveEdit;
    if (liveEdit.movingLayerIDs.empty() || !std::isfinite(pointerDelta.width())
        || !std::isfinite(pointerDelta.height()))
        return;
    const QSizeF delta = snappedLayerMoveStep(viewModel, axis, pointerDelta);
    const double dx = delta.width();
    const double dy = delta.height();
    if (!std::isfinite(dx) || !std::isfinite(dy) || !(std::abs(dx) >= minimumStep || std::abs(dy) >= minimumStep))
        return;
    const QPointF step = axis == ImageEditorObjectDragAxis::horizontal ? QPointF(dx, 0)
                         : axis == ImageEditorObjectDragAxis::vertical ? QPointF(0, dy)
                                                                       : QPointF(dx, dy);
    if (!(std::abs(step.x()) >= minimumStep || std::abs(step.y()) >= minimumStep))
        return;
    // Only the preview frame moves: the canvas draws the moving layers at
    // its offset, and the document is written once, at the finish.
    if (const std::optional<QRectF> frame = liveEdit.movingObjectPreviewFrame.get())
        liveEdit.movingObjectPreviewFrame = frame->translated(step);
    liveEdit.movingLayerDidChange = true;
}

namespace {

// The move's step kept (with its history entry) when it moved or made
// copies, dropped otherwise, and the drag ended.
void endLayerMove(ImageEditorViewModel& viewModel, bool moved)
{
    const bool duplicated = viewModel.liveEdit.movingLayerWasDuplicated;
    const LayerNudgeRun nudges = layerNudgeRun(viewModel);
    viewModel.undoTransactionState.transformStep.finish(
        viewModel, moved || duplicated,
        L10n::string(duplicated       ? QStringLiteral("imageEditor.history.layerDuplicate")
                     : nudges.running ? QStringLiteral("imageEditor.history.layerNudge")
                                      : QStringLiteral("imageEditor.history.layerTranslate")),
        true);
    clearLayerMoveState(viewModel);
    if (nudges.running && moved)
        setStatusLayerNudged(viewModel, nudges.last);
}

void failLayerMove(ImageEditorViewModel& viewModel)
{
    viewModel.takeBackTransformUndoTransaction();
    clearLayerMoveState(viewModel);
    // A drag's steps are finite: what fails is redrawing the masks and
    // pixels that follow the layers.
    setStatus(viewModel, "imageEditor.status.layerTransformOutOfMemory");
}

} // namespace

void finishLayerMove(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.movingLayerIDs.empty())
        return;
    // Released with its group masks being mapped: they land and end it.
    if (areGroupMasksBeingMapped(viewModel)) {
        finishGroupMasksBeingMapped(viewModel);
        return;
    }
    const std::optional<QPointF> offset = live.movingLayerDidChange ? travelled(live) : std::nullopt;
    if (offset && !translateLayers(viewModel, live.movingLayerIDs, offset->x(), offset->y())) {
        failLayerMove(viewModel);
        return;
    }
    endLayerMove(viewModel, offset.has_value());
}

void releaseLayerMove(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    const std::optional<QPointF> offset = live.movingLayerDidChange ? travelled(live) : std::nullopt;
    if (live.movingLayerIDs.empty() || !offset || areGroupMasksBeingMapped(viewModel)) {
        finishLayerMove(viewModel);
        return;
    }
    std::vector<ImageEditorGroupMaskMapping> mappings;
    std::optional<ImageEditorDocumentLayers> moved = translatedLayers(
        viewModel, viewModel.document.get().layers, live.movingLayerIDs, offset->x(), offset->y(), &mappings);
    if (!moved) {
        failLayerMove(viewModel);
        return;
    }
    if (mappings.empty()) {
        viewModel.document.modify([&](ImageEditorDocument& document) { document.layers = std::move(*moved); });
        endLayerMove(viewModel, true);
        return;
    }
    // The moved layers alone, written by id as the masks land.
    std::map<QUuid, ImageEditorLayer> layers;
    for (const std::size_t i : moved->indicesOf(live.movingLayerIDs))
        layers.insert_or_assign((*moved)[i].id, (*moved)[i]);
    // The drag's last picture stands while a group's linked masks, each a
    // canvas of pixels, are mapped on a worker; the document keeps the
    // layers where they were until then, so its composite need not wait.
    landMappedGroupsLater(
        viewModel, false, [mappings = std::move(mappings)] { return groupsWithMasksMapped(mappings); },
        [layers = std::move(layers)](ImageEditorViewModel& model, ImageEditorMappedGroups groups) mutable {
            if (model.liveEdit.movingLayerIDs.empty())
                return;
            if (!groups) {
                failLayerMove(model);
                return;
            }
            for (auto& [id, group] : *groups)
                layers.insert_or_assign(id, std::move(group));
            replaceLayers(model, layers);
            endLayerMove(model, true);
        });
}

void clearLayerMoveState(ImageEditorViewModel& viewModel)
{
    viewModel.liveEdit.returnToRest(Gesture::layerMove);
    layerNudgeRun(viewModel) = {};
}

bool nudgeLayersMappingMasksLater(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids, double dx, double dy)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (ids.empty() || !std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return false;
    if (isLayerNudgeRunning(viewModel) && live.movingLayerIDs == ids) {
        // The masks mapped for the run so far are not wanted any more: the
        // release below maps them again from where it began, the document
        // still holding the layers as they were then.
        abandonGroupMasksBeingMapped(viewModel);
    } else {
        finishLayerTurnBeingMade(viewModel);
        if (!live.movingLayerIDs.empty())
            return false;
        const std::vector<qsizetype> targets =
            movableTransformTargetIndices(viewModel, viewModel.document.get().selectedLayerIDs);
        const std::optional<QRectF> start = targets.empty() ? std::nullopt : startFrame(viewModel, targets);
        if (!start || !viewModel.beginTransformUndoTransaction(layerMoveGesture))
            return false;
        live.movingLayerIDs = ids;
        live.movingLayerDidChange = false;
        live.movingLayerWasDuplicated = false;
        live.movingOriginalTransformFrame = *start;
        live.movingObjectPreviewFrame = *start;
        live.activeAlignmentGuides = {};
        live.activeSpacingGuides = {};
        layerNudgeRun(viewModel).running = true;
    }
    if (const std::optional<QRectF> frame = live.movingObjectPreviewFrame.get())
        live.movingObjectPreviewFrame = frame->translated(dx, dy);
    live.movingLayerDidChange = true;
    layerNudgeRun(viewModel).last = QPointF(dx, dy);
    setStatusLayerNudged(viewModel, QPointF(dx, dy));
    releaseLayerMove(viewModel);
    return true;
}

bool isLayerNudgeRunning(const ImageEditorViewModel& viewModel)
{
    return layerNudgeRun(viewModel).running && !viewModel.liveEdit.movingLayerIDs.empty()
           && areGroupMasksBeingMapped(viewModel);
}

std::optional<QPointF> layerMoveOffset(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.movingLayerIDs.empty() || !live.movingLayerDidChange)
        return std::nullopt;
    return travelled(live);
}

std::optional<ImageEditorDocumentLayers> translatedLayers(const ImageEditorViewModel& viewModel,
                                                          ImageEditorDocumentLayers layers, const std::set<QUuid>& ids,
                                                          double dx, double dy,
                                                          std::vector<ImageEditorGroupMaskMapping>* deferred)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    const std::vector<std::size_t> indices = layers.indicesOf(ids);
    std::map<QUuid, QRectF> frames;
    for (const std::size_t i : indices)
        frames.emplace(layers[i].id, layers[i].frame.translated(dx, dy));
    if (dx == 0 && dy == 0) {
        for (const std::size_t i : indices)
            layers.edit(i).frame = frames.at(layers[i].id);
        return layers;
    }
    // A translation is the bounds mapping of a unit square onto itself moved.
    const std::optional<std::map<QUuid, ImageEditorLayer>> moved =
        layersWithFrames(viewModel, frames, layers, QRectF(0, 0, 1, 1), QRectF(dx, dy, 1, 1), deferred);
    if (!moved)
        return std::nullopt;
    for (const std::size_t i : indices) {
        if (const auto it = moved->find(layers[i].id); it != moved->end())
            layers.assign(i, it->second);
    }
    return layers;
}

bool translateLayers(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids, double dx, double dy)
{
    std::optional<ImageEditorDocumentLayers> moved =
        translatedLayers(viewModel, viewModel.document.get().layers, ids, dx, dy);
    if (!moved)
        return false;
    viewModel.document.modify([&](ImageEditorDocument& document) { document.layers = std::move(*moved); });
    return true;
}

void nudgeCanvasObjects(ImageEditorViewModel& viewModel, double dx, double dy)
{
    finishLayerTurnBeingMade(viewModel);
    if ((dx == 0 && dy == 0) || !viewModel.liveEdit.movingLayerIDs.empty())
        return;
    if (viewModel.isPathAnchorMoveUndoTransactionActive) {
        cancelPathAnchorMove(viewModel);
        return;
    }
    // NOTE: a pixel selection (its outline or its pixels) and a selected
    // path anchor take the nudge before the layers once they can be nudged.
    if (!beginLayerMove(viewModel))
        return;
    moveSelectedLayersBy(viewModel, true, std::nullopt, QSizeF(dx, dy));
    finishLayerMove(viewModel);
}

QString layerCopyName(const QString& sourceName)
{
    return L10n::format(QStringLiteral("imageEditor.layer.copyName"), sourceName);
}

} // namespace nilt
