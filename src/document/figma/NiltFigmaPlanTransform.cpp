/*
 * Maps the six coefficients of a transform to six named JSON numbers and back. The names carry the
 * matrix layout, so a reader does not depend on the order of the keys.
 */
#include "document/figma/NiltFigmaPlanTransform.h"

#include "platform/JsonFields.h"

namespace nilt {

template <>
std::expected<NiltFigmaPlanTransform, QString> fromJson<NiltFigmaPlanTransform>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    NiltFigmaPlanTransform transform;
    JsonFieldReader reader(value.toObject());
    // Each key must go to the member of the same name: swapping m12 and m21 would still load, but
    // as the transposed linear part, which turns a rotation the other way.
    reader.required(QLatin1String("m11"), transform.m11);
    reader.required(QLatin1String("m12"), transform.m12);
    reader.required(QLatin1String("translationX"), transform.translationX);
    reader.required(QLatin1String("m21"), transform.m21);
    reader.required(QLatin1String("m22"), transform.m22);
    reader.required(QLatin1String("translationY"), transform.translationY);
    if (reader.error())
        return std::unexpected(*reader.error());
    return transform;
}

QJsonObject toJson(const NiltFigmaPlanTransform& transform)
{
    // The identity is written in full as well, because reading accepts no missing coefficient.
    return QJsonObject{
        {QStringLiteral("m11"), transform.m11},
        {QStringLiteral("m12"), transform.m12},
        {QStringLiteral("translationX"), transform.translationX},
        {QStringLiteral("m21"), transform.m21},
        {QStringLiteral("m22"), transform.m22},
        {QStringLiteral("translationY"), transform.translationY},
    };
}

} // namespace nilt
