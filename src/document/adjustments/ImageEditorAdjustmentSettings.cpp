#include "document/adjustments/ImageEditorAdjustmentSettings.h"

#include "document/adjustments/ImageEditorCurveControlPointRules.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace nilt {

namespace {

// Calls `visit(key, member)` for the 100 stored fields in declaration order,
// which is also the order of the stored keys.
template <typename Visit>
void forEachStoredAdjustmentField(Visit&& visit)
{
#define NILT_FIELD(name) visit(QLatin1String(#name), &ImageEditorAdjustmentSettings::name)
    NILT_FIELD(levelsBlackPoint);
    NILT_FIELD(levelsGamma);
    NILT_FIELD(levelsWhitePoint);
    NILT_FIELD(levelsOutputBlackPoint);
    NILT_FIELD(levelsOutputWhitePoint);
    NILT_FIELD(levelsRedBlackPoint);
    NILT_FIELD(levelsRedGamma);
    NILT_FIELD(levelsRedWhitePoint);
    NILT_FIELD(levelsRedOutputBlackPoint);
    NILT_FIELD(levelsRedOutputWhitePoint);
    NILT_FIELD(levelsGreenBlackPoint);
    NILT_FIELD(levelsGreenGamma);
    NILT_FIELD(levelsGreenWhitePoint);
    NILT_FIELD(levelsGreenOutputBlackPoint);
    NILT_FIELD(levelsGreenOutputWhitePoint);
    NILT_FIELD(levelsBlueBlackPoint);
    NILT_FIELD(levelsBlueGamma);
    NILT_FIELD(levelsBlueWhitePoint);
    NILT_FIELD(levelsBlueOutputBlackPoint);
    NILT_FIELD(levelsBlueOutputWhitePoint);
    NILT_FIELD(curvesShadows);
    NILT_FIELD(curvesMidtones);
    NILT_FIELD(curvesHighlights);
    NILT_FIELD(curvesRedShadows);
    NILT_FIELD(curvesRedMidtones);
    NILT_FIELD(curvesRedHighlights);
    NILT_FIELD(curvesGreenShadows);
    NILT_FIELD(curvesGreenMidtones);
    NILT_FIELD(curvesGreenHighlights);
    NILT_FIELD(curvesBlueShadows);
    NILT_FIELD(curvesBlueMidtones);
    NILT_FIELD(curvesBlueHighlights);
    NILT_FIELD(curvesRGBControlPoints);
    NILT_FIELD(curvesRedControlPoints);
    NILT_FIELD(curvesGreenControlPoints);
    NILT_FIELD(curvesBlueControlPoints);
    NILT_FIELD(colorBalanceShadowsCyanRed);
    NILT_FIELD(colorBalanceShadowsMagentaGreen);
    NILT_FIELD(colorBalanceShadowsYellowBlue);
    NILT_FIELD(colorBalanceMidtonesCyanRed);
    NILT_FIELD(colorBalanceMidtonesMagentaGreen);
    NILT_FIELD(colorBalanceMidtonesYellowBlue);
    NILT_FIELD(colorBalanceHighlightsCyanRed);
    NILT_FIELD(colorBalanceHighlightsMagentaGreen);
    NILT_FIELD(colorBalanceHighlightsYellowBlue);
    NILT_FIELD(hueSaturationHue);
    NILT_FIELD(hueSaturationSaturation);
    NILT_FIELD(hueSaturationLightness);
    NILT_FIELD(hueSaturationColorize);
    NILT_FIELD(brightnessContrastBrightness);
    NILT_FIELD(brightnessContrastContrast);
    NILT_FIELD(exposureEV);
    NILT_FIELD(exposureOffset);
    NILT_FIELD(exposureGamma);
    NILT_FIELD(shadowsHighlightsShadows);
    NILT_FIELD(shadowsHighlightsHighlights);
    NILT_FIELD(vibranceAmount);
    NILT_FIELD(vibranceSaturation);
    NILT_FIELD(blackWhiteReds);
    NILT_FIELD(blackWhiteYellows);
    NILT_FIELD(blackWhiteGreens);
    NILT_FIELD(blackWhiteCyans);
    NILT_FIELD(blackWhiteBlues);
    NILT_FIELD(blackWhiteMagentas);
    NILT_FIELD(channelMixerRedRed);
    NILT_FIELD(channelMixerRedGreen);
    NILT_FIELD(channelMixerRedBlue);
    NILT_FIELD(channelMixerRedConstant);
    NILT_FIELD(channelMixerGreenRed);
    NILT_FIELD(channelMixerGreenGreen);
    NILT_FIELD(channelMixerGreenBlue);
    NILT_FIELD(channelMixerGreenConstant);
    NILT_FIELD(channelMixerBlueRed);
    NILT_FIELD(channelMixerBlueGreen);
    NILT_FIELD(channelMixerBlueBlue);
    NILT_FIELD(channelMixerBlueConstant);
    NILT_FIELD(channelMixerMonochrome);
    NILT_FIELD(channelMixerMonoRed);
    NILT_FIELD(channelMixerMonoGreen);
    NILT_FIELD(channelMixerMonoBlue);
    NILT_FIELD(channelMixerMonoConstant);
    NILT_FIELD(photoFilterPreset);
    NILT_FIELD(photoFilterDensity);
    NILT_FIELD(photoFilterPreserveLuminosity);
    NILT_FIELD(photoFilterCustomRed);
    NILT_FIELD(photoFilterCustomGreen);
    NILT_FIELD(photoFilterCustomBlue);
    NILT_FIELD(colorLookupPreset);
    NILT_FIELD(colorLookupCube);
    NILT_FIELD(selectiveColorSettings);
    NILT_FIELD(selectiveColorMethod);
    NILT_FIELD(gradientMapPreset);
    NILT_FIELD(gradientMapReverse);
    NILT_FIELD(gradientMapDither);
    NILT_FIELD(gradientMapShadowRed);
    NILT_FIELD(gradientMapShadowGreen);
    NILT_FIELD(gradientMapShadowBlue);
    NILT_FIELD(gradientMapHighlightRed);
    NILT_FIELD(gradientMapHighlightGreen);
    NILT_FIELD(gradientMapHighlightBlue);
#undef NILT_FIELD
}

using PointList = std::vector<ImageEditorCurveControlPoint>;

// The upper bound first, then the lower; a value that is not a number takes
// `fallback` (the field's default), which the bounds then apply to as well.
double clampedOr(double value, double lo, double hi, double fallback)
{
    const double v = std::isnan(value) ? fallback : value;
    return std::max(std::min(v, hi), lo);
}

struct LevelsChannel {
    double blackPoint, gamma, whitePoint, outputBlackPoint, outputWhitePoint;
};

LevelsChannel normalizedLevels(const LevelsChannel& in)
{
    LevelsChannel out{};
    out.blackPoint = clampedOr(in.blackPoint, 0, 0.98, 0);
    out.gamma = clampedOr(in.gamma, 0.1, 4, 1);
    out.whitePoint = std::max(std::min(std::isnan(in.whitePoint) ? 1.0 : in.whitePoint, 1.0), out.blackPoint + 0.01);
    out.outputBlackPoint = clampedOr(in.outputBlackPoint, 0, 1, 0);
    out.outputWhitePoint = std::max(clampedOr(in.outputWhitePoint, 0, 1, 1), out.outputBlackPoint);
    return out;
}

} // namespace

