/*
 * Expands and collapses groups by setting their expansion flag in a copy of the document, which is
 * stored only when at least one group changed. A collapse needs a second step after that write:
 * selected layers that lost their row in the panel leave the selection, and the groups passed as
 * fallback join it. The commands for the selection, the disclosure toggle and the context items
 * share these two steps. The queries test the same flag without writing, so they can tell
 * beforehand whether a command would change a group.
 */
#include "layers/ImageEditorLayerGroupExpansion.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorGroupQueries.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorSelectedLayerTree.h"
#include "platform/L10n.h"

#include <algorithm>
#include <vector>

namespace nilt {

qsizetype setGroupsExpanded(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids, bool expanded)
{
    ImageEditorDocument document = viewModel.document.get();
    qsizetype changed = 0;
    for (const std::size_t i : document.layers.indicesOf(ids)) {
        const ImageEditorLayer& layer = document.layers[i];
        // Ids of plain layers and groups already in the wanted state are neither written nor
        // counted. For three groups of which one is already expanded, expanding returns 2.
        if (layer.isGroup() && layer.isGroupExpanded != expanded) {
            document.layers.edit(i).isGroupExpanded = expanded;
            ++changed;
        }
    }
    // A call that changes nothing leaves the stored document alone, and callers read the returned
    // 0 as "nothing happened".
    if (changed > 0)
        viewModel.document = std::move(document);
    return changed;
}

void moveSelectionOutOfCollapsedGroups(ImageEditorViewModel& viewModel, const std::set<QUuid>& fallbackIDs)
{
    // The rows come from the stored document, so the collapse must be written before this runs;
    // otherwise the hidden layers would still count as shown.
    const std::vector<QUuid> rows = layersPanelRowLayerIDs(viewModel);
    const std::set<QUuid> shown(rows.begin(), rows.end());
    ImageEditorDocument document = viewModel.document.get();
    // When every selected layer still has a row, the selection stays as it is and the fallback ids
    // are not added. An empty selection ends here too.
    if (std::ranges::all_of(document.selectedLayerIDs, [&](const QUuid& id) { return shown.contains(id); }))
        return;
    std::set<QUuid> selection;
    for (const QUuid& id : document.selectedLayerIDs) {
        if (shown.contains(id))
            selection.insert(id);
    }
    // Suppose A inside group G and B outside it are selected, and G collapses with G as fallback.
    // A has no row and drops out, B stays and G joins, giving B and G. A fallback group that is
    // itself hidden in a collapsed group is left out.
    for (const QUuid& id : fallbackIDs) {
        if (shown.contains(id))
            selection.insert(id);
    }
    document.selectedLayerIDs = selection;
    // The active layer is kept while it is still selected; otherwise the topmost layer of the new
    // selection takes over, so the active layer does not stay on one that was dropped.
    if (!document.selectedLayerID || !selection.contains(*document.selectedLayerID))
        document.selectedLayerID = topmostLayerIDIn(document.layers, selection);
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
    viewModel.document = std::move(document);
    viewModel.readouts.isEditingLayerMask = false;
}

void setAllLayerGroupsExpanded(ImageEditorViewModel& viewModel, bool expanded)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // The selected groups themselves are the fallback for a collapse, without the groups nested in
    // them, which may have no row afterwards.
    std::set<QUuid> selectedGroups;
    for (const std::size_t i : document.layers.indicesOf(document.selectedLayerIDs)) {
        if (document.layers[i].isGroup())
            selectedGroups.insert(document.layers[i].id);
    }
    const qsizetype changed =
        setGroupsExpanded(viewModel, viewModel.groupIDsWithNestedGroups(document.selectedLayerIDs), expanded);
    if (changed == 0) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    if (!expanded)
        moveSelectionOutOfCollapsedGroups(viewModel, selectedGroups);
    setStatusText(viewModel, L10n::format(expanded ? QStringLiteral("imageEditor.status.layerGroupsExpanded")
                                                   : QStringLiteral("imageEditor.status.layerGroupsCollapsed"),
                                          changed));
}

