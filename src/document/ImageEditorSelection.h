#pragma once

#include "document/ImageEditorSelectionMask.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace nilt {

// The selected area of the canvas, in canvas pixel coordinates (origin top
// left, y down). A raster mask, when present and well formed, decides
// membership and `points` then hold the corners of its bounds; otherwise
// the outline does: a closed polygon, or only the bounding box of the
// points when `isPolygon` is off.
struct ImageEditorSelection {
    std::vector<QPointF> points;
    bool isPolygon = false;
    bool isInverted = false;
    std::optional<ImageEditorSelectionMask> rasterMask;

    // The four corners (minX, minY), (maxX, minY), (maxX, maxY), (minX, maxY)
    // of the standardised rectangle. An empty rectangle is accepted.
    static ImageEditorSelection fromRect(const QRectF& rect);
    // Nothing for fewer than 3 points, a non-finite coordinate, or points that
    // all lie on one line; otherwise the points unchanged.
    static std::optional<ImageEditorSelection> fromPolygon(std::vector<QPointF> points);
    // An ellipse inscribed in the rectangle as a polygon of at least 16 points.
    static std::optional<ImageEditorSelection> ellipse(const QRectF& rect, int segments = 64);
    // A raster selection whose points are the corners of `bounds`.
    static ImageEditorSelection fromRasterMask(ImageEditorSelectionMask mask, const QRectF& bounds);

    // The smallest rectangle holding every point; the zero rectangle at the
    // origin when there are none.
    [[nodiscard]] QRectF polygonBounds() const;
    // The closed outline, with the non-zero winding rule.
    [[nodiscard]] QPainterPath path() const;
    // Whether a canvas point is selected. Points outside the canvas never are,
    // whatever `isInverted` says.
    [[nodiscard]] bool contains(QPointF point, QSizeF canvasSize) const;
    // Whether the rectangle may touch the selected area (grown by `margin`);
    // true for a malformed raster mask, so callers never skip work wrongly.
    // Defined with the rasterisation, in ImageEditorSelectionRasterization.cpp.
    [[nodiscard]] bool intersectsRect(const QRectF& rect, QSizeF canvasSize, double margin) const;

    // Points compare exactly, coordinate by coordinate (QPointF's own
    // comparison is fuzzy).
    friend bool operator==(const ImageEditorSelection& a, const ImageEditorSelection& b);
};

// {"points": [[x, y], ...], "isPolygon", "isInverted", "rasterMask"?}; the
// mask key is left out when there is none, and absent or null reads as none.
QJsonObject toJson(const ImageEditorSelection& selection);
template <>
std::expected<ImageEditorSelection, QString> fromJson<ImageEditorSelection>(const QJsonValue& value);

} // namespace nilt
