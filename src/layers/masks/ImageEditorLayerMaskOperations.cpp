/*
 * Makes masks from nothing or from the selection, combines existing ones with it, inverts and
 * copies them, and flips the flags of a single layer. Most mask changes are first drawn into a
 * plan, a list of layer indices with their new images, while the document is still unchanged; an
 * empty plan ends in a status message. The plan is then committed as one step, by a shared helper
 * or by an edit opened here. Plans hold positions in the layer list, so they must be committed
 * before that list is reordered.
 */
#include "layers/masks/ImageEditorLayerMaskOperations.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "platform/L10n.h"
#include "layers/masks/ImageEditorMaskCopy.h"
#include "layers/masks/ImageEditorMaskEdits.h"
#include "layers/masks/ImageEditorMaskTargets.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace nilt::ImageEditorLayerMaskOperations {
namespace {

using namespace ImageEditorMaskEditPlans;
using ImageEditorMaskEdits::commitMaskEdit;
using ImageEditorMaskEdits::Keys;

// Replaces the settings together with the image, so nothing of an earlier mask, such as its
// feather scale, affects the new one. The vector mask and its enabled flag are not touched.
void giveFreshMask(ImageEditorLayer& layer, PlatformImage mask)
{
    layer.setMask(std::move(mask));
    layer.isMaskEnabled = true;
    layer.isMaskLinked = true;
    layer.maskDensity = 1;
    layer.maskFeather = 0;
    layer.maskFeatherSamplingScale.reset();
}

// New masks come with fresh settings.
void commitNewMasks(ImageEditorViewModel& viewModel, RasterMaskPlan plan, Keys one, Keys several)
{
    ImageEditorMaskEdits::commitMaskPlan(viewModel, std::move(plan), giveFreshMask, one, several);
}

void addFromSelectionOnce(ImageEditorViewModel& viewModel, bool hide)
{
    const std::optional<ImageEditorSelection>& selection = viewModel.document.get().selection;
    if (!selection) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return;
    }
    // The masks are drawn before anything is committed, so an attempt that yields no mask leaves
    // the document as it was and can be repeated.
    const RasterMaskPlan plan = layerMasksFromSelection(viewModel, *selection, hide);
    if (plan.empty()) {
        // With a target whose mask can be drawn, only memory stopped it.
        setStatus(viewModel, hasLayerMaskFromSelectionTarget(viewModel, *selection)
                                 ? "imageEditor.status.layerMaskOutOfMemory"
                                 : "imageEditor.status.operationFailed");
        return;
    }
    if (hide)
        commitNewMasks(viewModel, plan,
                       {"imageEditor.history.layerMaskHideSelection", "imageEditor.status.layerMaskHideSelection"},
                       {"imageEditor.history.layerMaskHideSelectionSelected",
                        "imageEditor.status.layerMaskHideSelectionSelected"});
    else
        commitNewMasks(viewModel, plan,
                       {"imageEditor.history.layerMaskFromSelection", "imageEditor.status.layerMaskFromSelection"},
                       {"imageEditor.history.layerMaskFromSelectionSelected",
                        "imageEditor.status.layerMaskFromSelectionSelected"});
}

// Refused memory for the masks, they are drawn again once the history's
// oldest steps have gone.
void addFromSelection(ImageEditorViewModel& viewModel, bool hide)
{
    ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] { addFromSelectionOnce(viewModel, hide); });
}

