/*
 * Clamps, compares and stores path anchors, treating the two controls as truly optional
 * throughout. An absent control stays absent when clamped, is left out of the JSON, and on reading
 * needs no entry. Points go through one shared pair of JSON helpers in both directions.
 */
#include "document/ImageEditorPathAnchor.h"

#include "platform/JsonGeometry.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

double clampedCoordinate(double value, double upper)
{
    // Needs its own test: each comparison with NaN is false, so the min and max below would hand
    // it through unchanged.
    if (std::isnan(value))
        return upper;
    // The lower bound is applied last and wins: with an upper bound of -1, a value of 5 becomes -1
    // and then 0.
    return std::max(std::min(value, upper), 0.0);
}

QPointF clampedPoint(QPointF point, QSizeF size)
{
    return {clampedCoordinate(point.x(), size.width()), clampedCoordinate(point.y(), size.height())};
}

} // namespace

ImageEditorPathAnchor ImageEditorPathAnchor::clamped(QSizeF size) const
{
    ImageEditorPathAnchor result;
    result.point = clampedPoint(point, size);
    if (inControl)
        result.inControl = clampedPoint(*inControl, size);
    if (outControl)
        result.outControl = clampedPoint(*outControl, size);
    return result;
}

bool operator==(const ImageEditorPathAnchor& a, const ImageEditorPathAnchor& b)
{
    // An absent control differs from a present one even when that one lies on the anchor's point.
    return exactlyEqual(a.point, b.point) && exactlyEqual(a.inControl, b.inControl)
           && exactlyEqual(a.outControl, b.outControl);
}

QJsonObject toJson(const ImageEditorPathAnchor& anchor)
{
    QJsonObject object;
    object.insert(QStringLiteral("point"), pointToJson(anchor.point));
    if (anchor.inControl)
        object.insert(QStringLiteral("inControl"), pointToJson(*anchor.inControl));
    if (anchor.outControl)
        object.insert(QStringLiteral("outControl"), pointToJson(*anchor.outControl));
    return object;
}

template <>
std::expected<ImageEditorPathAnchor, QString> fromJson<ImageEditorPathAnchor>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an anchor object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorPathAnchor anchor;
    reader.requiredWith(QLatin1String("point"), anchor.point, pointFromJson);
    reader.optionalWith(QLatin1String("inControl"), anchor.inControl, pointFromJson);
    reader.optionalWith(QLatin1String("outControl"), anchor.outControl, pointFromJson);
    // One check after the three reads; the partly filled anchor is dropped on error.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return anchor;
}

} // namespace nilt
