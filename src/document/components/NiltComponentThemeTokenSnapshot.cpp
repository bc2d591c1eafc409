/*
 * Reads and writes a theme's token snapshot as JSON. Reading checks the outer object, then its
 * fields, and hands the two token maps to one shared decoder that differs only in the element
 * reader it is given. The first bad element fails its map, and a failed field fails the whole
 * snapshot, so callers get all of it or an error text.
 */
#include "document/components/NiltComponentThemeTokenSnapshot.h"

#include "platform/JsonFields.h"
#include "platform/TextRules.h"

namespace nilt {
namespace {

// `read` returns an optional, nothing meaning the wrong type, and `expected` is the wording for
// that case. With "a number", a text under the key "radius" gives "radius: expected a number".
template <typename T, typename Read>
std::expected<std::map<QString, T>, QString> decodeMap(const QJsonValue& value, const char* expected, Read&& read)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    const QJsonObject object = value.toObject();
    std::map<QString, T> result;
    // Two long keys may become equal once cut; emplace then keeps the entry met first and drops
    // the later one.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto element = read(it.value());
        if (!element)
            return std::unexpected(
                QStringLiteral("%1: expected %2").arg(TextRules::limitedName(it.key()), QLatin1String(expected)));
        // Keys are names from outside, cut as names are; the keys tokens are
        // read by are short, so a cut key never stands in for one of them.
        result.emplace(TextRules::limitedName(it.key()), *element);
    }
    return result;
}

std::optional<QString> stringValue(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<double> numberValue(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

} // namespace

template <>
std::expected<NiltComponentThemeTokenSnapshot, QString>
fromJson<NiltComponentThemeTokenSnapshot>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    NiltComponentThemeTokenSnapshot snapshot;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("schemaVersion"), snapshot.schemaVersion);
    reader.required(QLatin1String("theme"), snapshot.theme);
    // The set's name is shown; the keys are carried along as they are.
    snapshot.theme = TextRules::limitedName(snapshot.theme);
    reader.required(QLatin1String("librarySource"), snapshot.librarySource);
    reader.requiredWith(QLatin1String("colors"), snapshot.colors,
                        [](const QJsonValue& v) { return decodeMap<QString>(v, "a string", stringValue); });
    reader.requiredWith(QLatin1String("metrics"), snapshot.metrics,
                        [](const QJsonValue& v) { return decodeMap<double>(v, "a number", numberValue); });
    if (reader.error())
        return std::unexpected(*reader.error());
    return snapshot;
}

// Both maps are written even when empty, since reading requires all five keys.
QJsonObject toJson(const NiltComponentThemeTokenSnapshot& snapshot)
{
    QJsonObject colors;
    for (const auto& [key, text] : snapshot.colors)
        colors.insert(key, text);
    QJsonObject metrics;
    for (const auto& [key, number] : snapshot.metrics)
        metrics.insert(key, number);
    return QJsonObject{
        {QStringLiteral("schemaVersion"), snapshot.schemaVersion},
        {QStringLiteral("theme"), snapshot.theme},
        {QStringLiteral("librarySource"), snapshot.librarySource},
        {QStringLiteral("colors"), colors},
        {QStringLiteral("metrics"), metrics},
    };
}

} // namespace nilt
