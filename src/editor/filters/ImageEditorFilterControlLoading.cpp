#include "editor/filters/ImageEditorFilterControlLoading.h"

#include "editor/ImageEditorViewModel.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Rounded half away from zero, then the upper bound, then the lower one.
double rounded(double value, double lower, double upper) { return std::max(std::min(std::round(value), upper), lower); }

} // namespace

ImageEditorFilterSettings currentFilterSettings(const ImageEditorViewModel& viewModel)
{
    const ImageEditorFilterControlsState& c = viewModel.filterControls;
    ImageEditorFilterSettings s;
    s.unsharpRadius = c.filterUnsharpRadius;
    s.unsharpThreshold = c.filterUnsharpThreshold;
    s.liquifyPushX = c.filterLiquifyPushX;
    s.liquifyPushY = c.filterLiquifyPushY;
    s.liquifyTwirlAngle = c.filterLiquifyTwirlAngle;
    s.liquifyBulgeAmount = c.filterLiquifyBulgeAmount;
    s.offsetX = c.filterOffsetX;
    s.offsetY = c.filterOffsetY;
    s.offsetUndefinedAreaMode = c.filterOffsetUndefinedAreaMode;
    s.waveAmplitude = c.filterWaveAmplitude;
    s.waveFrequency = c.filterWaveFrequency;
    s.rippleAmount = c.filterRippleAmount;
    s.rippleFrequency = c.filterRippleFrequency;
    s.pinchAmount = c.filterPinchAmount;
    s.spherizeAmount = c.filterSpherizeAmount;
    s.lensDistortion = c.filterLensDistortion;
    // A control another filter left set must not reach this one: only the
    // fields the selected filter reads are taken.
    switch (c.selectedFilter.get()) {
    case ImageEditorFilter::gaussianBlur:
        s.gaussianBlurRadius = c.filterGaussianBlurRadius;
        break;
    case ImageEditorFilter::sharpen:
        s.sharpenAmountPercent = c.filterSharpenAmountPercent;
        break;
    case ImageEditorFilter::pixelate:
        s.pixelateCellSize = c.filterPixelateCellSize.get();
        break;
    case ImageEditorFilter::motionBlur:
        s.motionBlurAngleDegrees = c.filterMotionBlurAngleDegrees.get();
        s.motionBlurDistance = c.filterMotionBlurDistance.get();
        break;
    case ImageEditorFilter::addNoise:
        s.addNoiseAmountPercent = c.filterAddNoiseAmountPercent;
        s.addNoiseMonochromatic = c.filterAddNoiseMonochromatic.get();
        s.addNoiseDistribution = c.filterAddNoiseDistribution.get();
        break;
    case ImageEditorFilter::median:
    case ImageEditorFilter::findEdges:
        break;
    case ImageEditorFilter::unsharpMask:
        s.unsharpAmountPercent = c.filterUnsharpAmountPercent;
        s.unsharpRadiusPixels = c.filterUnsharpRadiusPixels;
        s.unsharpThresholdLevels = c.filterUnsharpThresholdLevels;
        break;
    case ImageEditorFilter::highPass:
        s.highPassRadius = c.filterHighPassRadius.get();
        s.highPassGainPercent = c.filterHighPassGainPercent;
        break;
    case ImageEditorFilter::emboss:
        s.embossAngleDegrees = c.filterEmbossAngleDegrees.get();
        s.embossHeight = c.filterEmbossHeight.get();
        break;
    case ImageEditorFilter::minimum:
    case ImageEditorFilter::maximum:
        s.morphologyRadius = c.filterMorphologyRadius.get();
        break;
    case ImageEditorFilter::oilPaint:
        s.oilPaintRadius = c.filterOilPaintRadius.get();
        s.oilPaintTonalLevels = c.filterOilPaintTonalLevels.get();
        s.oilPaintStylization = c.filterOilPaintStylization.get();
        s.oilPaintCleanliness = c.filterOilPaintCleanliness.get();
        s.oilPaintBristleDetail = c.filterOilPaintBristleDetail.get();
        s.oilPaintShine = c.filterOilPaintShine.get();
        s.oilPaintLightingAngleDegrees = c.filterOilPaintLightingAngleDegrees.get();
        s.oilPaintLightingEnabled = c.filterOilPaintLightingEnabled.get();
        break;
    case ImageEditorFilter::vignette:
        s.vignetteAmountPercent = c.filterVignetteAmountPercent;
        s.vignetteMidpoint = c.filterVignetteMidpoint.get();
        break;
    case ImageEditorFilter::offset:
        s.offsetXPixels = c.filterOffsetXPixels;
        s.offsetYPixels = c.filterOffsetYPixels;
        break;
    case ImageEditorFilter::wave:
        s.waveAmplitudePercent = c.filterWaveAmplitudePercent;
        break;
    case ImageEditorFilter::ripple:
        s.rippleAmountPercent = c.filterRippleAmountPercent;
        break;
    case ImageEditorFilter::pinch:
        s.pinchAmountPercent = c.filterPinchAmountPercent;
        break;
    case ImageEditorFilter::spherize:
        s.spherizeAmountPercent = c.filterSpherizeAmountPercent;
        break;
    case ImageEditorFilter::lensCorrection:
        s.lensDistortionAmountPercent = c.filterLensDistortionAmountPercent;
        break;
    case ImageEditorFilter::liquifyPush:
        s.liquifyPushXPixels = c.filterLiquifyPushXPixels;
        s.liquifyPushYPixels = c.filterLiquifyPushYPixels;
        break;
    case ImageEditorFilter::liquifyTwirl:
        s.liquifyTwirlAngleDegrees = c.filterLiquifyTwirlAngleDegrees;
        break;
    case ImageEditorFilter::liquifyPuckerBloat:
        s.liquifyBulgeAmountPercent = c.filterLiquifyBulgeAmountPercent;
        break;
    }
    return normalized(s);
}

