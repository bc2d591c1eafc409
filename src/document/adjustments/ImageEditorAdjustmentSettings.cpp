/*
 * Gives the adjustment settings record its copying, comparison, clamping and JSON form. One
 * hand-written list of fields, walked by forEachStoredAdjustmentField, drives the range clamp, the
 * writer and the reader, and each passes a visitor that picks its action from the member's type at
 * compile time. Fields whose limits depend on other values, and nested records, are handled by
 * name in normalized instead. Reading and writing leave values as they are, so data from JSON must
 * go through normalized before its ranges can be relied on.
 */
#include "document/adjustments/ImageEditorAdjustmentSettings.h"

#include "document/adjustments/ImageEditorCurveControlPointRules.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace nilt {

namespace {

// Calls `visit(key, member, setting)` for the 100 stored fields in
// declaration order, which is also the order of the stored keys. `setting`
// is the plain range a number is clamped to, or null where `normalized`
// brings the field into range by a rule of its own (or it has none).
template <typename Visit>
void forEachStoredAdjustmentField(Visit&& visit)
{
    namespace Fields = ImageEditorAdjustmentSettingFields;
    // Passed for rows without a plain range, so visitors tell the two sorts of row apart by a null
    // test.
    const NumberSetting* const ruled = nullptr;
// The key is the member's name turned into text, so renaming a member also renames its stored key,
// and values saved under the old name are no longer found.
#define NILT_FIELD(name) visit(QLatin1String(#name), &ImageEditorAdjustmentSettings::name, ruled)
// The second argument names a range in Fields, not a member. The two often share a spelling, as in
// the hueSaturationHue row, but one range can also serve a whole family of fields.
#define NILT_RANGED(name, setting) visit(QLatin1String(#name), &ImageEditorAdjustmentSettings::name, &Fields::setting)
    // A member missing from this list would still be copied and compared, but neither clamped nor
    // stored. The levels rows carry no range because a white point's lower limit moves with its
    // black point; normalizedLevels sets them.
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
    NILT_RANGED(curvesShadows, curvesTone);
    NILT_RANGED(curvesMidtones, curvesTone);
    NILT_RANGED(curvesHighlights, curvesTone);
    NILT_RANGED(curvesRedShadows, curvesTone);
    NILT_RANGED(curvesRedMidtones, curvesTone);
    NILT_RANGED(curvesRedHighlights, curvesTone);
    NILT_RANGED(curvesGreenShadows, curvesTone);
    NILT_RANGED(curvesGreenMidtones, curvesTone);
    NILT_RANGED(curvesGreenHighlights, curvesTone);
    NILT_RANGED(curvesBlueShadows, curvesTone);
    NILT_RANGED(curvesBlueMidtones, curvesTone);
    NILT_RANGED(curvesBlueHighlights, curvesTone);
    // The point lists are listed here for storage; normalized cleans them up by name, so a further
    // list needs a line there as well.
    NILT_FIELD(curvesRGBControlPoints);
    NILT_FIELD(curvesRedControlPoints);
    NILT_FIELD(curvesGreenControlPoints);
    NILT_FIELD(curvesBlueControlPoints);
    NILT_RANGED(colorBalanceShadowsCyanRed, colorBalanceShift);
    NILT_RANGED(colorBalanceShadowsMagentaGreen, colorBalanceShift);
    NILT_RANGED(colorBalanceShadowsYellowBlue, colorBalanceShift);
    NILT_RANGED(colorBalanceMidtonesCyanRed, colorBalanceShift);
    NILT_RANGED(colorBalanceMidtonesMagentaGreen, colorBalanceShift);
    NILT_RANGED(colorBalanceMidtonesYellowBlue, colorBalanceShift);
    NILT_RANGED(colorBalanceHighlightsCyanRed, colorBalanceShift);
    NILT_RANGED(colorBalanceHighlightsMagentaGreen, colorBalanceShift);
    NILT_RANGED(colorBalanceHighlightsYellowBlue, colorBalanceShift);
    NILT_RANGED(hueSaturationHue, hueSaturationHue);
    NILT_RANGED(hueSaturationSaturation, hueSaturationSaturation);
    NILT_RANGED(hueSaturationLightness, hueSaturationLightness);
    NILT_FIELD(hueSaturationColorize);
    NILT_RANGED(brightnessContrastBrightness, brightnessContrastBrightness);
    NILT_RANGED(brightnessContrastContrast, brightnessContrastContrast);
    NILT_RANGED(exposureEV, exposureEV);
    NILT_RANGED(exposureOffset, exposureOffset);
    NILT_RANGED(exposureGamma, exposureGamma);
    NILT_RANGED(shadowsHighlightsShadows, shadowsHighlightsShadows);
    NILT_RANGED(shadowsHighlightsHighlights, shadowsHighlightsHighlights);
    NILT_RANGED(vibranceAmount, vibranceAmount);
    NILT_RANGED(vibranceSaturation, vibranceSaturation);
    // The six weights are clamped one by one and their sum is not forced to any total; the
    // defaults add up to 3.
    NILT_RANGED(blackWhiteReds, blackWhiteMix);
    NILT_RANGED(blackWhiteYellows, blackWhiteMix);
    NILT_RANGED(blackWhiteGreens, blackWhiteMix);
    NILT_RANGED(blackWhiteCyans, blackWhiteMix);
    NILT_RANGED(blackWhiteBlues, blackWhiteMix);
    NILT_RANGED(blackWhiteMagentas, blackWhiteMix);
    NILT_RANGED(channelMixerRedRed, channelMixerWeight);
    NILT_RANGED(channelMixerRedGreen, channelMixerWeight);
    NILT_RANGED(channelMixerRedBlue, channelMixerWeight);
    NILT_RANGED(channelMixerRedConstant, channelMixerConstant);
    NILT_RANGED(channelMixerGreenRed, channelMixerWeight);
    NILT_RANGED(channelMixerGreenGreen, channelMixerWeight);
    NILT_RANGED(channelMixerGreenBlue, channelMixerWeight);
    NILT_RANGED(channelMixerGreenConstant, channelMixerConstant);
    NILT_RANGED(channelMixerBlueRed, channelMixerWeight);
    NILT_RANGED(channelMixerBlueGreen, channelMixerWeight);
    NILT_RANGED(channelMixerBlueBlue, channelMixerWeight);
    NILT_RANGED(channelMixerBlueConstant, channelMixerConstant);
    NILT_FIELD(channelMixerMonochrome);
    // The monochrome weights have fields of their own, so turning the flag on or off leaves the
    // red, green and blue output mixes as they were.
    NILT_RANGED(channelMixerMonoRed, channelMixerWeight);
    NILT_RANGED(channelMixerMonoGreen, channelMixerWeight);
    NILT_RANGED(channelMixerMonoBlue, channelMixerWeight);
    NILT_RANGED(channelMixerMonoConstant, channelMixerConstant);
    NILT_FIELD(photoFilterPreset);
    NILT_RANGED(photoFilterDensity, fraction);
    NILT_FIELD(photoFilterPreserveLuminosity);
    NILT_RANGED(photoFilterCustomRed, fraction);
    NILT_RANGED(photoFilterCustomGreen, fraction);
    NILT_RANGED(photoFilterCustomBlue, fraction);
    NILT_FIELD(colorLookupPreset);
    // The cube and the selective colour settings are records, which the range pass skips;
    // normalized calls their own overloads.
    NILT_FIELD(colorLookupCube);
    NILT_FIELD(selectiveColorSettings);
    NILT_FIELD(selectiveColorMethod);
    NILT_FIELD(gradientMapPreset);
    NILT_FIELD(gradientMapReverse);
    NILT_FIELD(gradientMapDither);
    NILT_RANGED(gradientMapShadowRed, fraction);
    NILT_RANGED(gradientMapShadowGreen, fraction);
    NILT_RANGED(gradientMapShadowBlue, fraction);
    NILT_RANGED(gradientMapHighlightRed, fraction);
    NILT_RANGED(gradientMapHighlightGreen, fraction);
    NILT_RANGED(gradientMapHighlightBlue, fraction);
#undef NILT_FIELD
#undef NILT_RANGED
}

using PointList = std::vector<ImageEditorCurveControlPoint>;

// The upper bound first, then the lower; a value that is not a number takes
// `fallback` (the field's default), which the bounds then apply to as well.
double clampedOr(double value, double lo, double hi, double fallback)
{
    // Tested first because min and max would both hand a NaN back unchanged. An infinite value
    // needs no test, as the bounds bring it to hi or lo.
    const double v = std::isnan(value) ? fallback : value;
    return std::max(std::min(v, hi), lo);
}

// The member order matters: normalized fills this by position from five doubles.
struct LevelsChannel {
    double blackPoint, gamma, whitePoint, outputBlackPoint, outputWhitePoint;
};

// Each result depends on the values of one channel alone. Running it on its own output changes
// nothing, which keeps normalized idempotent.
LevelsChannel normalizedLevels(const LevelsChannel& in)
{
    LevelsChannel out{};
    out.blackPoint = clampedOr(in.blackPoint, 0, 0.98, 0);
    out.gamma = clampedOr(in.gamma, 0.1, 4, 1);
    // The floor uses the clamped black point, so that line must run first. Since black stops at
    // 0.98, the floor is at most about 0.99 and the result stays within 1. White 0.2 over black
    // 0.4 becomes 0.41.
    out.whitePoint = std::max(std::min(std::isnan(in.whitePoint) ? 1.0 : in.whitePoint, 1.0), out.blackPoint + 0.01);
    out.outputBlackPoint = clampedOr(in.outputBlackPoint, 0, 1, 0);
    // Raised to the output black point if it lies below, so the output range can shrink to a
    // single value but never reverse: black 0.7 with white 0.1 gives 0.7 for both.
    out.outputWhitePoint = std::max(clampedOr(in.outputWhitePoint, 0, 1, 1), out.outputBlackPoint);
    return out;
}

} // namespace

