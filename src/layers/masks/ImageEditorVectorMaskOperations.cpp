/*
 * Carries out the vector-mask commands and the context-menu actions built on them. Most commands
 * gather targets or a plan from the current document, stop with a status when there is nothing to
 * do, and pass the change to the shared mask-edit helpers, which take a key pair for one layer and
 * another for several. The context-menu half first asks whether an action is possible for the
 * clicked layer, then adjusts the selection, then runs the command, which reads its targets from
 * that selection.
 */
#include "layers/masks/ImageEditorVectorMaskOperations.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "document/selection/ImageEditorSelectionCombining.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorSelectionMatching.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "layers/masks/ImageEditorMaskCopy.h"
#include "layers/masks/ImageEditorMaskEdits.h"
#include "render/selection/ImageEditorLayerUpsampling.h"
#include "layers/masks/ImageEditorMaskEditPlans.h"
#include "layers/masks/ImageEditorMaskImages.h"
#include "layers/masks/ImageEditorMaskTargets.h"

#include <algorithm>
#include <vector>

namespace nilt {
namespace ImageEditorVectorMaskOperations {
namespace {

using namespace ImageEditorMaskEditPlans;
using ImageEditorMaskEdits::commitMaskEdit;
using ImageEditorMaskEdits::Keys;

// Resets the flags together with the mask, so a later mask does not start out disabled or
// inverted. isMaskLinked is left alone because the raster mask uses it too.
void removeVectorMask(ImageEditorLayer& layer)
{
    layer.vectorMask.reset();
    layer.isVectorMaskEnabled = true;
    layer.isVectorMaskInverted = false;
}

// The same conditions a path must meet to become a mask: closed, with at least three anchors.
bool hasDrawablePath(const ImageEditorLayer& layer)
{
    return layer.vectorMask && layer.vectorMask->kind == ImageEditorShapeKind::path && layer.vectorMask->isPathClosed
           && layer.vectorMask->resolvedPathAnchors().size() >= 3;
}

// Renders the outline at the layer's content size with its inversion applied, then converts that
// image as if it were a layer mask. isVectorMaskEnabled is not consulted, so a disabled mask can
// still be loaded as a selection.
std::optional<ImageEditorSelection> selectionFromVectorMask(const ImageEditorViewModel& viewModel,
                                                            const ImageEditorLayer& layer)
{
    if (!hasDrawablePath(layer))
        return std::nullopt;
    const QSizeF size = layerContentSize(viewModel, layer);
    const std::optional<PlatformImage> image =
        layer.vectorMask->sanitized(size).vectorMaskImage(layer.isVectorMaskInverted, size);
    if (!image)
        return std::nullopt;
    return selectionFromLayerMask(viewModel, *image, layer);
}

// The pointer to member lets one routine serve both the enabled and the link toggle; the targets
// are always the current selection's vector masks.
void toggleFlag(ImageEditorViewModel& viewModel, bool ImageEditorLayer::*flag, Keys on, Keys off, Keys onSeveral,
                Keys offSeveral)
{
    ImageEditorMaskEdits::toggleMaskFlag(viewModel, vectorMaskTargetIndices(viewModel), flag, on, off, onSeveral,
                                         offSeveral);
}

} // namespace

// The clicked layer becomes the active layer; the selection set stays.
void makeActiveLayer(ImageEditorViewModel& viewModel, const QUuid& clickedID)
{
    ImageEditorDocument document = viewModel.document.get();
    // Returning early avoids assigning an identical document to the view model.
    if (document.selectedLayerID == clickedID)
        return;
    document.selectedLayerID = clickedID;
    // Assigned directly rather than through an ImageEditorEdit, so no history title or status goes
    // with this change.
    viewModel.document = std::move(document);
}

void addVectorMasksFromSelection(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorSelection>& selection = viewModel.document.get().selection;
    if (!selection) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return;
    }
    // The plan is complete before the edit opens, so a selection that gives no usable outline
    // leaves the document as it was.
    const auto plan =
        ImageEditorMaskImages::vectorMasksFromSelection(viewModel, selection->points, selection->isInverted);
    if (plan.empty()) {
        setStatus(viewModel, "imageEditor.status.vectorMaskFromSelectionFailed");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    for (const auto& [index, content] : plan) {
        ImageEditorLayer& layer = document.layers.edit(std::size_t(index));
        // The selection's inversion was handed to the plan, so the layer's own flag starts at
        // false; setting it here as well would invert twice.
        layer.vectorMask = content;
        layer.isVectorMaskEnabled = true;
        layer.isVectorMaskInverted = false;
    }
    viewModel.readouts.isEditingLayerMask = false;
    // The wording follows the number of planned layers, not of selected ones: five selected layers
    // of which one got a mask use the single-layer keys.
    commitMaskEdit(
        edit, plan.size() == 1, qsizetype(plan.size()),
        {"imageEditor.history.vectorMaskFromSelection", "imageEditor.status.vectorMaskFromSelection"},
        {"imageEditor.history.vectorMaskFromSelectionSelected", "imageEditor.status.vectorMaskFromSelectionSelected"});
}

void toggleVectorMasksEnabled(ImageEditorViewModel& viewModel)
{
    toggleFlag(viewModel, &ImageEditorLayer::isVectorMaskEnabled,
               {"imageEditor.history.vectorMaskEnable", "imageEditor.status.vectorMaskEnabled"},
               {"imageEditor.history.vectorMaskDisable", "imageEditor.status.vectorMaskDisabled"},
               {"imageEditor.history.vectorMaskEnableSelected", "imageEditor.status.vectorMaskEnabledSelected"},
               {"imageEditor.history.vectorMaskDisableSelected", "imageEditor.status.vectorMaskDisabledSelected"});
}

void toggleVectorMasksLinked(ImageEditorViewModel& viewModel)
{
    // This is the same flag the raster mask uses, so unlinking a vector mask also unlinks a raster
    // mask on that layer.
    toggleFlag(viewModel, &ImageEditorLayer::isMaskLinked,
               {"imageEditor.history.vectorMaskLink", "imageEditor.status.vectorMaskLinked"},
               {"imageEditor.history.vectorMaskUnlink", "imageEditor.status.vectorMaskUnlinked"},
               {"imageEditor.history.vectorMaskLinkSelected", "imageEditor.status.vectorMaskLinkedSelected"},
               {"imageEditor.history.vectorMaskUnlinkSelected", "imageEditor.status.vectorMaskUnlinkedSelected"});
}

// Each layer flips its own flag instead of taking a common value: a pair that is inverted and not
// inverted becomes not inverted and inverted.
void invertVectorMasks(ImageEditorViewModel& viewModel)
{
    ImageEditorMaskEdits::editMaskTargets(
        viewModel, vectorMaskTargetIndices(viewModel),
        [](ImageEditorLayer& layer) { layer.isVectorMaskInverted = !layer.isVectorMaskInverted; },
        {"imageEditor.history.vectorMaskInvert", "imageEditor.status.vectorMaskInverted"},
        {"imageEditor.history.vectorMaskInvertSelected", "imageEditor.status.vectorMaskInvertedSelected"});
}

void deleteVectorMasks(ImageEditorViewModel& viewModel)
{
    ImageEditorMaskEdits::editMaskTargets(
        viewModel, vectorMaskTargetIndices(viewModel), removeVectorMask,
        {"imageEditor.history.vectorMaskDelete", "imageEditor.status.vectorMaskDeleted"},
        {"imageEditor.history.vectorMaskDeleteSelected", "imageEditor.status.vectorMaskDeletedSelected"});
}

// True only when loading would change the selection. It renders the mask and combines it for real,
// so it is not a cheap query.
bool canLoadVectorMaskAsSelection(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                  ImageEditorSelectionMode mode)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer* layer = findLayer(document.layers, layerID);
    const std::optional<ImageEditorSelection> candidate =
        layer ? selectionFromVectorMask(viewModel, *layer) : std::nullopt;
    if (!candidate)
        return false;
    // Without a selection there is nothing to subtract from or intersect with.
    if (!document.selection
        && (mode == ImageEditorSelectionMode::subtract || mode == ImageEditorSelectionMode::intersect))
        return false;
    // Adding a mask whose area is already wholly selected, for instance, gives back the same
    // selection and so counts as not loadable.
    return !selectionsMatch(combined(document.selection, *candidate, mode, document.canvasSize), document.selection,
                            document.canvasSize);
}

bool loadVectorMaskAsSelection(ImageEditorViewModel& viewModel, const QUuid& layerID, ImageEditorSelectionMode mode)
{
    const ImageEditorLayer* layer = findLayer(viewModel.document.get().layers, layerID);
    // An unknown layer and a mask that cannot be rendered both arrive as an empty selection, so
    // they share the failure status.
    return ImageEditorMaskEdits::loadMaskSelection(
        viewModel, layer ? selectionFromVectorMask(viewModel, *layer) : std::nullopt, mode,
        "imageEditor.status.vectorMaskSelectionFailed", "imageEditor.history.selectionFromVectorMask",
        "imageEditor.status.vectorMaskSelection");
}

// The source is the active layer, so a caller that means another layer has to make it active
// first.
void copyVectorMaskToSelectedLayers(ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> sourceID = viewModel.document.get().selectedLayerID;
    ImageEditorMaskCopy::carryOut(
        viewModel, sourceID ? vectorMaskCopyPlan(viewModel, *sourceID) : std::nullopt,
        {"imageEditor.status.vectorMaskCopyUnchanged", "imageEditor.history.vectorMaskCopy",
         "imageEditor.status.vectorMaskCopied"},
        [](ImageEditorLayer& target, const ImageEditorShapeContent& content, const ImageEditorLayer& source) {
            // The outline goes over together with its enabled, inverted and link states, so the
            // copy masks and moves as the source does.
            target.vectorMask = content;
            target.isVectorMaskEnabled = source.isVectorMaskEnabled;
            target.isVectorMaskInverted = source.isVectorMaskInverted;
            target.isMaskLinked = source.isMaskLinked;
        });
}

// Returns a changed copy of the layer and leaves the document alone. The index is used unchecked,
// so it must come from the current document. Nothing is returned when there is no mask or when
// rendering or applying it fails.
std::optional<ImageEditorLayer> layerWithVectorMaskApplied(const ImageEditorViewModel& viewModel, qsizetype index)
{
    const ImageEditorLayer& layer = viewModel.document.get().layers[std::size_t(index)];
    if (!layer.vectorMask)
        return std::nullopt;
    ImageEditorLayer working = layer;
    // A disabled mask hides nothing, so applying it just drops it and keeps the pixels as they
    // are.
    if (!layer.isVectorMaskEnabled) {
        removeVectorMask(working);
        return working;
    }
    // The layer may be swapped for a finer version here, so the mask and the size below must be
    // read from working and not from layer.
    if (std::optional<ImageEditorMaskSampling::UpsampledLayer> finer = ImageEditorMaskSampling::upsampledLayer(layer))
        working = std::move(finer->layer);
    // Asked again because working may have been replaced since the first test.
    if (!working.vectorMask)
        return std::nullopt;
    const QSizeF size = layerContentSize(viewModel, working);
    const std::optional<PlatformImage> mask =
        working.vectorMask->sanitized(size).vectorMaskImage(working.isVectorMaskInverted, size);
    std::optional<ImageEditorLayer> applied =
        mask ? ImageEditorMaskEdits::pixelsThroughMask(std::move(working), *mask) : std::nullopt;
    // Removed only after the pixels have gone through it; a mask left in place would cut the same
    // pixels a second time.
    if (applied)
        removeVectorMask(*applied);
    return applied;
}

// Collects every finished layer before anything is committed, so several layers change in one
// step. A layer that cannot be applied is left out and does not stop the others.
void applyVectorMasks(ImageEditorViewModel& viewModel)
{
    std::vector<std::pair<qsizetype, ImageEditorLayer>> applied;
    for (const qsizetype index : maskApplyTargetIndices(viewModel, true)) {
        if (std::optional<ImageEditorLayer> layer = layerWithVectorMaskApplied(viewModel, index))
            applied.emplace_back(index, std::move(*layer));
    }
    ImageEditorMaskEdits::commitAppliedMasks(
        viewModel, std::move(applied), true,
        {"imageEditor.history.vectorMaskApply", "imageEditor.status.vectorMaskApplied"},
        {"imageEditor.history.vectorMaskApplySelected", "imageEditor.status.vectorMaskAppliedSelected"});
}

void rasterizeVectorMasks(ImageEditorViewModel& viewModel)
{
    // Here the target ids are passed explicitly; the context-menu check calls the same planner
    // with the clicked layer's context.
    RasterMaskPlan plan = vectorMaskRasterizePlan(viewModel, ImageEditorMaskTargets::targetLayerIDs(viewModel));
    if (plan.empty()) {
        setStatus(viewModel, "imageEditor.status.vectorMaskRasterizeFailed");
        return;
    }
    ImageEditorMaskEdits::commitMaskPlan(
        viewModel, std::move(plan),
        [](ImageEditorLayer& layer, PlatformImage image) {
            // The rendered image takes over from the outline, which is then dropped so the layer
            // is not masked by both.
            layer.setMask(std::move(image));
            removeVectorMask(layer);
            // Density, feather and its sampling scale are cleared because they may stem from an
            // earlier raster mask and would alter the new one. isMaskLinked stays, so the link
            // state carries over.
            layer.isMaskEnabled = true;
            layer.maskDensity = 1;
            layer.maskFeather = 0;
            layer.maskFeatherSamplingScale.reset();
        },
        {"imageEditor.history.vectorMaskRasterize", "imageEditor.status.vectorMaskRasterized"},
        {"imageEditor.history.vectorMaskRasterizeSelected", "imageEditor.status.vectorMaskRasterizedSelected"});
}

} // namespace ImageEditorVectorMaskOperations

