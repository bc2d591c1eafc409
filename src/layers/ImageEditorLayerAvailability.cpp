/*
 * Answers whether layer commands can run and what state the layers are in, by reading the view
 * model and its document without changing either. Questions about the whole document read flags
 * from one shared layer summary, while questions about the selection walk the kept indices of the
 * selected layers. The context forms first test whether the row belongs to the selection: if so
 * they hand over to the selection form, otherwise they plan with the ids the row's action would
 * take. Where a command has a planner, the answer is whether its plan comes out non-empty, and
 * several functions rule out the cheap refusals before asking for one.
 */
#include "layers/ImageEditorLayerAvailability.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorDocumentLayerSummary.h"
#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerEditingState.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerHierarchyDeletion.h"
#include "layers/ImageEditorLayerHierarchyDuplication.h"
#include "layers/ImageEditorLayerHierarchyGrouping.h"
#include "layers/ImageEditorLayerHierarchyMovement.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "layers/ImageEditorSelectedLayerTree.h"
#include "layers/ImageEditorLayerStackingOrder.h"

#include <algorithm>

namespace nilt {
namespace {

// The predicate holds the document by reference, so it must not outlive it. It is built for a
// single planner call and not stored here.
ImageEditorLayerPredicate lockTest(const ImageEditorDocument& document)
{
    return [&document](const ImageEditorLayer& layer) { return document.isLayerLockedInHierarchy(layer); };
}

// The kept indices are used directly as positions in document.layers, so they must belong to the
// document's present state. An empty selection gives false whatever the test is.
template <typename Test>
bool anySelectedLayer(const ImageEditorViewModel& viewModel, Test test)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel),
                               [&](std::size_t i) { return test(document.layers[i]); });
}

// The ids are widened to nested groups first and only then turned into positions, so a group that
// is not selected itself still counts when it sits inside a selected one.
template <typename Test>
bool anyNestedSelectedGroup(const ImageEditorViewModel& viewModel, Test test)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> groups = viewModel.groupIDsWithNestedGroups(document.selectedLayerIDs);
    return std::ranges::any_of(document.layers.indicesOf(groups),
                               [&](std::size_t i) { return test(document.layers[i]); });
}

// Shared by the delete and cut answers, so both judge by the same deletion rules and the same lock
// test. Callers read an empty set as nothing to delete.
std::set<QUuid> deletedIDs(const ImageEditorDocument& document, const std::set<QUuid>& ids)
{
    return ImageEditorLayerHierarchyDeletion::deletedLayerIDs(document.layers, ids, lockTest(document));
}

bool canMoveInDisplayedRows(const ImageEditorViewModel& viewModel, ImageEditorVisibleLayerMove::Direction direction,
                            ImageEditorLayerStackExtent extent)
{
    // The rows shared: the stacking answers know them again at no cost
    // while the listing holds.
    return canApplyStackingOrder(viewModel, sharedDisplayedLayerIDs(viewModel), direction, extent);
}

} // namespace

// Without an active layer the predicate is not called and the answer is false. The predicate must
// hold a callable, since an empty std::function throws when called.
bool activeLayerMatches(const ImageEditorViewModel& viewModel,
                        const std::function<bool(const ImageEditorLayer&)>& predicate)
{
    // Held by value, so the reference given to the predicate is good only for the duration of the
    // call.
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    return active && predicate(*active);
}

// This and the kind tests after it differ only in their predicate. False therefore means either a
// layer of another kind or no active layer, and a caller that must tell these apart has to ask
// separately.
bool isActiveLayerGroup(const ImageEditorViewModel& viewModel)
{
    return activeLayerMatches(viewModel, [](const auto& layer) { return layer.isGroup(); });
}

bool isActiveLayerAdjustment(const ImageEditorViewModel& viewModel)
{
    return activeLayerMatches(viewModel, [](const auto& layer) { return layer.isAdjustmentLayer(); });
}

bool isActiveLayerFilter(const ImageEditorViewModel& viewModel)
{
    return activeLayerMatches(viewModel, [](const auto& layer) { return layer.isFilterLayer(); });
}

