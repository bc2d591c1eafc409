#pragma once

#include "editor/paint/ImageEditorBrushDynamics.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace nilt {

// One named set of brush settings: `size` to `spacing` and the dynamics are
// the brush settings of the editor, in the same units. Presets are
// immutable values: a change builds a new one.
struct ImageEditorBrushPreset : ImageEditorBrushDynamics {
    QString id;
    std::optional<QString> name;
    double size = 18;
    double hardness = 0.8;
    double flow = 100;
    double spacing = 25;
    bool isBuiltIn = false;

    static constexpr qsizetype maximumNameLength = 80;
    // Settings closer than this match.
    static constexpr double settingsTolerance = 0.0001;

    // The name when present (even empty), else the localised size label.
    [[nodiscard]] QString displayName() const;

    // Trimmed of whitespace and newlines; nothing when that leaves nothing,
    // else its first 80 characters.
    static std::optional<QString> sanitizedName(QStringView proposed);

    // A copy with every field in its range, a name, an id and the built-in
    // flag cleared: what the editor keeps as a custom preset.
    [[nodiscard]] ImageEditorBrushPreset sanitized() const;
    // With `id` and `name` replaced, not built in, sanitised.
    [[nodiscard]] ImageEditorBrushPreset customCopy(const QString& newID, const std::optional<QString>& newName) const;
    [[nodiscard]] ImageEditorBrushPreset withName(const std::optional<QString>& newName) const;

    // Whether the brush settings (size to spacing, and the dynamics) of `settings` equal this
    // preset's: reals within the tolerance, flags and scatter count exactly.
    // Id, name and the built-in flag are not compared.
    [[nodiscard]] bool matchesSettings(const ImageEditorBrushPreset& settings) const;

    // The five built-in presets: 3, 9, 18, 36 and 72 px.
    static const std::vector<ImageEditorBrushPreset>& builtInPresets();
    // What the reset command applies: id "standard-brush-settings", size 18.
    static ImageEditorBrushPreset standardBrushSettings();

    friend bool operator==(const ImageEditorBrushPreset&, const ImageEditorBrushPreset&) = default;
};

// One key per field, named like it. `name` is written only when present;
// everything else always, unclamped. Nine keys are required when reading
// (id, size, hardness, flow, spacing, pressureControlsSize,
// pressureControlsFlow, pressureSensitivity, isBuiltIn); absent or null
// optional keys take the defaults. Reading never clamps.
QJsonObject toJson(const ImageEditorBrushPreset& preset);
template <>
std::expected<ImageEditorBrushPreset, QString> fromJson<ImageEditorBrushPreset>(const QJsonValue& value);

} // namespace nilt
