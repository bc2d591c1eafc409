/*
 * Answers what lies under the pointer on the canvas: which layer or component a press, hover or
 * double click means, and whether it can move. Most answers start from a walk of the layer list
 * from its end, the top of the stack, to the first layer with visible content at the point. That
 * hit is then turned into a target by the sidebar tab, the auto-select settings and the enclosing
 * groups. Visibility, locks and group membership come from the shared
 * ImageEditorLayerHierarchyIndex, and indices hold only for the document they were read from.
 * Nothing here changes the document.
 */
#include "pointer/ImageEditorMoveToolHitTesting.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "editor/pointer/ImageEditorMoveAutoSelectTarget.h"
#include "document/components/NiltComponentKindTitle.h"
#include "platform/RectMath.h"
#include "pointer/ImageEditorLayerHierarchyIndex.h"
#include "pointer/ImageEditorMoveToolHoverTarget.h"
#include "pointer/NiltVisiblePixelProbe.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

using Hierarchy = ImageEditorLayerHierarchyIndex;

bool isFinite(QPointF point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

// The layers that give a group its hover outline and decide whether it can move. Adjustment and
// filter layers do neither.
bool isContentLayer(const ImageEditorLayer& layer)
{
    return !layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer();
}

bool isToolsTab(const ImageEditorViewModel& viewModel)
{
    return viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::tools;
}

// Does no range check: the index must come from the current document. The reference points into
// that document's layers.
const ImageEditorLayer& layerAt(const ImageEditorViewModel& viewModel, qsizetype index)
{
    return viewModel.document.get().layers[std::size_t(index)];
}

// The walk every pick shares: top down, groups and hidden layers passed
// over, the first visible pixel wins. The frame test comes first: it is
// the cheap one, and most layers fail it.
template <typename Skip>
std::optional<qsizetype> topmostHit(const ImageEditorDocument& document, const Hierarchy& hierarchy, QPointF point,
                                    Skip&& skip)
{
    if (!isFinite(point))
        return std::nullopt;
    for (qsizetype index = qsizetype(document.layers.size()) - 1; index >= 0; --index) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        // `skip` runs after the frame test, so it is asked only about layers whose box holds the
        // point.
        if (layer.isGroup() || !RectMath::contains(RectMath::standardized(layer.frame), point) || skip(index))
            continue;
        // The pixel probe comes last. A transparent spot fails it and the walk goes on to the
        // layer below.
        if (hierarchy.isVisibleInHierarchy(index) && hasVisibleContentAtPoint(layer, point))
            return index;
    }
    return std::nullopt;
}

// Members count at any depth inside the group, hidden ones do not. With no member left the result
// is empty rather than a zero rectangle. `counts` is a plain function pointer, so a lambda passed
// here cannot capture.
std::optional<QRectF> unionOfMembers(const ImageEditorViewModel& viewModel, qsizetype groupIndex,
                                     bool (*counts)(const ImageEditorLayer&))
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto hierarchy = Hierarchy::of(viewModel);
    std::optional<QRectF> bounds;
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        const ImageEditorLayer& member = document.layers[i];
        if (!counts(member) || !hierarchy->isVisibleInHierarchy(qsizetype(i))
            || !hierarchy->isInGroup(qsizetype(i), groupIndex))
            continue;
        const QRectF frame = RectMath::standardized(member.frame);
        bounds = bounds ? RectMath::united(*bounds, frame) : frame;
    }
    return bounds;
}

} // namespace

std::optional<qsizetype> topmostVisibleLayerIndexAtPoint(const ImageEditorViewModel& viewModel, QPointF point)
{
    // Checked before the hierarchy is fetched, since fetching it may walk every layer.
    if (!isFinite(point))
        return std::nullopt;
    const auto hierarchy = Hierarchy::of(viewModel);
    return topmostHit(viewModel.document.get(), *hierarchy, point, [](qsizetype) { return false; });
}

