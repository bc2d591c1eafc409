/*
 * Cleans, loads and stores the user's custom layer style presets. Both load and save pass the list
 * through normalizedPresets, so a record holding repeated ids or too many presets is put right
 * when read as well as when written. The JSON functions only translate: they neither sanitise nor
 * apply the limit, so a list taken straight from fromJson can still break both rules.
 */
#include "editor/styles/ImageEditorLayerStylePresetPreferences.h"

#include "platform/StoredJsonRecord.h"

#include <QJsonArray>

#include <unordered_set>

namespace nilt {

std::vector<ImageEditorLayerStylePreset>
ImageEditorLayerStylePresetPreferences::normalizedPresets(const std::vector<ImageEditorLayerStylePreset>& presets)
{
    std::vector<ImageEditorLayerStylePreset> result;
    std::unordered_set<QString> keptIDs;
    for (const ImageEditorLayerStylePreset& preset : presets) {
        // Counts the presets kept, not those read, so duplicates use up no room: 105 entries of
        // which 5 repeat an earlier id still give all 100 distinct ones. Whatever follows the
        // hundredth kept preset is dropped.
        if (result.size() == customPresetLimit)
            break;
        ImageEditorLayerStylePreset clean = preset.sanitized();
        // The id is compared after sanitising, since that is the form stored. The set takes its
        // own copy of the id, so clean can be moved from afterwards.
        if (keptIDs.insert(clean.id).second)
            result.push_back(std::move(clean));
    }
    return result;
}

std::vector<ImageEditorLayerStylePreset> ImageEditorLayerStylePresetPreferences::load(const UserDefaults& defaults)
{
    const auto stored = loadStoredRecord<ImageEditorLayerStylePresetPreferences>(defaults, defaultsKey);
    return stored ? normalizedPresets(stored->presets) : std::vector<ImageEditorLayerStylePreset>{};
}

void ImageEditorLayerStylePresetPreferences::save(const std::vector<ImageEditorLayerStylePreset>& presets,
                                                  UserDefaults& defaults)
{
    storeJsonRecord(defaults, defaultsKey, toJson(ImageEditorLayerStylePresetPreferences{normalizedPresets(presets)}));
}

QJsonObject toJson(const ImageEditorLayerStylePresetPreferences& preferences)
{
    QJsonArray presets;
    for (const ImageEditorLayerStylePreset& preset : preferences.presets)
        presets.append(toJson(preset));
    return {{QStringLiteral("presets"), presets}};
}

template <>
std::expected<ImageEditorLayerStylePresetPreferences, QString>
fromJson<ImageEditorLayerStylePresetPreferences>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a custom layer style presets object"));
    ImageEditorLayerStylePresetPreferences preferences;
    JsonFieldReader reader(value.toObject());
    reader.requiredWith(QLatin1String("presets"), preferences.presets, [](const QJsonValue& presets) {
        return decodeArray<ImageEditorLayerStylePreset>(presets, fromJson<ImageEditorLayerStylePreset>);
    });
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return preferences;
}

} // namespace nilt
