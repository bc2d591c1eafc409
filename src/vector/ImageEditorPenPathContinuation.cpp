/*
 * Lets the pen pick up an existing open path at one end, and lets a pending pen path run into the
 * end of another. Hits are narrowed by openEnd, then turned into a state for display or into an
 * action. Beginning a continuation copies the subpath into the pending readouts and notes its
 * layer, subpath and anchor count; continuePenPath later writes the grown list back, relying on
 * those notes. A join works directly from the pending anchors and clears them itself, while
 * continuePenPath leaves the clearing to its caller.
 */
#include "vector/ImageEditorPenPathContinuation.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/L10n.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPenPointGeometry.h"
#include "vector/ImageEditorSelectedPath.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// The index holds only until layers are added, removed or reordered, which is why a join looks the
// continued layer up again after erasing the other one.
std::optional<qsizetype> layerIndexOf(const ImageEditorDocument& document, const QUuid& id)
{
    const auto found = std::ranges::find(document.layers, id, &ImageEditorLayer::id);
    if (found == document.layers.end())
        return std::nullopt;
    return qsizetype(found - document.layers.begin());
}

// An anchor hit that is an end of a path of one open subpath with at least
// two anchors.
std::optional<ImageEditorPenPathContinuationHit> openEnd(const ImageEditorViewModel& viewModel,
                                                         const std::optional<ImageEditorPathHit>& hit)
{
    if (!hit || hit->role != ImageEditorPathControlHitRole::anchor)
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto index = layerIndexOf(document, hit->layerID);
    const ImageEditorShapeContent* content = index ? pathShapeContent(document.layers[std::size_t(*index)]) : nullptr;
    if (!content || content->isPathClosed)
        return std::nullopt;
    const auto subpaths = content->allSubpaths();
    // With several subpaths nothing is offered, so code further on can use subpath 0 as the whole
    // path.
    if (subpaths.size() != 1 || subpaths.front().size() < 2 || hit->subpathIndex != 0)
        return std::nullopt;
    // Of four anchors only 0 and 3 pass; 1 and 2 lie inside the path and cannot be extended.
    const int last = int(subpaths.front().size()) - 1;
    if (hit->anchorIndex != 0 && hit->anchorIndex != last)
        return std::nullopt;
    return ImageEditorPenPathContinuationHit{hit->layerID, 0, hit->anchorIndex};
}

// The single selected layer and the selected set are written together so that they cannot
// disagree.
void selectOnly(ImageEditorDocument& document, const QUuid& id)
{
    document.selectedLayerID = id;
    document.selectedLayerIDs = {id};
}

// This selection lives in the readouts and not in the document, so callers set it separately from
// the layer selection.
void selectJoinedAnchor(ImageEditorViewModel& viewModel, qint64 subpath, qint64 anchor)
{
    viewModel.readouts.selectedPathSubpathIndex = subpath;
    viewModel.readouts.selectedPathAnchorIndex = anchor;
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
}

} // namespace

// The continuation fields go together with the anchors: a layer ID left behind would make
// finishPenPath treat the next new path as a continuation.
void clearPendingPenPath(ImageEditorViewModel& viewModel)
{
    ImageEditorReadoutState& readouts = viewModel.readouts;
    readouts.pendingPenPathAnchors = std::vector<ImageEditorPathAnchor>{};
    readouts.undonePendingPenPathAnchors = std::vector<ImageEditorPathAnchor>{};
    readouts.pendingPenContinuationLayerID.reset();
    readouts.pendingPenContinuationSubpathIndex.reset();
    readouts.pendingPenContinuationInitialAnchorCount = 0;
}

std::optional<ImageEditorPenPathContinuationHit> penPathContinuationHit(const ImageEditorViewModel& viewModel,
                                                                        std::optional<QPointF> point)
{
    if (!point)
        return std::nullopt;
    return openEnd(viewModel, pathHitAtPoint(viewModel, *point));
}

// A locked layer is reported as blocked and not as none, which lets a caller tell an end that
// cannot be used from empty canvas.
ImageEditorPenPathContinuationState penPathContinuationState(const ImageEditorViewModel& viewModel,
                                                             std::optional<QPointF> point)
{
    const auto hit = penPathContinuationHit(viewModel, point);
    const auto index = hit ? layerIndexOf(viewModel.document.get(), hit->layerID) : std::nullopt;
    if (!index)
        return ImageEditorPenPathContinuationState::none;
    return isLockedForPathEditing(viewModel, *index) ? ImageEditorPenPathContinuationState::blocked
                                                     : ImageEditorPenPathContinuationState::available;
}