bool isActiveLayerSolidColorFill(const ImageEditorViewModel& viewModel)
{
    return activeLayerMatches(viewModel, [](const auto& layer) { return layer.isSolidColorFillLayer(); });
}

bool isActiveLayerPatternFill(const ImageEditorViewModel& viewModel)
{
    return activeLayerMatches(viewModel, [](const auto& layer) { return layer.isPatternFillLayer(); });
}

bool isActiveLayerGradientFill(const ImageEditorViewModel& viewModel)
{
    return activeLayerMatches(viewModel, [](const auto& layer) { return layer.isGradientFillLayer(); });
}

bool isActiveLayerText(const ImageEditorViewModel& viewModel)
{
    return activeLayerMatches(viewModel, [](const auto& layer) { return layer.isTextLayer(); });
}

bool isActiveLayerShape(const ImageEditorViewModel& viewModel)
{
    return activeLayerMatches(viewModel, [](const auto& layer) { return layer.isShapeLayer(); });
}

bool hasVisibleLayers(const ImageEditorViewModel& viewModel)
{
    return documentLayerSummary(viewModel).anyVisibleInHierarchy;
}

// Not the negation of hasVisibleLayers: each flag needs only one layer, so a document with one
// shown and one hidden layer answers true to both, and an empty document answers false to both.
bool hasLayersHiddenInHierarchy(const ImageEditorViewModel& viewModel)
{
    return documentLayerSummary(viewModel).anyHiddenInHierarchy;
}

bool hasLockedLayers(const ImageEditorViewModel& viewModel)
{
    return documentLayerSummary(viewModel).anyLockedInHierarchy;
}

// Paired with hasLockedLayers in the same way: a mix of locked and unlocked layers makes both
// true.
bool hasUnlockedLayers(const ImageEditorViewModel& viewModel)
{
    return documentLayerSummary(viewModel).anyUnlockedInHierarchy;
}

bool hasHiddenLayers(const ImageEditorViewModel& viewModel) { return documentLayerSummary(viewModel).anyHidden; }

bool hasLayersWithAttribute(const ImageEditorViewModel& viewModel, ImageEditorLayerAttributeFilter attribute)
{
    const ImageEditorDocumentLayerSummary& summary = documentLayerSummary(viewModel);
    switch (attribute) {
    case ImageEditorLayerAttributeFilter::all:
        // The filter that matches every layer asks only that the document has one.
        return summary.layerCount > 0;
    case ImageEditorLayerAttributeFilter::masked:
        return summary.anyMasked;
    case ImageEditorLayerAttributeFilter::styled:
        return summary.anyStyled;
    case ImageEditorLayerAttributeFilter::clipping:
        return summary.anyClipping;
    case ImageEditorLayerAttributeFilter::linked:
        return summary.anyLinked;
    case ImageEditorLayerAttributeFilter::smartFiltered:
        return summary.anySmartFiltered;
    }
    // Reached only by a value outside the cases above. The switch has no default label, so a
    // compiler that checks switches over enums can point out an enumerator left without a case.
    return false;
}

// Four of the six filters have a named form like this one. The filters all and linked are asked
// through hasLayersWithAttribute itself.
bool hasMaskedLayers(const ImageEditorViewModel& viewModel)
{
    return hasLayersWithAttribute(viewModel, ImageEditorLayerAttributeFilter::masked);
}

bool hasStyledLayers(const ImageEditorViewModel& viewModel)
{
    return hasLayersWithAttribute(viewModel, ImageEditorLayerAttributeFilter::styled);
}

bool hasClippingLayers(const ImageEditorViewModel& viewModel)
{
    return hasLayersWithAttribute(viewModel, ImageEditorLayerAttributeFilter::clipping);
}

bool hasSmartFilteredLayers(const ImageEditorViewModel& viewModel)
{
    return hasLayersWithAttribute(viewModel, ImageEditorLayerAttributeFilter::smartFiltered);
}