std::optional<qsizetype> topmostNonComponentLayerIndexAtPoint(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (!isFinite(point))
        return std::nullopt;
    // The local shared pointer keeps the index alive while the lambda uses it by reference.
    const auto hierarchy = Hierarchy::of(viewModel);
    // Passes over direct children only. A layer in a plain group nested inside a component can
    // still be the hit.
    return topmostHit(viewModel.document.get(), *hierarchy, point,
                      [&](qsizetype index) { return hierarchy->isDirectComponentChild(index); });
}

// Returns a copy of the layer, which stays usable after the document changes; the index variant
// above avoids the copy.
std::optional<ImageEditorLayer> topmostVisibleLayerAtPoint(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (const auto index = topmostVisibleLayerIndexAtPoint(viewModel, point))
        return layerAt(viewModel, *index);
    return std::nullopt;
}

std::optional<ImageEditorLayer> topmostNonComponentLayerAtPoint(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (const auto index = topmostNonComponentLayerIndexAtPoint(viewModel, point))
        return layerAt(viewModel, *index);
    return std::nullopt;
}

// In group mode a layer in group B inside group A resolves to A. A layer at top level has no group
// and stays its own target.
qsizetype autoSelectTargetIndex(const ImageEditorViewModel& viewModel, qsizetype hitIndex)
{
    if (viewModel.tool.moveToolAutoSelectTarget.get() != ImageEditorMoveAutoSelectTarget::group)
        return hitIndex;
    return Hierarchy::of(viewModel)->outermostGroupIndex(hitIndex).value_or(hitIndex);
}

std::optional<qsizetype> moveToolAutoSelectTargetIndexAtPoint(const ImageEditorViewModel& viewModel, QPointF point)
{
    // Empty outside the tools tab or with auto-select off, so an empty result does not prove that
    // the canvas is bare at the point.
    if (!isToolsTab(viewModel) || !viewModel.tool.isMoveToolAutoSelectEnabled.get())
        return std::nullopt;
    const auto hit = topmostVisibleLayerIndexAtPoint(viewModel, point);
    if (!hit)
        return std::nullopt;
    return autoSelectTargetIndex(viewModel, *hit);
}

std::optional<ImageEditorLayer> moveToolAutoSelectTargetAtPoint(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (const auto index = moveToolAutoSelectTargetIndexAtPoint(viewModel, point))
        return layerAt(viewModel, *index);
    return std::nullopt;
}

// A group moves only if it holds at least one content layer and none of them is position locked.
// Two images with one locked make it immovable, and so does a group holding nothing but an
// adjustment layer. Hidden members count as well.
bool isLayerMovable(const ImageEditorViewModel& viewModel, qsizetype index)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (index < 0 || std::size_t(index) >= document.layers.size())
        return false;
    const auto hierarchy = Hierarchy::of(viewModel);
    if (!document.layers[std::size_t(index)].isGroup())
        return !hierarchy->isPositionLockedInHierarchy(index);
    bool hasContent = false;
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        if (!isContentLayer(document.layers[i]) || !hierarchy->isInGroup(qsizetype(i), index))
            continue;
        // A lock on the group or a group around it reaches every member.
        if (hierarchy->isPositionLockedInHierarchy(qsizetype(i)))
            return false;
        hasContent = true;
    }
    return hasContent;
}

