#include "layers/ImageEditorLayerHierarchyCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerNesting.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyDeletion.h"
#include "layers/ImageEditorLayerHierarchyDuplication.h"
#include "layers/ImageEditorLayerHierarchyGrouping.h"
#include "layers/ImageEditorLayerHierarchyMovement.h"
#include "platform/L10n.h"

#include <algorithm>
#include <utility>

namespace nilt {
namespace {

// The lock test of the document being planned; the planners run to the end
// before anything writes the document again.
ImageEditorLayerPredicate hierarchyLockTest(const ImageEditorDocument& document)
{
    return [&document](const ImageEditorLayer& layer) { return document.isLayerLockedInHierarchy(layer); };
}

struct SelectionAfter {
    std::set<QUuid> ids;
    std::optional<QUuid> primaryID;
};

// Whether a plan may put a layer inside more groups than it was: one that
// only takes layers out of groups (an ungroup, a move out) never does, and
// needs no walk of the whole stack for its depth; nor does one whose
// deepened layers stay within the limit.
enum class PlannedNesting { mayDeepen, onlyLifts, withinLimit };

// The most groups around the group `groupID` of `layers` or any layer of
// its content, of which a group plan deepens only these: found through the
// list's id table and its groups' members. A repeated or missing group ends
// a walk where it stands.
qsizetype deepestInGroup(const ImageEditorDocumentLayers& layers, const QUuid& groupID)
{
    qsizetype around = 0;
    std::set<QUuid> visited{groupID};
    const ImageEditorLayer* group = findGroup(layers, groupID);
    for (std::optional<QUuid> p = group ? group->groupID : std::nullopt; p && visited.insert(*p).second;) {
        const ImageEditorLayer* parent = findGroup(layers, *p);
        if (!parent)
            break;
        ++around;
        p = parent->groupID;
    }
    std::vector<QUuid> level{groupID};
    while (!level.empty()) {
        ++around;
        std::vector<QUuid> next;
        for (const QUuid& id : level) {
            for (const std::size_t i : layers.indicesInGroup(id)) {
                if (layers[i].isGroup() && visited.insert(layers[i].id).second)
                    next.push_back(layers[i].id);
            }
        }
        level = std::move(next);
    }
    return around;
}

// Stores a planned list and the selection with it as one undo step and one
// history entry; the document is written once. False, with the reason in
// the status, for a plan that nests a layer deeper than a document may be
// (and deeper than it is now, so a plan that brings a layer up still
// goes); nothing changes then.
bool applyPlannedLayers(ImageEditorViewModel& viewModel, ImageEditorDocumentLayers layers,
                        const SelectionAfter& selection, const QString& historyKey, const QString& statusKey,
                        PlannedNesting nesting = PlannedNesting::mayDeepen)
{
    // The status counts the layers the command was given: the selection
    // the plan replaces.
    const auto given = qint64(viewModel.document.get().selectedLayerIDs.size());
    // A plan whose deepened layers stay within the limit leaves the stack
    // within it or no deeper than it was.
    const qsizetype depth = nesting == PlannedNesting::mayDeepen ? ImageEditorLayerNesting::deepest(layers) : 0;
    if (depth > ImageEditorLayerNesting::maximumDepth
        && depth > ImageEditorLayerNesting::deepest(viewModel.document.get().layers)) {
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerNestingTooDeep"),
                                              qint64(ImageEditorLayerNesting::maximumDepth)));
        return false;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.documentWithLayers(std::move(layers));
    document.releaseOrphanedClippingMasks();
    document.selectedLayerIDs = selection.ids;
    document.selectedLayerID = selection.primaryID;
    viewModel.documentLevel.layerSelectionAnchorID = selection.primaryID;
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(historyKey), L10n::format(statusKey, std::max<qint64>(given, 1)));
    return true;
}

qsizetype groupCount(const ImageEditorDocument& document)
{
    return std::ranges::count_if(document.layers, [](const ImageEditorLayer& layer) { return layer.isGroup(); });
}

} // namespace

std::vector<QUuid> layersPanelRowLayerIDs(const ImageEditorViewModel& viewModel)
{
    return displayedLayerIDs(viewModel);
}

std::set<QUuid> contextActionLayerIDs(const ImageEditorViewModel& viewModel, const QUuid& clickedID)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.layers.indexOf(clickedID))
        return {};
    if (!document.selectedLayerIDs.contains(clickedID))
        return {clickedID};
    std::set<QUuid> result;
    const auto selected = keptSelectedLayerIndices(viewModel);
    for (const std::size_t index : *selected)
        result.insert(document.layers[index].id);
    return result;
}