std::optional<ImageEditorPenPathContinuationHit> penPathJoinHit(const ImageEditorViewModel& viewModel,
                                                                std::optional<QPointF> point)
{
    if (viewModel.readouts.pendingPenPathAnchors.get().empty() || !point)
        return std::nullopt;
    // Empty when the pending path is new; then no layer is excluded from the join.
    const std::optional<QUuid> continued = viewModel.readouts.pendingPenContinuationLayerID;
    const auto hit = pathHitAtPointWithHandlesOf(viewModel, *point, continued);
    // The continued layer still holds its old anchors while the pen draws, so its own ends can be
    // hit; joining them would mean joining the path to itself.
    if (hit && continued && hit->layerID == *continued)
        return std::nullopt;
    return openEnd(viewModel, hit);
}

// Adds to the hit what a click or a preview needs: the end's position and whether its layer is
// locked. A locked end is still returned, and the caller decides what to do with it.
std::optional<ImageEditorPenPathJoinTarget> penPathJoinTarget(const ImageEditorViewModel& viewModel,
                                                              std::optional<QPointF> point)
{
    const auto hit = penPathJoinHit(viewModel, point);
    const ImageEditorDocument& document = viewModel.document.get();
    const auto index = hit ? layerIndexOf(document, hit->layerID) : std::nullopt;
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    const auto subpaths = canvasPathSubpaths(layer);
    if (subpaths.empty() || hit->anchorIndex < 0 || hit->anchorIndex >= int(subpaths.front().size()))
        return std::nullopt;
    // The point is that of the anchor and not of the click, so a click slightly off the end still
    // gives the exact end.
    return ImageEditorPenPathJoinTarget{hit->layerID, hit->anchorIndex,
                                        subpaths.front()[std::size_t(hit->anchorIndex)].point,
                                        isLockedForPathEditing(viewModel, *index)};
}

ImageEditorPenPathContinuationState pendingPenPathJoinState(const ImageEditorViewModel& viewModel,
                                                            std::optional<QPointF> point)
{
    const auto target = penPathJoinTarget(viewModel, point);
    if (!target)
        return ImageEditorPenPathContinuationState::none;
    return target->isBlocked ? ImageEditorPenPathContinuationState::blocked
                             : ImageEditorPenPathContinuationState::available;
}

bool beginPenPathContinuation(ImageEditorViewModel& viewModel, std::optional<QPointF> point)
{
    // Finding nothing and finding a locked layer both end in false before any state is changed.
    const auto hit = penPathContinuationHit(viewModel, point);
    const auto index = hit ? layerIndexOf(viewModel.document.get(), hit->layerID) : std::nullopt;
    if (!index || isLockedForPathEditing(viewModel, *index))
        return false;
    const auto subpaths = canvasPathSubpaths(viewModel.document.get().layers[std::size_t(*index)]);
    if (hit->subpathIndex < 0 || hit->subpathIndex >= int(subpaths.size()))
        return false;
    // A copy, since the layer stays as it is until the path is finished. For anchors A, B, C
    // clicked at A the pending list becomes C, B, A, and a new point is appended after A.
    ImageEditorSubpath anchors = subpaths[std::size_t(hit->subpathIndex)];
    // The pen always goes on from the last anchor.
    if (hit->anchorIndex == 0)
        anchors = reversedSubpath(anchors);
    selectLayer(viewModel, hit->layerID, false, false);
    ImageEditorReadoutState& readouts = viewModel.readouts;
    readouts.pendingPenContinuationLayerID = hit->layerID;
    readouts.pendingPenContinuationSubpathIndex = hit->subpathIndex;
    // Marks where the copied anchors stop and newly placed ones begin; continuePenPath refuses a
    // list that has not grown past it.
    readouts.pendingPenContinuationInitialAnchorCount = qint64(anchors.size());
    // Taken before the move in the next statement, after which anchors can no longer be asked for
    // its size.
    const qint64 count = qint64(anchors.size());
    readouts.pendingPenPathAnchors = std::move(anchors);
    readouts.undonePendingPenPathAnchors = std::vector<ImageEditorPathAnchor>{};
    readouts.selectedPathSubpathIndex = hit->subpathIndex;
    // The subpath stays selected but no single anchor in it does, as the pen is about to add new
    // ones.
    readouts.selectedPathAnchorIndex = std::nullopt;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.penPointAdded"), count));
    return true;
}

