/*
 * Cleans, loads and saves the custom brush preset library as a single JSON record. Reading and
 * writing both pass through sanitized(): load() cleans what it decoded and save() cleans before
 * encoding, so the size limit, the unique ids and the selection rule hold whichever way the data
 * travels. Decoding skips a bad preset entry but rejects a record whose overall shape is wrong.
 */
#include "editor/paint/ImageEditorBrushPresetPreferences.h"

#include "platform/StoredJsonRecord.h"

#include <QJsonArray>

#include <unordered_set>

namespace nilt {

ImageEditorBrushPresetPreferences ImageEditorBrushPresetPreferences::sanitized() const
{
    ImageEditorBrushPresetPreferences result;
    std::unordered_set<QString> keptIDs;
    for (const ImageEditorBrushPreset& preset : presets) {
        // The limit counts kept presets, not entries read, so a duplicate takes no place: of 101
        // entries where the second repeats the first one's id, the 100 distinct ones all stay.
        if (result.presets.size() == customPresetLimit)
            break;
        ImageEditorBrushPreset clean = preset.sanitized();
        // Ids are compared after cleaning, so two entries that end up with the same id count as
        // duplicates even if they were stored differently.
        if (keptIDs.insert(clean.id).second)
            result.presets.push_back(std::move(clean));
    }
    // A selection that names a preset cut off by the limit is dropped here as well, since keptIDs
    // holds only what went into the result.
    if (selectedPresetID && keptIDs.contains(*selectedPresetID))
        result.selectedPresetID = selectedPresetID;
    return result;
}

ImageEditorBrushPresetPreferences ImageEditorBrushPresetPreferences::load(const UserDefaults& defaults)
{
    const auto stored = loadStoredRecord<ImageEditorBrushPresetPreferences>(defaults, defaultsKey);
    return stored ? stored->sanitized() : ImageEditorBrushPresetPreferences{};
}

void ImageEditorBrushPresetPreferences::save(UserDefaults& defaults) const
{
    storeJsonRecord(defaults, defaultsKey, toJson(sanitized()));
}

QJsonObject toJson(const ImageEditorBrushPresetPreferences& preferences)
{
    QJsonArray presets;
    for (const ImageEditorBrushPreset& preset : preferences.presets)
        presets.append(toJson(preset));
    QJsonObject object{{QStringLiteral("presets"), presets}};
    if (preferences.selectedPresetID)
        object.insert(QStringLiteral("selectedPresetID"), *preferences.selectedPresetID);
    return object;
}

template <>
std::expected<ImageEditorBrushPresetPreferences, QString>
fromJson<ImageEditorBrushPresetPreferences>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a custom brush presets object"));
    ImageEditorBrushPresetPreferences preferences;
    JsonFieldReader reader(value.toObject());
    // Preset by preset: one entry that no longer decodes (written by another
    // version, or damaged) must not cost the user the rest of the library,
    // which the next save would otherwise overwrite with an empty list.
    reader.requiredWith(QLatin1String("presets"), preferences.presets,
                        [](const QJsonValue& presets) -> std::expected<std::vector<ImageEditorBrushPreset>, QString> {
                            if (!presets.isArray())
                                return std::unexpected(QStringLiteral("expected an array of presets"));
                            std::vector<ImageEditorBrushPreset> decoded;
                            for (const QJsonValue& entry : presets.toArray()) {
                                if (auto preset = fromJson<ImageEditorBrushPreset>(entry))
                                    decoded.push_back(std::move(*preset));
                            }
                            return decoded;
                        });
    if (reader.isPresent(QLatin1String("selectedPresetID"))) {
        QString selected;
        reader.required(QLatin1String("selectedPresetID"), selected);
        preferences.selectedPresetID = selected;
    }
    // An error held by the reader fails the whole record, unlike a bad preset entry, which the
    // lambda above drops without reporting it.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return preferences;
}

} // namespace nilt
