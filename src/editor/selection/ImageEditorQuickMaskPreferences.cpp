/*
 * Turns the quick mask display options into one JSON record in the user defaults and back. Loading
 * and storing both send the record through the same opacity limit, so an opacity out of range is
 * neither written nor handed to the caller of a load. Decoding by itself applies no range; the
 * limit comes after it.
 */
#include "editor/selection/ImageEditorQuickMaskPreferences.h"

#include "platform/StoredJsonRecord.h"

#include <algorithm>
#include <cmath>

namespace nilt {

const ImageEditorQuickMaskPreferences& ImageEditorQuickMaskPreferences::defaultValue()
{
    static const ImageEditorQuickMaskPreferences value;
    return value;
}

ImageEditorQuickMaskPreferences ImageEditorQuickMaskPreferences::sanitized() const
{
    ImageEditorQuickMaskPreferences copy = *this;
    // NaN is caught first because it would pass through both std::min and std::max here: each
    // returns its first argument when the comparison is false. An opacity of 3 gives 1, and -2
    // gives 0.05.
    const double capped = std::isnan(opacity) ? maximumOpacity : std::min(opacity, maximumOpacity);
    copy.opacity = std::max(capped, minimumOpacity);
    return copy;
}

ImageEditorQuickMaskPreferences ImageEditorQuickMaskPreferences::load(const UserDefaults& defaults)
{
    const auto stored = loadStoredRecord<ImageEditorQuickMaskPreferences>(defaults, defaultsKey);
    return stored ? stored->sanitized() : defaultValue();
}

void ImageEditorQuickMaskPreferences::store(UserDefaults& defaults, const ImageEditorQuickMaskPreferences& preferences)
{
    storeJsonRecord(defaults, defaultsKey, toJson(preferences.sanitized()));
}

QJsonObject toJson(const ImageEditorQuickMaskPreferences& preferences)
{
    return {
        {QStringLiteral("target"), toString(preferences.target)},
        {QStringLiteral("color"), toJson(preferences.color)},
        {QStringLiteral("opacity"), preferences.opacity},
    };
}

template <>
std::expected<ImageEditorQuickMaskPreferences, QString>
fromJson<ImageEditorQuickMaskPreferences>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a quick mask preferences object"));
    ImageEditorQuickMaskPreferences preferences;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("target"), preferences.target);
    reader.requiredWith(QLatin1String("color"), preferences.color, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("opacity"), preferences.opacity);
    // Asked once after the three reads, so a partly filled record is not returned as a success.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return preferences;
}

} // namespace nilt
