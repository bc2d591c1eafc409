/*
 * Turns the adjustment controls' current kind, amount and settings into adjustment layers, either
 * by inserting a new one or by rewriting the selected ones. Both entry points read the controls
 * and make every refusal before they open an ImageEditorEdit, so a refused call sets a status text
 * and leaves the document alone. Once the edit is open, all writes go to its document and the
 * commit comes last.
 */
#include "adjustments/ImageEditorAdjustmentLayerOperations.h"

#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

QString adjustmentLayerName(ImageEditorAdjustment kind)
{
    return L10n::format(QStringLiteral("imageEditor.layer.adjustmentName"), title(kind));
}

void refuseNotFinite(ImageEditorViewModel& viewModel) { setStatus(viewModel, "imageEditor.status.valueNotFinite"); }

} // namespace

void newAdjustmentLayer(ImageEditorViewModel& viewModel)
{
    const ImageEditorAdjustment kind = viewModel.adjustmentControls.selectedAdjustment.get();
    const double amount = viewModel.adjustmentControls.adjustmentValue.get();
    // Infinities are turned away as well as NaN, and before the edit is opened.
    if (!std::isfinite(amount))
        return refuseNotFinite(viewModel);

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    insertAboveActiveLayer(document, ImageEditorLayer::adjustmentLayer(adjustmentLayerName(kind), kind,
                                                                       currentAdjustmentSettings(viewModel),
                                                                       document.canvasSize, amount));
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerAdjustmentNew")),
                L10n::string(QStringLiteral("imageEditor.status.layerAdjustmentAdded")));
}

void updateAdjustmentLayer(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& current = viewModel.document.get();
    std::vector<qsizetype> targets;
    for (const qsizetype index : viewModel.selectedLayerIndices()) {
        const ImageEditorLayer& layer = current.layers[std::size_t(index)];
        // With layers 1, 3 and 4 selected, 3 locked and 4 not an adjustment layer, only index 1
        // becomes a target.
        if (layer.adjustment() && !current.arePixelsLockedInHierarchy(layer))
            targets.push_back(index);
    }
    const ImageEditorAdjustment kind = viewModel.adjustmentControls.selectedAdjustment.get();
    const double amount = viewModel.adjustmentControls.adjustmentValue.get();
    if (targets.empty()) {
        // Walks the selection again without the lock test: an adjustment layer found now means the
        // lock was the obstacle, while none, or an empty selection, means there was nothing to
        // update.
        const bool anyAdjustment = std::ranges::any_of(viewModel.selectedLayerIndices(), [&](qsizetype index) {
            return current.layers[std::size_t(index)].adjustment().has_value();
        });
        return setStatus(viewModel, anyAdjustment ? "imageEditor.status.adjustmentLayerLocked"
                                                  : "imageEditor.status.adjustmentLayerNeedsLayer");
    }
    // Tested after the targets, so a locked selection with a NaN amount reports the lock.
    if (!std::isfinite(amount))
        return refuseNotFinite(viewModel);

    const ImageEditorAdjustmentSettings settings = currentAdjustmentSettings(viewModel);
    const QString name = adjustmentLayerName(kind);
    ImageEditorEdit edit(viewModel);
    // The indices were taken from the document before the edit; they still fit because the loop
    // replaces fields and never inserts, removes or reorders layers.
    for (const qsizetype index : targets) {
        ImageEditorLayer& layer = edit.document().layers.edit(std::size_t(index));
        layer.kind = ImageEditorLayerKind::Adjustment{kind, amount};
        layer.adjustmentSettings = settings;
        layer.name = name;
    }
    commitLayerCountEdit(edit, targets.size(), QStringLiteral("imageEditor.history.layerAdjustmentUpdate"),
                         QStringLiteral("imageEditor.history.layerAdjustmentUpdateSelected"),
                         QStringLiteral("imageEditor.status.layerAdjustmentUpdatedSelected"));
}

} // namespace nilt
