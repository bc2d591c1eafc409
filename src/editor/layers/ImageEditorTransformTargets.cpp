/*
 * Works out which layers the transform controls act on, the box around them, whether locks forbid
 * moving or transforming them, and the pivot. The selected indices grow into a closure over groups
 * and links, the closure is filtered to targets, and the targets give bounds and locks; this
 * reading is kept per document stamp and mask mode for later questions. The pivot lives in the
 * live edit state as a fraction of the box, beside the target ids it was set for, so it follows
 * the box but does not apply to other targets.
 */
#include "editor/layers/ImageEditorTransformTargets.h"

#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorKeptPerViewModel.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedComponentBounds.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "editor/layers/ImageEditorTransformContentFrames.h"
#include "platform/RectMath.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <utility>

namespace nilt {
namespace {

using TransformGroupMembers = QHash<QUuid, std::vector<std::size_t>>;

std::atomic<std::int64_t> transformGroupMemberTablesMade{0};

// The members of each group by index, made once per document state: the
// canvas's transform box asks for the closure several times a paint, and
// the tool options and menus after every edit.
struct KeptTransformGroupMembers {
    ImageEditorDocumentStamp stamp;
    std::optional<TransformGroupMembers> members;
};

// Counts full readings across the view models of the process; a question answered from the kept
// state leaves it as it is.
std::atomic<std::int64_t> selectedTransformStateReadingsMade{0};

// What the selection's transform controls answer, read once per document
// state: the Layer menu asks it of a dozen rows at each opening, and the
// canvas's transform box at each paint, each a walk of every selected layer.
// A mask being edited frames nothing, so it is part of the key.
struct KeptSelectedTransformState {
    ImageEditorDocumentStamp stamp;
    bool isEditingLayerMask = false;
    std::optional<ImageEditorSelectedTransformState> state;
};

const ImageEditorSelectedTransformState& keptSelectedTransformState(const ImageEditorViewModel& viewModel);

const TransformGroupMembers& transformGroupMembers(const ImageEditorViewModel& viewModel)
{
    KeptTransformGroupMembers& kept = keptPerViewModel<KeptTransformGroupMembers>(viewModel);
    const ImageEditorDocumentStamp stamp = documentStamp(viewModel);
    if (kept.members && kept.stamp == stamp)
        return *kept.members;
    ++transformGroupMemberTablesMade;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    kept.stamp = stamp;
    // Destroys the table of the earlier document state, so a reference returned for that state
    // must not be used after this.
    kept.members.emplace();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].groupID)
            (*kept.members)[*layers[i].groupID].push_back(i);
    }
    return *kept.members;
}

// Which layers are in the ids' closure: the ids, the members of the groups
// among them and everything linked to them, followed until nothing new
// comes. One walk over both relations, by layer index, so large documents
// stay cheap (ordering QUuids is slow): ids are found through the list's own
// table, and the members by group are gathered once a group asks, for the
// document state.
// The indices in the closure, in document order: a few selected layers of a
// long stack are answered without a pass over the stack.
// `start` are the ids' indices.
std::vector<std::size_t> selectionClosureFrom(const ImageEditorViewModel& viewModel,
                                              const std::vector<std::size_t>& start)
{
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    const TransformGroupMembers* childrenOf = nullptr;
    std::vector<bool> inClosure(layers.size(), false);
    std::vector<std::size_t> closure;
    std::vector<std::size_t> pending;
    const auto markAll = [&](const std::vector<std::size_t>& indices) {
        for (const std::size_t i : indices) {
            // Marked before it is queued, so a layer enters the closure once and links that run in
            // a circle come to an end.
            if (!inClosure[i]) {
                inClosure[i] = true;
                closure.push_back(i);
                pending.push_back(i);
            }
        }
    };
    // With group 5 selected, holding 2 and 3, and 3 linked to 8, the walk marks 5, then 2 and 3,
    // then 8; sorted, the closure is 2, 3, 5, 8.
    markAll(start);
    while (!pending.empty()) {
        const ImageEditorLayer& layer = layers[pending.back()];
        pending.pop_back();
        if (layer.isGroup()) {
            if (!childrenOf)
                childrenOf = &transformGroupMembers(viewModel);
            if (const auto children = childrenOf->constFind(layer.id); children != childrenOf->constEnd())
                markAll(*children);
        }
        // Links are followed from the layer that holds them; one held only by a layer outside the
        // closure does not pull that layer in.
        if (!layer.linkedLayerIDs.empty())
            markAll(layers.indicesOf(layer.linkedLayerIDs));
    }
    std::ranges::sort(closure);
    return closure;
}

