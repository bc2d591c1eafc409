/*
 * Writes the canvas metadata to JSON and reads it back. Both directions must use the same key
 * names, and only the preset may be absent, which stands for a custom size.
 */
#include "document/NiltDesignCanvasMetadata.h"

namespace nilt {

QJsonObject toJson(const NiltDesignCanvasMetadata& metadata)
{
    QJsonObject object{
        {QStringLiteral("exportScale"), metadata.exportScale},
        {QStringLiteral("suggestedMargin"), metadata.suggestedMargin},
        {QStringLiteral("background"), toString(metadata.background)},
    };
    if (metadata.preset)
        object.insert(QStringLiteral("preset"), toString(*metadata.preset));
    return object;
}

template <>
std::expected<NiltDesignCanvasMetadata, QString> fromJson<NiltDesignCanvasMetadata>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("design canvas metadata: expected an object"));
    NiltDesignCanvasMetadata metadata;
    // The fields are read in turn and the reader is asked for an error once at the end, so partly
    // filled metadata is not returned.
    JsonFieldReader reader(value.toObject());
    reader.optional(QLatin1String("preset"), metadata.preset);
    reader.required(QLatin1String("exportScale"), metadata.exportScale);
    reader.required(QLatin1String("suggestedMargin"), metadata.suggestedMargin);
    reader.required(QLatin1String("background"), metadata.background);
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return metadata;
}

} // namespace nilt
