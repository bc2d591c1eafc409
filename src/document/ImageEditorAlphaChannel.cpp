/*
 * Converts a saved channel to and from its JSON object, handing the mask and spot colour to their
 * own converters.
 */
#include "document/ImageEditorAlphaChannel.h"

#include "platform/TextRules.h"

namespace nilt {

QJsonObject toJson(const ImageEditorAlphaChannel& channel)
{
    QJsonObject object{
        {QStringLiteral("id"), uuidToJson(channel.id)},
        {QStringLiteral("name"), channel.name},
        {QStringLiteral("mask"), toJson(channel.mask)},
        {QStringLiteral("kind"), toString(channel.kind)},
    };
    // Written whenever a colour is set, whatever the kind; without one the key is left out rather
    // than stored as null.
    if (channel.spotColor)
        object.insert(QStringLiteral("spotColor"), toJson(*channel.spotColor));
    return object;
}

template <>
std::expected<ImageEditorAlphaChannel, QString> fromJson<ImageEditorAlphaChannel>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("alpha channel: expected an object"));
    // Starts with a fresh id and the alpha kind, which stay in place when the optional fields are
    // absent.
    ImageEditorAlphaChannel channel;
    JsonFieldReader reader(value.toObject());
    reader.optional(QLatin1String("id"), channel.id);
    reader.required(QLatin1String("name"), channel.name);
    reader.requiredWith(QLatin1String("mask"), channel.mask, fromJson<ImageEditorSelectionMask>);
    reader.optional(QLatin1String("kind"), channel.kind);
    reader.optionalWith(QLatin1String("spotColor"), channel.spotColor, fromJson<ImageEditorPSDSpotColor>);
    // The reader keeps its error, so one check after all the fields is enough.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    // The name is limited on reading only; toJson writes it as it stands.
    channel.name = TextRules::limitedName(channel.name);
    return channel;
}

} // namespace nilt
