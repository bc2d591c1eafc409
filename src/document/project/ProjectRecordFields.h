#pragma once

#include "platform/JsonFields.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <expected>
#include <set>

namespace nilt {

// Small value readers shared by the project records, in the form that
// JsonFieldReader::requiredWith / optionalWith take.

inline std::expected<QString, QString> textFromJson(const QJsonValue& value)
{
    if (!value.isString())
        return std::unexpected(QStringLiteral("expected a string"));
    return value.toString();
}

inline std::expected<double, QString> numberFromJson(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::unexpected(QStringLiteral("expected a number"));
    return value.toDouble();
}

// A URL is stored as its absolute text; text that is no URL fails.
inline std::expected<QUrl, QString> urlFromJson(const QJsonValue& value)
{
    if (!value.isString())
        return std::unexpected(QStringLiteral("expected a URL string"));
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (value.toString().isEmpty() || !url.isValid())
        return std::unexpected(QStringLiteral("not a URL \"%1\"").arg(value.toString()));
    return url;
}

inline QJsonValue urlToJson(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

inline std::expected<QUuid, QString> idFromJson(const QJsonValue& value)
{
    const auto id = value.isString() ? uuidFromText(value.toString()) : std::nullopt;
    if (!id)
        return std::unexpected(QStringLiteral("not an identifier"));
    return *id;
}

// A set of identifiers is an array in no particular order; repeats collapse.
inline std::expected<std::set<QUuid>, QString> idSetFromJson(const QJsonValue& value)
{
    const auto ids = decodeArray<QUuid>(value, idFromJson);
    if (!ids)
        return std::unexpected(ids.error());
    return std::set<QUuid>(ids->begin(), ids->end());
}

template <typename Ids>
QJsonArray idsToJson(const Ids& ids)
{
    QJsonArray array;
    for (const QUuid& id : ids)
        array.append(uuidToJson(id));
    return array;
}

} // namespace nilt
