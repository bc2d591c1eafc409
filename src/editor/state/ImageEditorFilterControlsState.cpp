#include "editor/state/ImageEditorFilterControlsState.h"

#include "document/filters/ImageEditorFilterSettings.h"

#include <algorithm>

namespace nilt {

namespace {

// clamp(x, lo...hi): a value above hi, or not a number, becomes hi; then a
// value below lo becomes lo. A value in range stays as it is, −0 included.
double clampedUpperFirst(double value, NumberRange range)
{
    if (!(value <= range.upper))
        value = range.upper;
    if (value < range.lower)
        value = range.lower;
    return value;
}

} // namespace

ImageEditorFilterControlsState::ImageEditorFilterControlsState(ObservableObject* owner,
                                                               const Published<ImageEditorDocument>& document)
    : owner_(owner),
      document_(document)
{
    selectedFilter.setChangeHandlerWithOld(
        [this](const ImageEditorFilter& previous) { selectedFilterDidChange(previous); });
}

std::span<const ImageEditorFilterControlsState::ParameterConversion>
ImageEditorFilterControlsState::parameterConversions()
{
    using S = ImageEditorFilterControlsState;
    // Products are evaluated left to right as the formulas are written, so
    // the derived values are exactly those of the formulas.
    static constexpr ParameterConversion table[] = {
        {"effectiveFilterGaussianBlurRadius", &S::filterGaussianBlurRadius,
         [](const S& s, NumberRange stored) { return clampedUpperFirst(s.filterIntensity.get() * 18, stored); }},
        {"effectiveFilterSharpenAmountPercent", &S::filterSharpenAmountPercent,
         [](const S& s, NumberRange stored) { return clampedUpperFirst(s.filterIntensity.get() * 150, stored); }},
        {"effectiveFilterAddNoiseAmountPercent", &S::filterAddNoiseAmountPercent,
         [](const S& s, NumberRange stored) { return clampedUpperFirst(s.filterIntensity.get() * 100, stored); }},
        // Negative for a positive strength: the default vignette darkens.
        {"effectiveFilterVignetteAmountPercent", &S::filterVignetteAmountPercent,
         [](const S& s, NumberRange stored) { return clampedUpperFirst(s.filterIntensity.get() * -85, stored); }},
        {"effectiveFilterLensDistortionAmountPercent", &S::filterLensDistortionAmountPercent,
         [](const S& s, NumberRange stored) {
             return clampedUpperFirst(s.filterLensDistortion.get() * s.filterIntensity.get() * 100, stored);
         }},
        {"effectiveFilterPinchAmountPercent", &S::filterPinchAmountPercent,
         [](const S& s, NumberRange stored) {
             return clampedUpperFirst(s.filterPinchAmount.get() * s.filterIntensity.get() * 100, stored);
         }},
        {"effectiveFilterSpherizeAmountPercent", &S::filterSpherizeAmountPercent,
         [](const S& s, NumberRange stored) {
             return clampedUpperFirst(s.filterSpherizeAmount.get() * s.filterIntensity.get() * 100, stored);
         }},
        {"effectiveFilterLiquifyBulgeAmountPercent", &S::filterLiquifyBulgeAmountPercent,
         [](const S& s, NumberRange stored) {
             return clampedUpperFirst(s.filterLiquifyBulgeAmount.get() * s.filterIntensity.get() * 100, stored);
         }},
        {"effectiveFilterRippleAmountPercent", &S::filterRippleAmountPercent,
         [](const S& s, NumberRange stored) {
             return clampedUpperFirst(s.filterRippleAmount.get() * s.filterIntensity.get() * 100, stored);
         }},
        {"effectiveFilterWaveAmplitudePercent", &S::filterWaveAmplitudePercent,
         [](const S& s, NumberRange stored) {
             return clampedUpperFirst(s.filterWaveAmplitude.get() * s.filterIntensity.get() * 100, stored);
         }},
        {"effectiveFilterLiquifyTwirlAngleDegrees", &S::filterLiquifyTwirlAngleDegrees,
         [](const S& s, NumberRange stored) {
             return clampedUpperFirst(s.filterLiquifyTwirlAngle.get() * s.filterIntensity.get() * 270, stored);
         }},
        {"effectiveFilterOffsetXPixels", &S::filterOffsetXPixels,
         [](const S& s, NumberRange stored) {
             return clampedUpperFirst(s.filterOffsetX.get() * s.canvasSize().width() * 0.5 * s.filterIntensity.get(),
                                      stored);
         }},
        {"effectiveFilterOffsetYPixels", &S::filterOffsetYPixels,
         [](const S& s, NumberRange stored) {
             return clampedUpperFirst(s.filterOffsetY.get() * s.canvasSize().height() * 0.5 * s.filterIntensity.get(),
                                      stored);
         }},
        {"effectiveFilterLiquifyPushXPixels", &S::filterLiquifyPushXPixels,
         [](const S& s, NumberRange stored) {
             return clampedUpperFirst(s.filterLiquifyPushPixelScale() * s.filterLiquifyPushX.get(), stored);
         }},
        {"effectiveFilterLiquifyPushYPixels", &S::filterLiquifyPushYPixels,
         [](const S& s, NumberRange stored) {
             return clampedUpperFirst(s.filterLiquifyPushPixelScale() * s.filterLiquifyPushY.get(), stored);
         }},
        {"effectiveFilterUnsharpAmountPercent", &S::filterUnsharpAmountPercent,
         [](const S& s, NumberRange stored) { return clampedUpperFirst(s.filterIntensity.get() * 180 + 60, stored); }},
        // The radius and threshold follow their plain controls, unscaled and
        // unclamped; only a written override is clamped.
        {"effectiveFilterUnsharpRadiusPixels", &S::filterUnsharpRadiusPixels,
         [](const S& s, NumberRange) { return s.filterUnsharpRadius.get(); }},
        {"effectiveFilterUnsharpThresholdLevels", &S::filterUnsharpThresholdLevels,
         [](const S& s, NumberRange) { return s.filterUnsharpThreshold.get() * 255; }},
    };
    return table;
}

double ImageEditorFilterControlsState::filterLiquifyPushPixelScale() const
{
    const QSizeF size = canvasSize();
    double base = std::min(size.width(), size.height()) * 0.45;
    if (!(base >= 2))
        base = 2;
    return base * 0.42 * filterIntensity.get();
}

ComputedProperty<double> ImageEditorFilterControlsState::effective(Override ImageEditorFilterControlsState::*override)
{
    const auto table = parameterConversions();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [override](const ParameterConversion& entry) { return entry.override == override; });
    Q_ASSERT(row != table.end());
    const ParameterConversion* conversion = &*row;
    const NumberSetting* setting = &filterControlSetting(override);
    return {[this, conversion, setting] {
                if (const std::optional<double>& stored = (this->*conversion->override).get())
                    return *stored;
                return conversion->derived(*this, setting->stored);
            },
            [this, conversion, setting](double value) {
                (this->*conversion->override).set(clampedUpperFirst(value, setting->edited));
            }};
}