bool documentHasSelection(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().selection.has_value();
}

// Returns a copy, which does not follow later changes to the document's selection. It is empty
// when there is none.
std::optional<ImageEditorSelection> currentSelection(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().selection;
}

// Reads each layer's own flag, so a layer shown by its flag inside a hidden group is not counted
// as hidden. With a mixed selection this and hasVisibleSelectedLayers are both true; with an empty
// one both are false.
bool hasHiddenSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return anySelectedLayer(viewModel, [](const ImageEditorLayer& layer) { return !layer.isVisible; });
}

bool hasVisibleSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return anySelectedLayer(viewModel, [](const ImageEditorLayer& layer) { return layer.isVisible; });
}

// Can be true together with hasExpandedSelectedGroups: an expanded selected group holding a
// collapsed one satisfies both.
bool hasCollapsedSelectedGroups(const ImageEditorViewModel& viewModel)
{
    return anyNestedSelectedGroup(viewModel, [](const ImageEditorLayer& layer) { return !layer.isGroupExpanded; });
}

bool hasExpandedSelectedGroups(const ImageEditorViewModel& viewModel)
{
    return anyNestedSelectedGroup(viewModel, [](const ImageEditorLayer& layer) { return layer.isGroupExpanded; });
}

bool canSelectParentGroup(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> active = document.selectedLayer();
    // With several layers selected there is no single parent to go to, so the count must be
    // exactly one. The active layer is tested before it is dereferenced, and a layer at the top
    // level has no parent group and gives false.
    return selectedLayerCount(viewModel) == 1 && active && document.parentGroup(*active).has_value();
}

// The general context form: the planner receives the layers, the ids the row's action covers and
// the lock test, and an empty result means the command has nothing to do.
bool hasPlannedContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id,
                             const ImageEditorLayerPredicate& isLocked, const ImageEditorLayerIDSetPlanner& planner)
{
    return !planner(viewModel.document.get().layers, contextActionLayerIDs(viewModel, id), isLocked).empty();
}

namespace {

// The row's context menu acts on the selected layers when its layer is one:
// the Layer menu's answers, from the kept selection, hold for it.
bool isSelectedRow(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Both tests are needed: an id can stand in the selected set without a layer to match it. The
    // index is tested for presence and not for its value, so a layer at index 0 counts as found.
    return document.selectedLayerIDs.contains(id) && document.layers.indexOf(id);
}

} // namespace

bool canDeleteContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (isSelectedRow(viewModel, id))
        return canDeleteSelectedLayers(viewModel);
    const ImageEditorDocument& document = viewModel.document.get();
    // Reached only for a row outside the selection, where the plan has to be worked out from the
    // row's own ids.
    return !deletedIDs(document, contextActionLayerIDs(viewModel, id)).empty();
}

bool canUngroupContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (isSelectedRow(viewModel, id))
        return canUngroupSelectedLayers(viewModel);
    const ImageEditorDocument& document = viewModel.document.get();
    return !ImageEditorLayerHierarchyGrouping::ungroupableGroupIDs(
                document.layers, contextActionLayerIDs(viewModel, id), lockTest(document))
                .empty();
}

bool canGroupContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (isSelectedRow(viewModel, id))
        return canGroupSelectedLayers(viewModel);
    const ImageEditorDocument& document = viewModel.document.get();
    // The grouping plan comes as an optional and not as a plain set, so the answer lies in whether
    // it holds a value.
    return ImageEditorLayerHierarchyGrouping::groupableLayerIDs(document.layers, contextActionLayerIDs(viewModel, id),
                                                                lockTest(document))
        .has_value();
}

// No lock test is passed here, unlike the delete, group and ungroup answers. Only ids that yield
// no root layer give false.
bool canDuplicateLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    return !ImageEditorLayerHierarchyDuplication::selectedRootLayerIDs(viewModel.document.get().layers, ids).empty();
}

bool canDuplicateContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (isSelectedRow(viewModel, id))
        return canDuplicateSelectedLayers(viewModel);
    return canDuplicateLayers(viewModel, contextActionLayerIDs(viewModel, id));
}

