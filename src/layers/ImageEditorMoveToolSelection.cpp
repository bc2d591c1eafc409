/*
 * Turns a canvas point or a selection command into a new layer selection, with the hit tests and
 * the selection commands done by helpers from other headers. A pick runs the same way throughout:
 * a hit test gives an index or a component object, its id goes to selectLayer, and then most paths
 * write a status text. The left sidebar tab chooses the route: the tools tab picks auto-select
 * targets, and the other tabs pick component objects first and plain layers second. With
 * auto-select off on the tools tab, the press handlers leave the selection alone and only report
 * whether the content hit is movable. The can-functions hold the conditions, and the matching
 * actions ask them again before changing anything.
 */
#include "layers/ImageEditorMoveToolSelection.h"

#include "document/components/NiltComponentKindTitle.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "editor/layers/ImageEditorSelectedComponentBounds.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerEditingState.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorLayerHierarchyIndex.h"
#include "pointer/ImageEditorMoveToolPicking.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

bool isToolsTab(const ImageEditorViewModel& viewModel)
{
    return viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::tools;
}

// The switch counts on the tools tab alone: on another tab this is false whatever the setting
// says, so presses there still pick.
bool isAutoSelectOff(const ImageEditorViewModel& viewModel)
{
    return isToolsTab(viewModel) && !viewModel.tool.isMoveToolAutoSelectEnabled.get();
}

// Reads the count from the document at the time of the call, so it has to follow the selection
// change it reports.
void reportSelectedCount(ImageEditorViewModel& viewModel)
{
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerRangeSelected"),
                                          qlonglong(viewModel.document.get().selectedLayerIDs.size())));
}

// The index is not range-checked: callers pass one straight from a hit test, before anything can
// reorder the layers. The id is returned by value, so it stays usable while the selection changes.
QUuid idAt(const ImageEditorViewModel& viewModel, qsizetype index)
{
    return viewModel.document.get().layers[std::size_t(index)].id;
}

// A component object is selected through the id of its group layer. With `extend` the click may
// have removed the object again, so the count is reported instead of a title. The result is true
// in both cases, which tells callers that an object was found, not that it is now selected.
bool selectObject(ImageEditorViewModel& viewModel, const NiltCanvasObject& object, bool extend)
{
    selectLayer(viewModel, object.groupID, false, extend);
    if (extend)
        reportSelectedCount(viewModel);
    else
        setStatusText(viewModel,
                      L10n::format(QStringLiteral("nilt.object.status.selected"), localizedTitle(object.kind)));
    return true;
}

bool isBlockedByPendingEdits(const ImageEditorViewModel& viewModel)
{
    return isMovingLayers(viewModel) || viewModel.isPathAnchorMoveUndoTransactionActive
           || viewModel.hasPendingPenPathHistory();
}

} // namespace

bool canStartObjectMove(const ImageEditorViewModel& viewModel, QPointF point)
{
    // No pick will follow in this mode, so the content hit alone decides.
    if (isAutoSelectOff(viewModel))
        return canvasContentHit(viewModel, point) == NiltCanvasContentHit::movable;
    // Content of the selected layer is accepted before the tab and hit checks below, which could
    // otherwise turn the press down.
    if (isPointOnSelectedLayerContent(viewModel, point))
        return true;
    // Every move-tool click on this canvas, plain layers included, arrives
    // through the object-move capture, so a press over any pickable content
    // may start one; a press over nothing is left to the box selection.
    if (!isToolsTab(viewModel) && !hasCanvasObjectAtPoint(viewModel, point)
        && !topmostNonComponentLayerIndexAtPoint(viewModel, point))
        return false;
    return canvasContentHit(viewModel, point) == NiltCanvasContentHit::movable;
}

