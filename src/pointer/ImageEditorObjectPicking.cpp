/*
 * Finds the objects under a selection box in two passes over the document. The first pass collects
 * visible content layers and, when groups are the target, the full bounds of the outermost ones;
 * the second turns those that meet the box into targets, one per id. The inclusion rule is applied
 * last, to the target's whole frame. The preview query runs the same search and then filters it by
 * the current selection.
 */
#include "pointer/ImageEditorObjectPicking.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/RectMath.h"
#include "pointer/ImageEditorCanvasObjects.h"
#include "pointer/NiltVisiblePixelProbe.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace nilt {
namespace {

// Groups are left out because they enter the result through their children, not as candidates of
// their own.
bool isContentLayer(const ImageEditorLayer& layer)
{
    return !layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer();
}

} // namespace

std::vector<ImageEditorObjectBoxSelectionTarget>
objectBoxSelectionTargets(const ImageEditorViewModel& viewModel, ImageEditorObjectBoxSelectionScope scope,
                          ImageEditorObjectBoxSelectionInclusion inclusion, const QRectF& rect)
{
    const QRectF box = RectMath::standardized(rect);
    // The box needs an extent on both axes, so a perfectly straight drag gathers nothing.
    if (!RectMath::isFinite(box) || !(box.width() > 0) || !(box.height() > 0))
        return {};
    const ImageEditorDocument& document = viewModel.document.get();
    const NiltLeftSidebarTab tab = viewModel.workspace.selectedLeftSidebarTab.get();
    // The components tab overrides the caller's scope. Groups are targeted only on the tools tab,
    // with the configured scope and auto-select set to group; otherwise layers are taken singly.
    const ImageEditorObjectBoxSelectionScope effectiveScope =
        tab == NiltLeftSidebarTab::components ? ImageEditorObjectBoxSelectionScope::configured : scope;
    const bool targetsGroups =
        effectiveScope == ImageEditorObjectBoxSelectionScope::configured && tab == NiltLeftSidebarTab::tools
        && viewModel.tool.moveToolAutoSelectTarget.get() == ImageEditorMoveAutoSelectTarget::group;

    // The layer pointer and the group index both refer to document.layers, so they hold only while
    // the document stays unchanged, as it does during this query.
    struct Candidate {
        const ImageEditorLayer* layer;
        QRectF frame;
        std::optional<qsizetype> outermostGroup;
        bool isInComponent;
    };
    // In the components tab a component instance is boxed as one object;
    // the layers inside it never on their own.
    const bool boxesComponents = tab == NiltLeftSidebarTab::components;
    std::vector<NiltCanvasObject> objects =
        boxesComponents ? canvasObjects(viewModel) : std::vector<NiltCanvasObject>{};
    // Stays empty outside the components tab, so no layer counts as part of a component there.
    std::set<QUuid> componentIDs;
    for (const NiltCanvasObject& object : objects)
        componentIDs.insert(object.groupID);
    std::vector<Candidate> candidates;
    std::map<qsizetype, QRectF> groupBounds;
    for (const ImageEditorLayer& layer : document.layers) {
        if (!isContentLayer(layer) || !document.isLayerVisibleInHierarchy(layer))
            continue;
        const QRectF frame = RectMath::standardized(layer.frame);
        if (!(frame.width() > 0) || !(frame.height() > 0))
            continue;
        const std::vector<qsizetype> groups = document.enclosingGroupIndices(layer);
        const auto group = groups.empty() ? std::nullopt : std::optional(groups.back());
        const bool isInComponent = std::ranges::any_of(
            groups, [&](qsizetype index) { return componentIDs.contains(document.layers[std::size_t(index)].id); });
        candidates.push_back({&layer, frame, group, isInComponent});
        // A group's bounds cover all its visible content, not only the part
        // inside the box, so `contained` asks for the whole group.
        if (targetsGroups && group) {
            // The first child sets the bounds and later ones widen them: children spanning x 0 to
            // 10 and 50 to 60 make a group spanning 0 to 60. A box over 0 to 20 touches that group
            // but does not contain it.
            auto [it, inserted] = groupBounds.try_emplace(*group, frame);
            if (!inserted)
                it->second = RectMath::united(it->second, frame);
        }
    }

    // Several children of one group can meet the box; the set lets only the first add the group.
    std::set<QUuid> taken;
    std::vector<ImageEditorObjectBoxSelectionTarget> targets;
    // Component objects come before loose layers in the result, in ascending frontIndex; ties keep
    // the order they arrived in.
    std::ranges::stable_sort(objects, {}, &NiltCanvasObject::frontIndex);
    for (const NiltCanvasObject& object : objects) {
        const QRectF frame = RectMath::standardized(object.frame);
        if (RectMath::intersects(frame, box) && taken.insert(object.groupID).second)
            targets.push_back({object.groupID, frame});
    }
    for (const Candidate& candidate : candidates) {
        // The child's own frame must meet the box. A box lying wholly in the gap between two
        // children does not pick their group, although it overlaps the group's bounds.
        if (!RectMath::intersects(candidate.frame, box) || candidate.isInComponent)
            continue;
        if (!targetsGroups || !candidate.outermostGroup) {
            if (taken.insert(candidate.layer->id).second)
                targets.push_back({candidate.layer->id, candidate.frame});
            continue;
        }
        const ImageEditorLayer& group = document.layers[std::size_t(*candidate.outermostGroup)];
        // The lookup finds an existing entry, since the first pass stored bounds for the outermost
        // group of each grouped candidate.
        if (taken.insert(group.id).second)
            targets.push_back({group.id, RectMath::standardized(groupBounds[*candidate.outermostGroup])});
    }
    std::erase_if(targets, [&](const ImageEditorObjectBoxSelectionTarget& target) {
        return !ImageEditorObjectBoxSelectionPolicy::includes(target.frame, box, inclusion);
    });
    return targets;
}

std::vector<ImageEditorObjectBoxSelectionTarget>
objectBoxSelectionPreviewTargets(const ImageEditorViewModel& viewModel, ImageEditorObjectBoxSelectionMode mode,
                                 ImageEditorObjectBoxSelectionScope scope,
                                 ImageEditorObjectBoxSelectionInclusion inclusion, const QRectF& rect)
{
    std::vector<ImageEditorObjectBoxSelectionTarget> targets =
        objectBoxSelectionTargets(viewModel, scope, inclusion, rect);
    if (mode == ImageEditorObjectBoxSelectionMode::replace)
        return targets;
    const std::set<QUuid>& selected = viewModel.document.get().selectedLayerIDs;
    // Adding drops targets that are already selected; subtracting and intersecting drop those that
    // are not. One flag, compared with membership in the selection, covers both.
    const bool keepsSelected = mode != ImageEditorObjectBoxSelectionMode::add;
    std::erase_if(targets, [&](const ImageEditorObjectBoxSelectionTarget& target) {
        return selected.contains(target.id) != keepsSelected;
    });
    return targets;
}

} // namespace nilt
