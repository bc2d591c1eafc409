#include "workspace/inspector/ImageEditorFilterParameterRows.h"

#include "platform/L10n.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"

#include <algorithm>

namespace nilt::ImageEditorFilterParameterRows {
namespace {

using F = ImageEditorFilter;
using S = ImageEditorFilterControlsState;
using R = ValueRule;
using I = IdentifierPlacement;

const Row rows[] = {
    {F::gaussianBlur, {}, "imageEditor.filter.gaussianBlurRadius", "imageEditor.filter.gaussianBlurRadiusValue",
     &S::effectiveFilterGaussianBlurRadius, 0.1, 1000, 0.1, R::oneDecimal, 60, "image-editor-filter-gaussian-blur-radius", I::row},
    {F::sharpen, {}, "imageEditor.filter.unsharpAmount", "imageEditor.filter.unsharpAmountValue",
     &S::effectiveFilterSharpenAmountPercent, 0, 200, 1, R::integer, 54, "image-editor-filter-sharpen-amount", I::row},
    {F::pixelate, {}, "imageEditor.filter.pixelateCellSize", "imageEditor.filter.pixelateCellSizeValue",
     &S::filterPixelateCellSize, 2, 200, 1, R::integer, 54, "image-editor-filter-pixelate-cell-size", I::row},
    {F::addNoise, {}, "imageEditor.filter.addNoiseAmount", "imageEditor.filter.addNoiseAmountValue",
     &S::effectiveFilterAddNoiseAmountPercent, 0.1, 400, 0.1, R::oneDecimal, 62, "image-editor-filter-add-noise-amount", I::row},
    {F::vignette, {}, "imageEditor.filter.vignetteAmount", "imageEditor.filter.vignetteAmountValue",
     &S::effectiveFilterVignetteAmountPercent, -100, 100, 1, R::signedInteger, 52, "image-editor-filter-vignette-amount", I::row},
    {F::vignette, {}, "imageEditor.filter.vignetteMidpoint", "imageEditor.filter.vignetteMidpointValue",
     &S::filterVignetteMidpoint, 0, 0.95, 0.01, R::integerTimes100, 48, "image-editor-filter-vignette-midpoint", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintRadius", "imageEditor.filter.oilPaintRadiusValue",
     &S::filterOilPaintRadius, 1, 10, 1, R::integer, 48, "image-editor-filter-oil-paint-radius", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintTonalLevels", "imageEditor.filter.oilPaintTonalLevelsValue",
     &S::filterOilPaintTonalLevels, 6, 18, 1, R::integer, 48, "image-editor-filter-oil-paint-tonal-levels", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintStylization", "imageEditor.filter.oilPaintStylizationValue",
     &S::filterOilPaintStylization, 0, 10, 0.1, R::oneDecimal, 48, "image-editor-filter-oil-paint-stylization", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintCleanliness", "imageEditor.filter.oilPaintCleanlinessValue",
     &S::filterOilPaintCleanliness, 0, 10, 0.1, R::oneDecimal, 48, "image-editor-filter-oil-paint-cleanliness", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintBristleDetail", "imageEditor.filter.oilPaintBristleDetailValue",
     &S::filterOilPaintBristleDetail, 0, 10, 0.1, R::oneDecimal, 48, "image-editor-filter-oil-paint-bristle-detail", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintShine", "imageEditor.filter.oilPaintShineValue",
     &S::filterOilPaintShine, 0, 10, 0.1, R::oneDecimal, 48, "image-editor-filter-oil-paint-shine", I::row},
    {F::oilPaint, {}, "imageEditor.filter.oilPaintLightingAngle", "imageEditor.filter.oilPaintLightingAngleValue",
     &S::filterOilPaintLightingAngleDegrees, -180, 180, 1, R::integer, 48, "image-editor-filter-oil-paint-lighting-angle", I::row},
    {F::motionBlur, {}, "imageEditor.filter.motionBlurAngle", "imageEditor.filter.motionBlurAngleValue",
     &S::filterMotionBlurAngleDegrees, -180, 180, 1, R::integer, 54, "image-editor-filter-motion-blur-angle", I::row},
    {F::motionBlur, {}, "imageEditor.filter.motionBlurDistance", "imageEditor.filter.motionBlurDistanceValue",
     &S::filterMotionBlurDistance, 1, 999, 1, R::integer, 54, "image-editor-filter-motion-blur-distance", I::row},
    {F::unsharpMask, {}, "imageEditor.filter.unsharpAmount", "imageEditor.filter.unsharpAmountValue",
     &S::effectiveFilterUnsharpAmountPercent, 1, 500, 1, R::integer, 54, "image-editor-filter-unsharp-amount", I::row},
    {F::unsharpMask, {}, "imageEditor.filter.unsharpRadius", "imageEditor.filter.unsharpRadiusValue",
     &S::effectiveFilterUnsharpRadiusPixels, 0.1, 250, 0.1, R::oneDecimal, 44, "image-editor-filter-unsharp-radius", I::row},
    {F::unsharpMask, {}, "imageEditor.filter.unsharpThreshold", "imageEditor.filter.unsharpThresholdValue",
     &S::effectiveFilterUnsharpThresholdLevels, 0, 255, 1, R::integer, 44, "image-editor-filter-unsharp-threshold", I::row},
    {F::highPass, {}, "imageEditor.filter.highPassRadius", "imageEditor.filter.highPassRadiusValue",
     &S::filterHighPassRadius, 1, 1000, 1, R::integer, 54, "image-editor-filter-high-pass-radius", I::row},
    {F::minimum, F::maximum, "imageEditor.filter.morphologyRadius", "imageEditor.filter.morphologyRadiusValue",
     &S::filterMorphologyRadius, 1, 256, 1, R::integer, 54, "image-editor-filter-morphology-radius", I::row},
    {F::emboss, {}, "imageEditor.filter.embossAngle", "imageEditor.filter.embossAngleValue",
     &S::filterEmbossAngleDegrees, -180, 180, 1, R::integer, 54, "image-editor-filter-emboss-angle", I::row},
    {F::emboss, {}, "imageEditor.filter.embossHeight", "imageEditor.filter.embossHeightValue",
     &S::filterEmbossHeight, 1, 10, 1, R::integer, 54, "image-editor-filter-emboss-height", I::row},
    {F::emboss, {}, "imageEditor.filter.embossAmount", "imageEditor.filter.embossAmountValue",
     &S::filterIntensity, 0, 1, 0.05, R::integerTimes100, 54, "image-editor-filter-emboss-amount", I::row},
    {F::liquifyPush, {}, "imageEditor.filter.liquifyPushX", "imageEditor.filter.liquifyPushValue",
     &S::effectiveFilterLiquifyPushXPixels, -9999, 9999, 1, R::signedInteger, 44, "image-editor-filter-liquify-push-x-pixels", I::slider},
    {F::liquifyPush, {}, "imageEditor.filter.liquifyPushY", "imageEditor.filter.liquifyPushValue",
     &S::effectiveFilterLiquifyPushYPixels, -9999, 9999, 1, R::signedInteger, 44, "image-editor-filter-liquify-push-y-pixels", I::slider},
    {F::liquifyTwirl, {}, "imageEditor.filter.liquifyTwirlAngle", "imageEditor.filter.liquifyTwirlValue",
     &S::effectiveFilterLiquifyTwirlAngleDegrees, -999, 999, 1, R::signedInteger, 44, "image-editor-filter-liquify-twirl-angle", I::slider},
    {F::liquifyPuckerBloat, {}, "imageEditor.filter.liquifyBulgeAmount", "imageEditor.filter.liquifyBulgeValue",
     &S::effectiveFilterLiquifyBulgeAmountPercent, -100, 100, 1, R::signedInteger, 44, "image-editor-filter-liquify-bulge-amount", I::slider},
    {F::offset, {}, "imageEditor.filter.offsetX", "imageEditor.filter.offsetValue",
     &S::effectiveFilterOffsetXPixels, -9999, 9999, 1, R::signedInteger, 44, "image-editor-filter-offset-x-pixels", I::slider},
    {F::offset, {}, "imageEditor.filter.offsetY", "imageEditor.filter.offsetValue",
     &S::effectiveFilterOffsetYPixels, -9999, 9999, 1, R::signedInteger, 44, "image-editor-filter-offset-y-pixels", I::slider},
    {F::wave, {}, "imageEditor.filter.waveAmplitude", "imageEditor.filter.waveAmplitudeValue",
     &S::effectiveFilterWaveAmplitudePercent, -100, 100, 1, R::signedInteger, 44, "image-editor-filter-wave-amplitude", I::slider},
    {F::wave, {}, "imageEditor.filter.waveFrequency", "imageEditor.filter.waveFrequencyValue",
     &S::filterWaveFrequency, 0, 1, 0.05, R::integerTimes100, 44, nullptr, I::none},
    {F::ripple, {}, "imageEditor.filter.rippleAmount", "imageEditor.filter.rippleAmountValue",
     &S::effectiveFilterRippleAmountPercent, -100, 100, 1, R::signedInteger, 44, "image-editor-filter-ripple-amount", I::slider},
    {F::ripple, {}, "imageEditor.filter.rippleFrequency", "imageEditor.filter.rippleFrequencyValue",
     &S::filterRippleFrequency, 0, 1, 0.05, R::integerTimes100, 44, nullptr, I::none},
    {F::pinch, {}, "imageEditor.filter.pinchAmount", "imageEditor.filter.pinchAmountValue",
     &S::effectiveFilterPinchAmountPercent, -100, 100, 1, R::signedInteger, 52, "image-editor-filter-pinch-amount", I::row},
    {F::spherize, {}, "imageEditor.filter.spherizeAmount", "imageEditor.filter.spherizeAmountValue",
     &S::effectiveFilterSpherizeAmountPercent, -100, 100, 1, R::signedInteger, 52, "image-editor-filter-spherize-amount", I::row},
    {F::lensCorrection, {}, "imageEditor.filter.lensDistortion", "imageEditor.filter.lensDistortionValue",
     &S::effectiveFilterLensDistortionAmountPercent, -100, 100, 1, R::signedInteger, 52, "image-editor-filter-lens-distortion-amount", I::row},
};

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
