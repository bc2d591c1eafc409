/*
 * Turns computed mask changes into document edits, each call making one history step. The mutating
 * routines open an ImageEditorEdit, write layers through its document by index, and finish in
 * commitMaskEdit, which picks the wording for one layer or several. Target indices are used
 * without a range check, so they must come from the current document. The pixel routine works on
 * its own copy of a layer and writes nothing, while the selection loader goes through
 * applySelection instead of an edit.
 */
#include "layers/masks/ImageEditorMaskEdits.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/masks/ImageEditorMaskTargets.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "platform/L10n.h"
#include "render/ImageEditorLayerContent.h"
#include "selection/ImageEditorSelectionOperations.h"

#include <algorithm>

namespace nilt::ImageEditorMaskEdits {

// `single` is passed apart from `count` because the two can disagree: toggling three targets of
// which one changes passes false and 1, which gives the several wording with the number 1. Only
// `one.status` may be null; `several.status` is read without a test.
void commitMaskEdit(ImageEditorEdit& edit, bool single, qsizetype count, Keys one, Keys several)
{
    if (!single)
        edit.commit(L10n::string(QString::fromLatin1(several.history)),
                    L10n::format(QString::fromLatin1(several.status), count));
    else if (one.status)
        edit.commit(L10n::string(QString::fromLatin1(one.history)), L10n::string(QString::fromLatin1(one.status)));
    else
        edit.commit(L10n::string(QString::fromLatin1(one.history)));
}

void toggleMaskFlag(ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets,
                    bool ImageEditorLayer::*flag, Keys on, Keys off, Keys onSeveral, Keys offSeveral)
{
    if (targets.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    const ImageEditorDocument& current = viewModel.document.get();
    // One value is chosen for all targets before anything is written. Flags on, off, off give
    // false and one change; off, off gives true and two changes.
    const bool value = std::ranges::none_of(targets, [&](qsizetype i) { return current.layers[std::size_t(i)].*flag; });
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    qsizetype changed = 0;
    for (const qsizetype index : targets) {
        ImageEditorLayer& layer = document.layers.edit(std::size_t(index));
        if (layer.*flag != value) {
            layer.*flag = value;
            ++changed;
        }
    }
    if (value)
        commitMaskEdit(edit, targets.size() == 1, changed, on, onSeveral);
    else
        commitMaskEdit(edit, targets.size() == 1, changed, off, offSeveral);
}

// `change` is a plain function pointer, so a lambda passed here cannot capture. The count is the
// number of targets, whether or not `change` altered them.
void editMaskTargets(ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets,
                     void (*change)(ImageEditorLayer&), Keys one, Keys several)
{
    if (targets.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    for (const qsizetype index : targets)
        change(document.layers.edit(std::size_t(index)));
    commitMaskEdit(edit, targets.size() == 1, qsizetype(targets.size()), one, several);
}

void commitMaskPlan(ImageEditorViewModel& viewModel, std::vector<std::pair<qsizetype, PlatformImage>> plan,
                    void (*write)(ImageEditorLayer&, PlatformImage), Keys one, Keys several)
{
    std::vector<qsizetype> indices;
    for (const auto& entry : plan)
        indices.push_back(entry.first);
    const bool editsActiveLayer = ImageEditorMaskTargets::includesActiveLayer(viewModel, indices);
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // Only the images are moved out; the plan keeps its entries, so its size is still the right
    // count at the commit below.
    for (auto& [index, image] : plan)
        write(document.layers.edit(std::size_t(index)), std::move(image));
    viewModel.readouts.isEditingLayerMask = editsActiveLayer;
    commitMaskEdit(edit, plan.size() == 1, qsizetype(plan.size()), one, several);
}

void commitAppliedMasks(ImageEditorViewModel& viewModel, std::vector<std::pair<qsizetype, ImageEditorLayer>> applied,
                        bool keepsRasterMaskEditing, Keys one, Keys several)
{
    if (applied.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    for (auto& [index, layer] : applied)
        document.layers.edit(std::size_t(index)) = std::move(layer);
    // Read after the layers are replaced, so the test below sees the active layer as it is after
    // the masks were applied. Mask editing is only switched off here, never on.
    const std::optional<ImageEditorLayer> active = keepsRasterMaskEditing ? document.selectedLayer() : std::nullopt;
    if (!active || !active->mask)
        viewModel.readouts.isEditingLayerMask = false;
    commitMaskEdit(edit, applied.size() == 1, qsizetype(applied.size()), one, several);
}

std::optional<ImageEditorLayer> pixelsThroughMask(ImageEditorLayer layer, const PlatformImage& mask)
{
    std::optional<PlatformImage> cut = mask;
    if (layer.postFilterCutoutMask)
        cut = imageMaskedByImage(mask, *layer.postFilterCutoutMask);
    if (!cut)
        return std::nullopt;
    // The content is read while the layer still has its old kind and filters, so this must come
    // before the resets below.
    const std::optional<PlatformImage> pixels = imageApplyingMask(contentImage(layer), *cut);
    if (!pixels)
        return std::nullopt;
    // The new pixels already include the cutout. Left in place it would cut them a second time,
    // turning a coverage of one half into one quarter.
    layer.image = bitmapBackedCopy(*pixels);
    layer.kind = ImageEditorLayerKind();
    layer.smartFilters.clear();
    layer.postFilterCutoutMask.reset();
    if (layer.niltFigma->niltFigmaImageFill || layer.niltFigma->niltFigmaImageFillSourceImage) {
        NiltFigmaLayerImport& figma = layer.niltFigma.edit();
        figma.niltFigmaImageFill.reset();
        figma.niltFigmaImageFillSourceImage.reset();
    }
    return layer;
}

bool loadMaskSelection(ImageEditorViewModel& viewModel, const std::optional<ImageEditorSelection>& selection,
                       ImageEditorSelectionMode mode, const char* failed, const char* history, const char* done)
{
    if (!selection) {
        setStatus(viewModel, failed);
        return false;
    }
    if (!applySelection(viewModel, *selection, QString::fromLatin1(history), mode))
        return false;
    // Looked up in the document again because combining by `mode` can leave no selection. The call
    // then still returns true, but `done` is not shown.
    if (viewModel.document.get().selection)
        setStatus(viewModel, done);
    return true;
}

} // namespace nilt::ImageEditorMaskEdits
