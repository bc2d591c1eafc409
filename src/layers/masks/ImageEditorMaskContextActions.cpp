/*
 * Decides and runs the layer-mask commands of a layer row through two switches over the same
 * actions, one that tests and one that dispatches. The test passes the context layers on as
 * explicit ids, while the operations mostly take no ids and work on the current targets. The order
 * in performLayerMaskContextAction is therefore fixed: test, then bring the selection in line with
 * the clicked layer, then run. A new action needs a case in both switches, as the test answers
 * false for one it does not know and the action then never runs.
 */
#include "layers/masks/ImageEditorMaskContextActions.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorDocument.h"
#include "document/selection/ImageEditorSelectionCombining.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorSelectionMatching.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "layers/masks/ImageEditorMaskEditPlans.h"
#include "layers/masks/ImageEditorMaskTargets.h"

#include <algorithm>

namespace nilt {
namespace {

using namespace ImageEditorMaskEditPlans;
using A = ImageEditorLayerMaskContextAction;

// Gives a pointer into the document's own layer list, or null for an unknown id. It is good only
// while that document is neither changed nor replaced.
const ImageEditorLayer* maskContextActionsFindLayer(const ImageEditorDocument& document, const QUuid& id)
{
    const auto found = std::ranges::find(document.layers, id, &ImageEditorLayer::id);
    return found == document.layers.end() ? nullptr : &*found;
}

// A filled plan is not proof of work, because layerMasksCombinedWithSelection also lists masks
// whose bytes stay the same. Hiding the selection on a mask that is already 0 there changes
// nothing, so each planned image is compared with the stored mask.
bool combinationChangesSomeMask(const ImageEditorViewModel& viewModel, const std::set<QUuid>& context,
                                SelectionCombination combination)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return false;
    const RasterMaskPlan plan = layerMasksCombinedWithSelection(viewModel, *document.selection, combination, context);
    return std::ranges::any_of(plan, [&](const auto& entry) {
        const ImageEditorLayer& layer = document.layers[std::size_t(entry.first)];
        // The presence test has to stay in front, since the comparison dereferences the mask.
        return !layer.mask || !maskImagesMatch(entry.second, *layer.mask);
    });
}

// The clicked layer becomes the active layer; the selection set stays.
void makeActive(ImageEditorViewModel& viewModel, const QUuid& clickedID)
{
    ImageEditorDocument document = viewModel.document.get();
    // Returns before the write, so an already active layer causes no new document to be assigned.
    if (document.selectedLayerID == clickedID)
        return;
    document.selectedLayerID = clickedID;
    viewModel.document = std::move(document);
}

} // namespace

bool canLoadLayerMaskAsSelection(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                 ImageEditorSelectionMode mode)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer* layer = maskContextActionsFindLayer(document, layerID);
    if (!layer || !layer->mask)
        return false;
    const std::optional<ImageEditorSelection> candidate = selectionFromLayerMask(viewModel, *layer->mask, *layer);
    if (!candidate)
        return false;
    // With no current selection there is nothing to subtract from or intersect with, so both modes
    // are refused before combining.
    if (!document.selection
        && (mode == ImageEditorSelectionMode::subtract || mode == ImageEditorSelectionMode::intersect))
        return false;
    // Combines in the same way a load would, but keeps the result local and leaves the document
    // alone.
    const std::optional<ImageEditorSelection> result =
        combined(document.selection, *candidate, mode, document.canvasSize);
    // Compares outcomes, so adding a mask that lies wholly inside the current selection counts as
    // no change and is refused.
    return !selectionsMatch(result, document.selection, document.canvasSize);
}