// Three answers: empty when nothing is hit, otherwise whether the thing hit can move.
// canvasContentHit turns them into none, movable and blocked.
std::optional<bool> canvasContentHitMovability(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (!isFinite(point))
        return std::nullopt;
    const auto hit = topmostVisibleLayerIndexAtPoint(viewModel, point);
    if (!hit)
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto hierarchy = Hierarchy::of(viewModel);
    if (hierarchy->isDirectComponentChild(*hit)) {
        // The dereference holds because a direct component child by definition has a parent group.
        const qsizetype group = *hierarchy->parentIndex(*hit);
        const QUuid groupID = document.layers[std::size_t(group)].id;
        const std::vector<NiltCanvasObject> objects = canvasObjects(viewModel);
        const auto object = std::ranges::find(objects, groupID, &NiltCanvasObject::groupID);
        // When the component is not listed as a canvas object, or another layer covers it here,
        // the question falls back to the hit layer's own lock.
        if (object != objects.end() && !isCanvasObjectCovered(viewModel, *object, point)) {
            // The component moves as a whole: its own lock and each direct
            // content child's lock hold it.
            if (hierarchy->isPositionLockedInHierarchy(group))
                return false;
            bool hasChild = false;
            for (std::size_t i = 0; i < document.layers.size(); ++i) {
                // A layer at top level has an empty parent, which never equals the group. Nested
                // groups are passed over and their members are not looked at.
                if (hierarchy->parentIndex(qsizetype(i)) != group || document.layers[i].isGroup())
                    continue;
                if (hierarchy->isPositionLockedInHierarchy(qsizetype(i)))
                    return false;
                hasChild = true;
            }
            return hasChild;
        }
    }
    return !hierarchy->isPositionLockedInHierarchy(*hit);
}

std::optional<NiltCanvasObject> canvasObjectAtPoint(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (!isFinite(point))
        return std::nullopt;
    // Sorted front to back so that the first match is the topmost. The sort is stable, so objects
    // with equal frontIndex keep the order canvasObjects gave them.
    std::vector<NiltCanvasObject> objects = canvasObjects(viewModel);
    std::ranges::stable_sort(objects, std::greater<>(), &NiltCanvasObject::frontIndex);
    for (const NiltCanvasObject& object : objects) {
        // The frame is enough for a hit: a transparent spot inside a component still finds it,
        // unless a layer in front shows a pixel there.
        if (RectMath::contains(object.frame, point) && !isCanvasObjectCovered(viewModel, object, point))
            return object;
    }
    return std::nullopt;
}

bool hasCanvasObjectAtPoint(const ImageEditorViewModel& viewModel, QPointF point)
{
    return canvasObjectAtPoint(viewModel, point).has_value();
}

bool isCanvasObjectCovered(const ImageEditorViewModel& viewModel, const NiltCanvasObject& object, QPointF point)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const qsizetype count = qsizetype(document.layers.size());
    // With five layers and frontIndex 2, the layers at 3 and 4 are tested. From frontIndex 4 on
    // nothing lies in front.
    if (object.frontIndex >= count - 1)
        return false;
    const auto hierarchy = Hierarchy::of(viewModel);
    // The lower bound keeps a negative frontIndex from giving a negative layer index.
    for (qsizetype index = std::max<qsizetype>(object.frontIndex + 1, 0); index < count; ++index) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        if (layer.groupID == object.groupID || layer.isGroup() || !hierarchy->isVisibleInHierarchy(index))
            continue;
        if (hasVisibleContentAtPoint(layer, point))
            return true;
    }
    return false;
}

// The index must be valid for the current document. A group with no visible content layer has no
// frame, and moveToolHoverTarget then shows no target.
std::optional<QRectF> moveToolHoverFrame(const ImageEditorViewModel& viewModel, qsizetype index)
{
    const ImageEditorLayer& layer = layerAt(viewModel, index);
    if (!layer.isGroup())
        return RectMath::standardized(layer.frame);
    return unionOfMembers(viewModel, index, &isContentLayer);
}

