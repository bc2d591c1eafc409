#pragma once

#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <expected>
#include <map>

namespace nilt {

// The stored and exchanged form of a theme's design tokens: colours as
// "#RRGGBBAA" texts and metrics as numbers, by key. Keys beyond the ones the
// system writes are carried along untouched.
struct NiltComponentThemeTokenSnapshot {
    qint64 schemaVersion = 1;
    QString theme;
    QString librarySource;
    std::map<QString, QString> colors;
    std::map<QString, double> metrics;

    friend bool operator==(const NiltComponentThemeTokenSnapshot&, const NiltComponentThemeTokenSnapshot&) = default;
};

QJsonObject toJson(const NiltComponentThemeTokenSnapshot& snapshot);

// All five keys are required; colours must be strings and metrics numbers.
template <>
std::expected<NiltComponentThemeTokenSnapshot, QString>
fromJson<NiltComponentThemeTokenSnapshot>(const QJsonValue& value);

} // namespace nilt