std::vector<std::size_t> selectionClosure(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    return selectionClosureFrom(viewModel, viewModel.document.get().layers.indicesOf(ids));
}

// Groups are left out because their members come in through the closure and are targets
// themselves.
bool isTarget(const ImageEditorLayer& layer)
{
    return !layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer();
}

// Layers that share an id collapse into one entry, so the set can be smaller than the list.
std::set<QUuid> idsOf(const ImageEditorDocument& document, const std::vector<qsizetype>& indices)
{
    std::set<QUuid> ids;
    for (const qsizetype index : indices)
        ids.insert(document.layers[std::size_t(index)].id);
    return ids;
}

// The box the pivot is measured in.
std::optional<QRectF> pivotBox(const ImageEditorViewModel& viewModel)
{
    // The preview frame of a move wins over the kept bounds, so the pivot follows the drag.
    if (const std::optional<QRectF>& moving = viewModel.liveEdit.movingObjectPreviewFrame.get())
        return *moving;
    return selectedLayersTransformBounds(viewModel);
}

std::set<QUuid> currentTargetIDs(const ImageEditorViewModel& viewModel)
{
    return idsOf(viewModel.document.get(), keptSelectedTransformState(viewModel).targets);
}

} // namespace

std::int64_t transformGroupMemberTables() { return transformGroupMemberTablesMade.load(); }

namespace {

// The closure is sorted and the filter keeps its order, so the targets come out ascending, bottom
// first.
std::vector<qsizetype> transformTargetIndicesFrom(const ImageEditorViewModel& viewModel,
                                                  const std::vector<std::size_t>& start)
{
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    std::vector<qsizetype> indices;
    for (const std::size_t i : selectionClosureFrom(viewModel, start)) {
        if (isTarget(layers[i]))
            indices.push_back(qsizetype(i));
    }
    return indices;
}

} // namespace

std::vector<qsizetype> transformTargetLayerIndices(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    return transformTargetIndicesFrom(viewModel, viewModel.document.get().layers.indicesOf(ids));
}

// All or nothing: one target locked in position, by itself or through its hierarchy, empties the
// answer, so that a linked set is not moved in part. An empty answer can therefore also mean that
// there were no targets.
std::vector<qsizetype> movableTransformTargetIndices(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    std::vector<qsizetype> indices = transformTargetLayerIndices(viewModel, ids);
    const ImageEditorDocument& document = viewModel.document.get();
    for (const qsizetype index : indices) {
        if (document.isPositionLockedInHierarchy(document.layers[std::size_t(index)]))
            return {};
    }
    return indices;
}

// Groups are not targets, so the ones in the selection's closure that are not position locked are
// added here to be translated with their members. The closure is that of the document's current
// selection, whatever ids `targetIndices` was found from.
std::set<QUuid> layerIDsToTranslate(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targetIndices)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::set<QUuid> ids = idsOf(document, targetIndices);
    for (const std::size_t i : selectionClosure(viewModel, document.selectedLayerIDs)) {
        const ImageEditorLayer& layer = document.layers[i];
        if (layer.isGroup() && !document.isPositionLockedInHierarchy(layer))
            ids.insert(layer.id);
    }
    return ids;
}