bool canCutLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    if (isMovingLayers(viewModel))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> roots = ImageEditorLayerHierarchyDuplication::selectedRootLayerIDs(document.layers, ids);
    const std::set<QUuid> deleted = deletedIDs(document, ids);
    // The explicit test for empty roots is needed because std::ranges::includes is true for an
    // empty second range. It also needs both ranges sorted alike, which two std::set of the same
    // type are. With roots A and B, a deletion that would take only A fails the inclusion; in a
    // document of three layers, a deletion of all three fails the size test, as 3 < 3 is false.
    return !roots.empty() && std::ranges::includes(deleted, roots) && deleted.size() < document.layers.size();
}

bool canCutContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (!isSelectedRow(viewModel, id))
        return canCutLayers(viewModel, contextActionLayerIDs(viewModel, id));
    return canCutTheSelectedLayers(viewModel);
}

// Walks indices and stops at the first deciding layer, where canCutLayers builds and compares
// whole id sets.
bool canCutTheSelectedLayers(const ImageEditorViewModel& viewModel)
{
    // What the deletion's plan decides, read from the kept selection: the
    // cut takes the selected layers outside every selected group with their
    // members, refuses when one of them is locked, and must leave a layer.
    if (isMovingLayers(viewModel))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorDocumentLayers& layers = document.layers;
    const std::set<QUuid>& selected = document.selectedLayerIDs;
    const auto held = keptSelectedLayerIndices(viewModel);
    bool anyRoot = false;
    for (const std::size_t i : *held) {
        const ImageEditorLayer& layer = layers[i];
        // Skipped before the lock test on purpose of order: a member of a selected group goes with
        // that group, so the outermost selected layer is the one whose lock decides.
        if (ImageEditorLayerCompositeHierarchy::hasAncestorIn(layer, selected, layers))
            continue;
        if (document.isLayerLockedInHierarchy(layer))
            return false;
        anyRoot = true;
    }
    // Covers an empty selection, for which the loop above never runs.
    if (!anyRoot)
        return false;
    // A layer stays when neither it nor a group around it is selected.
    if (held->size() == layers.size())
        return false;
    // The count alone is not enough, because members of a selected group leave without being
    // selected. Take layers A, B and G with B inside G. Selecting A and G holds 2 of 3 layers, yet
    // B has a selected ancestor, so nothing stays and the answer is false. Selecting only G leaves
    // A, so the answer is true.
    return std::ranges::any_of(layers, [&](const ImageEditorLayer& layer) {
        return !selected.contains(layer.id)
               && !ImageEditorLayerCompositeHierarchy::hasAncestorIn(layer, selected, layers);
    });
}

// The plan is made in full and then dropped; only its existence matters here. The active layer's
// id goes in beside the selected ids and may be empty.
bool hasGroupMovementPlan(const ImageEditorViewModel& viewModel, const ImageEditorLayerPredicate& isLocked,
                          const ImageEditorLayerGroupMovementPlanner& planner)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return planner(document.layers, document.selectedLayerIDs, document.selectedLayerID, isLocked).has_value();
}

namespace {

// The selected layers a move into or out of a group takes along: unlocked,
// and not inside a selected group (which carries them), bottom first.
template <typename OnRoot>
void forEachMovableRoot(const ImageEditorViewModel& viewModel, OnRoot onRoot)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto held = keptSelectedLayerIndices(viewModel);
    for (const std::size_t i : *held) {
        const ImageEditorLayer& layer = document.layers[i];
        // A locked layer is left out and the walk goes on, whereas a locked root in
        // canCutTheSelectedLayers refuses the whole command.
        if (document.isLayerLockedInHierarchy(layer)
            || ImageEditorSelectedLayerTree::hasSelectedAncestor(document.layers, layer, document.selectedLayerIDs))
            continue;
        // The callback steers the walk: returning false ends it, which lets callers stop at the
        // first root that settles the answer.
        if (!onRoot(i, layer))
            return;
    }
}

} // namespace