void loadFilterControlsFromSettings(ImageEditorViewModel& viewModel, const ImageEditorFilterSettings& settings)
{
    ImageEditorFilterControlsState& controls = viewModel.filterControls;
    const ImageEditorFilterSettings s = normalized(settings);
    // Parameters a record leaves out follow the strength loaded before them.
    const double intensity = controls.filterIntensity;
    controls.filterGaussianBlurRadius = s.gaussianBlurRadius;
    controls.filterSharpenAmountPercent = s.sharpenAmountPercent;
    controls.filterHighPassRadius = s.highPassRadius.value_or(rounded(intensity * 9 + 1, 1, 1000));
    controls.filterHighPassGainPercent = s.highPassGainPercent;
    controls.filterMorphologyRadius = s.morphologyRadius.value_or(rounded(intensity * 4 + 1, 1, 256));
    controls.filterPixelateCellSize = s.pixelateCellSize.value_or(rounded(intensity * 32 + 2, 2, 200));
    controls.filterAddNoiseAmountPercent = s.addNoiseAmountPercent;
    controls.filterAddNoiseMonochromatic = s.addNoiseMonochromatic.value_or(true);
    controls.filterAddNoiseDistribution = s.addNoiseDistribution.value_or(ImageEditorAddNoiseDistribution::uniform);
    controls.filterMotionBlurAngleDegrees = s.motionBlurAngleDegrees.value_or(0.0);
    controls.filterMotionBlurDistance = s.motionBlurDistance.value_or(rounded(intensity * 28, 1, 999));
    controls.filterEmbossAngleDegrees = s.embossAngleDegrees.value_or(135.0);
    controls.filterEmbossHeight = s.embossHeight.value_or(3.0);
    controls.filterVignetteAmountPercent = s.vignetteAmountPercent;
    controls.filterVignetteMidpoint = s.vignetteMidpoint.value_or(0.28);
    controls.filterOilPaintRadius = s.oilPaintRadius.value_or(rounded(intensity * 5 + 1, 1, 10));
    controls.filterOilPaintTonalLevels = s.oilPaintTonalLevels.value_or(rounded(18 - intensity * 10, 6, 18));
    controls.filterOilPaintStylization = s.oilPaintStylization.value_or(10.0);
    controls.filterOilPaintCleanliness = s.oilPaintCleanliness.value_or(0.0);
    controls.filterOilPaintBristleDetail = s.oilPaintBristleDetail.value_or(0.0);
    controls.filterOilPaintShine = s.oilPaintShine.value_or(0.0);
    controls.filterOilPaintLightingAngleDegrees = s.oilPaintLightingAngleDegrees.value_or(135.0);
    controls.filterOilPaintLightingEnabled = s.oilPaintLightingEnabled.value_or(true);
    controls.filterUnsharpAmountPercent = s.unsharpAmountPercent;
    controls.filterUnsharpRadiusPixels = s.unsharpRadiusPixels;
    controls.filterUnsharpThresholdLevels = s.unsharpThresholdLevels;
    controls.filterUnsharpRadius = s.unsharpRadius;
    controls.filterUnsharpThreshold = s.unsharpThreshold;
    controls.filterLiquifyPushXPixels = s.liquifyPushXPixels;
    controls.filterLiquifyPushYPixels = s.liquifyPushYPixels;
    controls.filterLiquifyPushX = s.liquifyPushX;
    controls.filterLiquifyPushY = s.liquifyPushY;
    controls.filterLiquifyTwirlAngleDegrees = s.liquifyTwirlAngleDegrees;
    controls.filterLiquifyTwirlAngle = s.liquifyTwirlAngle;
    controls.filterLiquifyBulgeAmountPercent = s.liquifyBulgeAmountPercent;
    controls.filterLiquifyBulgeAmount = s.liquifyBulgeAmount;
    controls.filterOffsetXPixels = s.offsetXPixels;
    controls.filterOffsetYPixels = s.offsetYPixels;
    controls.filterOffsetX = s.offsetX;
    controls.filterOffsetY = s.offsetY;
    controls.filterOffsetUndefinedAreaMode = s.offsetUndefinedAreaMode;
    controls.filterWaveAmplitudePercent = s.waveAmplitudePercent;
    controls.filterWaveAmplitude = s.waveAmplitude;
    controls.filterWaveFrequency = s.waveFrequency;
    controls.filterRippleAmountPercent = s.rippleAmountPercent;
    controls.filterRippleAmount = s.rippleAmount;
    controls.filterRippleFrequency = s.rippleFrequency;
    controls.filterPinchAmountPercent = s.pinchAmountPercent;
    controls.filterPinchAmount = s.pinchAmount;
    controls.filterSpherizeAmountPercent = s.spherizeAmountPercent;
    controls.filterSpherizeAmount = s.spherizeAmount;
    controls.filterLensDistortionAmountPercent = s.lensDistortionAmountPercent;
    controls.filterLensDistortion = s.lensDistortion;
}

void loadSmartFilterIntoFilterControls(ImageEditorViewModel& viewModel, const ImageEditorSmartFilter& smartFilter)
{
    ImageEditorFilterControlsState& controls = viewModel.filterControls;
    controls.loadedSmartFilterID = smartFilter.id;
    controls.selectedFilter = smartFilter.kind;
    controls.filterIntensity = smartFilter.clampedIntensity();
    loadFilterControlsFromSettings(viewModel, smartFilter.resolvedSettings());
}

void loadFilterControlsFromSelectedLayer(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    if (layer && !layer->smartFilters.empty()) {
        loadSmartFilterIntoFilterControls(viewModel, layer->smartFilters.back());
        return;
    }
    ImageEditorFilterControlsState& controls = viewModel.filterControls;
    controls.loadedSmartFilterID = std::nullopt;
    const std::optional<ImageEditorLayerKind::Filter> filter = layer ? layer->filter() : std::nullopt;
    if (!filter)
        return;
    controls.selectedFilter = filter->filter;
    controls.filterIntensity = filter->amount;
    loadFilterControlsFromSettings(viewModel, layer->filterSettings);
}

} // namespace nilt