bool selectPenContinuationAnchorAndBeginMove(ImageEditorViewModel& viewModel, std::optional<QPointF> point,
                                             bool constrain, bool keepSmooth)
{
    const auto hit = penPathContinuationHit(viewModel, point);
    const auto index = hit ? layerIndexOf(viewModel.document.get(), hit->layerID) : std::nullopt;
    if (!index || isLockedForPathEditing(viewModel, *index))
        return false;
    // Layer and anchor are selected before the move begins, so the selection has changed even if
    // beginPathAnchorMove answers false.
    selectLayer(viewModel, hit->layerID, false, false);
    selectJoinedAnchor(viewModel, hit->subpathIndex, hit->anchorIndex);
    return beginPathAnchorMove(viewModel, point, constrain, keepSmooth);
}

// Checks everything before opening the edit, so each false return leaves the document as it was.
// The pending readouts are kept in both cases, and finishPenPath clears them only after true.
bool continuePenPath(ImageEditorViewModel& viewModel, const std::vector<ImageEditorPathAnchor>& anchors, bool closed)
{
    const ImageEditorReadoutState& readouts = viewModel.readouts;
    const auto layerID = readouts.pendingPenContinuationLayerID;
    const auto subpathIndex = readouts.pendingPenContinuationSubpathIndex;
    // Continuing a path of three anchors needs at least four here; with three there is nothing new
    // to write.
    if (!layerID || !subpathIndex || qint64(anchors.size()) <= readouts.pendingPenContinuationInitialAnchorCount)
        return false;
    const auto index = layerIndexOf(viewModel.document.get(), *layerID);
    const ImageEditorShapeContent* stored =
        index ? pathShapeContent(viewModel.document.get().layers[std::size_t(*index)]) : nullptr;
    if (!stored)
        return false;
    // Working on a copy carries over the layer's existing content and lets the closed flag change
    // without touching the stored layer before the edit.
    ImageEditorShapeContent content = *stored;
    content.isPathClosed = closed;
    const qint64 subpath = *subpathIndex;
    ImageEditorEdit edit(viewModel);
    // The anchors go in the order given, so a path continued from its first anchor is stored
    // turned round from then on.
    replaceCanvasPathSubpath(edit.document(), *index, content, anchors, qsizetype(subpath));
    selectOnly(edit.document(), *layerID);
    // A closed path selects its starting anchor, an open one its newest: with five anchors, index
    // 4.
    selectJoinedAnchor(viewModel, subpath, closed ? 0 : qint64(anchors.size()) - 1);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.pathAnchorInsert")),
                L10n::string(closed ? QStringLiteral("imageEditor.status.penClosed")
                                    : QStringLiteral("imageEditor.status.penOpen")));
    return true;
}