// Flips one flag of one unlocked layer that `has` accepts.
template <typename Has>
bool toggleFlag(ImageEditorViewModel& viewModel, const QUuid& layerID, bool ImageEditorLayer::*flag, Has has, Keys on,
                Keys off)
{
    const ImageEditorDocument& current = viewModel.document.get();
    const ImageEditorLayer* layer = findLayer(current.layers, layerID);
    // Tested before the general refusal so that a locked layer with the mask gets the message
    // about the lock. A locked layer without the mask fails this test and falls through to the
    // plain failure below.
    if (layer && has(*layer) && current.isLayerLockedInHierarchy(*layer)) {
        setStatus(viewModel, "imageEditor.status.layerMaskLocked");
        return false;
    }
    // Its thumbnail is what the user clicks: a layer gone or without the
    // mask is no click of theirs.
    if (!layer || !has(*layer)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return false;
    }
    // The new value is worked out before the edit opens, because the pointer leads into the
    // current document's layers and should not be relied on once they are being changed.
    const bool value = !((*layer).*flag);
    ImageEditorEdit edit(viewModel);
    ImageEditorDocumentLayers& layers = edit.document().layers;
    // The layer is looked up again by id in the edit's own list, and only that entry is written.
    if (const std::optional<qsizetype> index = layerIndex(layers, layerID))
        layers.edit(std::size_t(*index)).*flag = value;
    // The keys name the state after the flip: a flag that was on becomes false and takes the off
    // pair.
    const Keys keys = value ? on : off;
    edit.commit(L10n::string(QString::fromLatin1(keys.history)));
    setStatus(viewModel, keys.status);
    return true;
}

} // namespace

void addHideAllLayerMasks(ImageEditorViewModel& viewModel)
{
    const std::vector<qsizetype> targets = layerMaskAdditionIndices(viewModel);
    if (targets.empty()) {
        setStatus(viewModel, layerMaskAdditionRefusalKey(viewModel));
        return;
    }
    RasterMaskPlan plan;
    for (const qsizetype index : targets) {
        const ImageEditorLayer& layer = viewModel.document.get().layers[std::size_t(index)];
        // Each clear image has the size of its layer's content, so a group gets one as large as
        // the canvas. Unlike addLayerMasks, this draws them right here and not on a worker.
        plan.emplace_back(index, ImageEditorViewModel::makeClearImage(layerContentSize(viewModel, layer)));
    }
    commitNewMasks(viewModel, plan, {"imageEditor.history.layerMaskHideAll", "imageEditor.status.layerMaskHideAll"},
                   {"imageEditor.history.layerMaskHideAllSelected", "imageEditor.status.layerMaskHideAllSelected"});
}

void addLayerMasksFromSelection(ImageEditorViewModel& viewModel) { addFromSelection(viewModel, false); }
void addLayerMasksHidingSelection(ImageEditorViewModel& viewModel) { addFromSelection(viewModel, true); }

bool loadLayerMaskAsSelection(ImageEditorViewModel& viewModel, const QUuid& layerID, ImageEditorSelectionMode mode)
{
    const ImageEditorLayer* layer = findLayer(viewModel.document.get().layers, layerID);
    // A missing layer and a layer without a mask both pass on an empty selection, so
    // loadMaskSelection handles them like a mask that gives no selection. Whether the mask is
    // enabled is not tested here.
    return ImageEditorMaskEdits::loadMaskSelection(
        viewModel, layer && layer->mask ? selectionFromLayerMask(viewModel, *layer->mask, *layer) : std::nullopt, mode,
        "imageEditor.status.layerMaskSelectionFailed", "imageEditor.history.selectionFromLayerMask",
        "imageEditor.status.layerMaskSelection");
}

void toggleLayerMasksLinked(ImageEditorViewModel& viewModel)
{
    // A mixed set is first unlinked as a whole.
    ImageEditorMaskEdits::toggleMaskFlag(
        viewModel, ImageEditorMaskTargets::maskLinkTargetIndices(viewModel), &ImageEditorLayer::isMaskLinked,
        {"imageEditor.history.layerMaskLink", "imageEditor.status.layerMaskLinked"},
        {"imageEditor.history.layerMaskUnlink", "imageEditor.status.layerMaskUnlinked"},
        {"imageEditor.history.layerMaskLinkSelected", "imageEditor.status.layerMaskLinkedSelected"},
        {"imageEditor.history.layerMaskUnlinkSelected", "imageEditor.status.layerMaskUnlinkedSelected"});
}

