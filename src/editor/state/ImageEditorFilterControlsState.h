#pragma once

#include "document/ImageEditorDocument.h"
#include "document/filters/ImageEditorAddNoiseDistribution.h"
#include "document/filters/ImageEditorFilter.h"
#include "document/filters/ImageEditorFilterSettingFields.h"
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
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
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
    // override is none, from the controls and the field's stored range. A
    // write is clamped to the field's edited range.
    struct ParameterConversion {
        std::string_view property; // e.g. "effectiveFilterGaussianBlurRadius"
        Override ImageEditorFilterControlsState::*override;
        double (*derived)(const ImageEditorFilterControlsState&, NumberRange stored);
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

// Rounded half away from zero, then the upper bound, then the lower one
// (as std::max(std::min(...)) would).
inline double roundedFilterControl(double value, NumberRange range)
{
    const double whole = std::round(value);
    const double below = range.upper < whole ? range.upper : whole;
    return below < range.lower ? range.lower : below;
}

// The control that holds one stored field: `absent` is what it takes when a
// record leaves its optional field out (a value, or one following the
// strength within the field's range), std::monostate where it takes the
// field as it is; `shown` is what the panels show and write for an override.
template <typename Control, typename Absent = std::monostate>
struct ImageEditorFilterControl {
    Control ImageEditorFilterControlsState::*member;
    Absent absent{};
    ComputedProperty<double> ImageEditorFilterControlsState::*shown = nullptr;
};

namespace ImageEditorFilterControlTable {

using C = ImageEditorFilterControlsState;
using Following = double (*)(double strength, NumberRange stored);

template <typename Control>
constexpr ImageEditorFilterControl<Control> plain(Control C::*member)
{
    return {member};
}
template <typename Control, typename Absent>
constexpr ImageEditorFilterControl<Control, Absent> defaulted(Control C::*member, Absent absent)
{
    return {member, absent};
}
constexpr ImageEditorFilterControl<C::Override> shownAs(C::Override C::*member, ComputedProperty<double> C::*shown)
{
    return {member, {}, shown};
}

// One entry per field of the filter settings table, in its order.
inline constexpr std::tuple controls{
    shownAs(&C::filterGaussianBlurRadius, &C::effectiveFilterGaussianBlurRadius),
    shownAs(&C::filterSharpenAmountPercent, &C::effectiveFilterSharpenAmountPercent),
    defaulted(&C::filterHighPassRadius,
              Following([](double strength, NumberRange r) { return roundedFilterControl(strength * 9 + 1, r); })),
    plain(&C::filterHighPassGainPercent),
    defaulted(&C::filterMorphologyRadius,
              Following([](double strength, NumberRange r) { return roundedFilterControl(strength * 4 + 1, r); })),
    defaulted(&C::filterPixelateCellSize,
              Following([](double strength, NumberRange r) { return roundedFilterControl(strength * 32 + 2, r); })),
    shownAs(&C::filterAddNoiseAmountPercent, &C::effectiveFilterAddNoiseAmountPercent),
    defaulted(&C::filterAddNoiseMonochromatic, true),
    defaulted(&C::filterAddNoiseDistribution, ImageEditorAddNoiseDistribution::uniform),
    defaulted(&C::filterMotionBlurAngleDegrees, 0.0),
    defaulted(&C::filterMotionBlurDistance,
              Following([](double strength, NumberRange r) { return roundedFilterControl(strength * 28, r); })),
    defaulted(&C::filterEmbossAngleDegrees, 135.0),
    defaulted(&C::filterEmbossHeight, 3.0),
    shownAs(&C::filterVignetteAmountPercent, &C::effectiveFilterVignetteAmountPercent),
    defaulted(&C::filterVignetteMidpoint, 0.28),
    defaulted(&C::filterOilPaintRadius,
              Following([](double strength, NumberRange r) { return roundedFilterControl(strength * 5 + 1, r); })),
    defaulted(&C::filterOilPaintTonalLevels,
              Following([](double strength, NumberRange r) { return roundedFilterControl(18 - strength * 10, r); })),
    defaulted(&C::filterOilPaintStylization, 10.0),
    defaulted(&C::filterOilPaintCleanliness, 0.0),
    defaulted(&C::filterOilPaintBristleDetail, 0.0),
    defaulted(&C::filterOilPaintShine, 0.0),
    defaulted(&C::filterOilPaintLightingAngleDegrees, 135.0),
    defaulted(&C::filterOilPaintLightingEnabled, true),
    shownAs(&C::filterUnsharpAmountPercent, &C::effectiveFilterUnsharpAmountPercent),
    shownAs(&C::filterUnsharpRadiusPixels, &C::effectiveFilterUnsharpRadiusPixels),
    shownAs(&C::filterUnsharpThresholdLevels, &C::effectiveFilterUnsharpThresholdLevels),
    plain(&C::filterUnsharpRadius),
    plain(&C::filterUnsharpThreshold),
    shownAs(&C::filterLiquifyPushXPixels, &C::effectiveFilterLiquifyPushXPixels),
    shownAs(&C::filterLiquifyPushYPixels, &C::effectiveFilterLiquifyPushYPixels),
    plain(&C::filterLiquifyPushX),
    plain(&C::filterLiquifyPushY),
    shownAs(&C::filterLiquifyTwirlAngleDegrees, &C::effectiveFilterLiquifyTwirlAngleDegrees),
    plain(&C::filterLiquifyTwirlAngle),
    shownAs(&C::filterLiquifyBulgeAmountPercent, &C::effectiveFilterLiquifyBulgeAmountPercent),
    plain(&C::filterLiquifyBulgeAmount),
    shownAs(&C::filterOffsetXPixels, &C::effectiveFilterOffsetXPixels),
    shownAs(&C::filterOffsetYPixels, &C::effectiveFilterOffsetYPixels),
    plain(&C::filterOffsetX),
    plain(&C::filterOffsetY),
    plain(&C::filterOffsetUndefinedAreaMode),
    shownAs(&C::filterWaveAmplitudePercent, &C::effectiveFilterWaveAmplitudePercent),
    plain(&C::filterWaveAmplitude),
    plain(&C::filterWaveFrequency),
    shownAs(&C::filterRippleAmountPercent, &C::effectiveFilterRippleAmountPercent),
    plain(&C::filterRippleAmount),
    plain(&C::filterRippleFrequency),
    shownAs(&C::filterPinchAmountPercent, &C::effectiveFilterPinchAmountPercent),
    plain(&C::filterPinchAmount),
    shownAs(&C::filterSpherizeAmountPercent, &C::effectiveFilterSpherizeAmountPercent),
    plain(&C::filterSpherizeAmount),
    shownAs(&C::filterLensDistortionAmountPercent, &C::effectiveFilterLensDistortionAmountPercent),
    plain(&C::filterLensDistortion),
};
static_assert(std::tuple_size_v<decltype(controls)> == filterSettingFieldCount);

} // namespace ImageEditorFilterControlTable

// Every stored field of the filter settings with the control that holds it,
// in the record's order: `visit(member, field, control)`. Loading a record,
// reading the panel back, the panels' rows and the automation reader walk
// this list.
template <typename Visit>
void forEachFilterSettingControl(Visit&& visit)
{
    constexpr const auto& fields = ImageEditorFilterSettingTable::fields;
    constexpr const auto& controls = ImageEditorFilterControlTable::controls;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (visit(std::get<I>(fields).member, std::get<I>(fields).field, std::get<I>(controls)), ...);
    }
    (std::make_index_sequence<filterSettingFieldCount>());
}

} // namespace nilt
