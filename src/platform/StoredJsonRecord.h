#pragma once

#include "platform/JsonFields.h"
#include "platform/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace nilt {

// Preference records kept as JSON data under one user-defaults key.

// The JSON object stored as data under `key`; nothing when the key is
// absent, holds no data, or the data is not a JSON object.
std::optional<QJsonObject> storedJsonObject(const UserDefaults& defaults, const QString& key);

// The record decoded from the data under `key`; nothing on any failure.
// Readers fall back to their defaults then, and the stored data stays.
template <typename T>
std::optional<T> loadStoredRecord(const UserDefaults& defaults, const QString& key)
{
    const std::optional<QJsonObject> object = storedJsonObject(defaults, key);
    if (!object)
        return std::nullopt;
    std::expected<T, QString> decoded = fromJson<T>(QJsonValue(*object));
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

// Whether every number in the value, at any depth, is finite.
bool isFiniteJson(const QJsonValue& value);

// Stores the object as compact JSON data under `key`. A number that is not
// finite cannot be encoded (JSON has no form for it, and Qt would write
// null, which no reader accepts back): then nothing is stored, the previous
// data stays, and false is returned.
bool storeJsonRecord(UserDefaults& defaults, const QString& key, const QJsonObject& object);

} // namespace nilt