bool canPerformLayerMaskContextAction(const ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                      ImageEditorLayerMaskContextAction action)
{
    const std::set<QUuid> context = contextActionLayerIDs(viewModel, clickedID);
    if (context.empty())
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    switch (action) {
    case A::revealAll:
    case A::hideAll:
        // One test serves both actions, as each only adds masks to unlocked layers that have none;
        // they differ in the content of the new mask.
        return !unmaskedLayerIndices(viewModel, context).empty();
    case A::revealSelection:
    case A::hideSelection:
        // The selection is tested first because the plan dereferences it. The comparison with
        // hideSelection becomes the plan's hide flag.
        return document.selection
               && !layerMasksFromSelection(viewModel, *document.selection, action == A::hideSelection, context).empty();
    case A::revealSelectionOnMask:
        return combinationChangesSomeMask(viewModel, context, SelectionCombination::reveal);
    case A::hideSelectionOnMask:
        return combinationChangesSomeMask(viewModel, context, SelectionCombination::hide);
    case A::intersectSelectionOnMask:
        return combinationChangesSomeMask(viewModel, context, SelectionCombination::intersect);
    case A::loadSelection:
        // Looks at the clicked layer alone, not the whole context, and uses the mode that
        // performLayerMaskContextAction will read again for the load.
        return canLoadLayerMaskAsSelection(viewModel, clickedID, viewModel.selectionSettings.selectionMode.get());
    case A::edit: {
        // Only the clicked layer needs a mask here, whatever the other context layers hold.
        const ImageEditorLayer* clicked = maskContextActionsFindLayer(document, clickedID);
        return clicked && clicked->mask.has_value();
    }
    case A::toggleEnabled:
    case A::deleteMask:
        return !ImageEditorMaskTargets::layerMaskTargetIndices(viewModel, context).empty();
    case A::toggleLinked:
        return !ImageEditorMaskTargets::maskLinkTargetIndices(viewModel, context).empty();
    case A::invert:
        return !ImageEditorMaskTargets::layerMaskInvertTargetIndices(viewModel, context).empty();
    case A::copyToSelected: {
        const auto plan = layerMaskCopyPlan(viewModel, clickedID, context);
        // The plan can be missing (no source mask), lack entries (a resize failed) or have none
        // (every target already matches). Only a plan with entries enables the item.
        return plan && plan->entries && !plan->entries->empty();
    }
    case A::apply:
        // The false asks for raster masks rather than vector masks.
        return !maskApplyTargetIndices(viewModel, false, context).empty();
    }
    return false;
}

bool performLayerMaskContextAction(ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                   ImageEditorLayerMaskContextAction action)
{
    namespace Ops = ImageEditorLayerMaskOperations;
    // Tested before the selection is touched, so a refused action leaves the selected layers as
    // they were.
    if (!canPerformLayerMaskContextAction(viewModel, clickedID, action))
        return false;
    // Has to come before the dispatch, as the operations find their targets through the selection.
    // With layers 1 and 2 selected and a click on 3, the test was made for 3, and without this
    // step the operation would change 1 and 2.
    selectLayerIfNeeded(viewModel, clickedID);
    switch (action) {
    case A::revealAll:
        addLayerMasks(viewModel);
        break;
    case A::hideAll:
        Ops::addHideAllLayerMasks(viewModel);
        break;
    case A::revealSelection:
        Ops::addLayerMasksFromSelection(viewModel);
        break;
    case A::hideSelection:
        Ops::addLayerMasksHidingSelection(viewModel);
        break;
    case A::revealSelectionOnMask:
        Ops::changeLayerMasksBySelection(viewModel, SelectionCombination::reveal);
        break;
    case A::hideSelectionOnMask:
        Ops::changeLayerMasksBySelection(viewModel, SelectionCombination::hide);
        break;
    case A::intersectSelectionOnMask:
        Ops::changeLayerMasksBySelection(viewModel, SelectionCombination::intersect);
        break;
    case A::loadSelection:
        Ops::loadLayerMaskAsSelection(viewModel, clickedID, viewModel.selectionSettings.selectionMode.get());
        break;
    case A::edit:
        // editLayerMask takes no layer id. When the clicked layer was already part of a larger
        // selection, another layer may still be the active one, so the clicked one is made active
        // first.
        makeActive(viewModel, clickedID);
        editLayerMask(viewModel);
        break;
    case A::toggleEnabled:
        toggleLayerMasksEnabled(viewModel);
        break;
    case A::toggleLinked:
        Ops::toggleLayerMasksLinked(viewModel);
        break;
    case A::invert:
        Ops::invertLayerMasks(viewModel);
        break;
    case A::copyToSelected:
        // The active layer is the source of the copy, and the test planned with the clicked layer
        // as source, so the two must be the same before the copy starts.
        makeActive(viewModel, clickedID);
        Ops::copyLayerMaskToSelectedLayers(viewModel);
        break;
    case A::apply:
        applyLayerMasks(viewModel);
        break;
    case A::deleteMask:
        deleteLayerMasks(viewModel);
        break;
    }
    // Says that the action was available and was started; results of the operations, such as that
    // of loadLayerMaskAsSelection, are not passed on.
    return true;
}

} // namespace nilt
