/*
 * Keeps the retouch pressure settings as one JSON record and holds the sensitivity in range on
 * both ways through the store. A save writes a sanitised copy, and a load sanitises again what it
 * decoded, so a record with a number out of range still gives usable settings. Decoding checks the
 * shape of the record only and leaves the range to the load.
 */
#include "editor/paint/ImageEditorRetouchDynamicsPreferences.h"

#include "platform/StoredJsonRecord.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace nilt {

const ImageEditorRetouchDynamicsPreferences& ImageEditorRetouchDynamicsPreferences::defaults()
{
    static const ImageEditorRetouchDynamicsPreferences value;
    return value;
}

ImageEditorRetouchDynamicsPreferences ImageEditorRetouchDynamicsPreferences::sanitized() const
{
    ImageEditorRetouchDynamicsPreferences copy = *this;
    // The NaN test has to come first, since std::clamp hands NaN back unchanged. Otherwise 140
    // becomes 100 and -5 becomes 0.
    copy.pressureSensitivity = std::isnan(pressureSensitivity) ? 0 : std::clamp(pressureSensitivity, 0.0, 100.0);
    return copy;
}

ImageEditorRetouchDynamicsPreferences ImageEditorRetouchDynamicsPreferences::load(const UserDefaults& store)
{
    const auto stored = loadStoredRecord<ImageEditorRetouchDynamicsPreferences>(store, defaultsKey);
    return stored ? stored->sanitized() : defaults();
}

void ImageEditorRetouchDynamicsPreferences::save(UserDefaults& store) const
{
    storeJsonRecord(store, defaultsKey, toJson(sanitized()));
}

QJsonObject toJson(const ImageEditorRetouchDynamicsPreferences& preferences)
{
    return {
        {QStringLiteral("pressureControlsSize"), preferences.pressureControlsSize},
        {QStringLiteral("pressureSensitivity"), preferences.pressureSensitivity},
    };
}

template <>
std::expected<ImageEditorRetouchDynamicsPreferences, QString>
fromJson<ImageEditorRetouchDynamicsPreferences>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a retouch dynamics object"));
    ImageEditorRetouchDynamicsPreferences preferences;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("pressureControlsSize"), preferences.pressureControlsSize);
    reader.required(QLatin1String("pressureSensitivity"), preferences.pressureSensitivity);
    // One check covers both reads. A sensitivity of 250 passes here as 250 and becomes 100 in
    // load.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return preferences;
}

} // namespace nilt
