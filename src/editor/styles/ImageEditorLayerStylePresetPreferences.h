#pragma once

#include "editor/styles/ImageEditorLayerStylePreset.h"

#include <QJsonObject>
#include <QLatin1String>

#include <vector>

namespace nilt {

class UserDefaults;

// The user's own layer style presets, as one JSON record in the user
// defaults: {"presets": [preset, ...]}.
struct ImageEditorLayerStylePresetPreferences {
    std::vector<ImageEditorLayerStylePreset> presets;

    static constexpr QLatin1String defaultsKey{"trelm.nilt.imageEditor.customLayerStylePresets"};
    static constexpr std::size_t customPresetLimit = 100;

    // Every preset sanitised, the first of each id kept, at most 100.
    static std::vector<ImageEditorLayerStylePreset>
    normalizedPresets(const std::vector<ImageEditorLayerStylePreset>& presets);

    // The stored presets cleaned; none when nothing is stored or the record
    // does not decode. Silent; the stored data stays.
    static std::vector<ImageEditorLayerStylePreset> load(const UserDefaults& defaults);
    // Stores the cleaned list; the caller's list is left as it is.
    static void save(const std::vector<ImageEditorLayerStylePreset>& presets, UserDefaults& defaults);

    friend bool operator==(const ImageEditorLayerStylePresetPreferences&,
                           const ImageEditorLayerStylePresetPreferences&) = default;
};

// "presets" written always and required.
QJsonObject toJson(const ImageEditorLayerStylePresetPreferences& preferences);
template <>
std::expected<ImageEditorLayerStylePresetPreferences, QString>
fromJson<ImageEditorLayerStylePresetPreferences>(const QJsonValue& value);

} // namespace nilt