// Reads the frames as they stand at the call, groups included, so it has to run before the first
// write of a move; afterwards it would return moved frames as the originals.
std::map<QUuid, QRectF> translationOriginalFrames(const ImageEditorViewModel& viewModel,
                                                  const std::vector<qsizetype>& targetIndices)
{
    const std::set<QUuid> ids = layerIDsToTranslate(viewModel, targetIndices);
    std::map<QUuid, QRectF> frames;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    for (const std::size_t index : layers.indicesOf(ids)) // the first of a repeated id
        frames.try_emplace(layers[index].id, RectMath::standardized(layers[index].frame));
    return frames;
}

namespace {

// `selected` are the indices of the ids the targets were found from.
std::optional<QRectF> transformBoundsOf(const ImageEditorViewModel& viewModel,
                                        const std::vector<qsizetype>& targetIndices,
                                        const std::vector<std::size_t>& selected)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Layers whose pixels are drawn from a description (fills, shapes, smart
    // objects) and the members of a selected group keep their place in the
    // box by their frames even while they show nothing.
    bool framesStandIn = std::ranges::any_of(targetIndices, [&](qsizetype index) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        return layer.isSolidColorFillLayer() || layer.isPatternFillLayer() || layer.isGradientFillLayer()
               || layer.isShapeLayer() || layer.isSmartObjectLayer();
    });
    // A group counts here when it is selected itself, not when it is reached through a link. Once
    // set, the flag holds for all targets, not just for the layer that raised it.
    if (!framesStandIn) {
        framesStandIn = std::ranges::any_of(selected, [&](std::size_t i) { return document.layers[i].isGroup(); });
    }
    std::optional<QRectF> bounds;
    for (const qsizetype index : targetIndices) {
        std::optional<QRectF> content = transformContentFrame(viewModel, index);
        // Take one target showing 0 to 10 across and an empty one with a frame from 20 to 30: with
        // frames standing in, the box spans 0 to 30, otherwise 0 to 10.
        if (!content && framesStandIn)
            content = RectMath::standardized(document.layers[std::size_t(index)].frame);
        if (content)
            bounds = bounds ? RectMath::united(*bounds, *content) : *content;
    }
    return bounds;
}

} // namespace

// The ids serve to tell whether a group was selected; the box is made from `targetIndices` alone,
// so an id without a target adds nothing to it.
std::optional<QRectF> transformBounds(const ImageEditorViewModel& viewModel,
                                      const std::vector<qsizetype>& targetIndices, const std::set<QUuid>& ids)
{
    return transformBoundsOf(viewModel, targetIndices, viewModel.document.get().layers.indicesOf(ids));
}

// Takes the group question from the current selection, so it fits targets that were found from
// that selection.
std::optional<QRectF> transformBounds(const ImageEditorViewModel& viewModel,
                                      const std::vector<qsizetype>& targetIndices)
{
    return transformBoundsOf(viewModel, targetIndices, *keptSelectedLayerIndices(viewModel));
}

