/*
 * Converts component properties between their structs and JSON, in three layers: a preferred
 * value, a property holding a list of them, and a map of properties by name. Each layer calls the
 * one below, so an error in a nested value travels up as text and fails the whole read. Writing
 * has no failure path.
 */
#include "document/figma/NiltFigmaComponentProperty.h"

#include "platform/JsonFields.h"

#include <QJsonArray>

namespace nilt {

template <>
std::expected<NiltFigmaComponentPreferredValue, QString>
fromJson<NiltFigmaComponentPreferredValue>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    NiltFigmaComponentPreferredValue result;
    // A failed read is held in the reader rather than returned, so result counts only once error()
    // has been found empty.
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("key"), result.key);
    reader.required(QLatin1String("name"), result.name);
    if (reader.error())
        return std::unexpected(*reader.error());
    return result;
}

QJsonObject toJson(const NiltFigmaComponentPreferredValue& value)
{
    return QJsonObject{{QStringLiteral("key"), value.key}, {QStringLiteral("name"), value.name}};
}

template <>
std::expected<NiltFigmaComponentProperty, QString> fromJson<NiltFigmaComponentProperty>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    NiltFigmaComponentProperty property;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("type"), property.type);
    reader.required(QLatin1String("value"), property.value);
    reader.optionalWith(QLatin1String("preferredValues"), property.preferredValues, [](const QJsonValue& v) {
        return decodeArray<NiltFigmaComponentPreferredValue>(v, &fromJson<NiltFigmaComponentPreferredValue>);
    });
    if (reader.error())
        return std::unexpected(*reader.error());
    return property;
}

QJsonObject toJson(const NiltFigmaComponentProperty& property)
{
    // With no preferred values this stays an empty array, which is still written and reads back as
    // an empty list.
    QJsonArray preferred;
    for (const NiltFigmaComponentPreferredValue& value : property.preferredValues)
        preferred.append(toJson(value));
    return QJsonObject{
        {QStringLiteral("type"), property.type},
        {QStringLiteral("value"), property.value},
        {QStringLiteral("preferredValues"), preferred},
    };
}

QJsonObject toJson(const NiltFigmaComponentProperties& properties)
{
    QJsonObject object;
    for (const auto& [name, property] : properties)
        object.insert(name, toJson(property));
    return object;
}

std::expected<NiltFigmaComponentProperties, QString> componentPropertiesFromJson(const QJsonValue& value)
{
    // A member that is absent from its parent arrives as an undefined value and is refused here
    // too, so callers can pass a lookup result straight in.
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    const QJsonObject object = value.toObject();
    NiltFigmaComponentProperties properties;
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto property = fromJson<NiltFigmaComponentProperty>(it.value());
        // One bad property rejects them all, with its name in front, as in "Size: expected an
        // object". Both texts go through a single arg call, so a property name that contains "%2"
        // is not substituted itself.
        if (!property)
            return std::unexpected(QStringLiteral("%1: %2").arg(it.key(), property.error()));
        properties.emplace(it.key(), std::move(*property));
    }
    return properties;
}

} // namespace nilt
