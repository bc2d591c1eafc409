#include "layers/ImageEditorLayerAvailability.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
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
#include "layers/ImageEditorLayerStackingOrder.h"

#include <algorithm>

namespace nilt {
namespace {

ImageEditorLayerPredicate lockTest(const ImageEditorDocument& document)
{
    return [&document](const ImageEditorLayer& layer) { return document.isLayerLockedInHierarchy(layer); };
}

template <typename Test>
bool anySelectedLayer(const ImageEditorViewModel& viewModel, Test test)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel),
                               [&](std::size_t i) { return test(document.layers[i]); });
}

template <typename Test>
bool anyNestedSelectedGroup(const ImageEditorViewModel& viewModel, Test test)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> groups = viewModel.groupIDsWithNestedGroups(document.selectedLayerIDs);
    return std::ranges::any_of(document.layers.indicesOf(groups),
                               [&](std::size_t i) { return test(document.layers[i]); });
}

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

bool activeLayerMatches(const ImageEditorViewModel& viewModel,
                        const std::function<bool(const ImageEditorLayer&)>& predicate)
{
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    return active && predicate(*active);
}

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

bool hasLayersHiddenInHierarchy(const ImageEditorViewModel& viewModel)
{
    return documentLayerSummary(viewModel).anyHiddenInHierarchy;
}

bool hasLockedLayers(const ImageEditorViewModel& viewModel)
{
    return documentLayerSummary(viewModel).anyLockedInHierarchy;
}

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
    return false;
}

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

std::optional<ImageEditorSelection> currentSelection(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().selection;
}

bool hasHiddenSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return anySelectedLayer(viewModel, [](const ImageEditorLayer& layer) { return !layer.isVisible; });
}

bool hasVisibleSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return anySelectedLayer(viewModel, [](const ImageEditorLayer& layer) { return layer.isVisible; });
}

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
    return selectedLayerCount(viewModel) == 1 && active && document.parentGroup(*active).has_value();
}

bool hasPlannedContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id,
                             const ImageEditorLayerPredicate& isLocked, const ImageEditorLayerIDSetPlanner& planner)
{
    return !planner(viewModel.document.get().layers, contextActionLayerIDs(viewModel, id), isLocked).empty();
}

bool canDeleteContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return !deletedIDs(document, contextActionLayerIDs(viewModel, id)).empty();
}

bool canUngroupContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return !ImageEditorLayerHierarchyGrouping::ungroupableGroupIDs(
                document.layers, contextActionLayerIDs(viewModel, id), lockTest(document))
                .empty();
}

bool canGroupContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return ImageEditorLayerHierarchyGrouping::groupableLayerIDs(document.layers, contextActionLayerIDs(viewModel, id),
                                                                lockTest(document))
        .has_value();
}

bool canDuplicateLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    return !ImageEditorLayerHierarchyDuplication::selectedRootLayerIDs(viewModel.document.get().layers, ids).empty();
}

bool canDuplicateContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return canDuplicateLayers(viewModel, contextActionLayerIDs(viewModel, id));
}

bool canCutLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    if (isMovingLayers(viewModel))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> roots = ImageEditorLayerHierarchyDuplication::selectedRootLayerIDs(document.layers, ids);
    const std::set<QUuid> deleted = deletedIDs(document, ids);
    return !roots.empty() && std::ranges::includes(deleted, roots) && deleted.size() < document.layers.size();
}

bool canCutContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return canCutLayers(viewModel, contextActionLayerIDs(viewModel, id));
}

bool hasGroupMovementPlan(const ImageEditorViewModel& viewModel, const ImageEditorLayerPredicate& isLocked,
                          const ImageEditorLayerGroupMovementPlanner& planner)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return planner(document.layers, document.selectedLayerIDs, document.selectedLayerID, isLocked).has_value();
}

bool canMoveSelectedLayersIntoGroup(const ImageEditorViewModel& viewModel)
{
    return hasGroupMovementPlan(viewModel, lockTest(viewModel.document.get()),
                                ImageEditorLayerHierarchyMovement::moveIntoGroupPlan);
}

bool canMoveSelectedLayersOutOfGroup(const ImageEditorViewModel& viewModel)
{
    return hasGroupMovementPlan(viewModel, lockTest(viewModel.document.get()),
                                ImageEditorLayerHierarchyMovement::moveOutOfGroupPlan);
}

bool canMergeDown(const ImageEditorViewModel& viewModel) { return mergeDownSourcePlan(viewModel).has_value(); }

bool canStampSelectedLayers(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayerStampPlan> plan =
        ImageEditorLayerCompositeHierarchy::makeSelectedStampPlan(document.layers, document.selectedLayerIDs);
    return plan && std::ranges::any_of(document.layers.indicesOf(plan->sourceLayerIDs), [&](std::size_t i) {
               return document.isVisibleContentLayer(document.layers[i]);
           });
}

bool canApplyStackingOrderToDisplayedRows(const ImageEditorViewModel& viewModel,
                                          const ImageEditorStackingOrderTest& test)
{
    return test(viewModel, displayedLayerIDs(viewModel));
}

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