ImageEditorAdjustmentSettings::ImageEditorAdjustmentSettings() = default;
ImageEditorAdjustmentSettings::ImageEditorAdjustmentSettings(const ImageEditorAdjustmentSettings&) = default;
// Moving takes over the curve point lists but merely copies the numbers, so the source of a move
// construction keeps its numbers and loses its points.
ImageEditorAdjustmentSettings::ImageEditorAdjustmentSettings(ImageEditorAdjustmentSettings&&) noexcept = default;
ImageEditorAdjustmentSettings& ImageEditorAdjustmentSettings::operator=(const ImageEditorAdjustmentSettings&) = default;
ImageEditorAdjustmentSettings&
ImageEditorAdjustmentSettings::operator=(ImageEditorAdjustmentSettings&&) noexcept = default;
ImageEditorAdjustmentSettings::~ImageEditorAdjustmentSettings() = default;
// A record holding a NaN differs even from its own copy, so a check for changes between two such
// records reports one until they are normalised.
bool operator==(const ImageEditorAdjustmentSettings&, const ImageEditorAdjustmentSettings&) = default;

ImageEditorAdjustmentSettings normalized(const ImageEditorAdjustmentSettings& s)
{
    // Flags and choices reach the result through this copy alone; nothing below changes them.
    ImageEditorAdjustmentSettings r = s;

    // Takes references into r and writes the results back in place. The five values are copied
    // into the argument before the first write, so no result feeds into another by accident.
    const auto levels = [](double& black, double& gamma, double& white, double& outBlack, double& outWhite) {
        const LevelsChannel n = normalizedLevels({black, gamma, white, outBlack, outWhite});
        black = n.blackPoint;
        gamma = n.gamma;
        white = n.whitePoint;
        outBlack = n.outputBlackPoint;
        outWhite = n.outputWhitePoint;
    };
    // The arguments must keep the lambda's order of black, gamma, white, output black, output
    // white; all are doubles, so a mix-up would compile.
    levels(r.levelsBlackPoint, r.levelsGamma, r.levelsWhitePoint, r.levelsOutputBlackPoint, r.levelsOutputWhitePoint);
    levels(r.levelsRedBlackPoint, r.levelsRedGamma, r.levelsRedWhitePoint, r.levelsRedOutputBlackPoint,
           r.levelsRedOutputWhitePoint);
    levels(r.levelsGreenBlackPoint, r.levelsGreenGamma, r.levelsGreenWhitePoint, r.levelsGreenOutputBlackPoint,
           r.levelsGreenOutputWhitePoint);
    levels(r.levelsBlueBlackPoint, r.levelsBlueGamma, r.levelsBlueWhitePoint, r.levelsBlueOutputBlackPoint,
           r.levelsBlueOutputWhitePoint);

    // Fields clamped to a plain range; NaN takes the field's default.
    const ImageEditorAdjustmentSettings defaults;
    // The type test keeps the clamp from being compiled for lists, choices and records. The null
    // test leaves the levels values just written to r alone, which matters because the clamp reads
    // from s and would otherwise undo them.
    forEachStoredAdjustmentField([&](QLatin1String, auto member, const NumberSetting* setting) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(r.*member)>, double>) {
            if (setting)
                r.*member = clampedOr(s.*member, setting->stored.lower, setting->stored.upper, defaults.*member);
        }
    });

    r.curvesRGBControlPoints = ImageEditorCurveControlPointRules::normalized(s.curvesRGBControlPoints);
    r.curvesRedControlPoints = ImageEditorCurveControlPointRules::normalized(s.curvesRedControlPoints);
    r.curvesGreenControlPoints = ImageEditorCurveControlPointRules::normalized(s.curvesGreenControlPoints);
    r.curvesBlueControlPoints = ImageEditorCurveControlPointRules::normalized(s.curvesBlueControlPoints);
    // Picks the overload for the nested record's type, not this function again.
    r.colorLookupCube = normalized(s.colorLookupCube);
    r.selectiveColorSettings = normalized(s.selectiveColorSettings);
    return r;
}

