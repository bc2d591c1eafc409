/*
 * Builds selections from rectangles, point lists, ellipses and masks, answers where they lie, and
 * turns them into JSON and back. Rectangles and masks store four corners with `isPolygon` off; an
 * ellipse is sampled into points and goes through the polygon factory, so it meets the same
 * checks. The membership test tries the canvas limits first, then a well-formed mask, then the
 * polygon outline, then the bounding box. Inversion is applied only there: the bounds and the
 * outline describe the shape as if it were not inverted.
 */
#include "document/ImageEditorSelection.h"

#include "platform/JsonGeometry.h"
#include "platform/RectMath.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nilt {
namespace {

// Compared with a squared distance in one place and a cross product in another: as a distance it
// means points within 0.001 of the first count as the same place.
constexpr double collinearityTolerance = 0.000001;

std::vector<QPointF> corners(const QRectF& rect)
{
    const QRectF r = RectMath::standardized(rect);
    const double minX = r.x();
    const double minY = r.y();
    const double maxX = r.x() + r.width();
    const double maxY = r.y() + r.height();
    return {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
}

} // namespace

ImageEditorSelection ImageEditorSelection::fromRect(const QRectF& rect)
{
    return {corners(rect), false, false, std::nullopt};
}

std::optional<ImageEditorSelection> ImageEditorSelection::fromPolygon(std::vector<QPointF> points)
{
    if (points.size() < 3)
        return std::nullopt;
    // Needed before the geometry: comparisons with NaN are false, so a NaN point would merely be
    // passed over below and stay in an accepted polygon.
    for (const QPointF& point : points) {
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
            return std::nullopt;
    }
    // The first point far enough from `first` gives the line the others are measured against;
    // leading duplicates are skipped, as they have no direction.
    const QPointF first = points.front();
    std::optional<QPointF> direction;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF offset = points[i] - first;
        if (offset.x() * offset.x() + offset.y() * offset.y() > collinearityTolerance) {
            direction = offset;
            break;
        }
    }
    if (!direction)
        return std::nullopt;
    // The cross product is zero on the line. With (0,0), (2,0), (4,0) the direction is (2,0) and
    // the last point gives 0, so nothing is returned; (4,1) in its place gives 1*2 - 4*0 = 2 and
    // passes.
    const bool spansAnArea = std::any_of(points.begin() + 1, points.end(), [&](const QPointF& point) {
        const QPointF e = point - first;
        return std::abs(e.y() * direction->x() - e.x() * direction->y()) > collinearityTolerance;
    });
    if (!spansAnArea)
        return std::nullopt;
    return ImageEditorSelection{std::move(points), true, false, std::nullopt};
}

std::optional<ImageEditorSelection> ImageEditorSelection::ellipse(const QRectF& rect, int segments)
{
    const QRectF r = RectMath::standardized(rect);
    // Written as a negated comparison so that a NaN size is refused along with zero.
    if (!(r.width() > 0) || !(r.height() > 0))
        return std::nullopt;
    const QPointF centre(r.x() + r.width() / 2, r.y() + r.height() / 2);
    const double rx = r.width() / 2;
    const double ry = r.height() / 2;
    const int count = std::max(segments, 16);
    std::vector<QPointF> points;
    points.reserve(std::size_t(count));
    // The angle stops one step short of a full turn, so the first point is not repeated; `path`
    // closes the gap.
    for (int j = 0; j < count; ++j) {
        const double angle = double(j) / double(count) * (2 * std::numbers::pi);
        points.emplace_back(centre.x() + std::cos(angle) * rx, centre.y() + std::sin(angle) * ry);
    }
    return fromPolygon(std::move(points));
}

ImageEditorSelection ImageEditorSelection::fromRasterMask(ImageEditorSelectionMask mask, const QRectF& bounds)
{
    return {corners(bounds), false, false, std::move(mask)};
}

