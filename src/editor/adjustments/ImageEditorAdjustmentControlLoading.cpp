#include "editor/adjustments/ImageEditorAdjustmentControlLoading.h"

#include "editor/ImageEditorViewModel.h"

#include <type_traits>

namespace nilt {

void loadAdjustmentControlsFromSelectedLayer(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const std::optional<ImageEditorLayerKind::Adjustment> adjustment = layer ? layer->adjustment() : std::nullopt;
    if (!adjustment)
        return;
    ImageEditorAdjustmentControlsState& controls = viewModel.adjustmentControls;
    controls.selectedAdjustment = adjustment->adjustment;
    controls.adjustmentValue = adjustment->amount;
    const ImageEditorAdjustmentSettings settings = normalized(layer->adjustmentSettings);
    forEachAdjustmentSettingControl([&](auto field, auto control) {
        using Value = std::remove_cvref_t<decltype(settings.*field)>;
        // Each write publishes on its own, so the editors' own choices go
        // where an observer of the sequence expects them: the mixer's row
        // after the mixer, the selective colour range before its values.
        if constexpr (std::is_same_v<Value, ImageEditorPhotoFilterPreset>)
            controls.selectedChannelMixerOutput =
                ImageEditorAdjustmentControlsState::outputShownWith(controls.monochromeMix.get());
        if constexpr (std::is_same_v<Value, ImageEditorSelectiveColorSettings>)
            controls.selectedSelectiveColorRange = ImageEditorSelectiveColorRange::reds;
        controls.*control = settings.*field;
    });
}

} // namespace nilt
