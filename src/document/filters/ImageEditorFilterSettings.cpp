/*
 * Clamps filter settings, converts them to and from JSON and lists their optional keys, all
 * through one walk over the stored fields. The walk hands each visitor a key, a pointer to member
 * and a range, and the visitor picks its handling from the member's type at compile time. Reading
 * and clamping are separate steps: fromJson does not call normalized(), and neither does toJson.
 */
#include "document/filters/ImageEditorFilterSettings.h"
#include "document/filters/ImageEditorFilterSettingsKeys.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace nilt {

namespace {

// The stored fields (all but renderingScale) in writing order, each number
// with the range `normalized` enforces. Booleans and enumerations carry none.
template <typename Visit>
void forEachStoredFilterField(Visit&& visit)
{
    using S = ImageEditorFilterSettings;
// The member's name is turned into its JSON key, so renaming a member also changes the stored
// format. The range is looked up under the same name and must exist there.
#define NILT_FIELD(name) visit(QLatin1String(#name), &S::name, ImageEditorFilterSettingFields::name.stored)
// The default range only fills the argument; normalized() does not use it for these types.
#define NILT_PLAIN_FIELD(name) visit(QLatin1String(#name), &S::name, NumberRange{})
    // A field missing from this list would be neither clamped, written nor read, and would lose
    // its value on a round trip without any error.
    NILT_FIELD(gaussianBlurRadius);
    NILT_FIELD(sharpenAmountPercent);
    NILT_FIELD(highPassRadius);
    NILT_FIELD(highPassGainPercent);
    NILT_FIELD(morphologyRadius);
    NILT_FIELD(pixelateCellSize);
    NILT_FIELD(addNoiseAmountPercent);
    NILT_PLAIN_FIELD(addNoiseMonochromatic);
    NILT_PLAIN_FIELD(addNoiseDistribution);
    NILT_FIELD(motionBlurAngleDegrees);
    NILT_FIELD(motionBlurDistance);
    NILT_FIELD(embossAngleDegrees);
    NILT_FIELD(embossHeight);
    NILT_FIELD(vignetteAmountPercent);
    NILT_FIELD(vignetteMidpoint);
    NILT_FIELD(oilPaintRadius);
    NILT_FIELD(oilPaintTonalLevels);
    NILT_FIELD(oilPaintStylization);
    NILT_FIELD(oilPaintCleanliness);
    NILT_FIELD(oilPaintBristleDetail);
    NILT_FIELD(oilPaintShine);
    NILT_FIELD(oilPaintLightingAngleDegrees);
    NILT_PLAIN_FIELD(oilPaintLightingEnabled);
    // Fields with a unit in their name and their plain counterparts, such as unsharpRadiusPixels
    // and unsharpRadius, are separate values under separate keys. The walk neither converts one to
    // the other nor chooses between them.
    NILT_FIELD(unsharpAmountPercent);
    NILT_FIELD(unsharpRadiusPixels);
    NILT_FIELD(unsharpThresholdLevels);
    NILT_FIELD(unsharpRadius);
    NILT_FIELD(unsharpThreshold);
    NILT_FIELD(liquifyPushXPixels);
    NILT_FIELD(liquifyPushYPixels);
    NILT_FIELD(liquifyPushX);
    NILT_FIELD(liquifyPushY);
    NILT_FIELD(liquifyTwirlAngleDegrees);
    NILT_FIELD(liquifyTwirlAngle);
    NILT_FIELD(liquifyBulgeAmountPercent);
    NILT_FIELD(liquifyBulgeAmount);
    NILT_FIELD(offsetXPixels);
    NILT_FIELD(offsetYPixels);
    NILT_FIELD(offsetX);
    NILT_FIELD(offsetY);
    NILT_PLAIN_FIELD(offsetUndefinedAreaMode);
    NILT_FIELD(waveAmplitudePercent);
    NILT_FIELD(waveAmplitude);
    NILT_FIELD(waveFrequency);
    NILT_FIELD(rippleAmountPercent);
    NILT_FIELD(rippleAmount);
    NILT_FIELD(rippleFrequency);
    NILT_FIELD(pinchAmountPercent);
    NILT_FIELD(pinchAmount);
    NILT_FIELD(spherizeAmountPercent);
    NILT_FIELD(spherizeAmount);
    NILT_FIELD(lensDistortionAmountPercent);
    NILT_FIELD(lensDistortion);
#undef NILT_FIELD
#undef NILT_PLAIN_FIELD
}

} // namespace

// Leaves the argument untouched and returns a corrected copy.
ImageEditorFilterSettings normalized(const ImageEditorFilterSettings& settings)
{
    ImageEditorFilterSettings result = settings;
    const double scale = settings.renderingScale;
    // isfinite turns away NaN and the infinities, and the comparisons turn away zero, negatives
    // and anything over 67,108,864. All of these fall back to 1, so a scale of 2 stays 2 but -2
    // becomes 1, not a small positive number.
    result.renderingScale = std::isfinite(scale) && scale > 0 && scale <= 67'108'864 ? scale : 1;
    forEachStoredFilterField([&](QLatin1String, auto member, NumberRange range) {
        auto& field = result.*member;
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, double>)
            field = range.clamped(field);
        else if constexpr (std::is_same_v<T, std::optional<double>>) {
            // Only a value that is present is clamped; filling in an absent one would make it look
            // explicitly set.
            if (field)
                *field = range.clamped(*field);
        }
    });
    return result;
}

QJsonObject toJson(const ImageEditorFilterSettings& settings)
{
    QJsonObject object;
    forEachStoredFilterField([&](QLatin1String key, auto member, NumberRange) {
        const auto& field = settings.*member;
        using T = std::remove_cvref_t<decltype(field)>;
        // Plain numbers and choices have no absent state, so their keys are always written, even
        // at their defaults.
        if constexpr (std::is_same_v<T, double>) {
            object.insert(key, field);
        } else if constexpr (std::is_enum_v<T>) {
            object.insert(key, toString(field));
        } else {
            // Only optionals get this far. The return skips one key and not the rest of the walk.
            // A plain bool member would not compile here, as it has no value_type.
            if (!field)
                return;
            using V = typename T::value_type;
            // A choice is stored by its name, while numbers and flags go in as JSON values
            // directly.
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
    // The member's type selects the overload of optional(), so one line serves numbers, flags and
    // choices. The rendering scale is not visited and keeps the value of a newly made settings
    // object.
    forEachStoredFilterField(
        [&](QLatin1String key, auto member, NumberRange) { reader.optional(key, settings.*member); });
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return settings;
}

const QStringList& optionalFilterSettingsKeys()
{
    // The lambda runs once, on the first call, and the list then lives on, which makes returning a
    // reference possible.
    static const QStringList keys = [] {
        QStringList found;
        forEachStoredFilterField([&](QLatin1String key, auto member, NumberRange) {
            using T = std::remove_cvref_t<decltype(std::declval<const ImageEditorFilterSettings&>().*member)>;
            // Derived from the types, so making a member optional adds its key without a second
            // list to maintain. Keys come out in the order of the walk.
            if constexpr (!std::is_same_v<T, double> && !std::is_enum_v<T>)
                found.append(QString(key));
        });
        return found;
    }();
    return keys;
}

} // namespace nilt
