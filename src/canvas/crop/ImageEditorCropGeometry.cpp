/*
 * Computes crop boxes, hit tests, shield bands and guide lines as pure functions that share no
 * state. The commands for typed values, swapping and aspect fitting first pass the box through
 * usableBox, so they work on a clipped, integral box, and hand back the caller's rect when there
 * is nothing to work on. Dragging clips the start box itself and keeps fractions. Drags are always
 * computed from the start box and total translation, so the caller must pass those and not the
 * previous result.
 */
#include "canvas/crop/ImageEditorCropGeometry.h"

#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorCropGeometry {
namespace {

// NaN fails the comparison and becomes 0 as well.
double nonNegative(double side) { return side > 0 ? side : 0; }

QRectF canvasRect(QSizeF canvasSize)
{
    return QRectF(0, 0, nonNegative(canvasSize.width()), nonNegative(canvasSize.height()));
}

double maxX(const QRectF& r) { return r.x() + r.width(); }

double maxY(const QRectF& r) { return r.y() + r.height(); }

double midX(const QRectF& r) { return r.x() + r.width() / 2; }

double midY(const QRectF& r) { return r.y() + r.height() / 2; }

bool hasArea(const QRectF& r) { return r.width() > 0 && r.height() > 0; }

// The normalised box when it has an area on the canvas.
std::optional<QRectF> usableBox(const QRectF& rect, QSizeF canvasSize)
{
    // Normalising can leave a box with a zero side, so the area is tested afterwards. Callers can
    // then divide by either side.
    const std::optional<QRectF> r = normalizedCropRect(rect, canvasSize);
    if (!r || !hasArea(*r))
        return std::nullopt;
    return r;
}

// A rounded origin coordinate, 0 when not positive, at most `limit`.
double placedOrigin(double value, double limit)
{
    // The lower bound is applied before the limit, so a negative limit would win; callers pass
    // limits of 0 or more.
    const double rounded = std::round(value);
    return std::min(rounded > 0 ? rounded : 0.0, limit);
}

bool isFinitePositive(double value) { return std::isfinite(value) && value > 0; }

} // namespace

QRectF canvasBounds(QSizeF canvasSize) { return RectMath::integral(canvasRect(canvasSize)); }

std::optional<QRectF> normalizedCropRect(const QRectF& rect, QSizeF canvasSize)
{
    // The order matters: a rect with negative sides is standardised before it is clipped, and
    // rounding to whole pixels comes last, so clipping cannot bring fractions back.
    const std::optional<QRectF> clipped = RectMath::intersection(RectMath::standardized(rect), canvasRect(canvasSize));
    if (!clipped)
        return std::nullopt;
    return RectMath::integral(*clipped);
}

QRectF rectMovedToOrigin(const QRectF& rect, double x, double y, QSizeF canvasSize)
{
    const std::optional<QRectF> r = usableBox(rect, canvasSize);
    if (!r || !std::isfinite(x) || !std::isfinite(y))
        return rect;
    const QRectF canvas = canvasRect(canvasSize);
    // On a canvas 100 wide, a box 30 wide has a limit of 70: a typed x of 85 gives 70 and -5 gives
    // 0. The max makes the limit 0 if the box is wider than the canvas.
    return QRectF(placedOrigin(x, std::max(canvas.width() - r->width(), 0.0)),
                  placedOrigin(y, std::max(canvas.height() - r->height(), 0.0)), r->width(), r->height());
}

QRectF rectSettingDimension(ImageEditorCropSizeDimension dimension, bool keepsAspectRatio, const QRectF& rect,
                            double value, QSizeF canvasSize, double minimumSide)
{
    const std::optional<QRectF> box = usableBox(rect, canvasSize);
    if (!box || !std::isfinite(value))
        return rect;
    const QRectF& r = *box;
    const QRectF canvas = canvasRect(canvasSize);
    // The origin stays fixed, so the room is what lies right of and below it, taken as at least 1.
    const double availW = std::max(canvas.width() - r.x(), 1.0);
    const double availH = std::max(canvas.height() - r.y(), 1.0);
    const double floor = std::max(minimumSide, 1.0);
    // The lower limits are capped by the room, which keeps each lower limit at or below its upper
    // one in the clamps that follow.
    const double lowW = std::min(availW, floor);
    const double lowH = std::min(availH, floor);
    const double v = std::round(value);
    const bool editsWidth = dimension == ImageEditorCropSizeDimension::width;

    double w = 0;
    double h = 0;
    if (!keepsAspectRatio) {
        // The side that is not edited is still rounded and clamped, so both sides come out within
        // the room.
        w = std::min(std::max(editsWidth ? v : std::round(r.width()), lowW), availW);
        h = std::min(std::max(editsWidth ? std::round(r.height()) : v, lowH), availH);
    } else {
        // With a 200 x 100 box at the origin of a 300 x 120 canvas, a typed width of 300 asks for
        // height 150. That exceeds 120, so the height becomes 120 and the width 240.
        const double a = r.width() / r.height();
        if (editsWidth) {
            w = std::min(availW, std::max(v, lowW));
            h = std::max(std::round(w / a), lowH);
        } else {
            h = std::min(availH, std::max(v, lowH));
            w = std::max(std::round(h * a), lowW);
        }
        if (h > availH) {
            h = availH;
            w = std::max(std::round(availH * a), lowW);
        }
        // This has to follow the height check, which recomputes the width and can push it past its
        // own room.
        if (w > availW) {
            w = availW;
            h = std::max(std::round(availW / a), lowH);
        }
        // A derived side is rounded, so where the room is fractional it can end up slightly too
        // large; this last clamp removes the excess at the cost of a small ratio error.
        w = std::min(w, availW);
        h = std::min(h, availH);
    }
    return QRectF(r.x(), r.y(), w, h);
}