namespace {

// Reads targets, then bounds, then locks. Nothing called from here may ask for the kept state, as
// selectedLayersTransformBounds does: that state is stored after this returns, so the question
// would start another reading without end.
ImageEditorSelectedTransformState readSelectedTransformState(const ImageEditorViewModel& viewModel)
{
    ++selectedTransformStateReadingsMade;
    const ImageEditorDocument& document = viewModel.document.get();
    ImageEditorSelectedTransformState result;
    // The selection's kept places, which the panels' questions after the
    // same change read too, rather than a search of each id.
    const std::shared_ptr<const std::vector<std::size_t>> selected = keptSelectedLayerIndices(viewModel);
    result.targets = transformTargetIndicesFrom(viewModel, *selected);
    // Editing a mask takes away the box but not the targets, so the state still lists them while
    // canMove and canTransform keep their defaults.
    if (viewModel.readouts.isEditingLayerMask.get())
        result.bounds = std::nullopt;
    else if (selectedComponentKind(viewModel))
        result.bounds = selectedLayersBounds(viewModel);
    else
        result.bounds = transformBoundsOf(viewModel, result.targets, *selected);
    // Targets share their groups, so each group's chain is walked once:
    // position and pixel locks of a group and everything enclosing it.
    QHash<QUuid, std::pair<bool, bool>> groupLocks;
    // The pair holds the position lock first and the pixel lock second. An id that names no group
    // counts as unlocked for both, and that answer is kept as well.
    const auto locksOfGroup = [&](const QUuid& id) -> std::pair<bool, bool> {
        if (const auto known = groupLocks.constFind(id); known != groupLocks.constEnd())
            return *known;
        const ImageEditorLayer* group = document.groupLayer(id);
        const std::pair<bool, bool> locks =
            group ? std::pair{document.isPositionLockedInHierarchy(*group), document.arePixelsLockedInHierarchy(*group)}
                  : std::pair{false, false};
        groupLocks.insert(id, locks);
        return locks;
    };
    bool positionLocked = false;
    bool pixelsLocked = false;
    for (const qsizetype index : result.targets) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        const auto [groupPosition, groupPixels] =
            layer.groupID ? locksOfGroup(*layer.groupID) : std::pair{false, false};
        // One locked target is enough for the whole set, as the flags are never turned off again.
        // isLocked raises both, the two narrower locks one each: a position lock blocks moving and
        // transforming, a pixel lock alone blocks transforming but not moving.
        positionLocked |= layer.isLocked || layer.locksPosition || groupPosition;
        pixelsLocked |= layer.isLocked || layer.locksPixels || groupPixels;
    }
    // Set before the early return, so targets without a box still tell whether they may be moved.
    // Without targets it is true, and a caller has to look at the list as well.
    result.targetsMovable = !positionLocked;
    if (result.targets.empty() || !result.bounds)
        return result;
    result.canMove = !positionLocked;
    result.canTransform = !positionLocked && !pixelsLocked;
    return result;
}

// The reference leads into the kept slot, whose contents are replaced by the first reading after a
// write; callers copy what has to last longer.
const ImageEditorSelectedTransformState& keptSelectedTransformState(const ImageEditorViewModel& viewModel)
{
    KeptSelectedTransformState& kept = keptPerViewModel<KeptSelectedTransformState>(viewModel);
    const ImageEditorDocumentStamp stamp = documentStamp(viewModel);
    const bool editingMask = viewModel.readouts.isEditingLayerMask.get();
    if (!kept.state || kept.stamp != stamp || kept.isEditingLayerMask != editingMask) {
        // The stamp is stored after the reading, so a reading that throws leaves the old stamp and
        // the next call tries again.
        kept.state = readSelectedTransformState(viewModel);
        kept.stamp = stamp;
        kept.isEditingLayerMask = editingMask;
    }
    return *kept.state;
}

} // namespace

// Returns a copy, target list included, which later readings do not touch.
ImageEditorSelectedTransformState selectedTransformState(const ImageEditorViewModel& viewModel)
{
    return keptSelectedTransformState(viewModel);
}

std::int64_t selectedTransformStateReadings() { return selectedTransformStateReadingsMade.load(); }

std::optional<QRectF> selectedLayersTransformBounds(const ImageEditorViewModel& viewModel)
{
    return keptSelectedTransformState(viewModel).bounds;
}

bool canMoveSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return keptSelectedTransformState(viewModel).canMove;
}

bool canTransformSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return keptSelectedTransformState(viewModel).canTransform;
}

// Turning needs what a transform needs: targets with a box and neither a position nor a pixel lock
// among them.
bool canRotateSelectedLayers(const ImageEditorViewModel& viewModel) { return canTransformSelectedLayers(viewModel); }