QRectF ImageEditorSelection::polygonBounds() const
{
    if (points.empty())
        return {};
    // Seeded from a real point: starting at zero would stretch the bounds to the origin.
    double minX = points.front().x();
    double minY = points.front().y();
    double maxX = minX;
    double maxY = minY;
    for (const QPointF& point : points) {
        minX = std::min(minX, point.x());
        minY = std::min(minY, point.y());
        maxX = std::max(maxX, point.x());
        maxY = std::max(maxY, point.y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QPainterPath ImageEditorSelection::path() const
{
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    if (points.empty())
        return outline;
    outline.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        outline.lineTo(points[i]);
    outline.closeSubpath();
    return outline;
}

bool ImageEditorSelection::contains(QPointF point, QSizeF canvasSize) const
{
    const double x = point.x();
    const double y = point.y();
    // The right and bottom edges are outside, and NaN coordinates fail too.
    if (!(x >= 0 && y >= 0 && x < canvasSize.width() && y < canvasSize.height()))
        return false;
    if (rasterMask && rasterMask->isWellFormed()) {
        // Scales the point to a mask cell: for a mask 100 wide on a canvas 400 wide, x = 399.5
        // gives 99.875, column 99. Any non-zero alpha counts as selected, and `!=` flips the
        // answer when inverted.
        const ImageEditorSelectionMask& mask = *rasterMask;
        // x < canvas width keeps both quotients below the mask's own size.
        const auto column =
            std::min(mask.width - 1, qint64(double(mask.width) * x / std::max(1.0, canvasSize.width())));
        const auto row =
            std::min(mask.height - 1, qint64(double(mask.height) * y / std::max(1.0, canvasSize.height())));
        return (mask.alpha[std::size_t(row * mask.width + column)] != 0) != isInverted;
    }
    if (isPolygon)
        return path().contains(point) != isInverted;
    return RectMath::contains(polygonBounds(), point) != isInverted;
}

bool operator==(const ImageEditorSelection& a, const ImageEditorSelection& b)
{
    // The size check must come first, as `std::equal` below takes no end for `b`. Order counts:
    // the same outline begun at another corner is unequal.
    if (a.points.size() != b.points.size() || a.isPolygon != b.isPolygon || a.isInverted != b.isInverted
        || a.rasterMask != b.rasterMask)
        return false;
    return std::equal(a.points.begin(), a.points.end(), b.points.begin(),
                      [](const QPointF& p, const QPointF& q) { return p.x() == q.x() && p.y() == q.y(); });
}

QJsonObject toJson(const ImageEditorSelection& selection)
{
    QJsonArray points;
    for (const QPointF& point : selection.points)
        points.append(pointToJson(point));
    QJsonObject object{
        {QStringLiteral("points"), points},
        {QStringLiteral("isPolygon"), selection.isPolygon},
        {QStringLiteral("isInverted"), selection.isInverted},
    };
    if (selection.rasterMask)
        object.insert(QStringLiteral("rasterMask"), toJson(*selection.rasterMask));
    return object;
}

template <>
std::expected<ImageEditorSelection, QString> fromJson<ImageEditorSelection>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("selection: expected an object"));
    ImageEditorSelection selection;
    JsonFieldReader reader(value.toObject());
    reader.requiredWith(QLatin1String("points"), selection.points,
                        [](const QJsonValue& stored) { return decodeArray<QPointF>(stored, pointFromJson); });
    reader.required(QLatin1String("isPolygon"), selection.isPolygon);
    reader.required(QLatin1String("isInverted"), selection.isInverted);
    reader.optionalWith(QLatin1String("rasterMask"), selection.rasterMask, fromJson<ImageEditorSelectionMask>);
    // Checked once after all the fields, so a partly filled selection is dropped. The points do
    // not pass through `fromPolygon`, so `path` and `polygonBounds` must keep accepting an empty
    // list.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return selection;
}

} // namespace nilt
