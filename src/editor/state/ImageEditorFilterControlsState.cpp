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
    namespace Fields = ImageEditorFilterSettingFields;
    // Products are evaluated left to right as the formulas are written, so
    // the derived values are exactly those of the formulas.
    static constexpr ParameterConversion table[] = {
        {"effectiveFilterGaussianBlurRadius", &S::filterGaussianBlurRadius,
         [](const S& s) { return clampedUpperFirst(s.filterIntensity.get() * 18, Fields::gaussianBlurRadius.stored); },
         Fields::gaussianBlurRadius.edited},
        {"effectiveFilterSharpenAmountPercent", &S::filterSharpenAmountPercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterIntensity.get() * 150, Fields::sharpenAmountPercent.stored);
         },
         Fields::sharpenAmountPercent.edited},
        {"effectiveFilterAddNoiseAmountPercent", &S::filterAddNoiseAmountPercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterIntensity.get() * 100, Fields::addNoiseAmountPercent.stored);
         },
         Fields::addNoiseAmountPercent.edited},
        // Negative for a positive strength: the default vignette darkens.
        {"effectiveFilterVignetteAmountPercent", &S::filterVignetteAmountPercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterIntensity.get() * -85, Fields::vignetteAmountPercent.stored);
         },
         Fields::vignetteAmountPercent.edited},
        {"effectiveFilterLensDistortionAmountPercent", &S::filterLensDistortionAmountPercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterLensDistortion.get() * s.filterIntensity.get() * 100,
                                      Fields::lensDistortionAmountPercent.stored);
         },
         Fields::lensDistortionAmountPercent.edited},
        {"effectiveFilterPinchAmountPercent", &S::filterPinchAmountPercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterPinchAmount.get() * s.filterIntensity.get() * 100,
                                      Fields::pinchAmountPercent.stored);
         },
         Fields::pinchAmountPercent.edited},
        {"effectiveFilterSpherizeAmountPercent", &S::filterSpherizeAmountPercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterSpherizeAmount.get() * s.filterIntensity.get() * 100,
                                      Fields::spherizeAmountPercent.stored);
         },
         Fields::spherizeAmountPercent.edited},
        {"effectiveFilterLiquifyBulgeAmountPercent", &S::filterLiquifyBulgeAmountPercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterLiquifyBulgeAmount.get() * s.filterIntensity.get() * 100,
                                      Fields::liquifyBulgeAmountPercent.stored);
         },
         Fields::liquifyBulgeAmountPercent.edited},
        {"effectiveFilterRippleAmountPercent", &S::filterRippleAmountPercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterRippleAmount.get() * s.filterIntensity.get() * 100,
                                      Fields::rippleAmountPercent.stored);
         },
         Fields::rippleAmountPercent.edited},
        {"effectiveFilterWaveAmplitudePercent", &S::filterWaveAmplitudePercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterWaveAmplitude.get() * s.filterIntensity.get() * 100,
                                      Fields::waveAmplitudePercent.stored);
         },
         Fields::waveAmplitudePercent.edited},
        {"effectiveFilterLiquifyTwirlAngleDegrees", &S::filterLiquifyTwirlAngleDegrees,
         [](const S& s) {
             return clampedUpperFirst(s.filterLiquifyTwirlAngle.get() * s.filterIntensity.get() * 270,
                                      Fields::liquifyTwirlAngleDegrees.stored);
         },
         Fields::liquifyTwirlAngleDegrees.edited},
        {"effectiveFilterOffsetXPixels", &S::filterOffsetXPixels,
         [](const S& s) {
             return clampedUpperFirst(s.filterOffsetX.get() * s.canvasSize().width() * 0.5 * s.filterIntensity.get(),
                                      Fields::offsetXPixels.stored);
         },
         Fields::offsetXPixels.edited},
        {"effectiveFilterOffsetYPixels", &S::filterOffsetYPixels,
         [](const S& s) {
             return clampedUpperFirst(s.filterOffsetY.get() * s.canvasSize().height() * 0.5 * s.filterIntensity.get(),
                                      Fields::offsetYPixels.stored);
         },
         Fields::offsetYPixels.edited},
        {"effectiveFilterLiquifyPushXPixels", &S::filterLiquifyPushXPixels,
         [](const S& s) {
             return clampedUpperFirst(s.filterLiquifyPushPixelScale() * s.filterLiquifyPushX.get(),
                                      Fields::liquifyPushXPixels.stored);
         },
         Fields::liquifyPushXPixels.edited},
        {"effectiveFilterLiquifyPushYPixels", &S::filterLiquifyPushYPixels,
         [](const S& s) {
             return clampedUpperFirst(s.filterLiquifyPushPixelScale() * s.filterLiquifyPushY.get(),
                                      Fields::liquifyPushYPixels.stored);
         },
         Fields::liquifyPushYPixels.edited},
        {"effectiveFilterUnsharpAmountPercent", &S::filterUnsharpAmountPercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterIntensity.get() * 180 + 60, Fields::unsharpAmountPercent.stored);
         },
         Fields::unsharpAmountPercent.edited},
        // The radius and threshold follow their plain controls, unscaled and
        // unclamped; only a written override is clamped.
        {"effectiveFilterUnsharpRadiusPixels", &S::filterUnsharpRadiusPixels,
         [](const S& s) { return s.filterUnsharpRadius.get(); }, Fields::unsharpRadiusPixels.edited},
        {"effectiveFilterUnsharpThresholdLevels", &S::filterUnsharpThresholdLevels,
         [](const S& s) { return s.filterUnsharpThreshold.get() * 255; }, Fields::unsharpThresholdLevels.edited},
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
    return {[this, conversion] {
                if (const std::optional<double>& stored = (this->*conversion->override).get())
                    return *stored;
                return conversion->derived(*this);
            },
            [this, conversion](double value) {
                (this->*conversion->override).set(clampedUpperFirst(value, conversion->write));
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
