/*
 * Turns one saved path into compact JSON and reads such bytes back. Reading runs from cheap checks
 * to costly ones: byte length, syntax, version, raw counts, then decoding, finite numbers and a
 * trial fit to the canvas. The first check that fails ends the read with nothing, so a caller gets
 * a whole payload or none.
 */
#include "document/vector/ImageEditorSavedPathClipboardFormat.h"

#include "document/ImageEditorShapeContent.h"
#include "platform/JsonParsing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Counts are checked on the raw JSON before anything is decoded, so a
// hostile payload never makes us build a large vector.
bool withinBounds(const QJsonValue& subpaths)
{
    if (!subpaths.isArray())
        return false;
    const QJsonArray list = subpaths.toArray();
    if (list.size() > savedPathClipboardMaximumSubpaths)
        return false;
    // One running total over the whole list, not a limit for each subpath: with two subpaths of
    // 40000 anchors the second brings it to 80000, over 65536, and fails. Exactly 65536 still
    // passes.
    qsizetype anchors = 0;
    for (const QJsonValue& subpath : list) {
        if (!subpath.isArray())
            return false;
        anchors += subpath.toArray().size();
        if (anchors > savedPathClipboardMaximumAnchors)
            return false;
    }
    return true;
}

bool isFinite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

bool hasFiniteCoordinates(const ImageEditorSavedPath& path)
{
    // An empty list passes here and is left for sanitized() to turn away. An absent control point
    // counts as finite.
    return std::ranges::all_of(path.subpaths, [](const ImageEditorSubpath& subpath) {
        return std::ranges::all_of(subpath, [](const ImageEditorPathAnchor& anchor) {
            return isFinite(anchor.point) && (!anchor.inControl || isFinite(*anchor.inControl))
                   && (!anchor.outControl || isFinite(*anchor.outControl));
        });
    });
}

} // namespace

QByteArray savedPathClipboardBytes(const ImageEditorSavedPath& path)
{
    QJsonObject payload;
    payload.insert(QStringLiteral("formatVersion"), 1);
    payload.insert(QStringLiteral("path"), toJson(path));
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

std::optional<ImageEditorSavedPathClipboardPayload> parseSavedPathClipboardBytes(const QByteArray& bytes,
                                                                                 QSizeF canvasSize)
{
    if (bytes.size() > savedPathClipboardMaximumBytes)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument json = JsonParsing::parse(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonObject payload = json.object();
    const QJsonValue version = payload.value(QLatin1String("formatVersion"));
    // Compared as a double, so 1 and 1.0 pass, while a missing version or the string "1" fails
    // isDouble().
    if (!version.isDouble() || version.toDouble() != 1)
        return std::nullopt;
    const QJsonValue pathValue = payload.value(QLatin1String("path"));
    if (!pathValue.isObject() || !withinBounds(pathValue.toObject().value(QLatin1String("subpaths"))))
        return std::nullopt;
    auto path = fromJson<ImageEditorSavedPath>(pathValue);
    // The sanitized copy is only tested and then dropped; the payload carries the path as decoded,
    // with anchors not yet clamped.
    if (!path || !hasFiniteCoordinates(*path) || !path->sanitized(canvasSize))
        return std::nullopt;
    return ImageEditorSavedPathClipboardPayload{1, std::move(*path)};
}

} // namespace nilt