bool prepareObjectMoveSelection(ImageEditorViewModel& viewModel, QPointF point)
{
    if (isAutoSelectOff(viewModel))
        return canvasContentHit(viewModel, point) == NiltCanvasContentHit::movable;
    // Outside the tools tab only component objects are picked here; over a plain layer the result
    // is false and the selection stays.
    if (!isToolsTab(viewModel))
        return selectCanvasObjectForMove(viewModel, point);
    if (isPointOnSelectedLayerContent(viewModel, point))
        return true;
    // A press on one member of a multi-selection moves the whole selection.
    const auto target = moveToolAutoSelectTargetIndexAtPoint(viewModel, point);
    // Being in the selection is not enough: without transform bounds for the selection the press
    // falls through and picks the target again, on its own.
    if (target && viewModel.document.get().selectedLayerIDs.contains(idAt(viewModel, *target))
        && selectedLayersTransformBounds(viewModel))
        return true;
    return selectAutoSelectTargetAtPoint(viewModel, false, point);
}

bool prepareDuplicateMoveAtPoint(ImageEditorViewModel& viewModel, QPointF point)
{
    if (!isAutoSelectOff(viewModel))
        prepareObjectMoveSelection(viewModel, point);
    // The result of the preparation is dropped on purpose: even when the press picked nothing, the
    // answer depends on what is selected now. With auto-select off the point plays no part at all.
    return canMoveSelectedLayers(viewModel);
}

bool selectCanvasObjectForMove(ImageEditorViewModel& viewModel, QPointF point)
{
    const auto object = canvasObjectAtPoint(viewModel, point);
    if (!object)
        return false;
    // An object already selected is kept along with the rest of the selection, so several objects
    // can move together. If the selection has no bounds, the object is picked afresh.
    if (viewModel.document.get().selectedLayerIDs.contains(object->groupID) && selectedLayersBounds(viewModel))
        return true;
    return selectObject(viewModel, *object, false);
}

bool selectCanvasObjectAtPoint(ImageEditorViewModel& viewModel, bool extend, QPointF point)
{
    const auto object = canvasObjectAtPoint(viewModel, point);
    return object && selectObject(viewModel, *object, extend);
}

bool selectAutoSelectTargetAtPoint(ImageEditorViewModel& viewModel, bool extend, QPointF point)
{
    const auto target = moveToolAutoSelectTargetIndexAtPoint(viewModel, point);
    if (!target)
        return false;
    selectLayer(viewModel, idAt(viewModel, *target), false, extend);
    reportSelectedCount(viewModel);
    return true;
}

bool selectNonComponentLayerAtPoint(ImageEditorViewModel& viewModel, bool extend, QPointF point)
{
    const auto index = topmostNonComponentLayerIndexAtPoint(viewModel, point);
    if (!index)
        return false;
    selectLayer(viewModel, idAt(viewModel, *index), false, extend);
    reportSelectedCount(viewModel);
    return true;
}

bool clickSelectObject(ImageEditorViewModel& viewModel, bool extend, QPointF point)
{
    if (isToolsTab(viewModel))
        return selectAutoSelectTargetAtPoint(viewModel, extend, point);
    // The component object wins over a plain layer. The second pick runs only when no object was
    // found, because selectObject returns true even when `extend` takes the object out of the
    // selection; otherwise one click could change two things.
    return selectCanvasObjectAtPoint(viewModel, extend, point)
           || selectNonComponentLayerAtPoint(viewModel, extend, point);
}

bool selectObjectAtPoint(ImageEditorViewModel& viewModel, QPointF point)
{
    if (isAutoSelectOff(viewModel))
        return canvasContentHit(viewModel, point) == NiltCanvasContentHit::movable;
    if (isToolsTab(viewModel))
        return selectAutoSelectTargetAtPoint(viewModel, false, point);
    const auto object = canvasObjectAtPoint(viewModel, point);
    if (!object)
        return selectNonComponentLayerAtPoint(viewModel, false, point);
    return selectObject(viewModel, *object, false);
}

bool selectObjectForDrag(ImageEditorViewModel& viewModel, QPointF point)
{
    // With auto-select off this shortcut is skipped, and selectObjectAtPoint answers from the
    // content hit without touching the selection.
    if (!isAutoSelectOff(viewModel) && isPointOnSelectedLayerContent(viewModel, point))
        return true;
    return selectObjectAtPoint(viewModel, point);
}