namespace {
using V = ImageEditorVectorMaskContextAction;
} // namespace

// The delete action leaves the switch and takes the final return, which also gives the function a
// result for a value without a case. A new action therefore needs its own case here, or it shows
// the delete title.
QString titleKey(ImageEditorVectorMaskContextAction action)
{
    switch (action) {
    case V::createFromSelection:
        return QStringLiteral("imageEditor.action.vectorMaskFromSelection");
    case V::toggleEnabled:
        return QStringLiteral("imageEditor.action.vectorMaskToggle");
    case V::toggleLinked:
        return QStringLiteral("imageEditor.action.vectorMaskLinkToggle");
    case V::invert:
        return QStringLiteral("imageEditor.action.vectorMaskInvert");
    case V::editPath:
        return QStringLiteral("imageEditor.action.vectorMaskEditPath");
    case V::loadSelection:
        return QStringLiteral("imageEditor.action.vectorMaskLoadSelection");
    case V::copyToSelected:
        return QStringLiteral("imageEditor.action.vectorMaskCopyToSelected");
    case V::apply:
        return QStringLiteral("imageEditor.action.vectorMaskApply");
    case V::rasterize:
        return QStringLiteral("imageEditor.action.vectorMaskRasterize");
    case V::deleteMask:
        break;
    }
    return QStringLiteral("imageEditor.action.vectorMaskDelete");
}

