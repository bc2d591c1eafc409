#pragma once

#include "document/ImageEditorDocument.h"
#include "document/filters/ImageEditorAddNoiseDistribution.h"
#include "document/filters/ImageEditorFilter.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "document/filters/ImageEditorOffsetUndefinedAreaMode.h"
#include "editor/ComputedProperty.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"
#include "editor/filters/ImageEditorFilterApplication.h"
#include "platform/NumberSetting.h"

#include <QUuid>

#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>

namespace nilt {

struct ImageEditorFilterStandIn;

// The filter panel's working values: the chosen filter, its strength and
// one control per filter parameter. Each per-filter control holds the
// filter settings field of the same name without the `filter` prefix.
//
// Parameters shown in pixels, percent, degrees or levels are optional
// overrides: none means "follow the strength", and the panel shows a value
// derived from the strength (and for most a normalised control or the
// canvas size) through the `effective...` properties below. Choosing another
// filter clears the overrides, so the new filter starts from derived values.
struct ImageEditorFilterControlsState {
    // The canvas size of `document` scales the offset and liquify push
    // parameters.
    ImageEditorFilterControlsState(ObservableObject* owner, const Published<ImageEditorDocument>& document);
    ImageEditorFilterControlsState(const ImageEditorFilterControlsState&) = delete;
    ImageEditorFilterControlsState& operator=(const ImageEditorFilterControlsState&) = delete;

    using Override = Published<std::optional<double>>;

    // What the panels show for an override while it is none: its field's
    // stand-in over the controls (the strength, the control of the stand-in's
    // `times` field, the canvas), clamped into the field's stored range when
    // it follows the strength. A write is clamped to the edited range.
    struct OverrideRule {
        const ImageEditorFilterStandIn* standIn = nullptr;
        const NumberSetting* setting = nullptr;
        Published<double> ImageEditorFilterControlsState::*times = nullptr;
    };
    // The rule of the field the control table pairs `override` with (defined
    // beside that table).
    static OverrideRule overrideRule(Override ImageEditorFilterControlsState::*override);
    [[nodiscard]] double derivedValue(const OverrideRule& rule) const;

private:
    // Declared first: the published members below are built with them.
    ObservableObject* owner_;
    const Published<ImageEditorDocument>& document_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::filterControls);

public:
    // Has an observer: a real change clears the overrides (and `findEdges`
    // sets the strength to 1).
    Published<ImageEditorFilter> selectedFilter{owner_, group, ImageEditorFilter::gaussianBlur};
    // A request counter: an operation that wants the panel shown adds 1.
    Published<std::int64_t> filterPanelPresentationRequest{owner_, group, 0};
    Published<std::optional<ImageEditorFilterApplication>> lastAppliedFilter{owner_, group};
    // The smart filter whose settings are loaded; none for a new filter or a
    // filter layer.
    Published<std::optional<QUuid>> loadedSmartFilterID{owner_, group};
    Published<double> filterIntensity{owner_, group, 0.5};

    Override filterGaussianBlurRadius{owner_, group};
    Override filterSharpenAmountPercent{owner_, group};
    Published<double> filterHighPassRadius{owner_, group, 6};
    // No derived value; choosing high pass sets it to 100.
    Override filterHighPassGainPercent{owner_, group};
    Published<double> filterMorphologyRadius{owner_, group, 3};
    Published<double> filterPixelateCellSize{owner_, group, 18};
    Override filterAddNoiseAmountPercent{owner_, group};
    Published<bool> filterAddNoiseMonochromatic{owner_, group, true};
    Published<ImageEditorAddNoiseDistribution> filterAddNoiseDistribution{owner_, group,
                                                                          ImageEditorAddNoiseDistribution::uniform};
    Published<double> filterMotionBlurAngleDegrees{owner_, group, 0};
    Published<double> filterMotionBlurDistance{owner_, group, 14};
    Published<double> filterEmbossAngleDegrees{owner_, group, 135};
    Published<double> filterEmbossHeight{owner_, group, 3};
    Override filterVignetteAmountPercent{owner_, group};
    Published<double> filterVignetteMidpoint{owner_, group, 0.28};
    Published<double> filterOilPaintRadius{owner_, group, 4};
    Published<double> filterOilPaintTonalLevels{owner_, group, 13};
    Published<double> filterOilPaintStylization{owner_, group, 10};
    Published<double> filterOilPaintCleanliness{owner_, group, 0};
    Published<double> filterOilPaintBristleDetail{owner_, group, 0};
    Published<double> filterOilPaintShine{owner_, group, 0};
    Published<double> filterOilPaintLightingAngleDegrees{owner_, group, 135};
    Published<bool> filterOilPaintLightingEnabled{owner_, group, true};
    Override filterUnsharpAmountPercent{owner_, group};
    Override filterUnsharpRadiusPixels{owner_, group};
    Override filterUnsharpThresholdLevels{owner_, group}; // levels of 0...255
    Published<double> filterUnsharpRadius{owner_, group, 1};
    Published<double> filterUnsharpThreshold{owner_, group, 0}; // fraction of 255
    Override filterLiquifyPushXPixels{owner_, group};
    Override filterLiquifyPushYPixels{owner_, group};
    Published<double> filterLiquifyPushX{owner_, group, 0.25};
    Published<double> filterLiquifyPushY{owner_, group, 0};
    Override filterLiquifyTwirlAngleDegrees{owner_, group};
    Published<double> filterLiquifyTwirlAngle{owner_, group, 0.5};
    Override filterLiquifyBulgeAmountPercent{owner_, group};
    Published<double> filterLiquifyBulgeAmount{owner_, group, 0.5};
    Override filterOffsetXPixels{owner_, group};
    Override filterOffsetYPixels{owner_, group};
    Published<double> filterOffsetX{owner_, group, 0.25};
    Published<double> filterOffsetY{owner_, group, 0};
    Published<ImageEditorOffsetUndefinedAreaMode> filterOffsetUndefinedAreaMode{
        owner_, group, ImageEditorOffsetUndefinedAreaMode::wrapAround};
    Override filterWaveAmplitudePercent{owner_, group};
    Published<double> filterWaveAmplitude{owner_, group, 0.5};
    Published<double> filterWaveFrequency{owner_, group, 0.25};
    Override filterRippleAmountPercent{owner_, group};
    Published<double> filterRippleAmount{owner_, group, 0.5};
    Published<double> filterRippleFrequency{owner_, group, 0.25};
    Override filterPinchAmountPercent{owner_, group};
    Published<double> filterPinchAmount{owner_, group, 0.5};
    Override filterSpherizeAmountPercent{owner_, group};
    Published<double> filterSpherizeAmount{owner_, group, 0.5};
    Override filterLensDistortionAmountPercent{owner_, group};
    Published<double> filterLensDistortion{owner_, group, 0.35};

