#include "document/filters/ImageEditorFilterSettings.h"
#include "document/filters/ImageEditorFilterSettingsKeys.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace nilt {

namespace {

// The stored fields (all but renderingScale) in writing order, each with the
// range `normalized` enforces. Booleans and enumerations carry no range.
template <typename Settings, typename Visit>
void forEachStoredField(Settings& s, Visit&& visit)
{
#define NILT_FIELD(name, lo, hi) visit(QLatin1String(#name), s.name, double(lo), double(hi))
    NILT_FIELD(gaussianBlurRadius, 0, 1000);
    NILT_FIELD(sharpenAmountPercent, 0, 200);
    NILT_FIELD(highPassRadius, 1, 1000);
    NILT_FIELD(highPassGainPercent, 0, 400);
    NILT_FIELD(morphologyRadius, 1, 256);
    NILT_FIELD(pixelateCellSize, 2, 200);
    NILT_FIELD(addNoiseAmountPercent, 0.1, 400);
    NILT_FIELD(addNoiseMonochromatic, 0, 0);
    NILT_FIELD(addNoiseDistribution, 0, 0);
    NILT_FIELD(motionBlurAngleDegrees, -180, 180);
    NILT_FIELD(motionBlurDistance, 1, 999);
    NILT_FIELD(embossAngleDegrees, -180, 180);
    NILT_FIELD(embossHeight, 1, 10);
    NILT_FIELD(vignetteAmountPercent, -100, 100);
    NILT_FIELD(vignetteMidpoint, 0, 0.95);
    NILT_FIELD(oilPaintRadius, 1, 10);
    NILT_FIELD(oilPaintTonalLevels, 6, 18);
    NILT_FIELD(oilPaintStylization, 0, 10);
    NILT_FIELD(oilPaintCleanliness, 0, 10);
    NILT_FIELD(oilPaintBristleDetail, 0, 10);
    NILT_FIELD(oilPaintShine, 0, 10);
    NILT_FIELD(oilPaintLightingAngleDegrees, -180, 180);
    NILT_FIELD(oilPaintLightingEnabled, 0, 0);
    NILT_FIELD(unsharpAmountPercent, 1, 500);
    NILT_FIELD(unsharpRadiusPixels, 0.1, 250);
    NILT_FIELD(unsharpThresholdLevels, 0, 255);
    NILT_FIELD(unsharpRadius, 0.5, 5);
    NILT_FIELD(unsharpThreshold, 0, 1);
    NILT_FIELD(liquifyPushXPixels, -9999, 9999);
    NILT_FIELD(liquifyPushYPixels, -9999, 9999);
    NILT_FIELD(liquifyPushX, -1, 1);
    NILT_FIELD(liquifyPushY, -1, 1);
    NILT_FIELD(liquifyTwirlAngleDegrees, -999, 999);
    NILT_FIELD(liquifyTwirlAngle, -1, 1);
    NILT_FIELD(liquifyBulgeAmountPercent, -100, 100);
    NILT_FIELD(liquifyBulgeAmount, -1, 1);
    NILT_FIELD(offsetXPixels, -9999, 9999);
    NILT_FIELD(offsetYPixels, -9999, 9999);
    NILT_FIELD(offsetX, -1, 1);
    NILT_FIELD(offsetY, -1, 1);
    NILT_FIELD(offsetUndefinedAreaMode, 0, 0);
    NILT_FIELD(waveAmplitudePercent, -100, 100);
    NILT_FIELD(waveAmplitude, -1, 1);
    NILT_FIELD(waveFrequency, 0, 1);
    NILT_FIELD(rippleAmountPercent, -100, 100);
    NILT_FIELD(rippleAmount, -1, 1);
    NILT_FIELD(rippleFrequency, 0, 1);
    NILT_FIELD(pinchAmountPercent, -100, 100);
    NILT_FIELD(pinchAmount, -1, 1);
    NILT_FIELD(spherizeAmountPercent, -100, 100);
    NILT_FIELD(spherizeAmount, -1, 1);
    NILT_FIELD(lensDistortionAmountPercent, -100, 100);
    NILT_FIELD(lensDistortion, -1, 1);
#undef NILT_FIELD
}

// Upper bound first, then lower: NaN and +∞ take the upper bound.
double clampedUpperFirst(double value, double lo, double hi)
{
    const double upper = value < hi ? value : hi;
    return upper > lo ? upper : lo;
}

} // namespace

ImageEditorFilterSettings normalized(const ImageEditorFilterSettings& settings)
{
    ImageEditorFilterSettings result = settings;
    const double scale = settings.renderingScale;
    result.renderingScale = std::isfinite(scale) && scale > 0 && scale <= 67'108'864 ? scale : 1;
    forEachStoredField(result, [](QLatin1String, auto& field, double lo, double hi) {
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, double>)
            field = clampedUpperFirst(field, lo, hi);
        else if constexpr (std::is_same_v<T, std::optional<double>>) {
            if (field)
                *field = clampedUpperFirst(*field, lo, hi);
        }
    });
    return result;
}

QJsonObject toJson(const ImageEditorFilterSettings& settings)
{
    QJsonObject object;
    forEachStoredField(settings, [&](QLatin1String key, const auto& field, double, double) {
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, double>) {
            object.insert(key, field);
        } else if constexpr (std::is_enum_v<T>) {
            object.insert(key, toString(field));
        } else {
            if (!field)
                return;
            using V = typename T::value_type;
            if constexpr (std::is_enum_v<V>)
                object.insert(key, toString(*field));
            else
                object.insert(key, *field);
        }
    });
    return object;
}

template <>
std::expected<ImageEditorFilterSettings, QString> fromJson<ImageEditorFilterSettings>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorFilterSettings settings;
    forEachStoredField(settings, [&](QLatin1String key, auto& field, double, double) { reader.optional(key, field); });
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return settings;
}

const QStringList& optionalFilterSettingsKeys()
{
    static const QStringList keys = [] {
        QStringList found;
        ImageEditorFilterSettings settings;
        forEachStoredField(settings, [&](QLatin1String key, const auto& field, double, double) {
            using T = std::remove_cvref_t<decltype(field)>;
            if constexpr (!std::is_same_v<T, double> && !std::is_enum_v<T>)
                found.append(QString(key));
        });
        return found;
    }();
    return keys;
}

} // namespace nilt