void invertLayerMasks(ImageEditorViewModel& viewModel)
{
    RasterMaskPlan inverted;
    for (const qsizetype index : ImageEditorMaskTargets::layerMaskInvertTargetIndices(viewModel)) {
        const ImageEditorLayer& layer = viewModel.document.get().layers[std::size_t(index)];
        // Reading the mask without a test relies on the target query returning just layers that
        // have one. An image that cannot be inverted is left out, while the other layers are still
        // changed.
        if (std::optional<PlatformImage> image = invertedMaskImage(*layer.mask))
            inverted.emplace_back(index, std::move(*image));
    }
    if (inverted.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    // The setter hands over the image alone and, unlike giveFreshMask, does not reset the enabled,
    // link, density and feather settings.
    ImageEditorMaskEdits::commitMaskPlan(
        viewModel, std::move(inverted),
        [](ImageEditorLayer& layer, PlatformImage image) { layer.setMask(std::move(image)); },
        {"imageEditor.history.layerMaskInvert", "imageEditor.status.layerMaskInverted"},
        {"imageEditor.history.layerMaskInvertSelected", "imageEditor.status.layerMaskInvertedSelected"});
}

bool canCopyLayerMaskToSelectedLayers(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selectedLayerID)
        return false;
    const ImageEditorLayer* source = findLayer(document.layers, *document.selectedLayerID);
    // The source is the active layer, not the whole selection, and the command needs at least one
    // target besides the mask itself.
    return source && source->mask && !ImageEditorMaskTargets::maskCopyTargetIndices(viewModel, source->id).empty();
}