std::optional<QRectF> hoverMeasurementRect(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (!isFinite(point))
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    // Outside the tools tab only whole components are measured, and a selected one gives nothing.
    if (!isToolsTab(viewModel)) {
        const auto object = canvasObjectAtPoint(viewModel, point);
        if (!object || document.selectedLayerIDs.contains(object->groupID))
            return std::nullopt;
        return RectMath::standardized(object->frame);
    }
    const auto hit = topmostVisibleLayerIndexAtPoint(viewModel, point);
    if (!hit)
        return std::nullopt;
    // The auto-select mode applies even when auto-select itself is switched off, since only the
    // target setting is read here.
    const qsizetype target = autoSelectTargetIndex(viewModel, *hit);
    const ImageEditorLayer& layer = layerAt(viewModel, target);
    // What is selected (or inside a selected group) is measured from, not to.
    if (document.selectedLayerIDs.contains(layer.id))
        return std::nullopt;
    // Starts from the target, not the hit: after the hit was raised to its outermost group, it is
    // that group's own chain that is searched.
    for (const qsizetype group : document.enclosingGroupIndices(layer)) {
        if (document.selectedLayerIDs.contains(document.layers[std::size_t(group)].id))
            return std::nullopt;
    }
    if (!layer.isGroup())
        return RectMath::standardized(layer.frame);
    // Unlike the hover outline, adjustment and filter layers count here.
    return unionOfMembers(viewModel, target, [](const ImageEditorLayer& member) { return !member.isGroup(); });
}

std::optional<ImageEditorMoveToolHoverTarget> moveToolHoverTarget(const ImageEditorViewModel& viewModel,
                                                                  Qt::KeyboardModifiers modifiers, QPointF point)
{
    if (!isFinite(point))
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const NiltLeftSidebarTab tab = viewModel.workspace.selectedLeftSidebarTab.get();
    const auto hierarchy = Hierarchy::of(viewModel);
    using Intent = ImageEditorMoveToolHoverSelectionIntent;
    // The components tab offers whole components first, then single layers that are not direct
    // children of one. Both carry no selection intent, and the auto-select switch is not asked.
    if (tab == NiltLeftSidebarTab::components) {
        if (const auto object = canvasObjectAtPoint(viewModel, point)) {
            const auto group = document.layers.indexOf(object->groupID);
            const QString name = group ? document.layers[std::size_t(*group)].name : QString();
            // An unnamed group, or an id no longer in the document, falls back to the title of the
            // component's kind.
            return ImageEditorMoveToolHoverTarget{object->groupID, name.isEmpty() ? localizedTitle(object->kind) : name,
                                                  RectMath::standardized(object->frame),
                                                  canvasContentHit(viewModel, point) == NiltCanvasContentHit::blocked,
                                                  Intent::none};
        }
        const auto index = topmostNonComponentLayerIndexAtPoint(viewModel, point);
        if (!index)
            return std::nullopt;
        const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
        return ImageEditorMoveToolHoverTarget{layer.id, layer.name, RectMath::standardized(layer.frame),
                                              hierarchy->isPositionLockedInHierarchy(*index), Intent::none};
    }
    // Any other tab comes this far too, not just the tools tab; `resolve` gets the tab as an
    // argument.
    if (!viewModel.tool.isMoveToolAutoSelectEnabled.get())
        return std::nullopt;
    const auto hit = topmostVisibleLayerIndexAtPoint(viewModel, point);
    if (!hit)
        return std::nullopt;
    // Command (Ctrl here) reaches the layer itself inside its groups.
    const qsizetype target = modifiers.testFlag(Qt::ControlModifier) ? *hit : autoSelectTargetIndex(viewModel, *hit);
    // Uses the target, not the hit, so a group's outline spans all its visible content layers.
    const auto frame = moveToolHoverFrame(viewModel, target);
    if (!frame)
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(target)];
    const Intent intent = ImageEditorMoveToolHoverSelectionIntentRules::resolve(
        tab, modifiers, document.selectedLayerIDs.contains(layer.id), qsizetype(document.selectedLayerIDs.size()));
    return ImageEditorMoveToolHoverTarget{layer.id, layer.name, *frame, !isLayerMovable(viewModel, target), intent};
}