// Built like titleKey, with delete as the final return, so a new action needs a case in both.
QString symbolName(ImageEditorVectorMaskContextAction action)
{
    switch (action) {
    case V::createFromSelection:
        return QStringLiteral("point.topleft.down.curvedto.point.bottomright.up");
    case V::toggleEnabled:
        return QStringLiteral("circle.slash");
    case V::toggleLinked:
        return QStringLiteral("link");
    case V::invert:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case V::editPath:
        return QStringLiteral("point.3.filled.connected.trianglepath.dotted");
    case V::loadSelection:
        return QStringLiteral("rectangle.dashed");
    case V::copyToSelected:
        return QStringLiteral("doc.on.doc");
    case V::apply:
        return QStringLiteral("checkmark.square");
    case V::rasterize:
        return QStringLiteral("square.grid.3x3");
    case V::deleteMask:
        break;
    }
    return QStringLiteral("xmark.square");
}

// Decides whether the menu offers an action. The selection has not moved yet at this point, so the
// queries get the layer set the click would act on instead of reading the document's selection.
bool canPerformVectorMaskContextAction(const ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                       ImageEditorVectorMaskContextAction action)
{
    using namespace ImageEditorMaskEditPlans;
    const std::set<QUuid> context = contextActionLayerIDs(viewModel, clickedID);
    if (context.empty())
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    switch (action) {
    case V::createFromSelection:
        // Runs the same planning as the command, so the action is offered only when at least one
        // layer would receive a mask.
        return document.selection
               && !ImageEditorMaskImages::vectorMasksFromSelection(viewModel, document.selection->points,
                                                                   document.selection->isInverted, context)
                       .empty();
    case V::toggleEnabled:
    case V::toggleLinked:
    case V::invert:
    case V::deleteMask:
        // These four need nothing more than one target with a vector mask.
        return !vectorMaskTargetIndices(viewModel, context).empty();
    case V::editPath:
        // Editing the path as the working path belongs to the pen tools,
        // which do not take a vector mask yet.
        return false;
    case V::loadSelection:
        // Loading concerns the clicked layer alone, not its context, and depends on the selection
        // mode set at the moment.
        return ImageEditorVectorMaskOperations::canLoadVectorMaskAsSelection(
            viewModel, clickedID, viewModel.selectionSettings.selectionMode.get());
    case V::copyToSelected: {
        const auto plan = vectorMaskCopyPlan(viewModel, clickedID, context);
        // A plan can exist without entries, or with an empty list of them; in both cases there is
        // nothing to copy.
        return plan && plan->entries && !plan->entries->empty();
    }
    case V::apply:
        return !maskApplyTargetIndices(viewModel, true, context).empty();
    case V::rasterize:
        return !vectorMaskRasterizePlan(viewModel, context).empty();
    }
    return false;
}

