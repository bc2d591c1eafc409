/*
 * Turns a component mark on a layer group into JSON and back. Reading collects the fields through
 * one JsonFieldReader and gives either a whole instance or an error text; writing leaves out the
 * two optional fields when they hold nothing, which reading takes as nothing again.
 */
#include "document/components/NiltComponentInstance.h"

#include "platform/JsonFields.h"

namespace nilt {

template <>
std::expected<NiltComponentInstance, QString> fromJson<NiltComponentInstance>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    NiltComponentInstance instance;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("kind"), instance.kind);
    reader.required(QLatin1String("theme"), instance.theme);
    reader.optionalWith(QLatin1String("masterID"), instance.masterID,
                        [](const QJsonValue& v) -> std::expected<QUuid, QString> {
                            // A value that isn't a string and a string that doesn't parse as a
                            // UUID both end in the error below, so a malformed id fails the read
                            // and isn't taken for an absent one.
                            if (const auto id = v.isString() ? uuidFromText(v.toString()) : std::nullopt)
                                return *id;
                            return std::unexpected(QStringLiteral("expected a UUID text"));
                        });
    reader.optionalWith(QLatin1String("tokenSnapshot"), instance.tokenSnapshot,
                        &fromJson<NiltComponentThemeTokenSnapshot>);
    // Checked once, after the last field, so a partly filled instance is not returned.
    if (reader.error())
        return std::unexpected(*reader.error());
    return instance;
}

QJsonObject toJson(const NiltComponentInstance& instance)
{
    QJsonObject object{
        {QStringLiteral("kind"), toString(instance.kind)},
        {QStringLiteral("theme"), toString(instance.theme)},
    };
    if (instance.masterID)
        object.insert(QStringLiteral("masterID"), uuidToJson(*instance.masterID));
    if (instance.tokenSnapshot)
        object.insert(QStringLiteral("tokenSnapshot"), toJson(*instance.tokenSnapshot));
    return object;
}

} // namespace nilt
