#include "adjustments/ImageEditorAdjustmentLayerUpdate.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/adjustments/ImageEditorAdjustmentControlLoading.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

struct Change {
    std::size_t index;
    ImageEditorLayerKind::Adjustment kind;
    ImageEditorAdjustmentSettings settings;
};

// The amount stays a double all the way: a level count is rounded, never
// converted to an integer, and the caller has already turned NaN away.
double layerAmount(ImageEditorAdjustment adjustment, double amount)
{
    if (adjustment == ImageEditorAdjustment::posterize)
        return std::max(std::min(std::round(amount), 32.0), 2.0);
    return std::max(std::min(amount, 1.0), -1.0);
}

} // namespace

int updateSelectedAdjustmentLayers(ImageEditorViewModel& viewModel, std::optional<double> amount,
                                   const std::optional<ImageEditorAdjustmentSettings>& settings)
{
    // A NaN amount would be stored on the layer and then refuse to be saved.
    // Read once into plain values: the loop asks of each layer.
    const bool hasAmount = amount && !std::isnan(*amount);
    const double givenAmount = hasAmount ? *amount : 0;
    if (!hasAmount && !settings)
        return 0;
    const std::optional<ImageEditorAdjustmentSettings> given =
        settings ? std::optional(normalized(*settings)) : std::nullopt;

    const ImageEditorDocument& current = viewModel.document.get();
    std::vector<Change> changes;
    for (const std::size_t i : current.layers.indicesOf(current.selectedLayerIDs)) {
        const ImageEditorLayer& layer = current.layers[i];
        const std::optional<ImageEditorLayerKind::Adjustment> adjustment = layer.adjustment();
        if (current.arePixelsLockedInHierarchy(layer) || !adjustment)
            continue;
        const double newAmount = hasAmount ? layerAmount(adjustment->adjustment, givenAmount) : adjustment->amount;
        ImageEditorAdjustmentSettings newSettings = given ? *given : normalized(layer.adjustmentSettings);
        const bool differs = newAmount != adjustment->amount || newSettings != normalized(layer.adjustmentSettings);
        if (differs)
            changes.push_back({i, {adjustment->adjustment, newAmount}, std::move(newSettings)});
    }
    if (changes.empty())
        return 0;

    ImageEditorEdit edit(viewModel);
    for (const Change& change : changes) {
        ImageEditorLayer& layer = edit.document().layers.edit(change.index);
        layer.kind = change.kind;
        layer.adjustmentSettings = change.settings;
    }
    // The controls load from the view model's document.
    edit.publish();
    loadAdjustmentControlsFromSelectedLayer(viewModel);
    commitLayerCountEdit(edit, changes.size(), QStringLiteral("imageEditor.history.layerAdjustmentUpdate"),
                         QStringLiteral("imageEditor.history.layerAdjustmentUpdateSelected"),
                         QStringLiteral("imageEditor.status.layerAdjustmentUpdatedSelected"));
    return int(changes.size());
}

} // namespace nilt