bool canMoveSelectedLayersIntoGroup(const ImageEditorViewModel& viewModel)
{
    // The plan is made only when the roots share a parent and an unlocked
    // group lies above them in it to take them: the first root of another
    // parent, or the search finding none, answers.
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    // Two levels of optional keep two cases apart: the outer one is empty until a root has been
    // seen, the inner one is empty when that root lies at the top level.
    std::optional<std::optional<QUuid>> parent;
    std::size_t top = 0;
    bool shared = true;
    forEachMovableRoot(viewModel, [&](std::size_t i, const ImageEditorLayer& layer) {
        if (parent && *parent != layer.groupID)
            shared = false;
        parent = layer.groupID;
        // The roots come bottom first, so after a full walk this is the index of the highest one.
        // After an early stop it is not used, because shared is then false.
        top = i;
        return shared;
    });
    if (!parent || !shared)
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    bool hasTarget = false;
    // Only layers above the highest root are searched. With top-level layers A, B and group G at
    // indices 0, 1 and 2, and A and B selected, top is 1 and the search finds G at 2. With G at 0
    // and A selected at 1, it starts past the last layer and finds nothing.
    for (std::size_t i = top + 1; i < layers.size() && !hasTarget; ++i) {
        const ImageEditorLayer& layer = layers[i];
        hasTarget = layer.isGroup() && layer.groupID == *parent && !document.isLayerLockedInHierarchy(layer);
    }
    // Finding a target is only a precondition; the movement plan has the last word.
    return hasTarget
           && hasGroupMovementPlan(viewModel, lockTest(document), ImageEditorLayerHierarchyMovement::moveIntoGroupPlan);
}

bool canMoveSelectedLayersOutOfGroup(const ImageEditorViewModel& viewModel)
{
    // A root outside every group has nowhere to go, which refuses the whole
    // move: the first one answers, before any plan is made.
    bool inGroups = false;
    forEachMovableRoot(viewModel, [&](std::size_t, const ImageEditorLayer& layer) {
        // Assigned afresh for each root. Since the walk stops at the first false, the value ends
        // true only if there was at least one root and every one of them lay in a group.
        inGroups = layer.groupID.has_value();
        return inGroups;
    });
    return inGroups
           && hasGroupMovementPlan(viewModel, lockTest(viewModel.document.get()),
                                   ImageEditorLayerHierarchyMovement::moveOutOfGroupPlan);
}

bool canMergeDown(const ImageEditorViewModel& viewModel)
{
    // Answered from the kept selection without the plan's sets of every
    // selected id: only a single layer merges down, and a selected active
    // group merges into one layer when the selection lies within it and
    // nothing in it is locked but something shows.
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorDocumentLayers& layers = document.layers;
    const auto held = keptSelectedLayerIndices(viewModel);
    // Empty both when no layer is active and when the active id is not among the layers, so the
    // test below covers the two cases at once.
    const std::optional<std::size_t> active =
        document.selectedLayerID ? layers.indexOf(*document.selectedLayerID) : std::nullopt;
    if (!active || !document.selectedLayerIDs.contains(*document.selectedLayerID))
        return false;
    const ImageEditorLayer& target = layers[*active];
    if (!target.isGroup()) {
        // Compares ids with the first one, so an index held twice would still count as one layer.
        // On an empty list the lambda never runs, so front() is not called on it.
        const bool several =
            std::ranges::any_of(*held, [&](std::size_t i) { return layers[i].id != layers[held->front()].id; });
        return !several && mergeDownSourcePlan(viewModel).has_value();
    }
    // Climbs the chain of enclosing groups by id. For a layer in H, with H inside the target G,
    // the first step sees H and the second sees G and answers true. The visited list ends the
    // climb if groups enclose each other in a circle: H, K, then H again stops with false. A group
    // id without a group also gives false.
    const auto inTarget = [&](const ImageEditorLayer& layer) {
        std::vector<QUuid> visited;
        for (std::optional<QUuid> g = layer.groupID; g && std::ranges::find(visited, *g) == visited.end();) {
            if (*g == target.id)
                return true;
            visited.push_back(*g);
            const ImageEditorLayer* parent = findGroup(layers, *g);
            if (!parent)
                return false;
            g = parent->groupID;
        }
        return false;
    };
    // The target itself may be among the selected layers; any other selected layer outside its
    // tree refuses the merge.
    if (document.isLayerLockedInHierarchy(target)
        || !std::ranges::all_of(*held, [&](std::size_t i) { return layers[i].id == target.id || inTarget(layers[i]); }))
        return false;
    bool showsContent = false;
    // One walk answers two questions: a locked member makes the callback return true, while
    // visible content is noted on the side in showsContent. That note is complete only when no
    // locked member cut the walk short, hence the lock is tested first in the result.
    const bool locked =
        ImageEditorSelectedLayerTree::anyInGroupTree(layers, target.id, [&](const ImageEditorLayer& member) {
            if (document.isLayerLockedInHierarchy(member))
                return true;
            showsContent = showsContent || document.isVisibleContentLayer(member);
            return false;
        });
    return !locked && showsContent;
}

