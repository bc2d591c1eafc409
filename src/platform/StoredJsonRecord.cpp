/*
 * Keeps a JSON object as bytes under one defaults key: reading gives nothing unless the bytes
 * parse to an object, and writing first walks the whole tree for numbers JSON cannot hold.
 */
#include "platform/StoredJsonRecord.h"

#include "platform/JsonParsing.h"

#include <QJsonArray>
#include <QJsonParseError>

#include <cmath>

namespace nilt {

std::optional<QJsonObject> storedJsonObject(const UserDefaults& defaults, const QString& key)
{
    const std::optional<QByteArray> data = defaults.data(key);
    if (!data)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = JsonParsing::parse(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool isFiniteJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        for (const QJsonValue& element : array) {
            if (!isFiniteJson(element))
                return false;
        }
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!isFiniteJson(it.value()))
                return false;
        }
        return true;
    }
    // Strings, booleans and null hold no number, so they pass, as do empty arrays and objects
    // above.
    default:
        return true;
    }
}

bool storeJsonRecord(UserDefaults& defaults, const QString& key, const QJsonObject& object)
{
    // The object converts to a QJsonValue here, and the walk ends before setData, so a refusal
    // touches nothing.
    if (!isFiniteJson(object))
        return false;
    defaults.setData(key, QJsonDocument(object).toJson(QJsonDocument::Compact));
    return true;
}

} // namespace nilt
