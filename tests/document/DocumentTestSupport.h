/*
 * Prints QString values in quotes when a GoogleTest check fails, and turns JSON literals into
 * objects.
 */
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace nilt::test {

// Malformed text or a root that is not an object gives an empty object.
inline QJsonObject parseObject(const char* json) { return QJsonDocument::fromJson(json).object(); }

} // namespace nilt::test
