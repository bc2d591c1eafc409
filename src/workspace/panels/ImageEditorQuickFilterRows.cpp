#include "workspace/panels/ImageEditorQuickFilterRows.h"

#include "document/filters/ImageEditorFilterSettings.h"
#include "editor/state/ImageEditorFilterControlsState.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorQuickFilterRows {
namespace {

using State = ImageEditorFilterControlsState;

// Accessors of one control of the filter state, plain or derived.
#define NILT_PLAIN(member) [](const State& s) { return s.member.get(); }, [](State& s, double v) { s.member = v; }
#define NILT_EFFECTIVE(member)                                                                                         \
    [](const State& s) { return s.member.get(); }, [](State& s, double v) { s.member.set(v); }

Row slider(const char* label, const char* value, Argument argument, double (*read)(const State&),
           void (*write)(State&, double), const NumberSetting& setting, int width, const char* identifier)
{
    return Row{Kind::slider,
               QLatin1String(label),
               value ? QString::fromLatin1(value) : QString(),
               argument,
               read,
               write,
               setting.edited.lower,
               setting.edited.upper,
               setting.step,
               width,
               QLatin1String(identifier)};
}

Row axis(const char* name, const char* value, double (*read)(const State&), void (*write)(State&, double),
         const NumberSetting& setting, const char* identifier)
{
    return Row{Kind::axis,
               QLatin1String(name),
               QLatin1String(value),
               Argument::signedWhole,
               read,
               write,
               setting.edited.lower,
               setting.edited.upper,
               setting.step,
               62,
               QLatin1String(identifier)};
}

} // namespace

