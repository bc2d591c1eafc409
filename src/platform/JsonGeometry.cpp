/*
 * Writes points, sizes and rectangles as nested JSON number arrays and reads them back, refusing
 * any other shape. Points and sizes share one reader for a pair of numbers, and a rectangle is a
 * pair made of both.
 */
#include "platform/JsonGeometry.h"

#include <utility>

namespace nilt {
namespace {

std::expected<std::pair<double, double>, QString> numberPair(const QJsonValue& value)
{
    const QJsonArray array = value.toArray();
    // toArray() gives an empty array for any other kind of value, and the size is tested before
    // the elements are looked at.
    if (!value.isArray() || array.size() != 2 || !array[0].isDouble() || !array[1].isDouble())
        return std::unexpected(QStringLiteral("expected an array of two numbers"));
    return std::pair(array[0].toDouble(), array[1].toDouble());
}

} // namespace

QJsonArray pointToJson(QPointF point) { return QJsonArray{point.x(), point.y()}; }

QJsonArray sizeToJson(QSizeF size) { return QJsonArray{size.width(), size.height()}; }

QJsonArray rectToJson(const QRectF& rect) { return QJsonArray{pointToJson(rect.topLeft()), sizeToJson(rect.size())}; }

std::expected<QPointF, QString> pointFromJson(const QJsonValue& value)
{
    const auto pair = numberPair(value);
    if (!pair)
        return std::unexpected(pair.error());
    return QPointF(pair->first, pair->second);
}

std::expected<QSizeF, QString> sizeFromJson(const QJsonValue& value)
{
    const auto pair = numberPair(value);
    if (!pair)
        return std::unexpected(pair.error());
    return QSizeF(pair->first, pair->second);
}

std::expected<QRectF, QString> rectFromJson(const QJsonValue& value)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 2)
        return std::unexpected(QStringLiteral("expected [[x, y], [width, height]]"));
    const auto origin = pointFromJson(array[0]);
    const auto size = sizeFromJson(array[1]);
    // Either failure is reported as the shape of the whole rectangle, since the inner message
    // speaks of two numbers only.
    if (!origin || !size)
        return std::unexpected(QStringLiteral("expected [[x, y], [width, height]]"));
    return QRectF(*origin, *size);
}

} // namespace nilt