// Builds one anchor list from the pending path and the target path, then stores it in one layer. A
// new pending path is absorbed by the target layer; a continued one absorbs the target, whose
// layer is removed. False means the click was not used and the pending anchors are unchanged.
bool joinPenPathAtEndpoint(ImageEditorViewModel& viewModel, QPointF point, std::optional<QSizeF> symmetricControlDrag)
{
    const auto target = penPathJoinTarget(viewModel, point);
    if (!target)
        return false;
    if (target->isBlocked) {
        setStatus(viewModel, "imageEditor.status.pathLayerLocked");
        // True although nothing was joined: addPenPoint then stops and does not drop a new anchor
        // on top of the locked end.
        return true;
    }
    const ImageEditorDocument& document = viewModel.document.get();
    const auto index = layerIndexOf(document, target->layerID);
    const ImageEditorShapeContent* targetContent =
        index ? pathShapeContent(document.layers[std::size_t(*index)]) : nullptr;
    if (!targetContent || targetContent->isPathClosed)
        return false;
    std::vector<ImageEditorSubpath> targetSubpaths = canvasPathSubpaths(document.layers[std::size_t(*index)]);
    if (targetSubpaths.size() != 1 || targetSubpaths.front().size() < 2)
        return false;
    ImageEditorSubpath t = targetSubpaths.front();
    const int last = int(t.size()) - 1;
    if (target->endpointIndex != 0 && target->endpointIndex != last)
        return false;
    // The clicked end comes first, so the pending anchors run into it.
    if (target->endpointIndex == last)
        t = reversedSubpath(t);
    // Done after the turn, so the in and out controls fit the direction of the joined path. Both
    // replace the end's old controls; when no pair can be computed the old ones stay.
    if (symmetricControlDrag) {
        if (const auto controls = ImageEditorPenPointGeometry::symmetricControlPoints(
                t.front().point, *symmetricControlDrag, document.canvasSize)) {
            t.front().inControl = controls->first;
            t.front().outControl = controls->second;
        }
    }
    const ImageEditorSubpath p = viewModel.readouts.pendingPenPathAnchors.get();
    ImageEditorSubpath joined;
    qint64 joinedIndex = 0;
    // If the last pending anchor already lies on the clicked end, the two become one, since
    // keeping both would leave a segment of no length. Three pending and four target anchors give
    // six, with index 2 as the seam; apart they give seven, and the seam is index 3.
    if (!p.empty()
        && std::hypot(p.back().point.x() - t.front().point.x(), p.back().point.y() - t.front().point.y()) <= 1e-6) {
        // Each control comes from the target end when it has one, so handles from the drag win,
        // and otherwise from the pending anchor.
        ImageEditorPathAnchor merged{t.front().point, t.front().inControl ? t.front().inControl : p.back().inControl,
                                     t.front().outControl ? t.front().outControl : p.back().outControl};
        joined.assign(p.begin(), p.end() - 1);
        joined.push_back(merged);
        joined.insert(joined.end(), t.begin() + 1, t.end());
        joinedIndex = qint64(p.size()) - 1;
    } else {
        joined = p;
        joined.insert(joined.end(), t.begin(), t.end());
        joinedIndex = qint64(p.size());
    }

    const std::optional<QUuid> continuedID = viewModel.readouts.pendingPenContinuationLayerID;
    // Opened inside the branches, once their checks have passed, so that both share the single
    // commit below and the join is one history entry.
    std::optional<ImageEditorEdit> join;
    if (!continuedID) {
        // Copied before the edit is opened, because targetContent points to content held by the
        // document about to change.
        const ImageEditorShapeContent content = *targetContent;
        join.emplace(viewModel);
        replaceCanvasPathSubpath(join->document(), *index, content, joined, 0);
        selectOnly(join->document(), target->layerID);
        selectJoinedAnchor(viewModel, 0, joinedIndex);
    } else {
        const QUuid continued = *continuedID;
        // A path cannot absorb itself: the erase below would remove the very layer that is to be
        // written.
        if (continued == target->layerID)
            return false;
        const auto continuedIndex = layerIndexOf(document, continued);
        const ImageEditorShapeContent* continuedContent =
            continuedIndex ? pathShapeContent(document.layers[std::size_t(*continuedIndex)]) : nullptr;
        if (!continuedContent || continuedContent->isPathClosed)
            return false;
        // The continued path gives the content that survives. The target's links and ID are also
        // copied here, as its layer is gone after the erase.
        const ImageEditorShapeContent content = *continuedContent;
        const std::set<QUuid> targetLinks = document.layers[std::size_t(*index)].linkedLayerIDs;
        const QUuid removed = target->layerID;
        const qint64 subpath = viewModel.readouts.pendingPenContinuationSubpathIndex.value_or(0);
        join.emplace(viewModel);
        ImageEditorDocument& edited = join->document();
        edited.layers.eraseIf([&](const ImageEditorLayer& layer) { return layer.id == removed; });
        // Whatever was linked to the removed path is linked to the one it
        // became part of.
        for (std::size_t i = 0; i < edited.layers.size(); ++i) {
            if (!edited.layers[i].linkedLayerIDs.contains(removed))
                continue;
            ImageEditorLayer& layer = edited.layers.edit(i);
            layer.linkedLayerIDs.erase(removed);
            // The continued layer loses its link to the removed one but gets none to itself.
            if (layer.id != continued)
                layer.linkedLayerIDs.insert(continued);
        }
        // Erasing shifts later layers: with the target at 1 and the continued path at 3, the
        // latter is now at 2, so the earlier index would name the wrong layer.
        const auto writeIndex = layerIndexOf(edited, continued);
        // The other direction: links the target held itself pass to the continued layer, leaving
        // out both joined layers and links it already has.
        for (const QUuid& link : targetLinks) {
            if (writeIndex && link != continued && link != removed
                && !edited.layers[std::size_t(*writeIndex)].linkedLayerIDs.contains(link))
                edited.layers.edit(std::size_t(*writeIndex)).linkedLayerIDs.insert(link);
        }
        replaceCanvasPathSubpath(edited, *writeIndex, content, joined, qsizetype(subpath));
        edited.releaseOrphanedClippingMasks();
        selectOnly(edited, continued);
        selectJoinedAnchor(viewModel, subpath, joinedIndex);
    }
    join->commit(L10n::string(QStringLiteral("imageEditor.history.pathJoin")),
                 L10n::string(QStringLiteral("imageEditor.status.pathJoined")));
    // Last, because the anchors, the continued layer and its subpath were read from these readouts
    // above.
    clearPendingPenPath(viewModel);
    return true;
}

} // namespace nilt