void selectLayerIfNeeded(ImageEditorViewModel& viewModel, const QUuid& clickedID)
{
    const ImageEditorDocument& current = viewModel.document.get();
    if (current.selectedLayerIDs.contains(clickedID))
        return;
    selectLayer(viewModel, clickedID);
}

void expandInsertionParentGroup(ImageEditorDocumentLayers& layers, const std::optional<QUuid>& parentGroupID)
{
    if (!parentGroupID)
        return;
    const std::optional<qsizetype> group = layerIndex(layers, *parentGroupID);
    if (group && layers[std::size_t(*group)].isGroup())
        layers.edit(std::size_t(*group)).isGroupExpanded = true;
}

bool canDeleteSelectedLayers(const ImageEditorViewModel& viewModel)
{
    // An unlocked selected layer goes, or the outermost unlocked selected
    // group it lies in does: either way the first one answers.
    const ImageEditorDocument& document = viewModel.document.get();
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel),
                               [&](std::size_t i) { return !document.isLayerLockedInHierarchy(document.layers[i]); });
}

bool deleteLayers(ImageEditorViewModel& viewModel, const QString& historyTitle)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto before = qint64(document.layers.size());
    std::optional<ImageEditorLayerDeletionPlan> plan = ImageEditorLayerHierarchyDeletion::makePlan(
        document.layers, document.selectedLayerIDs, document.selectedLayerID, layersPanelRowLayerIDs(viewModel),
        hierarchyLockTest(document));
    if (!plan)
        return false;
    const qint64 deleted = before - qint64(plan->layers.size());
    if (plan->layers.empty()) {
        ImageEditorLayer fresh =
            ImageEditorLayer::make(L10n::format(QStringLiteral("imageEditor.layer.newName"), 1), document.canvasSize);
        plan->selectedLayerIDs = {fresh.id};
        plan->primarySelectionID = fresh.id;
        plan->layers = {std::move(fresh)};
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& changed = edit.documentWithLayers(std::move(plan->layers));
    changed.selectedLayerIDs = plan->selectedLayerIDs;
    changed.selectedLayerID = plan->primarySelectionID;
    viewModel.documentLevel.layerSelectionAnchorID = plan->primarySelectionID;
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(historyTitle, L10n::format(QStringLiteral("imageEditor.status.layerDeleted"), deleted));
    // The controls reload from the new active layer; they read the document
    // and write none of it.
    reloadControlsFromActiveLayer(viewModel);
    return true;
}

bool deleteSelectedLayers(ImageEditorViewModel& viewModel)
{
    if (viewModel.document.get().selection || !canDeleteSelectedLayers(viewModel))
        return false;
    return deleteLayers(viewModel, L10n::string(QStringLiteral("imageEditor.history.layerDelete")));
}

void deleteLayersCommand(ImageEditorViewModel& viewModel)
{
    deleteLayers(viewModel, L10n::string(QStringLiteral("imageEditor.history.layerDelete")));
}

bool canDuplicateSelectedLayers(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return ImageEditorLayerHierarchyDuplication::hasSelectedRootLayer(document.layers, document.selectedLayerIDs);
}

bool duplicateSelectedLayers(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // The source name is an argument of the format: a name holding "%@" or
    // "%d" is copied as written.
    const auto copyName = [](const QString& name) {
        return L10n::format(QStringLiteral("imageEditor.layer.copyName"), name);
    };
    std::optional<ImageEditorLayerDuplicationPlan> plan = ImageEditorLayerHierarchyDuplication::makePlan(
        document.layers, document.selectedLayerIDs, document.selectedLayerID, copyName);
    if (!plan)
        return false;
    ImageEditorLayerCompositeHierarchy::normalizeLinks(plan->layers);
    // Each copy lies in as many groups as its source (a root in its
    // source's parent, the rest in the copies of theirs): the stack grows
    // no deeper, and needs no walk of all its layers to show it.
    return applyPlannedLayers(viewModel, std::move(plan->layers), {plan->selectedLayerIDs, plan->primarySelectionID},
                              QStringLiteral("imageEditor.history.layerDuplicate"),
                              QStringLiteral("imageEditor.status.layerDuplicated"), PlannedNesting::withinLimit);
}

