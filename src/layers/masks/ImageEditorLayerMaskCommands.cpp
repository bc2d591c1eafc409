/*
 * Adds, deletes, toggles and applies raster masks, and makes a mask the edit target. The commands
 * that change the document collect layer indices first, prepare what they need from the current
 * document, then write through one edit or hand over to a helper of ImageEditorMaskEdits. An index
 * is a position in the layer list, so it holds only while that list keeps its order. Adding,
 * deleting and choosing a mask also set the isEditingLayerMask readout.
 */
#include "layers/masks/ImageEditorLayerMaskCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/LayerContentImages.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "layers/masks/ImageEditorMaskEdits.h"
#include "layers/masks/ImageEditorMaskTargets.h"
#include "platform/L10n.h"
#include "render/ImageEditorFrameBudget.h"
#include "render/selection/ImageEditorLayerUpsampling.h"

#include <vector>

namespace nilt {
namespace {

using ImageEditorMaskEdits::commitMaskEdit;

// The link flag is left as it is, because it also governs a vector mask the layer may keep; a
// caller that wants it back on sets it itself.
void removeRasterMask(ImageEditorLayer& layer)
{
    layer.setMask(std::nullopt);
    layer.isMaskEnabled = true;
    layer.maskDensity = 1;
    layer.maskFeather = 0;
}

std::vector<qsizetype> maskEnableTargetIndices(const ImageEditorViewModel& viewModel)
{
    // The same layers a delete would take: unlocked targets with a mask.
    return layerMaskDeletionIndices(viewModel);
}

// Starts from the delete targets, so the rules for locks and missing masks stay in one place, then
// drops the layers whose pixels a mask is not baked into. The order of the indices is kept.
std::vector<qsizetype> maskApplyTargetIndices(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> result;
    for (const qsizetype index : layerMaskDeletionIndices(viewModel)) {
        const ImageEditorLayer& layer = document.layers[size_t(index)];
        if (!layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer() && !layer.isSmartObjectLayer()
            && !document.arePixelsLockedInHierarchy(layer))
            result.push_back(index);
    }
    return result;
}

} // namespace

QSizeF layerContentSize(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer)
{
    return layer.isGroup() ? viewModel.document.get().canvasSize : layer.image.size;
}

void addLayerMasks(ImageEditorViewModel& viewModel)
{
    const std::vector<qsizetype> targets = layerMaskAdditionIndices(viewModel);
    if (targets.empty()) {
        setStatus(viewModel, layerMaskAdditionRefusalKey(viewModel));
        return;
    }
    std::vector<QSizeF> sizes;
    // The sum over all targets is compared below, not the largest mask: three masks of 2000 x 1000
    // count as 6,000,000 pixels.
    double pixels = 0;
    for (const qsizetype index : targets) {
        sizes.push_back(layerContentSize(viewModel, viewModel.document.get().layers[size_t(index)]));
        pixels += sizes.back().width() * sizes.back().height();
    }
    // Each mask a white bitmap of its own, which a stroke on it then writes
    // in place.
    auto work = [targets, sizes] {
        // This part may run on a worker, so it uses just the captured copies of the indices and
        // sizes and does not touch the view model.
        std::vector<PlatformImage> masks;
        for (const QSizeF size : sizes)
            masks.push_back(makeWhiteImage(size));
        // The closure returned here changes the document. It takes the view model as a parameter
        // and pairs masks[i] with targets[i], so both vectors must keep the same order and length.
        return ImageEditorBackgroundWork::Finish([targets, masks](ImageEditorViewModel& viewModel) {
            ImageEditorEdit edit(viewModel);
            ImageEditorDocument& document = edit.document();
            for (std::size_t i = 0; i < targets.size(); ++i) {
                ImageEditorLayer& layer = document.layers.edit(size_t(targets[i]));
                layer.setMask(masks[i]);
                layer.isMaskEnabled = true;
                layer.isMaskLinked = true;
                layer.isVectorMaskEnabled = true;
                layer.maskDensity = 1;
                layer.maskFeather = 0;
            }
            // The new mask becomes the edit target when the active layer got one; otherwise the
            // readout is turned off.
            const bool editsActiveLayer = ImageEditorMaskTargets::includesActiveLayer(viewModel, targets);
            viewModel.readouts.isEditingLayerMask = editsActiveLayer;
            commitMaskEdit(edit, targets.size() == 1, qsizetype(targets.size()),
                           {"imageEditor.history.layerMaskAdd", "imageEditor.status.layerMaskAdded"},
                           {"imageEditor.history.layerMaskAddSelected", "imageEditor.status.layerMaskAddedSelected"});
        });
    };
    // A mask as large as a canvas past a frame's pixels is made on a worker
    // (its fresh pages cost more than a frame to fill) and lands as the
    // command's step, unless the document changed meanwhile.
    if (ImageEditorBackgroundWork::runsInBackground(viewModel) && pixels > double(pixelsWorkedInAFrame)) {
        // The work is moved away here, so the return below is needed: going on would call a
        // moved-from closure as well.
        ImageEditorBackgroundWork::start(viewModel, L10n::string(QStringLiteral("imageEditor.status.layerMaskAdding")),
                                         std::move(work));
        return;
    }
    work()(viewModel);
}

void deleteLayerMasks(ImageEditorViewModel& viewModel)
{
    const std::vector<qsizetype> targets = layerMaskDeletionIndices(viewModel);
    if (targets.empty())
        return;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    for (const qsizetype index : targets) {
        ImageEditorLayer& layer = document.layers.edit(size_t(index));
        removeRasterMask(layer);
        // removeRasterMask leaves the link flag alone, so it is set back to linked here.
        layer.isMaskLinked = true;
    }
    // The mask being edited may be among those removed, so the edit target goes back to the layer
    // itself.
    viewModel.readouts.isEditingLayerMask = false;
    commitMaskEdit(edit, targets.size() == 1, qsizetype(targets.size()),
                   {"imageEditor.history.layerMaskDelete", "imageEditor.status.layerMaskDeleted"},
                   {"imageEditor.history.layerMaskDeleteSelected", "imageEditor.status.layerMaskDeletedSelected"});
}

void editLayerMask(ImageEditorViewModel& viewModel)
{
    // The smart filter mask states are cleared before the check, so they end even when no selected
    // layer has a mask and the command is refused.
    viewModel.readouts.previewedSmartFilterMaskID = std::nullopt;
    viewModel.readouts.editingSmartFilterMaskID = std::nullopt;
    if (!selectedLayersHaveMask(viewModel)) {
        setStatus(viewModel, "imageEditor.status.noLayerMask");
        return;
    }
    viewModel.readouts.isEditingLayerMask = true;
    setStatus(viewModel, "imageEditor.status.editingMask");
}

bool canToggleLayerMasksEnabled(const ImageEditorViewModel& viewModel)
{
    return !maskEnableTargetIndices(viewModel).empty();
}

void toggleLayerMasksEnabled(ImageEditorViewModel& viewModel)
{
    ImageEditorMaskEdits::toggleMaskFlag(
        viewModel, maskEnableTargetIndices(viewModel), &ImageEditorLayer::isMaskEnabled,
        {"imageEditor.history.layerMaskEnable", "imageEditor.status.layerMaskEnabled"},
        {"imageEditor.history.layerMaskDisable", "imageEditor.status.layerMaskDisabled"},
        {"imageEditor.history.layerMaskEnableSelected", "imageEditor.status.layerMaskEnabledSelected"},
        {"imageEditor.history.layerMaskDisableSelected", "imageEditor.status.layerMaskDisabledSelected"});
}

std::optional<ImageEditorLayer> layerWithMaskApplied(const ImageEditorLayer& layer)
{
    ImageEditorLayer working = layer;
    if (!layer.mask)
        return std::nullopt;
    if (!layer.isMaskEnabled) {
        removeRasterMask(working);
        return working;
    }
    // When a finer version of the layer is given, it replaces the working copy before the mask is
    // read, so pixels and mask both come from that same version.
    if (std::optional<ImageEditorMaskSampling::UpsampledLayer> finer = ImageEditorMaskSampling::upsampledLayer(layer))
        working = std::move(finer->layer);
    const std::optional<PlatformImage> mask = working.effectiveMaskImage();
    std::optional<ImageEditorLayer> applied =
        mask ? ImageEditorMaskEdits::pixelsThroughMask(std::move(working), *mask) : std::nullopt;
    // Removed last: clearing the mask earlier would leave nothing to read, and keeping it would
    // apply it a second time to pixels that already carry it.
    if (applied)
        removeRasterMask(*applied);
    return applied;
}

bool canApplyLayerMasks(const ImageEditorViewModel& viewModel) { return !maskApplyTargetIndices(viewModel).empty(); }

void applyLayerMasks(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& current = viewModel.document.get();
    std::vector<std::pair<qsizetype, ImageEditorLayer>> applied;
    for (const qsizetype index : maskApplyTargetIndices(viewModel)) {
        // A layer whose pixels cannot be made is left out, and the others still go on to the
        // commit.
        if (std::optional<ImageEditorLayer> layer = layerWithMaskApplied(current.layers[size_t(index)]))
            applied.emplace_back(index, std::move(*layer));
    }
    ImageEditorMaskEdits::commitAppliedMasks(
        viewModel, std::move(applied), false,
        {"imageEditor.history.layerMaskApply", "imageEditor.status.layerMaskApplied"},
        {"imageEditor.history.layerMaskApplySelected", "imageEditor.status.layerMaskAppliedSelected"});
}

ImageEditorShapeContent vectorMaskPathContent()
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.fillColor = RGBAColor::white();
    content.fillOpacity = 1;
    content.strokeColor = RGBAColor::white();
    content.strokeWidth = 1;
    // Zero opacity is what hides the stroke; its width of 1 has no visible effect.
    content.strokeOpacity = 0;
    content.strokePosition = ImageEditorStrokePosition::inside;
    content.strokeCap = ImageEditorStrokeCap::round;
    content.strokeJoin = ImageEditorStrokeJoin::round;
    content.isPathClosed = true;
    return content;
}

} // namespace nilt