// Finds the topmost text box near the point, whatever lies over it: other kinds of layer are
// passed over without a pixel test. Hidden and pixel-locked text is left out.
std::optional<qsizetype> textLayerIndexAtPoint(const ImageEditorViewModel& viewModel,
                                               const std::optional<QUuid>& excludedLayerID, QPointF point,
                                               double tolerance)
{
    if (!isFinite(point))
        return std::nullopt;
    const double grow = tolerance >= 0 ? tolerance : 0; // NaN fails the comparison too
    const ImageEditorDocument& document = viewModel.document.get();
    const auto hierarchy = Hierarchy::of(viewModel);
    for (qsizetype index = qsizetype(document.layers.size()) - 1; index >= 0; --index) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        // An empty excludedLayerID compares unequal to every id, so nothing is excluded then.
        if (!layer.isTextLayer() || layer.id == excludedLayerID || !hierarchy->isVisibleInHierarchy(index)
            || hierarchy->arePixelsLockedInHierarchy(index))
            continue;
        // The tolerance widens the box on all sides: a frame from 10 to 50 with a tolerance of 4
        // takes points from 6 to 54.
        const QRectF area = RectMath::standardized(layer.frame).adjusted(-grow, -grow, grow, grow);
        if (RectMath::contains(area, point))
            return index;
    }
    return std::nullopt;
}

bool hasTextLayerAtPoint(const ImageEditorViewModel& viewModel, const std::optional<QUuid>& excludedLayerID,
                         QPointF point, double tolerance)
{
    return textLayerIndexAtPoint(viewModel, excludedLayerID, point, tolerance).has_value();
}

// Walks text and other layers together, so a visible pixel above a text box wins over the text,
// unlike in textLayerIndexAtPoint.
std::optional<ImageEditorMoveToolDoubleClickTarget> moveToolDoubleClickTarget(const ImageEditorViewModel& viewModel,
                                                                              QPointF point, double tolerance)
{
    if (!isFinite(point))
        return std::nullopt;
    // A negative or NaN tolerance counts as 0, so the box is never shrunk.
    const double grow = tolerance >= 0 ? tolerance : 0;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto hierarchy = Hierarchy::of(viewModel);
    using Target = ImageEditorMoveToolDoubleClickTarget;
    for (qsizetype index = qsizetype(document.layers.size()) - 1; index >= 0; --index) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        if (layer.isGroup() || !hierarchy->isVisibleInHierarchy(index))
            continue;
        if (layer.isTextLayer()) {
            // The text box counts, not the glyphs: a click between letters
            // still reaches the text.
            const QRectF area = RectMath::standardized(layer.frame).adjusted(-grow, -grow, grow, grow);
            if (!RectMath::contains(area, point))
                continue;
            // Locked text still stops the walk, but is offered as a plain layer rather than for
            // editing.
            if (hierarchy->arePixelsLockedInHierarchy(index))
                return Target{Target::Layer{layer.id}};
            return Target{Target::EditableText{layer.id}};
        }
        if (hasVisibleContentAtPoint(layer, point))
            return Target{Target::Layer{layer.id}};
    }
    return std::nullopt;
}

// Outside the tools tab a layer in no component gives nothing, and canvasLayerChoices then leaves
// it out of the list.
std::optional<qsizetype> canvasLayerChoiceTargetIndex(const ImageEditorViewModel& viewModel, qsizetype hitIndex)
{
    if (isToolsTab(viewModel))
        return autoSelectTargetIndex(viewModel, hitIndex);
    const ImageEditorDocument& document = viewModel.document.get();
    // The list runs from the innermost group outwards, which is why it is read backwards below.
    const std::vector<qsizetype> groups = document.enclosingGroupIndices(layerAt(viewModel, hitIndex));
    // Outermost first: a component nested in a component offers the outer one.
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        if (document.layers[std::size_t(*group)].niltComponentInstance)
            return *group;
    }
    return std::nullopt;
}

