/*
 * Builds, cleans, compares and serialises brush presets as plain values; the methods leave the
 * preset they are called on unchanged. Cleaning ends in sanitized(), which customCopy() and,
 * through it, withName() run last, so presets made that way have a name and numbers in range. JSON
 * reading and writing skip that step, so a decoded preset may hold out-of-range numbers until a
 * caller sanitises it. Size, hardness, flow and spacing are handled by hand, while the dynamics go
 * through forEachBrushSettingField, which drives cleaning, comparing, writing and reading alike.
 */
#include "editor/paint/ImageEditorBrushPreset.h"

#include "editor/paint/ImageEditorBrushSettingFields.h"
#include "platform/L10n.h"
#include "platform/Numeric.h"
#include "platform/TextRules.h"

#include <QUuid>

#include <cmath>
#include <type_traits>

namespace nilt {
namespace {

// The comparison is strict and false for NaN, so a preset with a NaN setting does not match even
// itself.
bool near(double a, double b) { return std::abs(a - b) < ImageEditorBrushPreset::settingsTolerance; }

ImageEditorBrushPreset builtIn(int size)
{
    ImageEditorBrushPreset preset;
    preset.id = QStringLiteral("built-in-%1-px").arg(size);
    preset.size = size;
    preset.isBuiltIn = true;
    return preset;
}

} // namespace

QString ImageEditorBrushPreset::displayName() const
{
    if (name)
        return *name;
    return L10n::format(QStringLiteral("imageEditor.brushPreset.size"),
                        clampedIntegral<qint64>(roundHalfAwayFromZero(size)));
}

std::optional<QString> ImageEditorBrushPreset::sanitizedName(QStringView proposed)
{
    // Trimming before the cut keeps leading blanks from using up the 80 characters.
    const QString trimmed = TextRules::trimmedWhitespaceAndNewlines(TextRules::printableLine(proposed));
    if (trimmed.isEmpty())
        return std::nullopt;
    return TextRules::firstCharacters(trimmed, maximumNameLength);
}

ImageEditorBrushPreset ImageEditorBrushPreset::sanitized() const
{
    ImageEditorBrushPreset copy = *this;
    if (copy.id.isEmpty())
        copy.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const std::optional<QString> cleanName = name ? sanitizedName(*name) : std::nullopt;
    // A nameless or blank-named preset gets the untitled text here, so displayName() of a
    // sanitised preset no longer falls back to the size label.
    copy.name = cleanName ? *cleanName : L10n::string(QStringLiteral("imageEditor.brushPreset.untitled"));
    copy.size = sanitizedBrushNumber({1, 96}, size);
    copy.hardness = sanitizedBrushNumber({0, 1}, hardness);
    copy.flow = sanitizedBrushNumber({1, 100}, flow);
    copy.spacing = sanitizedBrushNumber({1, 200}, spacing);
    forEachBrushSettingField(
        [&](const auto& field) { copy.*field.member = sanitizedBrushSetting(field, this->*field.member); });
    copy.isBuiltIn = false;
    return copy;
}

ImageEditorBrushPreset ImageEditorBrushPreset::customCopy(const QString& newID,
                                                          const std::optional<QString>& newName) const
{
    ImageEditorBrushPreset copy = *this;
    copy.id = newID;
    copy.name = newName;
    copy.isBuiltIn = false;
    // Sanitising last lets an empty newID become a fresh UUID and a missing newName the untitled
    // text.
    return copy.sanitized();
}

ImageEditorBrushPreset ImageEditorBrushPreset::withName(const std::optional<QString>& newName) const
{
    // The id stays, but the settings are sanitised too, so a rename can also change out-of-range
    // numbers.
    return customCopy(id, newName);
}

bool ImageEditorBrushPreset::matchesSettings(const ImageEditorBrushPreset& s) const
{
    bool matches = near(size, s.size) && near(hardness, s.hardness) && near(flow, s.flow) && near(spacing, s.spacing);
    forEachBrushSettingField([&](const auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(this->*field.member)>, double>)
            matches = matches && near(this->*field.member, s.*field.member);
        else
            matches = matches && this->*field.member == s.*field.member;
    });
    return matches;
}

const std::vector<ImageEditorBrushPreset>& ImageEditorBrushPreset::builtInPresets()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<ImageEditorBrushPreset> presets{builtIn(3), builtIn(9), builtIn(18), builtIn(36),
                                                             builtIn(72)};
    return presets;
}

ImageEditorBrushPreset ImageEditorBrushPreset::standardBrushSettings()
{
    // Has the same settings as the built-in 18 px preset, so matchesSettings() is true between the
    // two although their ids differ.
    ImageEditorBrushPreset preset;
    preset.id = QStringLiteral("standard-brush-settings");
    preset.size = 18;
    preset.isBuiltIn = true;
    return preset;
}

QJsonObject toJson(const ImageEditorBrushPreset& p)
{
    QJsonObject object{
        {QStringLiteral("id"), p.id},
        {QStringLiteral("size"), p.size},
        {QStringLiteral("hardness"), p.hardness},
        {QStringLiteral("flow"), p.flow},
        {QStringLiteral("spacing"), p.spacing},
        {QStringLiteral("isBuiltIn"), p.isBuiltIn},
    };
    forEachBrushSettingField([&](const auto& field) { object.insert(field.key, p.*field.member); });
    if (p.name)
        object.insert(QStringLiteral("name"), *p.name);
    return object;
}

template <>
std::expected<ImageEditorBrushPreset, QString> fromJson<ImageEditorBrushPreset>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("brush preset: expected an object"));
    // The defaults of the record are the values of absent optional keys.
    ImageEditorBrushPreset p;
    JsonFieldReader r(value.toObject());
    r.required(QLatin1String("id"), p.id);
    // The name goes through a local string because p.name is an optional: an absent or null key
    // leaves it unset, while an empty string is kept as a present name.
    if (!r.hasError() && r.isPresent(QLatin1String("name"))) {
        QString name;
        r.optional(QLatin1String("name"), name);
        p.name = name;
    }
    r.required(QLatin1String("size"), p.size);
    r.required(QLatin1String("hardness"), p.hardness);
    r.required(QLatin1String("flow"), p.flow);
    r.required(QLatin1String("spacing"), p.spacing);
    forEachBrushSettingField([&](const auto& field) {
        if (field.required)
            r.required(field.key, p.*field.member);
        else
            r.optional(field.key, p.*field.member);
    });
    r.required(QLatin1String("isBuiltIn"), p.isBuiltIn);
    // Errors are looked at once, after the last field, so a partly filled preset is never
    // returned.
    if (r.hasError())
        return std::unexpected(*r.error());
    return p;
}

} // namespace nilt