QRectF rectWithSwappedOrientation(const QRectF& rect, QSizeF canvasSize)
{
    const std::optional<QRectF> box = usableBox(rect, canvasSize);
    const QRectF canvas = canvasRect(canvasSize);
    if (!box || !hasArea(canvas))
        return rect;
    const QRectF& r = *box;
    // The old height is fitted to the canvas width and the old width to its height; the 1.0 stops
    // the box from growing. A 200 x 50 box on a 200 x 100 canvas gives s = 0.5, so the result is
    // 25 x 100.
    const double s = std::min({canvas.width() / r.height(), canvas.height() / r.width(), 1.0});
    const double w = std::min(std::max(std::floor(s * r.height()), 1.0), canvas.width());
    const double h = std::min(std::max(std::floor(s * r.width()), 1.0), canvas.height());
    // Centring on the old box may overhang the canvas; placedOrigin rounds the origin and shifts
    // it back inside. Neither limit is negative because w and h were capped above.
    return QRectF(placedOrigin(midX(r) - w / 2, canvas.width() - w), placedOrigin(midY(r) - h / 2, canvas.height() - h),
                  w, h);
}

QRectF rectFittedToAspect(const QRectF& rect, QSizeF ratio, QSizeF canvasSize)
{
    const std::optional<QRectF> box = usableBox(rect, canvasSize);
    const double rw = ratio.width();
    const double rh = ratio.height();
    if (!box || !isFinitePositive(rw) || !isFinitePositive(rh))
        return rect;
    const QRectF& r = *box;
    const QRectF canvas = canvasRect(canvasSize);
    // For 16:9 in a 100 x 90 box the smaller quotient is 6.25, so k is 6 and the result is 96 x
    // 54. Whole multiples keep the ratio exact.
    const double k = std::floor(std::min(r.height() / rh, r.width() / rw));
    double w = 0;
    double h = 0;
    if (k >= 1) {
        w = k * rw;
        h = k * rh;
    } else {
        // No whole multiple fits, so one side of the box is kept and the other is floored. For
        // 16:9 in a 10 x 10 box the width stays 10 and the height is floor(5.625) = 5, which only
        // approximates the ratio.
        const double q = rw / rh;
        if (r.width() / r.height() > q) {
            w = std::max(std::floor(q * r.height()), 1.0);
            h = r.height();
        } else {
            w = r.width();
            h = std::max(std::floor(r.width() / q), 1.0);
        }
    }
    return QRectF(placedOrigin(midX(r) - w / 2, std::max(canvas.width() - w, 0.0)),
                  placedOrigin(midY(r) - h / 2, std::max(canvas.height() - h, 0.0)), w, h);
}