ImageEditorAdjustmentSettings::ImageEditorAdjustmentSettings() = default;
ImageEditorAdjustmentSettings::ImageEditorAdjustmentSettings(const ImageEditorAdjustmentSettings&) = default;
ImageEditorAdjustmentSettings::ImageEditorAdjustmentSettings(ImageEditorAdjustmentSettings&&) noexcept = default;
ImageEditorAdjustmentSettings& ImageEditorAdjustmentSettings::operator=(const ImageEditorAdjustmentSettings&) = default;
ImageEditorAdjustmentSettings& ImageEditorAdjustmentSettings::operator=(ImageEditorAdjustmentSettings&&) noexcept = default;
ImageEditorAdjustmentSettings::~ImageEditorAdjustmentSettings() = default;
bool operator==(const ImageEditorAdjustmentSettings&, const ImageEditorAdjustmentSettings&) = default;

ImageEditorAdjustmentSettings normalized(const ImageEditorAdjustmentSettings& s)
{
    ImageEditorAdjustmentSettings r = s;

    const auto levels = [](double& black, double& gamma, double& white, double& outBlack, double& outWhite) {
        const LevelsChannel n = normalizedLevels({black, gamma, white, outBlack, outWhite});
        black = n.blackPoint;
        gamma = n.gamma;
        white = n.whitePoint;
        outBlack = n.outputBlackPoint;
        outWhite = n.outputWhitePoint;
    };
    levels(r.levelsBlackPoint, r.levelsGamma, r.levelsWhitePoint, r.levelsOutputBlackPoint, r.levelsOutputWhitePoint);
    levels(r.levelsRedBlackPoint, r.levelsRedGamma, r.levelsRedWhitePoint, r.levelsRedOutputBlackPoint,
           r.levelsRedOutputWhitePoint);
    levels(r.levelsGreenBlackPoint, r.levelsGreenGamma, r.levelsGreenWhitePoint, r.levelsGreenOutputBlackPoint,
           r.levelsGreenOutputWhitePoint);
    levels(r.levelsBlueBlackPoint, r.levelsBlueGamma, r.levelsBlueWhitePoint, r.levelsBlueOutputBlackPoint,
           r.levelsBlueOutputWhitePoint);

    const ImageEditorAdjustmentSettings defaults;
    // Fields clamped to a plain range; NaN takes the field's default.
    const auto clamp = [&](double ImageEditorAdjustmentSettings::*field, const NumberSetting& setting) {
        r.*field = clampedOr(s.*field, setting.stored.lower, setting.stored.upper, defaults.*field);
    };
    using S = ImageEditorAdjustmentSettings;
    namespace Fields = ImageEditorAdjustmentSettingFields;
    for (auto field : {&S::curvesShadows, &S::curvesMidtones, &S::curvesHighlights, &S::curvesRedShadows,
                       &S::curvesRedMidtones, &S::curvesRedHighlights, &S::curvesGreenShadows,
                       &S::curvesGreenMidtones, &S::curvesGreenHighlights, &S::curvesBlueShadows,
                       &S::curvesBlueMidtones, &S::curvesBlueHighlights})
        clamp(field, Fields::curvesTone);
    for (auto field : {&S::colorBalanceShadowsCyanRed, &S::colorBalanceShadowsMagentaGreen,
                       &S::colorBalanceShadowsYellowBlue, &S::colorBalanceMidtonesCyanRed,
                       &S::colorBalanceMidtonesMagentaGreen, &S::colorBalanceMidtonesYellowBlue,
                       &S::colorBalanceHighlightsCyanRed, &S::colorBalanceHighlightsMagentaGreen,
                       &S::colorBalanceHighlightsYellowBlue})
        clamp(field, Fields::colorBalanceShift);
    clamp(&S::hueSaturationHue, Fields::hueSaturationHue);
    clamp(&S::hueSaturationSaturation, Fields::hueSaturationSaturation);
    clamp(&S::hueSaturationLightness, Fields::hueSaturationLightness);
    clamp(&S::brightnessContrastBrightness, Fields::brightnessContrastBrightness);
    clamp(&S::brightnessContrastContrast, Fields::brightnessContrastContrast);
    clamp(&S::exposureEV, Fields::exposureEV);
    clamp(&S::exposureOffset, Fields::exposureOffset);
    clamp(&S::exposureGamma, Fields::exposureGamma);
    clamp(&S::shadowsHighlightsShadows, Fields::shadowsHighlightsShadows);
    clamp(&S::shadowsHighlightsHighlights, Fields::shadowsHighlightsHighlights);
    clamp(&S::vibranceAmount, Fields::vibranceAmount);
    clamp(&S::vibranceSaturation, Fields::vibranceSaturation);
    for (auto field : {&S::blackWhiteReds, &S::blackWhiteYellows, &S::blackWhiteGreens, &S::blackWhiteCyans,
                       &S::blackWhiteBlues, &S::blackWhiteMagentas})
        clamp(field, Fields::blackWhiteMix);
    for (auto field : {&S::channelMixerRedRed, &S::channelMixerRedGreen, &S::channelMixerRedBlue,
                       &S::channelMixerGreenRed, &S::channelMixerGreenGreen, &S::channelMixerGreenBlue,
                       &S::channelMixerBlueRed, &S::channelMixerBlueGreen, &S::channelMixerBlueBlue,
                       &S::channelMixerMonoRed, &S::channelMixerMonoGreen, &S::channelMixerMonoBlue})
        clamp(field, Fields::channelMixerWeight);
    for (auto field : {&S::channelMixerRedConstant, &S::channelMixerGreenConstant, &S::channelMixerBlueConstant,
                       &S::channelMixerMonoConstant})
        clamp(field, Fields::channelMixerConstant);
    for (auto field : {&S::photoFilterDensity, &S::photoFilterCustomRed, &S::photoFilterCustomGreen,
                       &S::photoFilterCustomBlue, &S::gradientMapShadowRed, &S::gradientMapShadowGreen,
                       &S::gradientMapShadowBlue, &S::gradientMapHighlightRed, &S::gradientMapHighlightGreen,
                       &S::gradientMapHighlightBlue})
        clamp(field, Fields::fraction);

    r.curvesRGBControlPoints = ImageEditorCurveControlPointRules::normalized(s.curvesRGBControlPoints);
    r.curvesRedControlPoints = ImageEditorCurveControlPointRules::normalized(s.curvesRedControlPoints);
    r.curvesGreenControlPoints = ImageEditorCurveControlPointRules::normalized(s.curvesGreenControlPoints);
    r.curvesBlueControlPoints = ImageEditorCurveControlPointRules::normalized(s.curvesBlueControlPoints);
    r.colorLookupCube = normalized(s.colorLookupCube);
    r.selectiveColorSettings = normalized(s.selectiveColorSettings);
    return r;
}