// Writes the values without clamping them. Qt writes a NaN or infinite number as null in JSON
// text, and reading that back gives the field its default.
QJsonObject toJson(const ImageEditorAdjustmentSettings& settings)
{
    // QJsonObject keeps its keys sorted, so the order of the list above does not show in the
    // output.
    QJsonObject object;
    forEachStoredAdjustmentField([&](QLatin1String key, auto member, const NumberSetting*) {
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
            // The stored value is what toString returns for the choice, so changing that text
            // affects records already saved.
            object.insert(key, toString(field));
        } else {
            // Whatever is left is a nested record with a toJson of its own; a field of a new type
            // without one fails to compile here.
            object.insert(key, toJson(field));
        }
    });
    return object;
}

template <>
std::expected<ImageEditorAdjustmentSettings, QString> fromJson<ImageEditorAdjustmentSettings>(const QJsonValue& value)
{
    // A value of another type, null included, is an error for the record as a whole, unlike a
    // missing key inside it.
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    // Holds the defaults before the first key is read, so an empty object yields a default record.
    ImageEditorAdjustmentSettings settings;
    forEachStoredAdjustmentField([&](QLatin1String key, auto member, const NumberSetting*) {
        auto& field = settings.*member;
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, bool> || std::is_enum_v<T>) {
            reader.optional(key, field);
        } else if constexpr (std::is_same_v<T, PointList>) {
            // The list has no single-value form, so the reader is given a decoder that runs the
            // point's fromJson over the array.
            reader.optionalWith(key, field, [](const QJsonValue& array) {
                return decodeArray<ImageEditorCurveControlPoint>(array, fromJson<ImageEditorCurveControlPoint>);
            });
        } else {
            reader.optionalWith(key, field, fromJson<T>);
        }
    });
    // Checked once after the walk, since the visitor has no way to end it. On an error the caller
    // gets the message and none of the fields read so far.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return settings;
}

} // namespace nilt