// Takes the first that applies: the fixed point of a rotation under way, the custom point set for
// these very targets, the centre of the box. Without a box there is no pivot, even during a
// rotation.
std::optional<QPointF> transformReferencePoint(const ImageEditorViewModel& viewModel)
{
    const std::optional<QRectF> box = pivotBox(viewModel);
    if (!box)
        return std::nullopt;
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    // A pivot worked out from the box would shift if the box changed while the layers turn; the
    // stored point stays where it is.
    if (!live.rotatingLayerIDs.empty() && live.rotatingReferencePoint)
        return live.rotatingReferencePoint;
    const QRectF b = RectMath::standardized(*box);
    // When the targets differ from those the point was set for, the centre is used and the stored
    // point is left alone, not cleared.
    if (const std::optional<QPointF>& unit = live.transformReferenceUnitPoint.get();
        unit && currentTargetIDs(viewModel) == live.transformReferenceLayerIDs) {
        return QPointF(b.left() + b.width() * unit->x(), b.top() + b.height() * unit->y());
    }
    return b.center();
}

bool hasCustomTransformReferencePoint(const ImageEditorViewModel& viewModel)
{
    const std::set<QUuid> ids = currentTargetIDs(viewModel);
    // Two empty sets are equal, so without the first check a stored point with no ids would count
    // as custom while nothing is targeted.
    return !ids.empty() && ids == viewModel.liveEdit.transformReferenceLayerIDs
           && viewModel.liveEdit.transformReferenceUnitPoint.get().has_value();
}

// Without a box, or with a side of 0.1 or less, nothing is stored and an earlier point stays in
// force. The limit also keeps the divisions below away from zero.
void setTransformReferencePoint(ImageEditorViewModel& viewModel, QPointF point)
{
    const std::optional<QRectF> box = pivotBox(viewModel);
    if (!box)
        return;
    const QRectF b = RectMath::standardized(*box);
    // NOTE: also refuses NaN sides, which fail both comparisons.
    if (!(b.width() > 0.1 && b.height() > 0.1))
        return;
    // The ids go in before the point, so code that runs when the point is set finds the targets it
    // belongs to.
    viewModel.liveEdit.transformReferenceLayerIDs = currentTargetIDs(viewModel);
    // Undoes the mapping of transformReferencePoint: in a box at (100, 50), 200 wide and 80 high,
    // the point (150, 130) is stored as (0.25, 1). A point outside the box gives fractions below 0
    // or above 1, which are kept unclamped.
    viewModel.liveEdit.transformReferenceUnitPoint.set(
        QPointF((point.x() - b.left()) / b.width(), (point.y() - b.top()) / b.height()));
}

bool resetCustomTransformReferencePoint(ImageEditorViewModel& viewModel)
{
    // Read first, since clearing removes what the answer depends on. The drag is put to rest in
    // either case; the result tells whether the current targets had a point of their own.
    const bool custom = hasCustomTransformReferencePoint(viewModel);
    viewModel.liveEdit.returnToRest(ImageEditorLiveEditState::Gesture::transformReferencePointDrag);
    if (custom)
        viewModel.liveEdit.clearTransformReferencePoint();
    return custom;
}

void beginTransformReferencePointDrag(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    // A second begin during a drag must change nothing, or the remembered originals would be
    // overwritten with values already dragged and a cancel could not restore the first ones.
    if (live.isTransformReferencePointDragActive)
        return;
    live.isTransformReferencePointDragActive = true;
    live.transformReferenceDragOriginalUnitPoint = live.transformReferenceUnitPoint.get();
    live.transformReferenceDragOriginalLayerIDs = live.transformReferenceLayerIDs;
}

// Writes no remembered point back before the gesture is put to rest, which is where it differs
// from a cancel.
void endTransformReferencePointDrag(ImageEditorViewModel& viewModel)
{
    viewModel.liveEdit.returnToRest(ImageEditorLiveEditState::Gesture::transformReferencePointDrag);
}