QJsonObject toJson(const ImageEditorAdjustmentSettings& settings)
{
    QJsonObject object;
    forEachStoredAdjustmentField([&](QLatin1String key, auto member) {
        const auto& field = settings.*member;
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, bool>) {
            object.insert(key, field);
        } else if constexpr (std::is_same_v<T, PointList>) {
            QJsonArray points;
            for (const auto& point : field)
                points.append(toJson(point));
            object.insert(key, points);
        } else if constexpr (std::is_enum_v<T>) {
            object.insert(key, toString(field));
        } else {
            object.insert(key, toJson(field));
        }
    });
    return object;
}

template <>
std::expected<ImageEditorAdjustmentSettings, QString> fromJson<ImageEditorAdjustmentSettings>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorAdjustmentSettings settings;
    forEachStoredAdjustmentField([&](QLatin1String key, auto member) {
        auto& field = settings.*member;
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, bool> || std::is_enum_v<T>) {
            reader.optional(key, field);
        } else if constexpr (std::is_same_v<T, PointList>) {
            reader.optionalWith(key, field, [](const QJsonValue& array) {
                return decodeArray<ImageEditorCurveControlPoint>(array, fromJson<ImageEditorCurveControlPoint>);
            });
        } else {
            reader.optionalWith(key, field, fromJson<T>);
        }
    });
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return settings;
}

} // namespace nilt