std::vector<Row> rows(ImageEditorFilter filter)
{
    using F = ImageEditorFilter;
    namespace Fields = ImageEditorFilterSettingFields;
    switch (filter) {
    case F::gaussianBlur:
        return {slider("imageEditor.filter.gaussianBlurRadius", "imageEditor.filter.gaussianBlurRadiusValue",
                       Argument::oneDecimal, NILT_EFFECTIVE(effectiveFilterGaussianBlurRadius),
                       Fields::gaussianBlurRadius, 64, "image-editor-filter-quick-gaussian-blur-radius")};
    case F::sharpen:
        return {slider("imageEditor.filter.unsharpAmount", "imageEditor.filter.unsharpAmountValue", Argument::whole,
                       NILT_EFFECTIVE(effectiveFilterSharpenAmountPercent), Fields::sharpenAmountPercent, 52,
                       "image-editor-filter-quick-sharpen-amount")};
    case F::pixelate:
        return {slider("imageEditor.filter.pixelateCellSize", "imageEditor.filter.pixelateCellSizeValue",
                       Argument::whole, NILT_PLAIN(filterPixelateCellSize), Fields::pixelateCellSize, 52,
                       "image-editor-filter-quick-pixelate-cell-size")};
    case F::motionBlur:
        return {slider("imageEditor.filter.motionBlurDistance", "imageEditor.filter.motionBlurDistanceValue",
                       Argument::whole, NILT_PLAIN(filterMotionBlurDistance), Fields::motionBlurDistance, 62,
                       "image-editor-filter-quick-motion-blur-distance")};
    case F::addNoise:
        return {slider("imageEditor.filter.addNoiseAmount", "imageEditor.filter.addNoiseAmountValue",
                       Argument::oneDecimal, NILT_EFFECTIVE(effectiveFilterAddNoiseAmountPercent),
                       Fields::addNoiseAmountPercent, 62, "image-editor-filter-quick-add-noise-amount")};
    case F::median:
        return {slider("imageEditor.option.strength", nullptr, Argument::percent, NILT_PLAIN(filterIntensity),
                       numberSetting(0, 1, 0.05), 36, "image-editor-filter-quick-median-strength")};
    case F::unsharpMask:
        return {slider("imageEditor.filter.unsharpAmount", "imageEditor.filter.unsharpAmountValue", Argument::whole,
                       NILT_EFFECTIVE(effectiveFilterUnsharpAmountPercent), Fields::unsharpAmountPercent, 52,
                       "image-editor-filter-quick-unsharp-amount")};
    case F::highPass:
        return {slider("imageEditor.filter.highPassRadius", "imageEditor.filter.highPassRadiusValue", Argument::whole,
                       NILT_PLAIN(filterHighPassRadius), Fields::highPassRadius, 62,
                       "image-editor-filter-quick-high-pass-radius")};
    case F::emboss:
        return {slider("imageEditor.filter.embossHeight", "imageEditor.filter.embossHeightValue", Argument::whole,
                       NILT_PLAIN(filterEmbossHeight), Fields::embossHeight, 52,
                       "image-editor-filter-quick-emboss-height")};
    case F::findEdges:
        return {Row{.kind = Kind::text,
                    .labelKey = QStringLiteral("imageEditor.filter.noAdjustableParameters"),
                    .identifier = QStringLiteral("image-editor-filter-quick-no-adjustable-parameters")}};
    case F::minimum:
    case F::maximum:
        return {slider("imageEditor.filter.morphologyRadius", "imageEditor.filter.morphologyRadiusValue",
                       Argument::whole, NILT_PLAIN(filterMorphologyRadius), Fields::morphologyRadius, 52,
                       "image-editor-filter-quick-morphology-radius")};
    case F::oilPaint:
        return {slider("imageEditor.filter.oilPaintRadius", "imageEditor.filter.oilPaintRadiusValue", Argument::whole,
                       NILT_PLAIN(filterOilPaintRadius), Fields::oilPaintRadius, 52,
                       "image-editor-filter-quick-oil-paint-radius")};
    case F::vignette:
        return {slider("imageEditor.filter.vignetteAmount", "imageEditor.filter.vignetteAmountValue",
                       Argument::signedWhole, NILT_EFFECTIVE(effectiveFilterVignetteAmountPercent),
                       Fields::vignetteAmountPercent, 52, "image-editor-filter-quick-vignette-amount")};
    case F::offset:
        return {axis("imageEditor.filter.offsetX", "imageEditor.filter.offsetValue",
                     NILT_EFFECTIVE(effectiveFilterOffsetXPixels), Fields::offsetXPixels,
                     "image-editor-filter-quick-offset-x-pixels"),
                axis("imageEditor.filter.offsetY", "imageEditor.filter.offsetValue",
                     NILT_EFFECTIVE(effectiveFilterOffsetYPixels), Fields::offsetYPixels,
                     "image-editor-filter-quick-offset-y-pixels")};
    case F::wave:
        return {slider("imageEditor.filter.waveAmplitude", "imageEditor.filter.waveAmplitudeValue",
                       Argument::signedWhole, NILT_EFFECTIVE(effectiveFilterWaveAmplitudePercent),
                       Fields::waveAmplitudePercent, 52, "image-editor-filter-quick-wave-amplitude")};
    case F::ripple:
        return {slider("imageEditor.filter.rippleAmount", "imageEditor.filter.rippleAmountValue", Argument::signedWhole,
                       NILT_EFFECTIVE(effectiveFilterRippleAmountPercent), Fields::rippleAmountPercent, 52,
                       "image-editor-filter-quick-ripple-amount")};
    case F::pinch:
        return {slider("imageEditor.filter.pinchAmount", "imageEditor.filter.pinchAmountValue", Argument::signedWhole,
                       NILT_EFFECTIVE(effectiveFilterPinchAmountPercent), Fields::pinchAmountPercent, 52,
                       "image-editor-filter-quick-pinch-amount")};
    case F::spherize:
        return {slider("imageEditor.filter.spherizeAmount", "imageEditor.filter.spherizeAmountValue",
                       Argument::signedWhole, NILT_EFFECTIVE(effectiveFilterSpherizeAmountPercent),
                       Fields::spherizeAmountPercent, 52, "image-editor-filter-quick-spherize-amount")};
    case F::lensCorrection:
        return {slider("imageEditor.filter.lensDistortion", "imageEditor.filter.lensDistortionValue",
                       Argument::signedWhole, NILT_EFFECTIVE(effectiveFilterLensDistortionAmountPercent),
                       Fields::lensDistortionAmountPercent, 52, "image-editor-filter-quick-lens-distortion-amount")};
    case F::liquifyPush:
        return {axis("imageEditor.filter.liquifyPushX", "imageEditor.filter.liquifyPushValue",
                     NILT_EFFECTIVE(effectiveFilterLiquifyPushXPixels), Fields::liquifyPushXPixels,
                     "image-editor-filter-quick-liquify-push-x-pixels"),
                axis("imageEditor.filter.liquifyPushY", "imageEditor.filter.liquifyPushValue",
                     NILT_EFFECTIVE(effectiveFilterLiquifyPushYPixels), Fields::liquifyPushYPixels,
                     "image-editor-filter-quick-liquify-push-y-pixels")};
    case F::liquifyTwirl:
        return {slider("imageEditor.filter.liquifyTwirlAngle", "imageEditor.filter.liquifyTwirlValue",
                       Argument::signedWhole, NILT_EFFECTIVE(effectiveFilterLiquifyTwirlAngleDegrees),
                       Fields::liquifyTwirlAngleDegrees, 52, "image-editor-filter-quick-liquify-twirl-angle")};
    case F::liquifyPuckerBloat:
        return {slider("imageEditor.filter.liquifyBulgeAmount", "imageEditor.filter.liquifyBulgeValue",
                       Argument::signedWhole, NILT_EFFECTIVE(effectiveFilterLiquifyBulgeAmountPercent),
                       Fields::liquifyBulgeAmountPercent, 52, "image-editor-filter-quick-liquify-bulge-amount")};
    }
    return {};
}

#undef NILT_PLAIN
#undef NILT_EFFECTIVE

QString valueText(const Row& row, double value)
{
    // A derived value may be anything a damaged setting gives; texts show a
    // number, never an integer conversion of NaN.
    if (!std::isfinite(value))
        value = 0;
    const double rounded = std::clamp(std::round(value), -1e15, 1e15);
    switch (row.argument) {
    case Argument::whole:
        return L10n::format(row.valueKey, qint64(rounded));
    case Argument::oneDecimal:
        return L10n::format(row.valueKey, QString::asprintf("%.1f", value));
    case Argument::signedWhole:
        return L10n::format(row.valueKey, QString::asprintf("%+lld", static_cast<long long>(rounded)));
    case Argument::percent:
        return QStringLiteral("%1%").arg(qint64(std::clamp(std::round(value * 100), -1e15, 1e15)));
    }
    return {};
}

int positionCount(const Row& row) { return int(std::lround((row.maximum - row.minimum) / row.step)); }

int position(const Row& row, double value)
{
    if (!std::isfinite(value))
        return 0;
    const double steps = std::round((std::clamp(value, row.minimum, row.maximum) - row.minimum) / row.step);
    return int(steps);
}

double valueAtPosition(const Row& row, int position)
{
    const int clamped = std::clamp(position, 0, positionCount(row));
    // Rounded to 1e-9 so tenths land on their decimal value.
    return std::round((row.minimum + clamped * row.step) * 1e9) / 1e9;
}

} // namespace nilt::ImageEditorQuickFilterRows