bool cancelTransformReferencePointDrag(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    // False tells the caller that no drag was there to cancel, and the point is untouched.
    if (!live.isTransformReferencePointDragActive)
        return false;
    // The originals are copied back before the gesture is put to rest, while they are still sure
    // to be there. An empty original comes back empty, which means the centre again.
    live.transformReferenceLayerIDs = live.transformReferenceDragOriginalLayerIDs;
    live.transformReferenceUnitPoint = live.transformReferenceDragOriginalUnitPoint;
    live.returnToRest(ImageEditorLiveEditState::Gesture::transformReferencePointDrag);
    return true;
}

std::optional<QSizeF> transformHUDMoveDelta(const ImageEditorViewModel& viewModel)
{
    const std::optional<QRectF>& start = viewModel.liveEdit.movingOriginalTransformFrame;
    const std::optional<QRectF>& live = viewModel.liveEdit.movingObjectPreviewFrame.get();
    // Both frames must be finite before they are subtracted. A start at (10, 20) and a preview at
    // (25, 15) give (15, -5).
    if (!start || !live || !RectMath::isFinite(*start) || !RectMath::isFinite(*live))
        return std::nullopt;
    const QRectF a = RectMath::standardized(*start);
    const QRectF b = RectMath::standardized(*live);
    return QSizeF(b.left() - a.left(), b.top() - a.top());
}

std::optional<QSizeF> transformHUDResizeScalePercent(const ImageEditorViewModel& viewModel)
{
    const std::optional<QRectF>& start = viewModel.liveEdit.resizingOriginalTransformFrame;
    const std::optional<QRectF> bounds = selectedLayersTransformBounds(viewModel);
    // Written as negated comparisons so that NaN sides are refused along with zero and negative
    // ones. From 200 × 100 to 300 × 50 the answer is 150 and 50 percent.
    if (!start || !bounds || !(start->width() > 0) || !(start->height() > 0))
        return std::nullopt;
    return QSizeF(bounds->width() / start->width() * 100, bounds->height() / start->height() * 100);
}

std::vector<qsizetype> selectedTransformTargetIndices(const ImageEditorViewModel& viewModel)
{
    return keptSelectedTransformState(viewModel).targets;
}

// Empty when a target is locked in position as well as when there are none. Unlike
// canMoveSelectedLayers it asks for no box, so targets that show nothing are returned too.
std::vector<qsizetype> selectedMovableTargetIndices(const ImageEditorViewModel& viewModel)
{
    const ImageEditorSelectedTransformState& state = keptSelectedTransformState(viewModel);
    return state.targetsMovable ? state.targets : std::vector<qsizetype>();
}

std::optional<QSizeF> liveResizeSizeDelta(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.resizingLayerIDs.empty() || !live.resizingOriginalTransformFrame)
        return std::nullopt;
    const std::optional<QRectF> bounds = selectedLayersTransformBounds(viewModel);
    // isNull means that both sides are zero, so a box with a single zero side still gets an
    // answer. A side that shrinks gives a negative difference.
    if (!bounds || bounds->isNull() || live.resizingOriginalTransformFrame->isNull())
        return std::nullopt;
    return QSizeF(bounds->width() - live.resizingOriginalTransformFrame->width(),
                  bounds->height() - live.resizingOriginalTransformFrame->height());
}

std::optional<QRectF> liveTransformOriginalFrame(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    std::optional<QRectF> frame;
    // A move is looked for first, then a resize, then a rotation. The first one found decides: if
    // its original frame is missing the answer is empty, and the later gestures are not tried.
    if (live.movingObjectPreviewFrame.get())
        frame = live.movingOriginalTransformFrame;
    else if (!live.resizingLayerIDs.empty())
        frame = live.resizingOriginalTransformFrame;
    else if (live.rotatingPreviewDegrees.get())
        frame = live.rotatingOriginalTransformFrame;
    if (!frame)
        return std::nullopt;
    return RectMath::standardized(*frame);
}

} // namespace nilt