void ImageEditorFilterControlsState::selectedFilterDidChange(ImageEditorFilter previous)
{
    const ImageEditorFilter current = selectedFilter.get();
    if (previous == current)
        return;
    // Find Edges starts at full strength; the replaced strength is not kept.
    if (current == ImageEditorFilter::findEdges)
        filterIntensity = 1.0;
    // Every override is written, set or not, in this order: views see one
    // announcement each.
    filterGaussianBlurRadius = std::nullopt;
    filterSharpenAmountPercent = std::nullopt;
    filterHighPassGainPercent = current == ImageEditorFilter::highPass ? std::optional<double>(100) : std::nullopt;
    for (Override* cleared :
         {&filterAddNoiseAmountPercent, &filterVignetteAmountPercent, &filterLensDistortionAmountPercent,
          &filterPinchAmountPercent, &filterSpherizeAmountPercent, &filterLiquifyBulgeAmountPercent,
          &filterRippleAmountPercent, &filterWaveAmplitudePercent, &filterLiquifyTwirlAngleDegrees,
          &filterLiquifyPushXPixels, &filterLiquifyPushYPixels, &filterOffsetXPixels, &filterOffsetYPixels,
          &filterUnsharpAmountPercent, &filterUnsharpRadiusPixels, &filterUnsharpThresholdLevels})
        cleared->set(std::nullopt);
}

} // namespace nilt