    // --- the parameters as the panels show them ----------------------------
    // Reading gives the override exactly as stored when it is set, else the
    // derived value; writing stores the clamped value in the override (NaN
    // takes the upper end). Nothing is rounded. These publish nothing
    // themselves: views follow the override, the strength, the normalised
    // control and the document.
    ComputedProperty<double> effectiveFilterGaussianBlurRadius =
        effective(&ImageEditorFilterControlsState::filterGaussianBlurRadius);
    ComputedProperty<double> effectiveFilterSharpenAmountPercent =
        effective(&ImageEditorFilterControlsState::filterSharpenAmountPercent);
    ComputedProperty<double> effectiveFilterAddNoiseAmountPercent =
        effective(&ImageEditorFilterControlsState::filterAddNoiseAmountPercent);
    ComputedProperty<double> effectiveFilterVignetteAmountPercent =
        effective(&ImageEditorFilterControlsState::filterVignetteAmountPercent);
    ComputedProperty<double> effectiveFilterLensDistortionAmountPercent =
        effective(&ImageEditorFilterControlsState::filterLensDistortionAmountPercent);
    ComputedProperty<double> effectiveFilterPinchAmountPercent =
        effective(&ImageEditorFilterControlsState::filterPinchAmountPercent);
    ComputedProperty<double> effectiveFilterSpherizeAmountPercent =
        effective(&ImageEditorFilterControlsState::filterSpherizeAmountPercent);
    ComputedProperty<double> effectiveFilterLiquifyBulgeAmountPercent =
        effective(&ImageEditorFilterControlsState::filterLiquifyBulgeAmountPercent);
    ComputedProperty<double> effectiveFilterRippleAmountPercent =
        effective(&ImageEditorFilterControlsState::filterRippleAmountPercent);
    ComputedProperty<double> effectiveFilterWaveAmplitudePercent =
        effective(&ImageEditorFilterControlsState::filterWaveAmplitudePercent);
    ComputedProperty<double> effectiveFilterLiquifyTwirlAngleDegrees =
        effective(&ImageEditorFilterControlsState::filterLiquifyTwirlAngleDegrees);
    ComputedProperty<double> effectiveFilterOffsetXPixels =
        effective(&ImageEditorFilterControlsState::filterOffsetXPixels);
    ComputedProperty<double> effectiveFilterOffsetYPixels =
        effective(&ImageEditorFilterControlsState::filterOffsetYPixels);
    ComputedProperty<double> effectiveFilterLiquifyPushXPixels =
        effective(&ImageEditorFilterControlsState::filterLiquifyPushXPixels);
    ComputedProperty<double> effectiveFilterLiquifyPushYPixels =
        effective(&ImageEditorFilterControlsState::filterLiquifyPushYPixels);
    ComputedProperty<double> effectiveFilterUnsharpAmountPercent =
        effective(&ImageEditorFilterControlsState::filterUnsharpAmountPercent);
    ComputedProperty<double> effectiveFilterUnsharpRadiusPixels =
        effective(&ImageEditorFilterControlsState::filterUnsharpRadiusPixels);
    ComputedProperty<double> effectiveFilterUnsharpThresholdLevels =
        effective(&ImageEditorFilterControlsState::filterUnsharpThresholdLevels);

    // The pixels a normalised liquify push of 1 moves at the current
    // strength: max(min(W, H) × 0.45, 2) × 0.42 × strength, where a value
    // below 2 or not a number takes 2.
    [[nodiscard]] double filterLiquifyPushPixelScale() const;

private:
    QSizeF canvasSize() const { return document_.get().canvasSize; }
    ComputedProperty<double> effective(Override ImageEditorFilterControlsState::*override);
    void selectedFilterDidChange(ImageEditorFilter previous);
};

} // namespace nilt
