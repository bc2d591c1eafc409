/*
 * Converts a sampler marker to a JSON object and back under the same two keys, rejecting a value
 * that is not an object before any field is read.
 */
#include "formats/project/ImageEditorProjectColorSamplerPoint.h"

#include "platform/JsonGeometry.h"

namespace nilt {

QJsonObject toJson(const ImageEditorProjectColorSamplerPoint& samplerPoint)
{
    return {
        {QStringLiteral("id"), uuidToJson(samplerPoint.id)},
        {QStringLiteral("point"), pointToJson(samplerPoint.point)},
    };
}

template <>
std::expected<ImageEditorProjectColorSamplerPoint, QString>
fromJson<ImageEditorProjectColorSamplerPoint>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a colour sampler point object"));
    ImageEditorProjectColorSamplerPoint samplerPoint;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("id"), samplerPoint.id);
    reader.requiredWith(QLatin1String("point"), samplerPoint.point, pointFromJson);
    // Both fields are read before this one check, which must precede the return because a failed
    // read can leave the point incomplete.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return samplerPoint;
}

} // namespace nilt
