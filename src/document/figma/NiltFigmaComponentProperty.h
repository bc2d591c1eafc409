#pragma once

#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <expected>
#include <map>
#include <vector>

namespace nilt {

// One allowed value of a VARIANT or INSTANCE_SWAP property.
struct NiltFigmaComponentPreferredValue {
    QString key;
    QString name;

    friend bool operator==(const NiltFigmaComponentPreferredValue&, const NiltFigmaComponentPreferredValue&) = default;
};

QJsonObject toJson(const NiltFigmaComponentPreferredValue& value);
// Both keys are required.
template <>
std::expected<NiltFigmaComponentPreferredValue, QString>
fromJson<NiltFigmaComponentPreferredValue>(const QJsonValue& value);

// One component property of a Figma component or instance. The type is
// Figma's text ("TEXT", "BOOLEAN", "VARIANT", "INSTANCE_SWAP" or anything
// else, kept as imported).
struct NiltFigmaComponentProperty {
    QString type;
    QString value;
    std::vector<NiltFigmaComponentPreferredValue> preferredValues;

    friend bool operator==(const NiltFigmaComponentProperty&, const NiltFigmaComponentProperty&) = default;
};

// Always writes all three keys.
QJsonObject toJson(const NiltFigmaComponentProperty& property);
// "type" and "value" are required strings; "preferredValues" is empty when
// absent or null.
template <>
std::expected<NiltFigmaComponentProperty, QString> fromJson<NiltFigmaComponentProperty>(const QJsonValue& value);

// Properties by name, stored as one JSON object whose member names are the
// property names.
using NiltFigmaComponentProperties = std::map<QString, NiltFigmaComponentProperty>;

QJsonObject toJson(const NiltFigmaComponentProperties& properties);
std::expected<NiltFigmaComponentProperties, QString> componentPropertiesFromJson(const QJsonValue& value);

} // namespace nilt
