/*
 * Splits deletion into a plan and its application. The plan is built from the document alone and
 * changes nothing, so it serves both as the test for whether deletion is possible and as the input
 * of the command, which records undo first and then swaps in the surviving layers with their
 * selection.
 */
#include "layers/ImageEditorLayerDeletion.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt {
namespace {

// Whether the layer lies inside one of the groups in `groups`.
bool isInsideAny(const ImageEditorDocument& document, const ImageEditorLayer& layer, const std::set<QUuid>& groups)
{
    return std::ranges::any_of(document.enclosingGroups(layer),
                               [&](const ImageEditorLayer& group) { return groups.contains(group.id); });
}

} // namespace

std::optional<ImageEditorLayerDeletionPlan> layerDeletionPlan(const ImageEditorDocument& document)
{
    std::set<QUuid> deleted;
    for (const ImageEditorLayer& layer : document.layers) {
        if (document.selectedLayerIDs.contains(layer.id) && !document.isLayerLockedInHierarchy(layer))
            deleted.insert(layer.id);
    }
    if (deleted.empty())
        return std::nullopt;
    // A second pass is needed because a group's members come before it in the bottom-first list.
    // The copy keeps the test on the layers chosen by the first pass while the set grows. No lock
    // is tested here, so locked members go with their group.
    const std::set<QUuid> deletedRoots = deleted;
    for (const ImageEditorLayer& layer : document.layers) {
        if (isInsideAny(document, layer, deletedRoots))
            deleted.insert(layer.id);
    }

    ImageEditorLayerDeletionPlan plan;
    std::optional<qsizetype> topmostDeleted;
    // topmostDeleted holds the number of layers kept so far, which is the place of the gap in the
    // new list; later deletions overwrite it, so the topmost one wins. With A, B, C, D and B, C
    // deleted it ends at 1.
    for (qsizetype index = 0; index < qsizetype(document.layers.size()); ++index) {
        const ImageEditorLayer& layer = document.layers[size_t(index)];
        if (deleted.contains(layer.id))
            topmostDeleted = qsizetype(plan.layers.size());
        else
            plan.layers.push_back(layer);
    }
    if (!plan.layers.empty() && topmostDeleted) {
        // Layers are stored bottom first: the one below the gap sits just
        // before it.
        const qsizetype below = *topmostDeleted - 1;
        // With the gap at 1, the layer at 0 is chosen. With only the bottom layer deleted the gap
        // is 0 and nothing lies below, so the new bottom layer at 0 is chosen.
        const qsizetype chosen = below >= 0 ? below : std::min(*topmostDeleted, qsizetype(plan.layers.size()) - 1);
        plan.primarySelectionID = plan.layers[size_t(chosen)].id;
        plan.selectedLayerIDs = {*plan.primarySelectionID};
    }
    return plan;
}

bool documentHasSelection(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().selection.has_value();
}

bool canDeleteSelectedLayers(const ImageEditorViewModel& viewModel)
{
    // Builds the whole plan and drops it, so this test and deleteLayers follow the same rule.
    return layerDeletionPlan(viewModel.document.get()).has_value();
}

bool deleteLayers(ImageEditorViewModel& viewModel, const QString& historyTitle)
{
    std::optional<ImageEditorLayerDeletionPlan> plan = layerDeletionPlan(viewModel.document.get());
    if (!plan)
        return false;
    // Recorded after the plan is known to exist and before the document changes, so a refused
    // deletion adds no undo step.
    viewModel.recordUndoStep();
    if (plan->layers.empty()) {
        const QSizeF canvasSize = viewModel.document.get().canvasSize;
        ImageEditorLayer replacement =
            ImageEditorLayer::make(L10n::format(QStringLiteral("imageEditor.layer.newName"), 1), canvasSize);
        // The id is read before the layer is moved into the list.
        plan->primarySelectionID = replacement.id;
        plan->selectedLayerIDs = {replacement.id};
        plan->layers = {std::move(replacement)};
    }
    // Changed on a copy and assigned once, so the layer list and its selection change together.
    ImageEditorDocument document = viewModel.document.get();
    document.layers = std::move(plan->layers);
    document.selectedLayerIDs = plan->selectedLayerIDs;
    document.selectedLayerID = plan->primarySelectionID;
    viewModel.document = std::move(document);
    // The anchor and the mask editing flag live outside the document. Left alone, they could still
    // refer to a deleted layer.
    viewModel.documentLevel.layerSelectionAnchorID = plan->primarySelectionID;
    viewModel.readouts.isEditingLayerMask = false;
    viewModel.appendHistoryEntry(historyTitle);
    return true;
}

bool deleteSelectedLayers(ImageEditorViewModel& viewModel)
{
    if (documentHasSelection(viewModel) || !canDeleteSelectedLayers(viewModel))
        return false;
    return deleteLayers(viewModel, L10n::string(QStringLiteral("imageEditor.history.layerDelete")));
}

} // namespace nilt