QRectF draggedRect(ImageEditorCropHandle handle, bool keepsAspectRatio, const QRectF& startRect, QSizeF translation,
                   QSizeF canvasSize, double minimumSide)
{
    const QRectF canvas = canvasRect(canvasSize);
    // Unlike usableBox this does not round, so slow drags are not held back by pixel steps.
    const std::optional<QRectF> clipped = RectMath::intersection(RectMath::standardized(startRect), canvas);
    if (!clipped || !hasArea(*clipped))
        return QRectF(0, 0, 0, 0);
    const QRectF& r = *clipped;
    const double dx = translation.width();
    const double dy = translation.height();

    // Moving keeps the size and stops the origin at the canvas edges. It returns early, so neither
    // the minimum side nor the aspect lock applies.
    if (handle == ImageEditorCropHandle::move) {
        const double w = std::min(r.width(), canvas.width());
        const double h = std::min(r.height(), canvas.height());
        const auto place = [](double value, double limit) { return std::min(value > 0 ? value : 0.0, limit); };
        return QRectF(place(r.x() + dx, std::max(canvas.width() - w, 0.0)),
                      place(r.y() + dy, std::max(canvas.height() - h, 0.0)), w, h);
    }

    const double mn = std::max(minimumSide, 1.0);
    // On a canvas smaller than the minimum side, the canvas side becomes the minimum.
    const double minW = std::min(canvas.width(), mn);
    const double minH = std::min(canvas.height(), mn);
    const bool onRight = handle == ImageEditorCropHandle::topRight || handle == ImageEditorCropHandle::right
                         || handle == ImageEditorCropHandle::bottomRight;
    const bool onLeft = handle == ImageEditorCropHandle::topLeft || handle == ImageEditorCropHandle::left
                        || handle == ImageEditorCropHandle::bottomLeft;
    const bool onBottom = handle == ImageEditorCropHandle::bottomRight || handle == ImageEditorCropHandle::bottom
                          || handle == ImageEditorCropHandle::bottomLeft;
    const bool onTop = handle == ImageEditorCropHandle::topLeft || handle == ImageEditorCropHandle::top
                       || handle == ImageEditorCropHandle::topRight;

    // Only the edges the handle touches move. The minimum distance to the opposite edge keeps the
    // box from turning inside out: with edges at 10 and 50 and a minimum of 4, dragging the right
    // edge by -100 leaves it at 14.
    double left = r.x();
    double top = r.y();
    double right = maxX(r);
    double bottom = maxY(r);
    if (onRight)
        right = std::max(std::min(canvas.width(), maxX(r) + dx), r.x() + minW);
    if (onLeft)
        left = std::min(maxX(r) - minW, std::max(r.x() + dx, 0.0));
    if (onBottom)
        bottom = std::max(std::min(canvas.height(), maxY(r) + dy), r.y() + minH);
    if (onTop)
        top = std::min(maxY(r) - minH, std::max(r.y() + dy, 0.0));
    const double fw = right - left;
    const double fh = bottom - top;
    if (!keepsAspectRatio)
        return QRectF(left, top, fw, fh);

    // From here the free size only tells how large the box should be; position and final size are
    // rebuilt from the start box's ratio and a fixed anchor.
    const double a = r.width() / r.height();
    // The smallest height at which both sides reach their minimum. With both minimums 4 and a
    // ratio of 0.5 it is 8, giving a 4 x 8 box.
    const double minH2 = std::max(minH, minW / a);
    // Clamps the wanted height between the minimum and the room. When the room is less than the
    // minimum, the room wins.
    const auto heightWithin = [&](double wanted, double maxH) {
        return std::min(maxH, std::max(wanted, std::min(maxH, minH2)));
    };

    if ((onLeft || onRight) && (onTop || onBottom)) {
        // The corner opposite the grabbed one stays put, and the room is measured from it towards
        // the pointer.
        const double anchorX = onLeft ? maxX(r) : r.x();
        const double anchorY = onTop ? maxY(r) : r.y();
        const double availW = onLeft ? anchorX : canvas.width() - anchorX;
        const double availH = onTop ? anchorY : canvas.height() - anchorY;
        const double maxH = std::min(availH, availW / a);
        // The free size projected onto the line of the start ratio.
        const double t = (fw * a + fh) / (a * a + 1);
        // For a ratio of 2 and a free size of 300 x 100, t is (600 + 100) / 5 = 140, so the box
        // becomes 280 x 140 if there is room.
        const double nh = heightWithin(t, maxH);
        const double nw = a * nh;
        return QRectF(onLeft ? anchorX - nw : anchorX, onTop ? anchorY - nh : anchorY, nw, nh);
    }
    if (onTop || onBottom) {
        const double anchorY = onTop ? maxY(r) : r.y();
        const double room = onTop ? maxY(r) : canvas.height() - r.y();
        // The width changes equally on both sides of the centre line, so the nearer canvas edge
        // sets the limit. With the centre at 100 on a canvas 400 wide and a ratio of 2, the width
        // may reach 200 and the height 100.
        const double maxH = std::min(room, 2 * std::min(canvas.width() - midX(r), midX(r)) / a);
        const double nh = heightWithin(fh, maxH);
        const double nw = a * nh;
        return QRectF(midX(r) - nw / 2, onTop ? anchorY - nh : anchorY, nw, nh);
    }
    const double anchorX = onLeft ? maxX(r) : r.x();
    const double room = onLeft ? maxX(r) : canvas.width() - r.x();
    // Same scheme with the axes exchanged: the height spreads about the middle, while the width
    // has one-sided room. Limits are expressed as heights so that heightWithin serves here too.
    const double maxH = std::min(2 * std::min(canvas.height() - midY(r), midY(r)), room / a);
    const double nh = heightWithin(fw / a, maxH);
    const double nw = a * nh;
    return QRectF(onLeft ? anchorX - nw : anchorX, midY(r) - nh / 2, nw, nh);
}

