#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <expected>

namespace nilt {

// The stored forms of geometry inside records, as the record encoder writes
// them: a point [x, y], a size [width, height], a rectangle
// [[x, y], [width, height]]. Values are kept as stored (no standardising).
QJsonArray pointToJson(QPointF point);
QJsonArray sizeToJson(QSizeF size);
QJsonArray rectToJson(const QRectF& rect);

std::expected<QPointF, QString> pointFromJson(const QJsonValue& value);
std::expected<QSizeF, QString> sizeFromJson(const QJsonValue& value);
std::expected<QRectF, QString> rectFromJson(const QJsonValue& value);

} // namespace nilt
