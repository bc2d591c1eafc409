/*
 * Builds the content types for the file panels, partly from fixed strings and partly from the
 * desktop's MIME database, and flattens lists of them into extensions. The database is asked in
 * one place, contentTypeForExtension, which the legacy, PSD and SVG entries go through. No state
 * is kept, so each call makes its values anew.
 */
#include "formats/project/ImageEditorProjectDocumentTypes.h"

#include "formats/project/ImageEditorProjectDocument.h"

#include <QMimeDatabase>
#include <QMimeType>

namespace nilt::ImageEditorProjectDocumentTypes {
namespace {

ImageEditorContentType jsonContentType()
{
    return {QStringLiteral("public.json"), QStringLiteral("application/json"), {QStringLiteral("json")}};
}

} // namespace

ImageEditorContentType projectContentType()
{
    return {QString::fromLatin1(projectTypeIdentifier),
            QString::fromLatin1(projectMimeType),
            {QString::fromLatin1(ImageEditorProjectDocument::fileExtension)}};
}

ImageEditorContentType legacyProjectContentType()
{
    return contentTypeForExtension(QString::fromLatin1(ImageEditorProjectDocument::legacyFileExtension),
                                   jsonContentType());
}

ImageEditorContentType contentTypeForExtension(const QString& extension, const ImageEditorContentType& fallback)
{
    const QString lowered = extension.toLower();
    if (lowered.isEmpty())
        return fallback;
    const QMimeDatabase database;
    const QList<QMimeType> types = database.mimeTypesForFileName(QStringLiteral("file.") + lowered);
    // A match on the database's default type (application/octet-stream) says nothing about the
    // extension, so it is treated like no match at all.
    if (!types.isEmpty() && !types.first().isDefault()) {
        const QMimeType& type = types.first();
        // The extension asked for comes first and stays in the list even if the type does not name
        // it. Asked for "JPG" with suffixes jpeg, jpg and jpe, the list becomes jpg, jpeg, jpe.
        QStringList extensions{lowered};
        for (const QString& suffix : type.suffixes()) {
            if (!extensions.contains(suffix.toLower()))
                extensions.append(suffix.toLower());
        }
        // The MIME name doubles as the identifier here, unlike in the fixed types, where the two
        // differ.
        return {type.name(), type.name(), extensions};
    }
    // An unknown "ABC" ends up as identifier "dyn.abc", no MIME type and the single extension
    // "abc".
    return {QStringLiteral("dyn.") + lowered, QString(), {lowered}};
}

std::vector<ImageEditorContentType> readableContentTypes()
{
    const auto fixed = [](const char* identifier, const char* mimeType, QStringList extensions) {
        return ImageEditorContentType{QString::fromLatin1(identifier), QString::fromLatin1(mimeType),
                                      std::move(extensions)};
    };
    return {
        projectContentType(),
        legacyProjectContentType(),
        jsonContentType(),
        contentTypeForExtension(QStringLiteral("psd"), fixed("public.data", "application/octet-stream", {})),
        fixed("public.png", "image/png", {QStringLiteral("png")}),
        fixed("public.jpeg", "image/jpeg", {QStringLiteral("jpg"), QStringLiteral("jpeg")}),
        fixed("public.tiff", "image/tiff", {QStringLiteral("tif"), QStringLiteral("tiff")}),
        fixed("public.heic", "image/heic", {QStringLiteral("heic")}),
        fixed("org.webmproject.webp", "image/webp", {QStringLiteral("webp")}),
        contentTypeForExtension(QStringLiteral("svg"), fixed("public.xml", "application/xml", {QStringLiteral("xml")})),
    };
}

QStringList fileExtensions(const std::vector<ImageEditorContentType>& types)
{
    QStringList extensions;
    for (const ImageEditorContentType& type : types) {
        // The comparison is case-sensitive, so "each once" relies on the types keeping their
        // extensions in lower case. Lists {json} and {json, map} give json, map.
        for (const QString& extension : type.fileExtensions) {
            if (!extensions.contains(extension))
                extensions.append(extension);
        }
    }
    return extensions;
}

} // namespace nilt::ImageEditorProjectDocumentTypes
