#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <expected>

namespace nilt {

// Dates in stored records are a number: seconds since 2001-01-01 00:00:00
// UTC, with the fraction. Times are kept to the millisecond.
QJsonValue dateToJson(const QDateTime& date);
// A number whose date lies within about 30,000 years of 2001, or an error.
std::expected<QDateTime, QString> dateFromJson(const QJsonValue& value);

} // namespace nilt
