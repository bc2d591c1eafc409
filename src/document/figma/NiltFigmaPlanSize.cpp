/*
 * Stores a size as an object with a width and a height and reads it back, failing on a value that
 * is not an object or on an error the field reader reports.
 */
#include "document/figma/NiltFigmaPlanSize.h"

#include "platform/JsonFields.h"

namespace nilt {

template <>
std::expected<NiltFigmaPlanSize, QString> fromJson<NiltFigmaPlanSize>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    NiltFigmaPlanSize size;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("width"), size.width);
    reader.required(QLatin1String("height"), size.height);
    // One check serves both reads, so a size with only one side read is not returned.
    if (reader.error())
        return std::unexpected(*reader.error());
    return size;
}

QJsonObject toJson(const NiltFigmaPlanSize& size)
{
    return QJsonObject{{QStringLiteral("width"), size.width}, {QStringLiteral("height"), size.height}};
}

} // namespace nilt