bool canGroupSelectedLayers(const ImageEditorViewModel& viewModel)
{
    // The unlocked selected layers can be grouped when they would all land
    // in one parent: each one's own, past the groups grouped with it. The
    // first one of another parent answers.
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorDocumentLayers& layers = document.layers;
    const auto isGrouped = [&](const QUuid& id) {
        if (!document.selectedLayerIDs.contains(id))
            return false;
        const std::optional<std::size_t> index = layers.indexOf(id);
        return index && !document.isLayerLockedInHierarchy(layers[*index]);
    };
    std::optional<std::optional<QUuid>> parent;
    const auto held = keptSelectedLayerIndices(viewModel);
    for (const std::size_t i : *held) {
        const ImageEditorLayer& layer = layers[i];
        if (document.isLayerLockedInHierarchy(layer))
            continue;
        std::optional<QUuid> landing = layer.groupID;
        std::vector<QUuid> passed;
        while (landing && isGrouped(*landing) && std::ranges::find(passed, *landing) == passed.end()) {
            passed.push_back(*landing);
            const ImageEditorLayer* group = findGroup(layers, *landing);
            if (!group)
                break;
            landing = group->groupID;
        }
        if (parent && *parent != landing)
            return false;
        parent = landing;
    }
    return parent.has_value();
}

bool canUngroupSelectedLayers(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel), [&](std::size_t i) {
        return document.layers[i].isGroup() && !document.isLayerLockedInHierarchy(document.layers[i]);
    });
}

bool groupSelectedLayers(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Numbered by counting, not by searching for a free number.
    const ImageEditorLayer group = ImageEditorLayer::group(
        L10n::format(QStringLiteral("imageEditor.layer.groupName"), groupCount(document) + 1), document.canvasSize);
    std::optional<ImageEditorLayerGroupingPlan> plan = ImageEditorLayerHierarchyGrouping::makeGroupPlan(
        document.layers, document.selectedLayerIDs, group, hierarchyLockTest(document));
    if (!plan)
        return false;
    const PlannedNesting nesting = deepestInGroup(plan->layers, group.id) <= ImageEditorLayerNesting::maximumDepth
                                       ? PlannedNesting::withinLimit
                                       : PlannedNesting::mayDeepen;
    return applyPlannedLayers(viewModel, std::move(plan->layers), {plan->selectedLayerIDs, plan->primarySelectionID},
                              QStringLiteral("imageEditor.history.layerGroupSelected"),
                              QStringLiteral("imageEditor.status.layerGrouped"), nesting);
}

bool ungroupSelectedLayers(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::optional<ImageEditorLayerGroupingPlan> plan = ImageEditorLayerHierarchyGrouping::makeUngroupPlan(
        document.layers, document.selectedLayerIDs, document.selectedLayerID, hierarchyLockTest(document));
    if (!plan)
        return false;
    ImageEditorLayerCompositeHierarchy::normalizeLinks(plan->layers);
    SelectionAfter selection{plan->selectedLayerIDs, plan->primarySelectionID};
    if (!selection.primaryID && !plan->layers.empty())
        selection.primaryID = plan->layers.back().id;
    if (selection.ids.empty() && selection.primaryID)
        selection.ids = {*selection.primaryID};
    return applyPlannedLayers(viewModel, std::move(plan->layers), selection,
                              QStringLiteral("imageEditor.history.layerUngroup"),
                              QStringLiteral("imageEditor.status.layerUngrouped"), PlannedNesting::onlyLifts);
}

bool moveSelectedLayersIntoGroup(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::optional<ImageEditorLayerGroupMovementPlan> plan = ImageEditorLayerHierarchyMovement::moveIntoGroupPlan(
        document.layers, document.selectedLayerIDs, document.selectedLayerID, hierarchyLockTest(document));
    if (!plan) {
        setStatus(viewModel, "imageEditor.status.layerGroupTargetMissing");
        return false;
    }
    return applyPlannedLayers(viewModel, std::move(plan->layers), {plan->selectedLayerIDs, plan->primarySelectionID},
                              QStringLiteral("imageEditor.history.layerMoveIntoGroup"),
                              QStringLiteral("imageEditor.status.layerMovedIntoGroup"));
}

bool moveSelectedLayersOutOfGroup(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::optional<ImageEditorLayerGroupMovementPlan> plan = ImageEditorLayerHierarchyMovement::moveOutOfGroupPlan(
        document.layers, document.selectedLayerIDs, document.selectedLayerID, hierarchyLockTest(document));
    if (!plan) {
        setStatus(viewModel, "imageEditor.status.layerNotInGroup");
        return false;
    }
    return applyPlannedLayers(viewModel, std::move(plan->layers), {plan->selectedLayerIDs, plan->primarySelectionID},
                              QStringLiteral("imageEditor.history.layerMoveOutOfGroup"),
                              QStringLiteral("imageEditor.status.layerMovedOutOfGroup"), PlannedNesting::onlyLifts);
}

} // namespace nilt
