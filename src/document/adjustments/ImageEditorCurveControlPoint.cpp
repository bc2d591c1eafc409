/*
 * Stores a curve point as a JSON object and reads it back under the same three keys, leaving
 * ranges and spacing to the normalising rules.
 */
#include "document/adjustments/ImageEditorCurveControlPoint.h"

namespace nilt {

QJsonObject toJson(const ImageEditorCurveControlPoint& point)
{
    return QJsonObject{
        {QStringLiteral("id"), uuidToJson(point.id)},
        {QStringLiteral("input"), point.input},
        {QStringLiteral("output"), point.output},
    };
}

template <>
std::expected<ImageEditorCurveControlPoint, QString> fromJson<ImageEditorCurveControlPoint>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorCurveControlPoint point;
    reader.required(QLatin1String("id"), point.id);
    reader.required(QLatin1String("input"), point.input);
    reader.required(QLatin1String("output"), point.output);
    // The reads above run unchecked, so this one test has to come before the return, or a
    // half-filled point could leave.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return point;
}

} // namespace nilt
