#include "editor/state/ImageEditorFilterControlsState.h"

#include <algorithm>

namespace nilt {

namespace {

// clamp(x, lo...hi): a value above hi, or not a number, becomes hi; then a
// value below lo becomes lo.
double clampedUpperFirst(double value, double lower, double upper)
{
    if (!(value <= upper))
        value = upper;
    if (value < lower)
        value = lower;
    return value;
}

} // namespace

ImageEditorFilterControlsState::ImageEditorFilterControlsState(ObservableObject* owner,
                                                               const Published<ImageEditorDocument>& document)
    : owner_(owner), document_(document)
{
    selectedFilter.setChangeHandlerWithOld([this](const ImageEditorFilter& previous) { selectedFilterDidChange(previous); });
}

std::span<const ImageEditorFilterControlsState::ParameterConversion> ImageEditorFilterControlsState::parameterConversions()
{
    using S = ImageEditorFilterControlsState;
    // Products are evaluated left to right as the formulas are written, so
    // the derived values are exactly those of the formulas.
    static constexpr ParameterConversion table[] = {
        {"effectiveFilterGaussianBlurRadius", &S::filterGaussianBlurRadius,
         [](const S& s) { return clampedUpperFirst(s.filterIntensity.get() * 18, 0, 1000); }, 0.1, 1000},
        {"effectiveFilterSharpenAmountPercent", &S::filterSharpenAmountPercent,
         [](const S& s) { return clampedUpperFirst(s.filterIntensity.get() * 150, 0, 200); }, 0, 200},
        {"effectiveFilterAddNoiseAmountPercent", &S::filterAddNoiseAmountPercent,
         [](const S& s) { return clampedUpperFirst(s.filterIntensity.get() * 100, 0.1, 400); }, 0.1, 400},
        // Negative for a positive strength: the default vignette darkens.
        {"effectiveFilterVignetteAmountPercent", &S::filterVignetteAmountPercent,
         [](const S& s) { return clampedUpperFirst(s.filterIntensity.get() * -85, -100, 100); }, -100, 100},
        {"effectiveFilterLensDistortionAmountPercent", &S::filterLensDistortionAmountPercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterLensDistortion.get() * s.filterIntensity.get() * 100, -100, 100);
         },
         -100, 100},
        {"effectiveFilterPinchAmountPercent", &S::filterPinchAmountPercent,
         [](const S& s) { return clampedUpperFirst(s.filterPinchAmount.get() * s.filterIntensity.get() * 100, -100, 100); },
         -100, 100},
        {"effectiveFilterSpherizeAmountPercent", &S::filterSpherizeAmountPercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterSpherizeAmount.get() * s.filterIntensity.get() * 100, -100, 100);
         },
         -100, 100},
        {"effectiveFilterLiquifyBulgeAmountPercent", &S::filterLiquifyBulgeAmountPercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterLiquifyBulgeAmount.get() * s.filterIntensity.get() * 100, -100, 100);
         },
         -100, 100},
        {"effectiveFilterRippleAmountPercent", &S::filterRippleAmountPercent,
         [](const S& s) { return clampedUpperFirst(s.filterRippleAmount.get() * s.filterIntensity.get() * 100, -100, 100); },
         -100, 100},
        {"effectiveFilterWaveAmplitudePercent", &S::filterWaveAmplitudePercent,
         [](const S& s) {
             return clampedUpperFirst(s.filterWaveAmplitude.get() * s.filterIntensity.get() * 100, -100, 100);
         },
         -100, 100},
        {"effectiveFilterLiquifyTwirlAngleDegrees", &S::filterLiquifyTwirlAngleDegrees,
         [](const S& s) {
             return clampedUpperFirst(s.filterLiquifyTwirlAngle.get() * s.filterIntensity.get() * 270, -999, 999);
         },
         -999, 999},
        {"effectiveFilterOffsetXPixels", &S::filterOffsetXPixels,
         [](const S& s) {
             return clampedUpperFirst(s.filterOffsetX.get() * s.canvasSize().width() * 0.5 * s.filterIntensity.get(),
                                      -9999, 9999);
         },
         -9999, 9999},
        {"effectiveFilterOffsetYPixels", &S::filterOffsetYPixels,
         [](const S& s) {
             return clampedUpperFirst(s.filterOffsetY.get() * s.canvasSize().height() * 0.5 * s.filterIntensity.get(),
                                      -9999, 9999);
         },
         -9999, 9999},
        {"effectiveFilterLiquifyPushXPixels", &S::filterLiquifyPushXPixels,
         [](const S& s) { return clampedUpperFirst(s.filterLiquifyPushPixelScale() * s.filterLiquifyPushX.get(), -9999, 9999); },
         -9999, 9999},
        {"effectiveFilterLiquifyPushYPixels", &S::filterLiquifyPushYPixels,
         [](const S& s) { return clampedUpperFirst(s.filterLiquifyPushPixelScale() * s.filterLiquifyPushY.get(), -9999, 9999); },
         -9999, 9999},
        {"effectiveFilterUnsharpAmountPercent", &S::filterUnsharpAmountPercent,
         [](const S& s) { return clampedUpperFirst(s.filterIntensity.get() * 180 + 60, 1, 500); }, 1, 500},
        // The radius and threshold follow their plain controls, unscaled and
        // unclamped; only a written override is clamped.
        {"effectiveFilterUnsharpRadiusPixels", &S::filterUnsharpRadiusPixels,
         [](const S& s) { return s.filterUnsharpRadius.get(); }, 0.1, 250},
        {"effectiveFilterUnsharpThresholdLevels", &S::filterUnsharpThresholdLevels,
         [](const S& s) { return s.filterUnsharpThreshold.get() * 255; }, 0, 255},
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
                (this->*conversion->override)
                    .set(clampedUpperFirst(value, conversion->writeMinimum, conversion->writeMaximum));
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
    for (Override* cleared : {&filterAddNoiseAmountPercent, &filterVignetteAmountPercent,
                              &filterLensDistortionAmountPercent, &filterPinchAmountPercent,
                              &filterSpherizeAmountPercent, &filterLiquifyBulgeAmountPercent,
                              &filterRippleAmountPercent, &filterWaveAmplitudePercent,
                              &filterLiquifyTwirlAngleDegrees, &filterLiquifyPushXPixels, &filterLiquifyPushYPixels,
                              &filterOffsetXPixels, &filterOffsetYPixels, &filterUnsharpAmountPercent,
                              &filterUnsharpRadiusPixels, &filterUnsharpThresholdLevels})
        cleared->set(std::nullopt);
}

} // namespace nilt
