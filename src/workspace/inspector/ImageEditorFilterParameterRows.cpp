#include "workspace/inspector/ImageEditorFilterParameterRows.h"

#include "document/filters/ImageEditorFilterSettings.h"
#include "platform/L10n.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"

#include <algorithm>

namespace nilt::ImageEditorFilterParameterRows {
namespace {

using F = ImageEditorFilter;
using S = ImageEditorFilterControlsState;
using R = ValueRule;
using I = IdentifierPlacement;

// A row's range and step, as the filter settings declare them.
#define NILT_LIMITS(field)                                                                                   \
    ImageEditorFilterSettingFields::field.edited.lower, ImageEditorFilterSettingFields::field.edited.upper, \
        ImageEditorFilterSettingFields::field.step

const Row rows[] = {
    {F::gaussianBlur, {}, "imageEditor.filter.gaussianBlurRadius", "imageEditor.filter.gaussianBlurRadiusValue",
     &S::effectiveFilterGaussianBlurRadius, NILT_LIMITS(gaussianBlurRadius), R::oneDecimal, 60, "image-editor-filter-gaussian-blur-radius", I::row},
    {F::sharpen, {}, "imageEditor.filter.unsharpAmount", "imageEditor.filter.unsharpAmountValue",
     &S::effectiveFilterSharpenAmountPercent, NILT_LIMITS(sharpenAmountPercent), R::integer, 54, "image-editor-filter-sharpen-amount", I::row},
    {F::pixelate, {}, "imageEditor.filter.pixelateCellSize", "imageEditor.filter.pixelateCellSizeValue",
     &S::filterPixelateCellSize, NILT_LIMITS(pixelateCellSize), R::integer, 54, "image-editor-filter-pixelate-cell-size", I::row},
    {F::addNoise, {}, "imageEditor.filter.addNoiseAmount", "imageEditor.filter.addNoiseAmountValue",
     &S::effectiveFilterAddNoiseAmountPercent, NILT_LIMITS(addNoiseAmountPercent), R::oneDecimal, 62, "image-editor-filter-add-noise-amount", I::row},
    {F::vignette, {}, "imageEditor.filter.vignetteAmount", "imageEditor.filter.vignetteAmountValue",
     &S::effectiveFilterVignetteAmountPercent, NILT_LIMITS(vignetteAmountPercent), R::signedInteger, 52, "image-editor-filter-vignette-amount", I::row},
    {F::vignette, {}, "imageEditor.filter.vignetteMidpoint", "imageEditor.filter.vignetteMidpointValue",
     &S::filterVignetteMidpoint, NILT_LIMITS(vignetteMidpoint), R::integerTimes100, 48, "image-editor-filter-vignette-midpoint", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintRadius", "imageEditor.filter.oilPaintRadiusValue",
     &S::filterOilPaintRadius, NILT_LIMITS(oilPaintRadius), R::integer, 48, "image-editor-filter-oil-paint-radius", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintTonalLevels", "imageEditor.filter.oilPaintTonalLevelsValue",
     &S::filterOilPaintTonalLevels, NILT_LIMITS(oilPaintTonalLevels), R::integer, 48, "image-editor-filter-oil-paint-tonal-levels", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintStylization", "imageEditor.filter.oilPaintStylizationValue",
     &S::filterOilPaintStylization, NILT_LIMITS(oilPaintStylization), R::oneDecimal, 48, "image-editor-filter-oil-paint-stylization", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintCleanliness", "imageEditor.filter.oilPaintCleanlinessValue",
     &S::filterOilPaintCleanliness, NILT_LIMITS(oilPaintCleanliness), R::oneDecimal, 48, "image-editor-filter-oil-paint-cleanliness", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintBristleDetail", "imageEditor.filter.oilPaintBristleDetailValue",
     &S::filterOilPaintBristleDetail, NILT_LIMITS(oilPaintBristleDetail), R::oneDecimal, 48, "image-editor-filter-oil-paint-bristle-detail", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintShine", "imageEditor.filter.oilPaintShineValue",
     &S::filterOilPaintShine, NILT_LIMITS(oilPaintShine), R::oneDecimal, 48, "image-editor-filter-oil-paint-shine", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintLightingAngle", "imageEditor.filter.oilPaintLightingAngleValue",
     &S::filterOilPaintLightingAngleDegrees, NILT_LIMITS(oilPaintLightingAngleDegrees), R::integer, 48, "image-editor-filter-oil-paint-lighting-angle", I::row},
    {F::motionBlur, {}, "imageEditor.filter.motionBlurAngle", "imageEditor.filter.motionBlurAngleValue",
     &S::filterMotionBlurAngleDegrees, NILT_LIMITS(motionBlurAngleDegrees), R::integer, 54, "image-editor-filter-motion-blur-angle", I::row},
    {F::motionBlur, {}, "imageEditor.filter.motionBlurDistance", "imageEditor.filter.motionBlurDistanceValue",
     &S::filterMotionBlurDistance, NILT_LIMITS(motionBlurDistance), R::integer, 54, "image-editor-filter-motion-blur-distance", I::row},
    {F::unsharpMask, {}, "imageEditor.filter.unsharpAmount", "imageEditor.filter.unsharpAmountValue",
     &S::effectiveFilterUnsharpAmountPercent, NILT_LIMITS(unsharpAmountPercent), R::integer, 54, "image-editor-filter-unsharp-amount", I::row},
    {F::unsharpMask, {}, "imageEditor.filter.unsharpRadius", "imageEditor.filter.unsharpRadiusValue",
     &S::effectiveFilterUnsharpRadiusPixels, NILT_LIMITS(unsharpRadiusPixels), R::oneDecimal, 44, "image-editor-filter-unsharp-radius", I::row},
    {F::unsharpMask, {}, "imageEditor.filter.unsharpThreshold", "imageEditor.filter.unsharpThresholdValue",
     &S::effectiveFilterUnsharpThresholdLevels, NILT_LIMITS(unsharpThresholdLevels), R::integer, 44, "image-editor-filter-unsharp-threshold", I::row},
    {F::highPass, {}, "imageEditor.filter.highPassRadius", "imageEditor.filter.highPassRadiusValue",
     &S::filterHighPassRadius, NILT_LIMITS(highPassRadius), R::integer, 54, "image-editor-filter-high-pass-radius", I::row},
    {F::minimum, F::maximum, "imageEditor.filter.morphologyRadius", "imageEditor.filter.morphologyRadiusValue",
     &S::filterMorphologyRadius, NILT_LIMITS(morphologyRadius), R::integer, 54, "image-editor-filter-morphology-radius", I::row},
    {F::emboss, {}, "imageEditor.filter.embossAngle", "imageEditor.filter.embossAngleValue",
     &S::filterEmbossAngleDegrees, NILT_LIMITS(embossAngleDegrees), R::integer, 54, "image-editor-filter-emboss-angle", I::row},
    {F::emboss, {}, "imageEditor.filter.embossHeight", "imageEditor.filter.embossHeightValue",
     &S::filterEmbossHeight, NILT_LIMITS(embossHeight), R::integer, 54, "image-editor-filter-emboss-height", I::row},
    {F::emboss, {}, "imageEditor.filter.embossAmount", "imageEditor.filter.embossAmountValue",
     &S::filterIntensity, 0, 1, 0.05, R::integerTimes100, 54, "image-editor-filter-emboss-amount", I::row},
    {F::liquifyPush, {}, "imageEditor.filter.liquifyPushX", "imageEditor.filter.liquifyPushValue",
     &S::effectiveFilterLiquifyPushXPixels, NILT_LIMITS(liquifyPushXPixels), R::signedInteger, 44, "image-editor-filter-liquify-push-x-pixels", I::slider},
    {F::liquifyPush, {}, "imageEditor.filter.liquifyPushY", "imageEditor.filter.liquifyPushValue",
     &S::effectiveFilterLiquifyPushYPixels, NILT_LIMITS(liquifyPushYPixels), R::signedInteger, 44, "image-editor-filter-liquify-push-y-pixels", I::slider},
    {F::liquifyTwirl, {}, "imageEditor.filter.liquifyTwirlAngle", "imageEditor.filter.liquifyTwirlValue",
     &S::effectiveFilterLiquifyTwirlAngleDegrees, NILT_LIMITS(liquifyTwirlAngleDegrees), R::signedInteger, 44, "image-editor-filter-liquify-twirl-angle", I::slider},
    {F::liquifyPuckerBloat, {}, "imageEditor.filter.liquifyBulgeAmount", "imageEditor.filter.liquifyBulgeValue",
     &S::effectiveFilterLiquifyBulgeAmountPercent, NILT_LIMITS(liquifyBulgeAmountPercent), R::signedInteger, 44, "image-editor-filter-liquify-bulge-amount", I::slider},
    {F::offset, {}, "imageEditor.filter.offsetX", "imageEditor.filter.offsetValue",
     &S::effectiveFilterOffsetXPixels, NILT_LIMITS(offsetXPixels), R::signedInteger, 44, "image-editor-filter-offset-x-pixels", I::slider},
    {F::offset, {}, "imageEditor.filter.offsetY", "imageEditor.filter.offsetValue",
     &S::effectiveFilterOffsetYPixels, NILT_LIMITS(offsetYPixels), R::signedInteger, 44, "image-editor-filter-offset-y-pixels", I::slider},
    {F::wave, {}, "imageEditor.filter.waveAmplitude", "imageEditor.filter.waveAmplitudeValue",
     &S::effectiveFilterWaveAmplitudePercent, NILT_LIMITS(waveAmplitudePercent), R::signedInteger, 44, "image-editor-filter-wave-amplitude", I::slider},
    {F::wave, {}, "imageEditor.filter.waveFrequency", "imageEditor.filter.waveFrequencyValue",
     &S::filterWaveFrequency, NILT_LIMITS(waveFrequency), R::integerTimes100, 44, nullptr, I::none},
    {F::ripple, {}, "imageEditor.filter.rippleAmount", "imageEditor.filter.rippleAmountValue",
     &S::effectiveFilterRippleAmountPercent, NILT_LIMITS(rippleAmountPercent), R::signedInteger, 44, "image-editor-filter-ripple-amount", I::slider},
    {F::ripple, {}, "imageEditor.filter.rippleFrequency", "imageEditor.filter.rippleFrequencyValue",
     &S::filterRippleFrequency, NILT_LIMITS(rippleFrequency), R::integerTimes100, 44, nullptr, I::none},
    {F::pinch, {}, "imageEditor.filter.pinchAmount", "imageEditor.filter.pinchAmountValue",
     &S::effectiveFilterPinchAmountPercent, NILT_LIMITS(pinchAmountPercent), R::signedInteger, 52, "image-editor-filter-pinch-amount", I::row},
    {F::spherize, {}, "imageEditor.filter.spherizeAmount", "imageEditor.filter.spherizeAmountValue",
     &S::effectiveFilterSpherizeAmountPercent, NILT_LIMITS(spherizeAmountPercent), R::signedInteger, 52, "image-editor-filter-spherize-amount", I::row},
    {F::lensCorrection, {}, "imageEditor.filter.lensDistortion", "imageEditor.filter.lensDistortionValue",
     &S::effectiveFilterLensDistortionAmountPercent, NILT_LIMITS(lensDistortionAmountPercent), R::signedInteger, 52, "image-editor-filter-lens-distortion-amount", I::row},
};

#undef NILT_LIMITS

} // namespace

std::span<const Row> allRows() { return rows; }

std::vector<const Row*> rowsFor(ImageEditorFilter filter)
{
    std::vector<const Row*> found;
    for (const Row& row : rows) {
        if (row.filter == filter || row.alsoFilter == filter)
            found.push_back(&row);
    }
    return found;
}

bool isDistortionFilter(ImageEditorFilter filter)
{
    switch (filter) {
    case F::wave:
    case F::ripple:
    case F::pinch:
    case F::spherize:
    case F::lensCorrection:
        return true;
    default:
        return false;
    }
}

double value(const Row& row, const ImageEditorFilterControlsState& controls)
{
    return std::visit([&](auto member) -> double { return (controls.*member).get(); }, row.binding);
}

void setValue(const Row& row, ImageEditorFilterControlsState& controls, double value)
{
    std::visit([&](auto member) { controls.*member = value; }, row.binding);
}

QString valueText(const Row& row, double value)
{
    const QString key = QLatin1String(row.valueKey);
    switch (row.rule) {
    case R::integer:
        return L10n::format(key, qint64(ImageEditorInspectorNumbers::displayedInteger(value)));
    case R::integerTimes100:
        return L10n::format(key, qint64(ImageEditorInspectorNumbers::displayedScaledInteger(value, 100)));
    case R::oneDecimal:
        return L10n::format(key, QString::asprintf("%.1f", value));
    case R::signedInteger:
        return L10n::format(key,
                            QString::asprintf("%+lld", static_cast<long long>(ImageEditorInspectorNumbers::displayedInteger(value))));
    }
    return {};
}

} // namespace nilt::ImageEditorFilterParameterRows
