#pragma once

#include "editor/paint/ImageEditorBrushPreset.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QLatin1String>

#include <optional>
#include <vector>

namespace nilt {

class UserDefaults;

// The user's own brush presets and the selected one among them, as one JSON
// record in the user defaults.
struct ImageEditorBrushPresetPreferences {
    std::vector<ImageEditorBrushPreset> presets; // in display order
    std::optional<QString> selectedPresetID; // the id of one of `presets`

    static constexpr QLatin1String defaultsKey{"trelm.nilt.imageEditor.customBrushPresets"};
    static constexpr std::size_t customPresetLimit = 100;

    // Every preset sanitised, the first of each id kept, at most 100, and the
    // selection dropped unless it names a kept preset.
    [[nodiscard]] ImageEditorBrushPresetPreferences sanitized() const;

    // The stored record, sanitised; no presets and no selection when nothing
    // is stored or it does not decode. A preset that does not decode is
    // left out and the others kept. Silent; the stored data stays.
    static ImageEditorBrushPresetPreferences load(const UserDefaults& defaults);
    // Stores the sanitised record.
    void save(UserDefaults& defaults) const;

    friend bool operator==(const ImageEditorBrushPresetPreferences&,
                           const ImageEditorBrushPresetPreferences&) = default;
};

// {"presets": [...], "selectedPresetID"?}: "presets" always written and
// required (an array; its entries that do not decode are skipped); the
// selection written only when there is one, optional.
QJsonObject toJson(const ImageEditorBrushPresetPreferences& preferences);
template <>
std::expected<ImageEditorBrushPresetPreferences, QString>
fromJson<ImageEditorBrushPresetPreferences>(const QJsonValue& value);

} // namespace nilt
