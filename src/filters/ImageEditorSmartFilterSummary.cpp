#include "filters/ImageEditorSmartFilterSummary.h"

#include "document/ImageEditorDocument.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/Numeric.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

using L10n::Argument;

// A canvas size read from a file may be anything; a product of it must
// neither overflow nor turn NaN into an integer.
qint64 wholeNumber(double value) { return clampedIntegral<qint64>(roundHalfAwayFromZero(value)); }

Argument integerArgument(double value) { return wholeNumber(value); }

Argument oneDecimal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("—");
    return QString::asprintf("%.1f", value);
}

Argument signedInteger(double value) { return QString::asprintf("%+lld", static_cast<long long>(wholeNumber(value))); }

QString item(const char* key, const QString& filterTitle, std::vector<Argument> values)
{
    values.insert(values.begin(), filterTitle);
    return L10n::formatList(QLatin1String(key), values);
}

QString genericItem(const QString& filterTitle, double intensity)
{
    return item("imageEditor.properties.smartFilterItem", filterTitle, {integerArgument(intensity * 100)});
}

QString kindItem(const ImageEditorViewModel& viewModel, const ImageEditorSmartFilter& filter)
{
    const QString name = title(filter.kind);
    const double i = filter.clampedIntensity();
    const ImageEditorFilterSettings s = filter.resolvedSettings();
    const ImageEditorDocument& document = viewModel.document.get();
    switch (filter.kind) {
    case ImageEditorFilter::gaussianBlur:
        if (!s.gaussianBlurRadius)
            return genericItem(name, i);
        return item(filter.appliesToBackdrop ? "imageEditor.properties.smartFilterBackgroundBlurItem"
                                             : "imageEditor.properties.smartFilterGaussianBlurItem",
                    name, {oneDecimal(*s.gaussianBlurRadius)});
    case ImageEditorFilter::sharpen:
        return item("imageEditor.properties.smartFilterItem", name,
                    {integerArgument(s.sharpenAmountPercent.value_or(i * 150))});
    case ImageEditorFilter::pixelate:
        if (!s.pixelateCellSize)
            return genericItem(name, i);
        return item("imageEditor.properties.smartFilterPixelateItem", name, {integerArgument(*s.pixelateCellSize)});
    case ImageEditorFilter::motionBlur:
        if (!s.motionBlurAngleDegrees || !s.motionBlurDistance)
            return genericItem(name, i);
        return item("imageEditor.properties.smartFilterMotionBlurItem", name,
                    {integerArgument(*s.motionBlurAngleDegrees), integerArgument(*s.motionBlurDistance)});
    case ImageEditorFilter::addNoise:
        return item("imageEditor.properties.smartFilterAddNoiseItem", name,
                    {oneDecimal(s.addNoiseAmountPercent.value_or(i * 100)),
                     title(s.addNoiseDistribution.value_or(ImageEditorAddNoiseDistribution::uniform)),
                     L10n::string(s.addNoiseMonochromatic.value_or(true)
                                      ? QStringLiteral("imageEditor.filter.addNoiseMonochromatic")
                                      : QStringLiteral("imageEditor.filter.addNoiseColor"))});
    case ImageEditorFilter::median:
        return genericItem(name, i);
    case ImageEditorFilter::unsharpMask:
        return item("imageEditor.properties.smartFilterUnsharpItem", name,
                    {integerArgument(s.unsharpAmountPercent.value_or(std::clamp(i * 180 + 60, 1.0, 500.0))),
                     oneDecimal(s.unsharpRadiusPixels.value_or(s.unsharpRadius)),
                     integerArgument(s.unsharpThresholdLevels.value_or(s.unsharpThreshold * 255))});
    case ImageEditorFilter::highPass: {
        const double radius = s.highPassRadius.value_or(i * 9 + 1);
        if (s.highPassGainPercent)
            return item("imageEditor.properties.smartFilterHighPassRadiusItem", name, {integerArgument(radius)});
        return item("imageEditor.properties.smartFilterHighPassItem", name,
                    {integerArgument(i * 100), integerArgument(radius)});
    }
    case ImageEditorFilter::emboss:
        if (!s.embossAngleDegrees || !s.embossHeight)
            return genericItem(name, i);
        return item(
            "imageEditor.properties.smartFilterEmbossItem", name,
            {integerArgument(i * 100), integerArgument(*s.embossAngleDegrees), integerArgument(*s.embossHeight)});
    case ImageEditorFilter::findEdges:
        return i == 1 ? name : genericItem(name, i);
    case ImageEditorFilter::minimum:
    case ImageEditorFilter::maximum:
        return item("imageEditor.properties.smartFilterMorphologyItem", name,
                    {integerArgument(s.morphologyRadius.value_or(i * 4 + 1))});
    case ImageEditorFilter::oilPaint:
        return item("imageEditor.properties.smartFilterOilPaintItem", name,
                    {integerArgument(s.oilPaintRadius.value_or(i * 5 + 1)),
                     integerArgument(s.oilPaintTonalLevels.value_or(18 - i * 10)),
                     oneDecimal(s.oilPaintStylization.value_or(10)), oneDecimal(s.oilPaintCleanliness.value_or(0)),
                     oneDecimal(s.oilPaintBristleDetail.value_or(0)), oneDecimal(s.oilPaintShine.value_or(0)),
                     integerArgument(s.oilPaintLightingAngleDegrees.value_or(135)),
                     L10n::string(s.oilPaintLightingEnabled.value_or(true)
                                      ? QStringLiteral("imageEditor.filter.oilPaintLightingOn")
                                      : QStringLiteral("imageEditor.filter.oilPaintLightingOff"))});
    case ImageEditorFilter::vignette:
        return item("imageEditor.properties.smartFilterVignetteItem", name,
                    {signedInteger(s.vignetteAmountPercent.value_or(i * -85)),
                     integerArgument(s.vignetteMidpoint ? *s.vignetteMidpoint * 100 : 28)});
    case ImageEditorFilter::offset:
        return item("imageEditor.properties.smartFilterOffsetItem", name,
                    {signedInteger(s.offsetXPixels.value_or(i * s.offsetX * document.canvasSize.width() * 0.5)),
                     signedInteger(s.offsetYPixels.value_or(i * s.offsetY * document.canvasSize.height() * 0.5)),
                     title(s.offsetUndefinedAreaMode)});
    case ImageEditorFilter::wave:
        return item("imageEditor.properties.smartFilterWaveItem", name,
                    {signedInteger(s.waveAmplitudePercent.value_or(i * s.waveAmplitude * 100)),
                     integerArgument(s.waveFrequency * 100)});
    case ImageEditorFilter::ripple:
        return item("imageEditor.properties.smartFilterRippleItem", name,
                    {signedInteger(s.rippleAmountPercent.value_or(i * s.rippleAmount * 100)),
                     integerArgument(s.rippleFrequency * 100)});
    case ImageEditorFilter::pinch:
        return item("imageEditor.properties.smartFilterPinchItem", name,
                    {signedInteger(s.pinchAmountPercent.value_or(i * s.pinchAmount * 100))});
    case ImageEditorFilter::spherize:
        return item("imageEditor.properties.smartFilterSpherizeItem", name,
                    {signedInteger(s.spherizeAmountPercent.value_or(i * s.spherizeAmount * 100))});
    case ImageEditorFilter::lensCorrection:
        return item("imageEditor.properties.smartFilterLensCorrectionItem", name,
                    {signedInteger(s.lensDistortionAmountPercent.value_or(i * s.lensDistortion * 100))});
    case ImageEditorFilter::liquifyPush: {
        const std::optional<ImageEditorLayer> layer = document.selectedLayer();
        const QSizeF size = layer ? layer->image.size : document.canvasSize;
        const double base = std::max(std::min(size.width(), size.height()) * 0.45, 2.0) * 0.42;
        return item("imageEditor.properties.smartFilterLiquifyPushItem", name,
                    {signedInteger(s.liquifyPushXPixels.value_or(i * base * s.liquifyPushX)),
                     signedInteger(s.liquifyPushYPixels.value_or(i * base * s.liquifyPushY))});
    }
    case ImageEditorFilter::liquifyTwirl:
        return item("imageEditor.properties.smartFilterLiquifyTwirlItem", name,
                    {signedInteger(s.liquifyTwirlAngleDegrees.value_or(i * s.liquifyTwirlAngle * 270))});
    case ImageEditorFilter::liquifyPuckerBloat:
        return item("imageEditor.properties.smartFilterLiquifyPuckerBloatItem", name,
                    {signedInteger(s.liquifyBulgeAmountPercent.value_or(i * s.liquifyBulgeAmount * 100))});
    }
    return genericItem(name, i);
}

} // namespace

QString smartFilterSummaryItem(const ImageEditorViewModel& viewModel, const ImageEditorSmartFilter& filter)
{
    const QString text = kindItem(viewModel, filter);
    if (!filter.isEnabled)
        return L10n::format(QStringLiteral("imageEditor.properties.smartFilterDisabled"), text);
    return text;
}

QString smartFilterSummary(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    if (!layer || layer->smartFilters.empty())
        return L10n::string(QStringLiteral("imageEditor.properties.smartFiltersEmpty"));
    QStringList items;
    for (const ImageEditorSmartFilter& filter : layer->smartFilters)
        items.push_back(smartFilterSummaryItem(viewModel, filter));
    return items.join(L10n::string(QStringLiteral("imageEditor.properties.smartFilterSeparator")));
}

} // namespace nilt