// The order matters: the check uses the clicked layer's context, then the selection is brought in
// line with the click, and only then does the command run, since most commands take their targets
// from the selection. True means the command was started; a failure it reports itself appears only
// as a status.
bool performVectorMaskContextAction(ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                    ImageEditorVectorMaskContextAction action)
{
    namespace Ops = ImageEditorVectorMaskOperations;
    if (!canPerformVectorMaskContextAction(viewModel, clickedID, action))
        return false;
    selectLayerIfNeeded(viewModel, clickedID);
    switch (action) {
    case V::createFromSelection:
        Ops::addVectorMasksFromSelection(viewModel);
        break;
    case V::toggleEnabled:
        Ops::toggleVectorMasksEnabled(viewModel);
        break;
    case V::toggleLinked:
        Ops::toggleVectorMasksLinked(viewModel);
        break;
    case V::invert:
        Ops::invertVectorMasks(viewModel);
        break;
    case V::editPath:
        return false;
    case V::loadSelection:
        Ops::loadVectorMaskAsSelection(viewModel, clickedID, viewModel.selectionSettings.selectionMode.get());
        break;
    case V::copyToSelected:
        // The copy command takes its source from the active layer, while the check above used the
        // clicked one. If A and B are selected, B is active and A is clicked, this makes A the
        // source and keeps both selected.
        ImageEditorVectorMaskOperations::makeActiveLayer(viewModel, clickedID);
        Ops::copyVectorMaskToSelectedLayers(viewModel);
        break;
    case V::apply:
        Ops::applyVectorMasks(viewModel);
        break;
    case V::rasterize:
        Ops::rasterizeVectorMasks(viewModel);
        break;
    case V::deleteMask:
        Ops::deleteVectorMasks(viewModel);
        break;
    }
    return true;
}

} // namespace nilt
