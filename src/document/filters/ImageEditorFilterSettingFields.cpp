// The filter settings' stored form, clamp and optional keys, all from the
// one table.
#include "document/filters/ImageEditorFilterSettingFields.h"

#include "document/filters/ImageEditorFilterSettingsKeys.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace nilt {

// Works on a copy and visits the table's fields, each with its own member type, so the type
// decides at compile time what is done.
ImageEditorFilterSettings normalized(const ImageEditorFilterSettings& settings)
{
    ImageEditorFilterSettings result = settings;
    const double scale = settings.renderingScale;
    // A bad scale becomes 1 instead of the nearest bound: 0.5 is kept, while 0, -2, NaN and
    // anything above 67,108,864 give 1. It is handled apart because the table has no entry for it.
    result.renderingScale = std::isfinite(scale) && scale > 0 && scale <= 67'108'864 ? scale : 1;
    forEachFilterSettingField([&](auto member, const ImageEditorFilterSettingField& declared) {
        auto& field = result.*member;
        using T = std::remove_cvref_t<decltype(field)>;
        const NumberRange range = declared.number.stored;
        if constexpr (std::is_same_v<T, double>)
            field = range.clamped(field);
        else if constexpr (std::is_same_v<T, std::optional<double>>) {
            if (field)
                *field = range.clamped(*field);
        }
    });
    return result;
}

QJsonObject toJson(const ImageEditorFilterSettings& settings)
{
    QJsonObject object;
    forEachFilterSettingField([&](auto member, const ImageEditorFilterSettingField& declared) {
        const QLatin1StringView key = declared.key;
        const auto& field = settings.*member;
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, double>) {
            object.insert(key, field);
        } else if constexpr (std::is_enum_v<T>) {
            object.insert(key, toString(field));
        } else {
            // Returns from the visit of this one field only; the walk goes on, and the missing key
            // records that the value is absent.
            if (!field)
                return;
            using V = typename T::value_type;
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
    // Reads with the same table that toJson writes with, so the keys agree. Ranges are not applied
    // here; a caller that needs values within them runs the result through normalized().
    forEachFilterSettingField([&](auto member, const ImageEditorFilterSettingField& declared) {
        reader.optional(declared.key, settings.*member);
    });
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return settings;
}

const QStringList& optionalFilterSettingsKeys()
{
    // Built on the first call and kept, so the returned reference stays valid across later calls.
    static const QStringList keys = [] {
        QStringList found;
        forEachFilterSettingField([&](auto member, const ImageEditorFilterSettingField& declared) {
            using T = std::remove_cvref_t<decltype(std::declval<const ImageEditorFilterSettings&>().*member)>;
            // The member's type alone decides: what is neither a plain number nor a plain choice
            // is an optional. std::declval only names that type, and no settings object is made.
            if constexpr (!std::is_same_v<T, double> && !std::is_enum_v<T>)
                found.append(QString(declared.key));
        });
        return found;
    }();
    return keys;
}

} // namespace nilt
