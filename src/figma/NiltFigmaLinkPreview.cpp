/*
 * Gives a parsed link its display name and import scope, and carries it to JSON and back. Writing
 * and reading use the same key texts, so a key changed in one function must change in the other.
 * Reading checks the type of each field it converts here, but compares no field with another, so a
 * canonical URL that disagrees with the file key is not noticed.
 */
#include "figma/NiltFigmaLinkPreview.h"

namespace nilt {

QString NiltFigmaLinkPreview::displayName() const
{
    // An empty slug means the link had no file name segment, so the key is the only name left.
    if (fileSlug.isEmpty())
        return fileKey;
    // Works on a copy, so the stored slug keeps its dashes: "My-App-v2" is shown as "My App v2",
    // while "a--b" gets two spaces.
    QString name = fileSlug;
    name.replace(u'-', u' ');
    return name;
}

NiltFigmaPlannedImportScope NiltFigmaLinkPreview::plannedImportScope() const
{
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // argument, and hides the free function.
    return nilt::plannedImportScope(resourceType);
}

// Fully encoded text is plain ASCII, with spaces and non-ASCII characters percent-encoded.
QString absoluteText(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

QJsonObject toJson(const NiltFigmaLinkPreview& preview)
{
    QJsonObject object{
        {QStringLiteral("resourceType"), rawValue(preview.resourceType)},
        {QStringLiteral("fileKey"), preview.fileKey},
        {QStringLiteral("fileSlug"), preview.fileSlug},
        {QStringLiteral("canonicalURL"), absoluteText(preview.canonicalURL)},
        {QStringLiteral("discardedQueryItemCount"), preview.discardedQueryItemCount},
    };
    // An absent selector leaves its key out instead of writing null or an empty text.
    if (preview.nodeID)
        object.insert(QStringLiteral("nodeID"), *preview.nodeID);
    if (preview.startingPointNodeID)
        object.insert(QStringLiteral("startingPointNodeID"), *preview.startingPointNodeID);
    if (preview.versionID)
        object.insert(QStringLiteral("versionID"), *preview.versionID);
    return object;
}

template <>
std::expected<NiltFigmaLinkPreview, QString> fromJson<NiltFigmaLinkPreview>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    // Converter shared by the three optional selectors; a number or an object is refused, not
    // turned into text.
    const auto text = [](const QJsonValue& field) -> std::expected<QString, QString> {
        if (!field.isString())
            return std::unexpected(QStringLiteral("expected a string"));
        return field.toString();
    };
    NiltFigmaLinkPreview preview;
    JsonFieldReader reader(value.toObject());
    reader.requiredWith(QLatin1String("resourceType"), preview.resourceType,
                        [](const QJsonValue& field) -> std::expected<NiltFigmaResourceType, QString> {
                            // A value that is no string and a string that names no type both end
                            // as nullopt and fail with the same message.
                            const std::optional<NiltFigmaResourceType> type =
                                field.isString() ? resourceTypeFromRawValue(field.toString()) : std::nullopt;
                            if (!type)
                                return std::unexpected(QStringLiteral("not a resource type"));
                            return *type;
                        });
    reader.required(QLatin1String("fileKey"), preview.fileKey);
    reader.required(QLatin1String("fileSlug"), preview.fileSlug);
    reader.optionalWith(QLatin1String("nodeID"), preview.nodeID, text);
    reader.optionalWith(QLatin1String("startingPointNodeID"), preview.startingPointNodeID, text);
    reader.optionalWith(QLatin1String("versionID"), preview.versionID, text);
    reader.requiredWith(QLatin1String("canonicalURL"), preview.canonicalURL,
                        [](const QJsonValue& field) -> std::expected<QUrl, QString> {
                            // Strict mode refuses malformed text that QUrl's default tolerant mode
                            // would try to repair. For a value that is no string, toString() gives
                            // an empty text, so building the URL before the type check does no
                            // harm.
                            const QUrl url(field.toString(), QUrl::StrictMode);
                            if (!field.isString() || field.toString().isEmpty() || !url.isValid())
                                return std::unexpected(QStringLiteral("not a URL"));
                            return url;
                        });
    reader.required(QLatin1String("discardedQueryItemCount"), preview.discardedQueryItemCount);
    // One check after the last field is enough because the reader keeps the error. The partly
    // filled preview is then dropped.
    if (reader.error())
        return std::unexpected(*reader.error());
    return preview;
}

} // namespace nilt
