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

#include <QLatin1StringView>
#include <QUuid>

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace nilt {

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

    // One unit-valued parameter over its override: the value read while the
    // override is none, and the range a write is clamped to.
    struct ParameterConversion {
        std::string_view property; // e.g. "effectiveFilterGaussianBlurRadius"
        Override ImageEditorFilterControlsState::*override;
        double (*derived)(const ImageEditorFilterControlsState&);
        NumberRange write;
    };
    // The eighteen parameters with a derived value, in the order of their
    // properties below.
    static std::span<const ParameterConversion> parameterConversions();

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

// The filters that read a field, one bit per filter.
struct ImageEditorFilterSet {
    std::uint32_t bits;

    template <typename... Filters>
    static constexpr ImageEditorFilterSet of(Filters... filters)
    {
        return {((std::uint32_t(1) << unsigned(filters)) | ...)};
    }
    [[nodiscard]] constexpr bool contains(ImageEditorFilter filter) const { return (bits >> unsigned(filter)) & 1; }
};

// One control's place in the table below: the key a script sets it by, and
// the filters whose settings take it (every filter for a plain field).
struct ImageEditorFilterSettingControl {
    QLatin1StringView key;
    ImageEditorFilterSet readBy;
};

// Rounded half away from zero, then the upper bound, then the lower one
// (as std::max(std::min(...)) would).
inline double roundedFilterControl(double value, double lower, double upper)
{
    const double whole = std::round(value);
    const double below = upper < whole ? upper : whole;
    return below < lower ? lower : below;
}

// Every stored field of the filter settings with the control that holds it,
// in the record's order: `visit(field, control, entry, absent)`. `absent` is
// what a plain control takes when a record leaves its optional field out (a
// value, or one following the strength); std::monostate where the control
// takes the field as it is. Loading a record, reading the panel back and the
// automation reader walk this list.
template <typename Visit>
void forEachFilterSettingControl(Visit&& visit)
{
    using S = ImageEditorFilterSettings;
    using C = ImageEditorFilterControlsState;
    using F = ImageEditorFilter;
    constexpr ImageEditorFilterSet everyFilter{~std::uint32_t(0)};
#define NILT_ENTRY(key, readers) ImageEditorFilterSettingControl{QLatin1StringView(key), readers}
#define NILT_PLAIN(name, control) visit(&S::name, &C::control, NILT_ENTRY(#name, everyFilter), std::monostate())
#define NILT_PLAIN_AS(name, control, key) visit(&S::name, &C::control, NILT_ENTRY(key, everyFilter), std::monostate())
#define NILT_OVERRIDE(name, control, ...)                                                                              \
    visit(&S::name, &C::control, NILT_ENTRY(#name, ImageEditorFilterSet::of(__VA_ARGS__)), std::monostate())
#define NILT_DEFAULTED(name, control, absent, ...)                                                                     \
    visit(&S::name, &C::control, NILT_ENTRY(#name, ImageEditorFilterSet::of(__VA_ARGS__)), absent)
    NILT_OVERRIDE(gaussianBlurRadius, filterGaussianBlurRadius, F::gaussianBlur);
    NILT_OVERRIDE(sharpenAmountPercent, filterSharpenAmountPercent, F::sharpen);
    NILT_DEFAULTED(
        highPassRadius, filterHighPassRadius,
        [](double strength) { return roundedFilterControl(strength * 9 + 1, 1, 1000); }, F::highPass);
    NILT_OVERRIDE(highPassGainPercent, filterHighPassGainPercent, F::highPass);
    NILT_DEFAULTED(
        morphologyRadius, filterMorphologyRadius,
        [](double strength) { return roundedFilterControl(strength * 4 + 1, 1, 256); }, F::minimum, F::maximum);
    NILT_DEFAULTED(
        pixelateCellSize, filterPixelateCellSize,
        [](double strength) { return roundedFilterControl(strength * 32 + 2, 2, 200); }, F::pixelate);
    NILT_OVERRIDE(addNoiseAmountPercent, filterAddNoiseAmountPercent, F::addNoise);
    NILT_DEFAULTED(addNoiseMonochromatic, filterAddNoiseMonochromatic, true, F::addNoise);
    NILT_DEFAULTED(addNoiseDistribution, filterAddNoiseDistribution, ImageEditorAddNoiseDistribution::uniform,
                   F::addNoise);
    NILT_DEFAULTED(motionBlurAngleDegrees, filterMotionBlurAngleDegrees, 0.0, F::motionBlur);
    NILT_DEFAULTED(
        motionBlurDistance, filterMotionBlurDistance,
        [](double strength) { return roundedFilterControl(strength * 28, 1, 999); }, F::motionBlur);
    NILT_DEFAULTED(embossAngleDegrees, filterEmbossAngleDegrees, 135.0, F::emboss);
    NILT_DEFAULTED(embossHeight, filterEmbossHeight, 3.0, F::emboss);
    NILT_OVERRIDE(vignetteAmountPercent, filterVignetteAmountPercent, F::vignette);
    NILT_DEFAULTED(vignetteMidpoint, filterVignetteMidpoint, 0.28, F::vignette);
    NILT_DEFAULTED(
        oilPaintRadius, filterOilPaintRadius,
        [](double strength) { return roundedFilterControl(strength * 5 + 1, 1, 10); }, F::oilPaint);
    NILT_DEFAULTED(
        oilPaintTonalLevels, filterOilPaintTonalLevels,
        [](double strength) { return roundedFilterControl(18 - strength * 10, 6, 18); }, F::oilPaint);
    NILT_DEFAULTED(oilPaintStylization, filterOilPaintStylization, 10.0, F::oilPaint);
    NILT_DEFAULTED(oilPaintCleanliness, filterOilPaintCleanliness, 0.0, F::oilPaint);
    NILT_DEFAULTED(oilPaintBristleDetail, filterOilPaintBristleDetail, 0.0, F::oilPaint);
    NILT_DEFAULTED(oilPaintShine, filterOilPaintShine, 0.0, F::oilPaint);
    NILT_DEFAULTED(oilPaintLightingAngleDegrees, filterOilPaintLightingAngleDegrees, 135.0, F::oilPaint);
    NILT_DEFAULTED(oilPaintLightingEnabled, filterOilPaintLightingEnabled, true, F::oilPaint);
    NILT_OVERRIDE(unsharpAmountPercent, filterUnsharpAmountPercent, F::unsharpMask);
    NILT_OVERRIDE(unsharpRadiusPixels, filterUnsharpRadiusPixels, F::unsharpMask);
    NILT_OVERRIDE(unsharpThresholdLevels, filterUnsharpThresholdLevels, F::unsharpMask);
    NILT_PLAIN(unsharpRadius, filterUnsharpRadius);
    NILT_PLAIN(unsharpThreshold, filterUnsharpThreshold);
    NILT_OVERRIDE(liquifyPushXPixels, filterLiquifyPushXPixels, F::liquifyPush);
    NILT_OVERRIDE(liquifyPushYPixels, filterLiquifyPushYPixels, F::liquifyPush);
    NILT_PLAIN(liquifyPushX, filterLiquifyPushX);
    NILT_PLAIN(liquifyPushY, filterLiquifyPushY);
    NILT_OVERRIDE(liquifyTwirlAngleDegrees, filterLiquifyTwirlAngleDegrees, F::liquifyTwirl);
    NILT_PLAIN_AS(liquifyTwirlAngle, filterLiquifyTwirlAngle, "twirlAngle");
    NILT_OVERRIDE(liquifyBulgeAmountPercent, filterLiquifyBulgeAmountPercent, F::liquifyPuckerBloat);
    NILT_PLAIN_AS(liquifyBulgeAmount, filterLiquifyBulgeAmount, "bulgeAmount");
    NILT_OVERRIDE(offsetXPixels, filterOffsetXPixels, F::offset);
    NILT_OVERRIDE(offsetYPixels, filterOffsetYPixels, F::offset);
    NILT_PLAIN(offsetX, filterOffsetX);
    NILT_PLAIN(offsetY, filterOffsetY);
    NILT_PLAIN(offsetUndefinedAreaMode, filterOffsetUndefinedAreaMode);
    NILT_OVERRIDE(waveAmplitudePercent, filterWaveAmplitudePercent, F::wave);
    NILT_PLAIN(waveAmplitude, filterWaveAmplitude);
    NILT_PLAIN(waveFrequency, filterWaveFrequency);
    NILT_OVERRIDE(rippleAmountPercent, filterRippleAmountPercent, F::ripple);
    NILT_PLAIN(rippleAmount, filterRippleAmount);
    NILT_PLAIN(rippleFrequency, filterRippleFrequency);
    NILT_OVERRIDE(pinchAmountPercent, filterPinchAmountPercent, F::pinch);
    NILT_PLAIN(pinchAmount, filterPinchAmount);
    NILT_OVERRIDE(spherizeAmountPercent, filterSpherizeAmountPercent, F::spherize);
    NILT_PLAIN(spherizeAmount, filterSpherizeAmount);
    NILT_OVERRIDE(lensDistortionAmountPercent, filterLensDistortionAmountPercent, F::lensCorrection);
    NILT_PLAIN(lensDistortion, filterLensDistortion);
#undef NILT_ENTRY
#undef NILT_PLAIN
#undef NILT_PLAIN_AS
#undef NILT_OVERRIDE
#undef NILT_DEFAULTED
}

} // namespace nilt