bool canStampSelectedLayers(const ImageEditorViewModel& viewModel)
{
    // A stamp draws the selected layers and their groups' members: it can
    // run when one of those shows content. The first one found answers.
    const ImageEditorDocument& document = viewModel.document.get();
    // When nothing in the whole document shows content, no selected layer can either, so the
    // selection need not be walked.
    if (documentLayerSummary(viewModel).visibleContentCount == 0)
        return false;
    const ImageEditorDocumentLayers& layers = document.layers;
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel), [&](std::size_t i) {
        const ImageEditorLayer& layer = layers[i];
        // A layer that is not a group is judged by itself, even inside a selected group. Reading
        // it again through that group cannot change whether any layer shows content.
        if (!layer.isGroup())
            return document.isVisibleContentLayer(layer);
        // A group inside a selected one is read with it.
        return !ImageEditorSelectedLayerTree::hasSelectedAncestor(layers, layer, document.selectedLayerIDs)
               && ImageEditorSelectedLayerTree::anyInGroupTree(layers, layer.id, [&](const ImageEditorLayer& member) {
                      return document.isVisibleContentLayer(member);
                  });
    });
}

// The test receives the ids of the rows the panel displays, so its answer concerns those rows and
// not the full list of layers. It must hold a callable.
bool canApplyStackingOrderToDisplayedRows(const ImageEditorViewModel& viewModel,
                                          const ImageEditorStackingOrderTest& test)
{
    return test(viewModel, displayedLayerIDs(viewModel));
}

// The four moves differ only in direction and extent, and all go through canMoveInDisplayedRows,
// so they are judged over the same rows.
bool canMoveSelectedLayersUp(const ImageEditorViewModel& viewModel)
{
    return canMoveInDisplayedRows(viewModel, ImageEditorVisibleLayerMove::Direction::up,
                                  ImageEditorLayerStackExtent::oneStep);
}

bool canMoveSelectedLayersDown(const ImageEditorViewModel& viewModel)
{
    return canMoveInDisplayedRows(viewModel, ImageEditorVisibleLayerMove::Direction::down,
                                  ImageEditorLayerStackExtent::oneStep);
}

// Uses the direction of canMoveSelectedLayersUp with the full extent, so the top meant here is
// that of the displayed rows.
bool canMoveSelectedLayersToTop(const ImageEditorViewModel& viewModel)
{
    return canMoveInDisplayedRows(viewModel, ImageEditorVisibleLayerMove::Direction::up,
                                  ImageEditorLayerStackExtent::allTheWay);
}

bool canMoveSelectedLayersToBottom(const ImageEditorViewModel& viewModel)
{
    return canMoveInDisplayedRows(viewModel, ImageEditorVisibleLayerMove::Direction::down,
                                  ImageEditorLayerStackExtent::allTheWay);
}

} // namespace nilt
