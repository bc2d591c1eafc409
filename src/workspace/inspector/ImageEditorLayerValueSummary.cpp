#include "workspace/inspector/ImageEditorLayerValueSummary.h"

#include "document/ImageEditorLayer.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentKernels.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include <cstdint>

namespace nilt {
namespace {

using ImageEditorInspectorNumbers::displayedInteger;

qint64 rounded(double value) { return qint64(displayedInteger(value)); }
qint64 percent(double value) { return qint64(ImageEditorInspectorNumbers::displayedScaledInteger(value, 100)); }
qint64 level(double value) { return qint64(ImageEditorInspectorNumbers::displayedScaledInteger(value, 255)); }

// "%.2f" and "%.1f" without a locale: a point, whatever the language.
QString twoDecimals(double value) { return QString::asprintf("%.2f", value); }
QString oneDecimal(double value) { return QString::asprintf("%.1f", value); }

QString key(const char* name) { return QLatin1String(name); }
const QString separator = QStringLiteral(" \u00B7 ");

// NaN is different from everything, as the comparisons with 0 and 1 want.
bool is(double value, double expected) { return value == expected; }

QString channelTitle(const char* channel, const char* prefix)
{
    return L10n::string(QLatin1String(prefix) + QLatin1String(channel));
}

QString levelsSummary(const ImageEditorAdjustmentSettings& s)
{
    QStringList parts{L10n::format(key("imageEditor.properties.levelsLayerValue"), level(s.levelsBlackPoint),
                                   twoDecimals(s.levelsGamma), level(s.levelsWhitePoint))};
    if (!(is(s.levelsOutputBlackPoint, 0) && is(s.levelsOutputWhitePoint, 1)))
        parts << L10n::format(key("imageEditor.properties.levelsLayerOutputValue"), level(s.levelsOutputBlackPoint),
                              level(s.levelsOutputWhitePoint));
    struct Channel {
        const char* name;
        double black, gamma, white, outputBlack, outputWhite;
    } const channels[] = {
        {"red", s.levelsRedBlackPoint, s.levelsRedGamma, s.levelsRedWhitePoint, s.levelsRedOutputBlackPoint,
         s.levelsRedOutputWhitePoint},
        {"green", s.levelsGreenBlackPoint, s.levelsGreenGamma, s.levelsGreenWhitePoint, s.levelsGreenOutputBlackPoint,
         s.levelsGreenOutputWhitePoint},
        {"blue", s.levelsBlueBlackPoint, s.levelsBlueGamma, s.levelsBlueWhitePoint, s.levelsBlueOutputBlackPoint,
         s.levelsBlueOutputWhitePoint},
    };
    for (const Channel& c : channels) {
        const QString title = channelTitle(c.name, "imageEditor.levels.channel.");
        QStringList channel;
        if (!(is(c.black, 0) && is(c.gamma, 1) && is(c.white, 1)))
            channel << L10n::format(key("imageEditor.properties.levelsLayerChannelValue"), title, level(c.black),
                                    twoDecimals(c.gamma), level(c.white));
        if (!(is(c.outputBlack, 0) && is(c.outputWhite, 1)))
            channel << L10n::format(key("imageEditor.properties.levelsLayerChannelOutputValue"), title,
                                    level(c.outputBlack), level(c.outputWhite));
        if (!channel.isEmpty())
            parts << channel.join(separator);
    }
    return parts.join(separator);
}

QString curvesSummary(const ImageEditorAdjustmentSettings& s)
{
    QStringList parts{L10n::format(key("imageEditor.properties.curvesLayerValue"), percent(s.curvesShadows),
                                   percent(s.curvesMidtones), percent(s.curvesHighlights))};
    if (!s.curvesRGBControlPoints.empty())
        parts << L10n::format(key("imageEditor.properties.curvesLayerControlPoints"),
                              channelTitle("rgb", "imageEditor.curves.channel."),
                              qint64(s.curvesRGBControlPoints.size()));
    struct Channel {
        const char* name;
        double shadows, midtones, highlights;
        std::size_t points;
    } const channels[] = {
        {"red", s.curvesRedShadows, s.curvesRedMidtones, s.curvesRedHighlights, s.curvesRedControlPoints.size()},
        {"green", s.curvesGreenShadows, s.curvesGreenMidtones, s.curvesGreenHighlights,
         s.curvesGreenControlPoints.size()},
        {"blue", s.curvesBlueShadows, s.curvesBlueMidtones, s.curvesBlueHighlights, s.curvesBlueControlPoints.size()},
    };
    for (const Channel& c : channels) {
        const QString title = channelTitle(c.name, "imageEditor.curves.channel.");
        QStringList channel;
        if (!(is(c.shadows, 0) && is(c.midtones, 0) && is(c.highlights, 0)))
            channel << L10n::format(key("imageEditor.properties.curvesLayerChannelValue"), title, percent(c.shadows),
                                    percent(c.midtones), percent(c.highlights));
        if (c.points > 0)
            channel << L10n::format(key("imageEditor.properties.curvesLayerControlPoints"), title, qint64(c.points));
        if (!channel.isEmpty())
            parts << channel.join(separator);
    }
    return parts.join(separator);
}

QString adjustmentSummary(const ImageEditorLayerKind::Adjustment& adjustment, const ImageEditorAdjustmentSettings& raw)
{
    const ImageEditorAdjustmentSettings s = normalized(raw);
    using A = ImageEditorAdjustment;
    switch (adjustment.adjustment) {
    case A::brightnessContrast:
        return L10n::format(key("imageEditor.properties.brightnessContrastLayerValue"),
                            percent(s.brightnessContrastBrightness), percent(s.brightnessContrastContrast));
    case A::vibrance:
        return L10n::format(key("imageEditor.properties.vibranceLayerValue"), percent(s.vibranceAmount),
                            percent(s.vibranceSaturation));
    case A::exposure:
        return L10n::format(key("imageEditor.properties.exposureLayerValue"), s.exposureEV, s.exposureOffset,
                            s.exposureGamma);
    case A::hueSaturation:
        return L10n::format(key("imageEditor.properties.hueSaturationLayerValue"), rounded(s.hueSaturationHue),
                            percent(s.hueSaturationSaturation), percent(s.hueSaturationLightness));
    case A::shadowsHighlights:
        return L10n::format(key("imageEditor.properties.shadowsHighlightsLayerValue"),
                            percent(s.shadowsHighlightsShadows), percent(s.shadowsHighlightsHighlights));
    case A::posterize:
        return L10n::format(key("imageEditor.properties.posterizeLayerValue"),
                            qint64(posterizeLevelCount(adjustment.amount)));
    case A::levels:
        return levelsSummary(s);
    case A::curves:
        return curvesSummary(s);
    case A::colorBalance:
        return L10n::string(key("imageEditor.properties.colorBalanceLayerValue"));
    case A::blackWhite:
        return L10n::string(key("imageEditor.properties.blackWhiteLayerValue"));
    case A::channelMixer:
        if (s.channelMixerMonochrome)
            return L10n::format(key("imageEditor.properties.channelMixerMonoLayerValue"),
                                percent(s.channelMixerMonoRed), percent(s.channelMixerMonoGreen),
                                percent(s.channelMixerMonoBlue));
        return L10n::string(key("imageEditor.properties.channelMixerLayerValue"));
    case A::photoFilter:
        return L10n::format(key("imageEditor.properties.photoFilterLayerValue"), title(s.photoFilterPreset),
                            percent(s.photoFilterDensity));
    case A::colorLookup: {
        const bool usesCube =
            s.colorLookupPreset == ImageEditorColorLookupPreset::customCube && s.colorLookupCube.isValid();
        return L10n::format(key("imageEditor.properties.colorLookupLayerValue"),
                            usesCube ? s.colorLookupCube.name : title(s.colorLookupPreset));
    }
    case A::selectiveColor:
        return L10n::format(
            key("imageEditor.properties.selectiveColorLayerValue"),
            L10n::string(QStringLiteral("imageEditor.selectiveColor.method.") + toString(s.selectiveColorMethod)));
    case A::gradientMap:
        return L10n::format(key(s.gradientMapDither ? "imageEditor.properties.gradientMapDitherLayerValue"
                                                    : "imageEditor.properties.gradientMapLayerValue"),
                            title(s.gradientMapPreset));
    case A::brightness:
    case A::contrast:
    case A::saturation:
    case A::hue:
    case A::invert:
    case A::threshold:
    case A::blur:
    case A::sharpen:
        break;
    }
    return L10n::format(key("imageEditor.properties.adjustmentLayerValue"), title(adjustment.adjustment),
                        percent(adjustment.amount));
}

QString frameSummary(const QRectF& frame)
{
    return QStringLiteral("X %1  Y %2  W %3  H %4")
        .arg(rounded(frame.x()))
        .arg(rounded(frame.y()))
        .arg(rounded(frame.width()))
        .arg(rounded(frame.height()));
}

} // namespace

QString layerValueSummary(const ImageEditorLayer* layer)
{
    if (!layer)
        return QStringLiteral("W 0 H 0");
    const ImageEditorLayerKind& kind = layer->kind;
    if (kind.get<ImageEditorLayerKind::Group>())
        return L10n::string(key("imageEditor.properties.groupLayer"));
    if (const auto* adjustment = kind.get<ImageEditorLayerKind::Adjustment>())
        return adjustmentSummary(*adjustment, layer->adjustmentSettings);
    if (const auto* filter = kind.get<ImageEditorLayerKind::Filter>()) {
        if (filter->filter == ImageEditorFilter::unsharpMask) {
            const ImageEditorFilterSettings settings = normalized(layer->filterSettings);
            return L10n::format(key("imageEditor.properties.unsharpFilterLayerValue"), percent(filter->amount),
                                oneDecimal(settings.unsharpRadius), level(settings.unsharpThreshold));
        }
        return L10n::format(key("imageEditor.properties.filterLayerValue"), title(filter->filter),
                            percent(filter->amount));
    }
    if (const auto* fill = kind.get<ImageEditorLayerKind::SolidColorFill>()) {
        const auto channel = [](double value) {
            return level(std::isnan(value) ? value : std::clamp(value, 0.0, 1.0));
        };
        return L10n::format(key("imageEditor.properties.solidColorFillLayerValue"), channel(fill->content.red),
                            channel(fill->content.green), channel(fill->content.blue));
    }
    if (const auto* fill = kind.get<ImageEditorLayerKind::PatternFill>()) {
        const ImageEditorPatternFillContent content = normalized(fill->content);
        return L10n::format(key("imageEditor.properties.patternFillLayerValue"), title(content.kind),
                            percent(content.opacity), rounded(content.scale), rounded(content.offsetX),
                            rounded(content.offsetY));
    }
    if (const auto* fill = kind.get<ImageEditorLayerKind::GradientFill>()) {
        const ImageEditorGradientFillContent content = normalized(fill->content);
        return L10n::format(key("imageEditor.properties.gradientFillLayerValue"), title(content.preset),
                            L10n::string(QStringLiteral("imageEditor.gradientFill.style.") + toString(content.style)),
                            rounded(content.angle), percent(content.scale));
    }
    if (const auto* text = kind.get<ImageEditorLayerKind::Text>())
        return L10n::format(key("imageEditor.properties.textLayerValue"), text->content.text,
                            rounded(text->content.fontSize));
    if (const auto* shape = kind.get<ImageEditorLayerKind::Shape>())
        return L10n::format(key("imageEditor.properties.shapeLayerValue"), title(shape->content.kind),
                            rounded(layer->frame.width()), rounded(layer->frame.height()));
    return frameSummary(layer->frame);
}

QString selectedLayerValueSummary(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selectedLayerID)
        return layerValueSummary(nullptr);
    for (const ImageEditorLayer& layer : document.layers) {
        if (layer.id == *document.selectedLayerID)
            return layerValueSummary(&layer);
    }
    return layerValueSummary(nullptr);
}

} // namespace nilt