void toggleGroupExpanded(ImageEditorViewModel& viewModel, const QUuid& groupID, bool includesNestedGroups)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto group = std::ranges::find_if(document.layers, [&](const auto& layer) { return layer.id == groupID; });
    if (group == document.layers.end() || !group->isGroup())
        return;
    // The new state is read before the write, since `group` points into the document that
    // setGroupsExpanded replaces. It also applies to all nested groups instead of flipping each:
    // with G collapsed, H inside it expanded and K inside it collapsed, G and K expand, H stays,
    // and the count is 2.
    const bool expanded = !group->isGroupExpanded;
    const std::set<QUuid> ids = includesNestedGroups ? groupAndNestedGroupIDs(viewModel, *group) : std::set{groupID};
    const qsizetype changed = setGroupsExpanded(viewModel, ids, expanded);
    if (changed == 0)
        return;
    // The clicked group joins the selection only if the collapse hid a selected layer.
    if (!expanded)
        moveSelectionOutOfCollapsedGroups(viewModel, {groupID});
    if (includesNestedGroups)
        setStatusText(viewModel, L10n::format(expanded ? QStringLiteral("imageEditor.status.layerGroupsExpanded")
                                                       : QStringLiteral("imageEditor.status.layerGroupsCollapsed"),
                                              changed));
}

namespace {

// Whether a selected group, or a group inside one, is not yet `expanded`:
// the first one found answers. A group inside a selected group is read with
// it.
bool selectedGroupsWouldChange(const ImageEditorViewModel& viewModel, bool expanded)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorDocumentLayers& layers = document.layers;
    const auto wouldChange = [&](const ImageEditorLayer& layer) {
        return layer.isGroup() && layer.isGroupExpanded != expanded;
    };
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel), [&](std::size_t i) {
        const ImageEditorLayer& layer = layers[i];
        if (!layer.isGroup()
            || ImageEditorSelectedLayerTree::hasSelectedAncestor(layers, layer, document.selectedLayerIDs))
            return false;
        // The group's own flag is tested first, so its tree is walked only when the group already
        // has the wanted state.
        return wouldChange(layer) || ImageEditorSelectedLayerTree::anyInGroupTree(layers, layer.id, wouldChange);
    });
}

} // namespace

// Can be true together with canCollapseSelectedLayerGroups: an expanded group holding a collapsed
// one offers both.
bool canExpandSelectedLayerGroups(const ImageEditorViewModel& viewModel)
{
    return selectedGroupsWouldChange(viewModel, true);
}

bool canCollapseSelectedLayerGroups(const ImageEditorViewModel& viewModel)
{
    return selectedGroupsWouldChange(viewModel, false);
}

void expandAllLayerGroups(ImageEditorViewModel& viewModel) { setAllLayerGroupsExpanded(viewModel, true); }

void collapseAllLayerGroups(ImageEditorViewModel& viewModel) { setAllLayerGroupsExpanded(viewModel, false); }

bool contextGroupExpansionWouldChange(const ImageEditorViewModel& viewModel, const QUuid& layerID, bool expanded)
{
    const std::set<QUuid> context = contextActionLayerIDs(viewModel, layerID);
    std::set<QUuid> examined = viewModel.groupIDsWithNestedGroups(context);
    // A context group nested in another context group is examined; the
    // outermost ones are not.
    const ImageEditorDocument& document = viewModel.document.get();
    // If the context is G alone, with H in G and K in H, the examined set shrinks from G, H, K to
    // H and K. If G and H are both context layers, H still counts because G encloses it.
    for (const std::size_t index : document.layers.indicesOf(context)) {
        const ImageEditorLayer& layer = document.layers[index];
        const std::vector<qsizetype> enclosing = document.enclosingGroupIndices(layer);
        const bool nestedInContext = std::ranges::any_of(
            enclosing, [&](qsizetype i) { return context.contains(document.layers[size_t(i)].id); });
        if (!nestedInContext)
            examined.erase(layer.id);
    }
    return std::ranges::any_of(document.layers.indicesOf(examined), [&](std::size_t i) {
        return document.layers[i].isGroup() && document.layers[i].isGroupExpanded != expanded;
    });
}

bool applyContextGroupExpansion(ImageEditorViewModel& viewModel, const QUuid& layerID, bool expanded)
{
    if (!contextGroupExpansionWouldChange(viewModel, layerID, expanded))
        return false;
    // The expansion below works on the selection, so a clicked layer outside it has to be selected
    // first. That matches contextActionLayerIDs, which answers with the clicked layer alone in
    // that case.
    selectLayerIfNeeded(viewModel, layerID);
    // This reaches further than the check above: the outermost groups are set as well. Collapsing
    // G with an expanded H inside passes the check because of H, then collapses both.
    setAllLayerGroupsExpanded(viewModel, expanded);
    return true;
}

} // namespace nilt