// Lists what can be picked at the point, topmost first. Several layers may resolve to one target:
// three visible layers of the same group give one entry, placed where the topmost of them was met.
std::vector<ImageEditorCanvasLayerChoice> canvasLayerChoices(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (!isFinite(point))
        return {};
    const ImageEditorDocument& document = viewModel.document.get();
    const auto hierarchy = Hierarchy::of(viewModel);
    std::vector<ImageEditorCanvasLayerChoice> choices;
    for (qsizetype index = qsizetype(document.layers.size()) - 1; index >= 0; --index) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        if (layer.isGroup() || !hierarchy->isVisibleInHierarchy(index) || !hasVisibleContentAtPoint(layer, point))
            continue;
        const auto target = canvasLayerChoiceTargetIndex(viewModel, index);
        if (!target)
            continue;
        const ImageEditorLayer& chosen = document.layers[std::size_t(*target)];
        // Without this test a group would appear once for each of its layers under the point.
        if (std::ranges::find(choices, chosen.id, &ImageEditorCanvasLayerChoice::id) != choices.end())
            continue;
        choices.push_back({chosen.id, chosen.name, document.selectedLayerIDs.contains(chosen.id)});
    }
    return choices;
}

NiltCanvasContentHit canvasContentHit(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (!isFinite(point))
        return NiltCanvasContentHit::none;
    // With picking off the point no longer matters: the answer depends on whether there is a
    // selection with bounds and whether it can move.
    if (!isMoveToolPickingEnabled(viewModel)) {
        // The press moves the selection wherever it lands.
        if (!selectedLayersTransformBounds(viewModel))
            return NiltCanvasContentHit::none;
        return canMoveSelectedLayers(viewModel) ? NiltCanvasContentHit::movable : NiltCanvasContentHit::blocked;
    }
    const bool toolsTab = viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::tools;
    if (toolsTab) {
        // An empty target does not end the search; the checks after this block still run.
        if (const auto target = moveToolAutoSelectTargetIndexAtPoint(viewModel, point)) {
            // The selected layer is asked first. It stays movable inside a group whose locked
            // sibling would make isLayerMovable refuse the whole group.
            if (isPointOnSelectedLayerContent(viewModel, point) || isLayerMovable(viewModel, *target))
                return NiltCanvasContentHit::movable;
            return NiltCanvasContentHit::blocked;
        }
    }
    if (isPointOnSelectedLayerContent(viewModel, point))
        return NiltCanvasContentHit::movable;
    const std::optional<bool> movability = canvasContentHitMovability(viewModel, point);
    if (!movability)
        return NiltCanvasContentHit::none;
    return *movability ? NiltCanvasContentHit::movable : NiltCanvasContentHit::blocked;
}

// True only for a single selected layer that lies in a group, can move, is visible and is the
// topmost hit at the point. A selected group or a layer at top level gives false, leaving the
// answer to the caller's other checks.
bool isPointOnSelectedLayerContent(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return false;
    if (viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools)
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.size() != 1)
        return false;
    const std::optional<qsizetype> selected = document.selectedLayerIndex();
    if (!selected)
        return false;
    const ImageEditorLayer& layer = document.layers[std::size_t(*selected)];
    if (layer.isGroup() || !layer.groupID || !canMoveSelectedLayers(viewModel))
        return false;
    const auto hierarchy = ImageEditorLayerHierarchyIndex::of(viewModel);
    if (!hierarchy->isVisibleInHierarchy(*selected) || !hasVisibleContentAtPoint(layer, point))
        return false;
    // The selected layer has a pixel here, but one above it may too, and then the press belongs to
    // that one. This walk of the stack comes after the tests on the layer alone.
    const std::optional<qsizetype> top = topmostVisibleLayerIndexAtPoint(viewModel, point);
    return top && document.layers[std::size_t(*top)].id == layer.id;
}

// In the tools tab every layer id is taken, groups and hidden or locked layers included. In other
// tabs only groups that carry a component instance are, so the set may be empty.
std::set<QUuid> selectAllObjectTargetIDs(const ImageEditorViewModel& viewModel)
{
    std::set<QUuid> ids;
    const bool components = !isToolsTab(viewModel);
    for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
        if (!components || (layer.isGroup() && layer.niltComponentInstance))
            ids.insert(layer.id);
    }
    return ids;
}

} // namespace nilt
