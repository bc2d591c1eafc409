/*
 * Turns the brush preferences into a stored JSON record and back, and cleans their values. The tip
 * table and the brush setting fields drive cleaning, writing and reading alike, while the tool
 * flags and the two blend modes are handled beside them. Cleaning happens in load and save;
 * fromJson alone returns the values as it read them.
 */
#include "editor/paint/ImageEditorBrushDynamicsPreferences.h"

#include "editor/paint/ImageEditorBrushSettingFields.h"
#include "platform/StoredJsonRecord.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace nilt {
namespace {

using Record = ImageEditorBrushDynamicsPreferences;

// The tip's numbers, which presets name otherwise, with their ranges.
struct TipField {
    QLatin1String key;
    double Record::*field;
    // Used by sanitized() only; toJson and fromJson work with the key and the member.
    NumberRange range;
};

constexpr TipField tipFields[] = {
    {QLatin1String("brushSize"), &Record::brushSize, {1, 96}},
    {QLatin1String("brushHardness"), &Record::brushHardness, {0, 1}},
    {QLatin1String("brushFlow"), &Record::brushFlow, {1, 100}},
    {QLatin1String("brushSpacing"), &Record::brushSpacing, {1, 200}},
};

// The tools' flags besides the brush settings.
constexpr std::pair<QLatin1String, bool Record::*> toolFlags[] = {
    {QLatin1String("paintAirbrushEnabled"), &Record::paintAirbrushEnabled},
    {QLatin1String("pencilAutoEraseEnabled"), &Record::pencilAutoEraseEnabled},
};

} // namespace

const ImageEditorBrushDynamicsPreferences& ImageEditorBrushDynamicsPreferences::defaults()
{
    static const ImageEditorBrushDynamicsPreferences value;
    return value;
}

ImageEditorBrushDynamicsPreferences ImageEditorBrushDynamicsPreferences::sanitized() const
{
    ImageEditorBrushDynamicsPreferences copy = *this;
    for (const TipField& tip : tipFields)
        copy.*tip.field = sanitizedBrushNumber(tip.range, this->*tip.field);
    forEachBrushSettingField(
        [&](const auto& field) { copy.*field.member = sanitizedBrushSetting(field, this->*field.member); });
    const std::vector<ImageEditorBlendMode> paintModes = paintBlendModes();
    // The two modes follow different rules: the paint mode must be in the list, while the history
    // brush refuses only passThrough and keeps any other mode.
    if (std::ranges::find(paintModes, paintBlendMode) == paintModes.end())
        copy.paintBlendMode = ImageEditorBlendMode::normal;
    if (historyBrushBlendMode == ImageEditorBlendMode::passThrough)
        copy.historyBrushBlendMode = ImageEditorBlendMode::normal;
    return copy;
}

ImageEditorBrushDynamicsPreferences ImageEditorBrushDynamicsPreferences::load(const UserDefaults& store)
{
    const auto stored = loadStoredRecord<ImageEditorBrushDynamicsPreferences>(store, defaultsKey);
    return stored ? stored->sanitized() : defaults();
}

void ImageEditorBrushDynamicsPreferences::save(UserDefaults& store) const
{
    // Writes a cleaned copy; this object keeps its own values even where they differ from the
    // stored ones.
    storeJsonRecord(store, defaultsKey, toJson(sanitized()));
}

QJsonObject toJson(const ImageEditorBrushDynamicsPreferences& preferences)
{
    QJsonObject object;
    for (const TipField& tip : tipFields)
        object.insert(tip.key, preferences.*tip.field);
    // Through a const object the member expression has the type const qint64&, so without
    // remove_cvref_t the comparison would never match and the count would take the other branch.
    forEachBrushSettingField([&](const auto& field) {
        // Stored as a double, as it always was.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(preferences.*field.member)>, qint64>)
            object.insert(field.key, double(preferences.*field.member));
        else
            object.insert(field.key, preferences.*field.member);
    });
    // Flags have no range to keep, so they are handled here and in fromJson but not in
    // sanitized().
    for (const auto& [key, flag] : toolFlags)
        object.insert(key, preferences.*flag);
    object.insert(QLatin1String("paintBlendMode"), toString(preferences.paintBlendMode));
    object.insert(QLatin1String("historyBrushBlendMode"), toString(preferences.historyBrushBlendMode));
    return object;
}

template <>
std::expected<ImageEditorBrushDynamicsPreferences, QString>
fromJson<ImageEditorBrushDynamicsPreferences>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a brush dynamics object"));
    // Begins with the member defaults, so a field the reader does not write to keeps its default.
    ImageEditorBrushDynamicsPreferences preferences;
    JsonFieldReader reader(value.toObject());
    for (const TipField& tip : tipFields)
        reader.optional(tip.key, preferences.*tip.field);
    forEachBrushSettingField([&](const auto& field) {
        if (field.required)
            reader.required(field.key, preferences.*field.member);
        else
            reader.optional(field.key, preferences.*field.member);
    });
    for (const auto& [key, flag] : toolFlags)
        reader.optional(key, preferences.*flag);
    reader.optional(QLatin1String("paintBlendMode"), preferences.paintBlendMode);
    reader.optional(QLatin1String("historyBrushBlendMode"), preferences.historyBrushBlendMode);
    // Errors are looked at once, after all the fields; a failure drops the partly filled
    // preferences and returns the error alone.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return preferences;
}

} // namespace nilt
