#pragma once

#include "document/ImageEditorPathAnchor.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

// A named set of subpaths that belongs to the document rather than to a
// layer, in canvas pixels.
struct ImageEditorSavedPath {
    QUuid id;
    QString name;
    std::vector<std::vector<ImageEditorPathAnchor>> subpaths;
    bool isClosed = false; // one flag for every subpath
    bool isVisible = false;

    static constexpr int maximumCount = 100;
    static constexpr int maximumNameLength = 80; // user-perceived characters

    // The copy every saved path passes through before it enters a document:
    // anchors clamped to the canvas, subpaths too short for the closed flag
    // dropped, the name trimmed and cut to 80 characters. Nothing when no
    // subpath or no name is left.
    [[nodiscard]] std::optional<ImageEditorSavedPath> sanitized(QSizeF canvasSize) const;

    [[nodiscard]] qint64 anchorCount() const;

    // The one-line summary under the name in the paths list.
    [[nodiscard]] QString summary() const;

    friend bool operator==(const ImageEditorSavedPath&, const ImageEditorSavedPath&) = default;
};

// The first `maximumLength` user-perceived characters of a text.
QString truncatedToCharacters(const QString& text, int maximumLength);

// Stored form: "id", "name", "subpaths", "isClosed" and "isVisible", all
// written; "isVisible" may be missing when reading (false), the others are
// required.
QJsonObject toJson(const ImageEditorSavedPath& path);
template <>
std::expected<ImageEditorSavedPath, QString> fromJson<ImageEditorSavedPath>(const QJsonValue& value);

} // namespace nilt
