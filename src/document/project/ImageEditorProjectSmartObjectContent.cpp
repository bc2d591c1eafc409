/*
 * Carries a smart object's source name, original size and source identifier between the editor's
 * struct, the project record and JSON, with `make` and `toJson` for saving and `fromJson` and
 * `smartObjectContent` for loading.
 */
#include "document/project/ImageEditorProjectSmartObjectContent.h"

#include "document/ImageEditorSmartObjectContent.h"
#include "platform/JsonGeometry.h"

namespace nilt {

ImageEditorProjectSmartObjectContent
ImageEditorProjectSmartObjectContent::make(const ImageEditorSmartObjectContent& content)
{
    // Initialized by position, so this relies on the record's member order: name, size,
    // identifier.
    return {content.sourceName, content.originalSize, content.sourceID};
}

ImageEditorSmartObjectContent smartObjectContent(const ImageEditorProjectSmartObjectContent& projectContent)
{
    return {projectContent.sourceName, projectContent.originalSize, projectContent.sourceID};
}

QJsonObject toJson(const ImageEditorProjectSmartObjectContent& content)
{
    return {
        {QStringLiteral("sourceName"), content.sourceName},
        {QStringLiteral("originalSize"), sizeToJson(content.originalSize)},
        {QStringLiteral("sourceID"), uuidToJson(content.sourceID)},
    };
}

template <>
std::expected<ImageEditorProjectSmartObjectContent, QString>
fromJson<ImageEditorProjectSmartObjectContent>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a smart object content object"));
    ImageEditorProjectSmartObjectContent content;
    // Must come before the reader runs: a stored `sourceID` overwrites this one, and a missing key
    // leaves it. Set afterwards, it would replace every stored identifier and break the link to
    // the source.
    content.sourceID = QUuid::createUuid();
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("sourceName"), content.sourceName);
    reader.requiredWith(QLatin1String("originalSize"), content.originalSize, sizeFromJson);
    reader.optional(QLatin1String("sourceID"), content.sourceID);
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return content;
}

} // namespace nilt
