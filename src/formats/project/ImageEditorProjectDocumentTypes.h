#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace nilt {

// A kind of file as the open and save panels name it: a type identifier, the
// MIME type the desktop knows it by, and the file name extensions (lower
// case, without the dot) that the panel offers.
struct ImageEditorContentType {
    QString identifier;
    QString mimeType;
    QStringList fileExtensions;

    friend bool operator==(const ImageEditorContentType&, const ImageEditorContentType&) = default;
};

namespace ImageEditorProjectDocumentTypes {

inline constexpr const char* projectTypeIdentifier = "trelm.nilt.project";
inline constexpr const char* projectMimeType = "application/x-niltproject";

// The editor's own project type, the only type the save panels allow.
ImageEditorContentType projectContentType();

// The type of the older ".weskproject" files.
ImageEditorContentType legacyProjectContentType();

// The type the desktop's MIME database gives files with `extension`. Like
// the platform's dynamic types, an extension the database does not know
// still gets a type of its own ("dyn.<extension>"), so that the panels keep
// offering such files; `fallback` is used only for an empty extension.
ImageEditorContentType contentTypeForExtension(const QString& extension, const ImageEditorContentType& fallback);

// What the open panel accepts, in this order: project, legacy project, JSON,
// PSD, PNG, JPEG, TIFF, HEIC, WebP, SVG.
std::vector<ImageEditorContentType> readableContentTypes();

// Every extension of `types`, each once, in order: what a panel filters by.
QStringList fileExtensions(const std::vector<ImageEditorContentType>& types);

} // namespace ImageEditorProjectDocumentTypes
} // namespace nilt