bool autoSelectLayerAtPoint(ImageEditorViewModel& viewModel, bool extend, QPointF point)
{
    const auto index = topmostVisibleLayerIndexAtPoint(viewModel, point);
    if (!index)
        return false;
    const QUuid id = idAt(viewModel, *index);
    if (extend) {
        // The range runs in stack order, top first, as the layers panel lists it.
        std::vector<QUuid> order;
        // The stack is stored bottom first, so it is walked backwards: layers A, B, C give the
        // order C, B, A.
        for (auto layer = viewModel.document.get().layers.rbegin(); layer != viewModel.document.get().layers.rend();
             ++layer)
            order.push_back(layer->id);
        selectLayerRange(viewModel, id, std::move(order), false);
    } else {
        selectLayer(viewModel, id, false, false);
    }
    reportSelectedCount(viewModel);
    return true;
}

bool selectTextLayerAtPoint(ImageEditorViewModel& viewModel, const std::optional<QUuid>& excludedLayerID, QPointF point,
                            double tolerance)
{
    const auto index = textLayerIndexAtPoint(viewModel, excludedLayerID, point, tolerance);
    if (!index)
        return false;
    selectLayer(viewModel, idAt(viewModel, *index), false, false);
    return true;
}

bool selectCanvasLayerChoice(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto hierarchy = ImageEditorLayerHierarchyIndex::of(viewModel);
    const auto index = viewModel.document.get().layers.indexOf(id);
    // The index must be tested first, since the hierarchy is asked by index and an id that is gone
    // has none.
    if (!index || !hierarchy->isVisibleInHierarchy(qsizetype(*index)))
        return false;
    selectLayer(viewModel, id, false, false);
    reportSelectedCount(viewModel);
    return true;
}

bool canSelectAllObjects(const ImageEditorViewModel& viewModel)
{
    // Applies to both tabs, so select-all waits until a layer drag, an anchor move or pending pen
    // history is finished.
    if (isBlockedByPendingEdits(viewModel))
        return false;
    if (isToolsTab(viewModel)) {
        // Every layer is a target: the question is whether the selection
        // already names each of them and nothing else. The kept selection
        // holds every layer whose id it names, so it answers by its count: as
        // many as the stack, and as many as the ids (none naming no layer).
        const ImageEditorDocument& document = viewModel.document.get();
        const std::size_t named = keptSelectedLayerIndices(viewModel)->size();
        // Both counts are needed. With 3 layers and 3 selected ids, one of them naming no layer,
        // `named` is 2; with 4 ids, one naming no layer, `named` is 3 but the id count is not.
        // Select-all stays available in both cases.
        const bool allSelected =
            named == document.layers.size() && document.selectedLayerIDs.size() == document.layers.size();
        return !document.layers.empty() && !allSelected;
    }
    const std::set<QUuid> targets = selectAllObjectTargetIDs(viewModel);
    // The sets must match exactly: a selection that holds all targets plus another layer still
    // leaves something to do.
    return !targets.empty() && targets != viewModel.document.get().selectedLayerIDs;
}

bool selectAllObjects(ImageEditorViewModel& viewModel)
{
    if (!canSelectAllObjects(viewModel))
        return false;
    if (isToolsTab(viewModel)) {
        selectAllLayers(viewModel);
        return true;
    }
    const std::set<QUuid> targets = selectAllObjectTargetIDs(viewModel);
    std::vector<QUuid> order;
    for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
        // The order follows the stack and takes each id once, even if two layers share it.
        if (targets.contains(layer.id) && std::ranges::find(order, layer.id) == order.end())
            order.push_back(layer.id);
    }
    // The first target becomes the anchor and the range then runs to the last one. As `order`
    // holds targets alone, layers between them are passed over: in a stack A, x, B, C with targets
    // A, B and C, the range covers A, B, C and not x. front() and back() need a non-empty order,
    // so the target ids have to belong to layers in the stack.
    selectLayer(viewModel, order.front(), false, false);
    // A single target is already selected by the call above and needs no range.
    if (order.back() != order.front())
        selectLayerRange(viewModel, order.back(), order, false);
    setStatusText(viewModel, L10n::format(QStringLiteral("nilt.object.status.selectAll"), qlonglong(targets.size())));
    return true;
}