void copyLayerMaskToSelectedLayers(ImageEditorViewModel& viewModel)
{
    if (!canCopyLayerMaskToSelectedLayers(viewModel)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    // The check above has ensured that an active layer exists, so the optional can be read. The id
    // is copied, so it does not depend on the document while the copy is carried out.
    const QUuid sourceID = *viewModel.document.get().selectedLayerID;
    ImageEditorMaskCopy::carryOut(
        viewModel, layerMaskCopyPlan(viewModel, sourceID),
        {"imageEditor.status.layerMaskCopyUnchanged", "imageEditor.history.layerMaskCopy",
         "imageEditor.status.layerMaskCopied"},
        [](ImageEditorLayer& target, const PlatformImage& image, const ImageEditorLayer& source) {
            // The image is set before the settings, so the feather scale written last is the
            // source's, whatever setMask does to that field.
            target.setMask(image);
            target.isMaskEnabled = source.isMaskEnabled;
            target.isMaskLinked = source.isMaskLinked;
            target.maskDensity = source.maskDensity;
            target.maskFeather = source.maskFeather;
            target.maskFeatherSamplingScale = source.maskFeatherSamplingScale;
        });
}

// Draws the combined masks, sorts out those that differ from the present ones and commits just
// these. With three planned masks of which one comes out the same, two layers are changed and the
// step uses the wording for several layers.
void changeLayerMasksBySelection(ImageEditorViewModel& viewModel, SelectionCombination combination)
{
    const std::optional<ImageEditorSelection>& selection = viewModel.document.get().selection;
    if (!selection) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    const RasterMaskPlan plan = layerMasksCombinedWithSelection(viewModel, *selection, combination);
    if (plan.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    std::vector<qsizetype> planned;
    RasterMaskPlan changed;
    const ImageEditorDocument& current = viewModel.document.get();
    for (const auto& [index, image] : plan) {
        planned.push_back(index);
        const ImageEditorLayer& layer = current.layers[std::size_t(index)];
        // A layer without a mask counts as changed, since there is no earlier image to compare
        // with.
        if (!layer.mask || !maskImagesMatch(image, *layer.mask))
            changed.emplace_back(index, image);
    }
    // Takes the planned layers, not the changed ones, so the active layer's mask becomes the edit
    // target even when its image stays the same.
    const bool editsActiveLayer = ImageEditorMaskTargets::includesActiveLayer(viewModel, planned);
    if (changed.empty()) {
        viewModel.readouts.isEditingLayerMask = editsActiveLayer;
        setStatus(viewModel, "imageEditor.status.layerMaskSelectionUnchanged");
        return;
    }
    // Opened only after the unchanged case has returned, so a combination without effect adds no
    // step to the history.
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    for (auto& [index, image] : changed) {
        ImageEditorLayer& layer = document.layers.edit(std::size_t(index));
        // A finer grid keeps the feather's size in canvas units.
        if (layer.mask && layer.mask->size.width() > 0) {
            // A mask 100 wide replaced by one 200 wide gives a ratio of 2, so a scale of 1 becomes
            // 2. Both widths must be read before the image is moved into the layer.
            const double ratio = image.size.width() / layer.mask->size.width();
            // The tolerance keeps rounding noise from storing a scale for a grid that has not
            // changed.
            if (std::abs(ratio - 1) > 1e-9)
                layer.maskFeatherSamplingScale =
                    ImageEditorMaskSampling::samplingScale(layer.maskFeatherSamplingScale) * ratio;
        }
        // Held across setMask and written back after it, so the scale just worked out, or the one
        // the layer already had, is what remains.
        const std::optional<double> scale = layer.maskFeatherSamplingScale;
        layer.setMask(std::move(image));
        layer.maskFeatherSamplingScale = scale;
    }
    viewModel.readouts.isEditingLayerMask = editsActiveLayer;
    // Wording and count follow the layers really changed: three planned masks with one difference
    // read as a single edit.
    const bool single = changed.size() == 1;
    const qsizetype count = qsizetype(changed.size());
    // The images are already in place by now; the cases differ just in the history and status
    // keys.
    switch (combination) {
    case SelectionCombination::reveal:
        commitMaskEdit(edit, single, count,
                       {"imageEditor.history.layerMaskRevealSelection", "imageEditor.status.layerMaskRevealSelection"},
                       {"imageEditor.history.layerMaskRevealSelectionSelected",
                        "imageEditor.status.layerMaskRevealSelectionSelected"});
        break;
    case SelectionCombination::hide:
        commitMaskEdit(
            edit, single, count,
            {"imageEditor.history.layerMaskHideSelectionFromMask", "imageEditor.status.layerMaskHideSelectionFromMask"},
            {"imageEditor.history.layerMaskHideSelectionFromMaskSelected",
             "imageEditor.status.layerMaskHideSelectionFromMaskSelected"});
        break;
    case SelectionCombination::intersect:
        commitMaskEdit(
            edit, single, count,
            {"imageEditor.history.layerMaskIntersectSelection", "imageEditor.status.layerMaskIntersectSelection"},
            {"imageEditor.history.layerMaskIntersectSelectionSelected",
             "imageEditor.status.layerMaskIntersectSelectionSelected"});
        break;
    }
}

bool toggleLayerMaskEnabled(ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    return toggleFlag(viewModel, layerID, &ImageEditorLayer::isMaskEnabled,
                      [](const ImageEditorLayer& layer) { return layer.mask.has_value(); },
                      {"imageEditor.history.layerMaskEnable", "imageEditor.status.layerMaskEnabled"},
                      {"imageEditor.history.layerMaskDisable", "imageEditor.status.layerMaskDisabled"});
}

bool toggleLayerMaskLinked(ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    // One link flag serves both kinds of mask, so either of them is enough here, while the two
    // enabled flags each ask for their own kind.
    return toggleFlag(
        viewModel, layerID, &ImageEditorLayer::isMaskLinked,
        [](const ImageEditorLayer& layer) { return layer.mask.has_value() || layer.vectorMask.has_value(); },
        {"imageEditor.history.layerMaskLink", "imageEditor.status.layerMaskLinked"},
        {"imageEditor.history.layerMaskUnlink", "imageEditor.status.layerMaskUnlinked"});
}

bool toggleVectorMaskEnabled(ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    return toggleFlag(viewModel, layerID, &ImageEditorLayer::isVectorMaskEnabled,
                      [](const ImageEditorLayer& layer) { return layer.vectorMask.has_value(); },
                      {"imageEditor.history.vectorMaskEnable", "imageEditor.status.vectorMaskEnabled"},
                      {"imageEditor.history.vectorMaskDisable", "imageEditor.status.vectorMaskDisabled"});
}

} // namespace nilt::ImageEditorLayerMaskOperations
