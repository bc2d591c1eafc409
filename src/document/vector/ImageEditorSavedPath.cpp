/*
 * Cleans saved paths for a canvas, summarises them and converts them to and from JSON. Decoding
 * does not compare anchor counts with the path's open or closed state, nor fit anchors to a
 * canvas. That is left to sanitized(), which builds a new path or returns nothing.
 */
#include "document/vector/ImageEditorSavedPath.h"

#include "platform/L10n.h"
#include "platform/TextRules.h"

#include <QJsonArray>
#include <QTextBoundaryFinder>

namespace nilt {

// Counts graphemes rather than UTF-16 units, so an emoji or a letter with combining marks is not
// split, and the result may hold more units than the limit. The limit must be at least 1: the
// count is raised before it is compared, so 0 would never match and the whole text would come
// back.
QString truncatedToCharacters(const QString& text, int maximumLength)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // toNextBoundary gives -1 once the text is used up, which ends the loop for text shorter than
    // the limit.
    for (qsizetype end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary()) {
        if (++count == maximumLength)
            return text.left(end);
    }
    return text;
}

std::optional<ImageEditorSavedPath> ImageEditorSavedPath::sanitized(QSizeF canvasSize) const
{
    // A closed subpath needs three anchors to enclose an area, an open one two to make a line.
    // Shorter subpaths are dropped singly, and the path is rejected only if none is left.
    const std::size_t minimumAnchors = isClosed ? 3 : 2;
    ImageEditorSavedPath result;
    for (const auto& subpath : subpaths) {
        if (subpath.size() < minimumAnchors)
            continue;
        std::vector<ImageEditorPathAnchor> clamped;
        clamped.reserve(subpath.size());
        for (const auto& anchor : subpath)
            clamped.push_back(anchor.clamped(canvasSize));
        result.subpaths.push_back(std::move(clamped));
    }
    if (result.subpaths.empty())
        return std::nullopt;
    // Trimming before the length cut keeps leading spaces from using up the limit, and a name made
    // only of spaces counts as empty.
    const QString trimmed = TextRules::printableLine(name).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    result.id = id;
    result.name = truncatedToCharacters(trimmed, maximumNameLength);
    result.isClosed = isClosed;
    result.isVisible = isVisible;
    return result;
}

qint64 ImageEditorSavedPath::anchorCount() const
{
    qint64 count = 0;
    for (const auto& subpath : subpaths)
        count += qint64(subpath.size());
    return count;
}

QString ImageEditorSavedPath::summary() const
{
    const QString key = isClosed ? QStringLiteral("imageEditor.savedPath.summary.closed")
                                 : QStringLiteral("imageEditor.savedPath.summary.open");
    // Both translations receive the anchor total first and the subpath count second.
    return L10n::format(key, anchorCount(), qint64(subpaths.size()));
}

QJsonObject toJson(const ImageEditorSavedPath& path)
{
    // Nested arrays keep the order of subpaths and of the anchors in them, with an inner array for
    // each subpath.
    QJsonArray subpaths;
    for (const auto& subpath : path.subpaths) {
        QJsonArray anchors;
        for (const auto& anchor : subpath)
            anchors.append(toJson(anchor));
        subpaths.append(anchors);
    }
    return QJsonObject{
        {QStringLiteral("id"), uuidToJson(path.id)},   {QStringLiteral("name"), path.name},
        {QStringLiteral("subpaths"), subpaths},        {QStringLiteral("isClosed"), path.isClosed},
        {QStringLiteral("isVisible"), path.isVisible},
    };
}

template <>
std::expected<ImageEditorSavedPath, QString> fromJson<ImageEditorSavedPath>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a saved path object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorSavedPath path;
    reader.required(QLatin1String("id"), path.id);
    reader.required(QLatin1String("name"), path.name);
    // The outer decode walks the subpaths and the inner one the anchors of each, mirroring the
    // arrays written by toJson.
    reader.requiredWith(QLatin1String("subpaths"), path.subpaths, [](const QJsonValue& subpaths) {
        return decodeArray<std::vector<ImageEditorPathAnchor>>(subpaths, [](const QJsonValue& anchors) {
            return decodeArray<ImageEditorPathAnchor>(anchors, fromJson<ImageEditorPathAnchor>);
        });
    });
    reader.required(QLatin1String("isClosed"), path.isClosed);
    // The one field that may be absent, so a stored path without it still decodes.
    reader.optional(QLatin1String("isVisible"), path.isVisible);
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return path;
}

} // namespace nilt