bool canDeleteSelectedCanvasObject(const ImageEditorViewModel& viewModel)
{
    if (isMovingLayers(viewModel))
        return false;
    const std::optional<ImageEditorLayer> selected = viewModel.document.get().selectedLayer();
    // A plain group does not qualify: the selected layer must be a group that carries a component
    // instance.
    if (!selected || !selected->isGroup() || !selected->niltComponentInstance)
        return false;
    return canDeleteSelectedLayers(viewModel);
}

bool deleteSelectedCanvasObject(ImageEditorViewModel& viewModel)
{
    if (!canDeleteSelectedCanvasObject(viewModel))
        return false;
    // The kind is copied before the delete, because the status text needs it once the layer is
    // gone.
    const NiltComponentKind kind = viewModel.document.get().selectedLayer()->niltComponentInstance->kind;
    if (!deleteSelectedLayers(viewModel))
        return false;
    setStatusText(viewModel, L10n::format(QStringLiteral("nilt.object.status.deleted"), localizedTitle(kind)));
    return true;
}

bool deselectCanvasObjectOnEscape(ImageEditorViewModel& viewModel)
{
    // This step declines on the tools tab and selectParentGroupOnEscape declines everywhere else,
    // so at most one of them acts on a key press, whichever is asked first.
    if (isToolsTab(viewModel) || !selectedComponentKind(viewModel) || !selectedLayersBounds(viewModel))
        return false;
    clearLayerSelection(viewModel);
    return true;
}

bool selectParentGroupOnEscape(ImageEditorViewModel& viewModel)
{
    if (!isToolsTab(viewModel))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.size() != 1)
        return false;
    const std::optional<ImageEditorLayer> selected = document.selectedLayer();
    // A layer at the top level has no group to go to, so the key is left to the caller.
    if (!selected || !document.parentGroup(*selected))
        return false;
    selectParentGroup(viewModel);
    return true;
}

std::optional<ImageEditorMoveToolDoubleClickTarget> selectMoveToolDoubleClickTarget(ImageEditorViewModel& viewModel,
                                                                                    QPointF point, double tolerance)
{
    const auto target = moveToolDoubleClickTarget(viewModel, point, tolerance);
    if (!target)
        return std::nullopt;
    selectLayer(viewModel, target->id(), false, false);
    reportSelectedCount(viewModel);
    return target;
}

namespace {

// Shared by canEnterSelectedGroup and enterSelectedGroup, so the command is offered under the same
// conditions as it runs.
std::optional<qsizetype> frontmostVisibleChild(const ImageEditorViewModel& viewModel)
{
    if (!isToolsTab(viewModel))
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.size() != 1)
        return std::nullopt;
    const std::optional<qsizetype> group = document.selectedLayerIndex();
    if (!group || !document.layers[std::size_t(*group)].isGroup())
        return std::nullopt;
    const QUuid groupID = document.layers[std::size_t(*group)].id;
    const auto hierarchy = ImageEditorLayerHierarchyIndex::of(viewModel);
    // Higher indices lie in front, so the first match from the end is the front-most. If the
    // group's children sit at 2 and 5 and the one at 5 is hidden, the result is 2. The signed
    // index lets the loop end at -1, which also covers an empty stack.
    for (qsizetype index = qsizetype(document.layers.size()) - 1; index >= 0; --index) {
        // Comparing groupID finds direct children only; a layer in a nested group is not
        // considered.
        if (document.layers[std::size_t(index)].groupID == groupID && hierarchy->isVisibleInHierarchy(index))
            return index;
    }
    return std::nullopt;
}

} // namespace

bool canEnterSelectedGroup(const ImageEditorViewModel& viewModel)
{
    return frontmostVisibleChild(viewModel).has_value();
}

bool enterSelectedGroup(ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> child = frontmostVisibleChild(viewModel);
    if (!child)
        return false;
    const ImageEditorLayer& layer = viewModel.document.get().layers[std::size_t(*child)];
    // Copied first, so the status text does not rely on a reference into the document after the
    // selection has changed.
    const QString name = layer.name;
    selectLayer(viewModel, layer.id, false, false);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerChildSelected"), name));
    return true;
}

} // namespace nilt