std::optional<ImageEditorCropHandle> handleAt(QPointF point, const QRectF& rect, double radius)
{
    const QRectF r = RectMath::standardized(rect);
    if (!hasArea(r))
        return std::nullopt;
    // A radius below 1, or NaN, counts as 1.
    const double d = radius > 1 ? radius : 1;
    // The first grip in list order wins, not the nearest. On a box 10 wide with radius 8, a point
    // at the middle of the top edge is 5 from the top left corner and returns topLeft.
    for (const ImageEditorCropHandle handle : cropResizeHandles) {
        const QPointF grip = cropHandlePoint(handle, r);
        if (std::hypot(point.x() - grip.x(), point.y() - grip.y()) <= d)
            return handle;
    }
    const double px = point.x();
    const double py = point.y();
    const bool withinX = r.x() - d <= px && px <= maxX(r) + d;
    const bool withinY = r.y() - d <= py && py <= maxY(r) + d;
    // The edge bands must be tested before the grown box below, which covers them and would turn
    // every edge grab into a move.
    if (std::abs(py - r.y()) <= d && withinX)
        return ImageEditorCropHandle::top;
    if (std::abs(px - maxX(r)) <= d && withinY)
        return ImageEditorCropHandle::right;
    if (std::abs(py - maxY(r)) <= d && withinX)
        return ImageEditorCropHandle::bottom;
    if (std::abs(px - r.x()) <= d && withinY)
        return ImageEditorCropHandle::left;
    if (RectMath::contains(r.adjusted(-d, -d, d, d), point))
        return ImageEditorCropHandle::move;
    return std::nullopt;
}

std::vector<QRectF> shieldRects(const QRectF& outer, const QRectF& inner)
{
    const QRectF o = RectMath::standardized(outer);
    const QRectF i = RectMath::standardized(inner);
    if (!hasArea(o))
        return {};
    // Cutting the inner rect to the outer one keeps the band sizes below from going negative when
    // the inner one sticks out.
    const std::optional<QRectF> overlap = RectMath::intersection(o, i);
    if (!overlap || !hasArea(*overlap))
        return {o};
    const QRectF& k = *overlap;
    std::vector<QRectF> bands;
    // Drops the empty band that arises where the hole touches an outer edge.
    const auto keep = [&bands](const QRectF& band) {
        if (hasArea(band))
            bands.push_back(band);
    };
    // Top and bottom bands take the full width and the side bands only the hole's height, so no
    // corner is dimmed twice. For a 100 x 100 outer rect and a hole at (20, 30) sized 50 x 40, the
    // side bands are 20 and 30 wide and both 40 high.
    keep(QRectF(o.x(), o.y(), o.width(), k.y() - o.y()));
    keep(QRectF(o.x(), maxY(k), o.width(), maxY(o) - maxY(k)));
    keep(QRectF(o.x(), k.y(), k.x() - o.x(), k.height()));
    keep(QRectF(maxX(k), k.y(), maxX(o) - maxX(k), k.height()));
    return bands;
}

std::vector<ImageEditorCropGuideSegment> guideSegments(ImageEditorCropGuideKind kind, const QRectF& rect)
{
    const QRectF r = RectMath::standardized(rect);
    if (!hasArea(r))
        return {};
    std::vector<ImageEditorCropGuideSegment> segments;
    if (kind == ImageEditorCropGuideKind::diagonal) {
        // The lines run at 45 degrees for the length of the shorter side rather than corner to
        // corner. In a 300 x 200 box at the origin, the one from the top left ends at (200, 200).
        const double s = std::min(r.width(), r.height());
        segments.push_back({QPointF(r.x(), r.y()), QPointF(r.x() + s, r.y() + s)});
        segments.push_back({QPointF(maxX(r), r.y()), QPointF(maxX(r) - s, r.y() + s)});
        // On a square the other two would repeat the two full diagonals.
        if (r.width() != r.height()) {
            segments.push_back({QPointF(maxX(r), maxY(r)), QPointF(maxX(r) - s, maxY(r) - s)});
            segments.push_back({QPointF(r.x(), maxY(r)), QPointF(r.x() + s, maxY(r) - s)});
        }
        return segments;
    }
    // No separate test for none is needed: its fractions are empty, so both loops are skipped.
    const std::span<const double> fractions = cropGuideFractions(kind);
    for (const double f : fractions) {
        const double x = r.x() + f * r.width();
        segments.push_back({QPointF(x, r.y()), QPointF(x, maxY(r))});
    }
    for (const double f : fractions) {
        const double y = r.y() + f * r.height();
        segments.push_back({QPointF(r.x(), y), QPointF(maxX(r), y)});
    }
    return segments;
}

} // namespace nilt::ImageEditorCropGeometry
