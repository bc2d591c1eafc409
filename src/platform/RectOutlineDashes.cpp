/*
 * Lays a dash pattern along a rectangle's outline as separate open polylines, then strokes those
 * near the painter's clip. Distances run clockwise from the top left corner over the four sides,
 * and each dash's two ends are mapped from distance to side and point. The polylines depend only
 * on box and pattern, so one set can serve repeated strokes under different clips.
 */
#include "platform/RectOutlineDashes.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace nilt {

std::vector<QPolygonF> rectOutlineDashes(const QRectF& box, double on, double off)
{
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft(), box.topLeft()};
    double lengths[4];
    double perimeter = 0;
    for (int side = 0; side < 4; ++side) {
        lengths[side] = QLineF(corners[side], corners[side + 1]).length();
        perimeter += lengths[side];
    }
    std::vector<QPolygonF> dashes;
    // The negated tests also turn away NaN. A positive `on` keeps the loop's step above zero.
    if (!(perimeter > 0) || !(on > 0) || !(off >= 0))
        return dashes;
    // The point `at` along the outline, and the side it lies on.
    const auto pointAt = [&](double at, int& side) {
        double before = 0;
        // A distance exactly at a corner belongs to the side ending there: on a 10 by 5 box, 10 is
        // the end of side 0. Side 3 takes whatever rounding leaves beyond.
        for (side = 0; side < 3 && at > before + lengths[side]; ++side)
            before += lengths[side];
        const double t = lengths[side] > 0 ? std::clamp((at - before) / lengths[side], 0.0, 1.0) : 0;
        return corners[side] + (corners[side + 1] - corners[side]) * t;
    };
    dashes.reserve(std::size_t(perimeter / (on + off)) + 1);
    for (double start = 0; start < perimeter; start += on + off) {
        const double end = std::min(start + on, perimeter);
        int first = 0;
        int last = 0;
        QPolygonF dash;
        dash << pointAt(start, first);
        const QPointF tail = pointAt(end, last);
        // A dash from or to a corner holds it once: a segment of no length
        // would take a join of its own.
        for (int side = first; side < last; ++side) {
            if (dash.back() != corners[side + 1])
                dash << corners[side + 1];
        }
        if (dash.back() != tail)
            dash << tail;
        dashes.push_back(std::move(dash));
    }
    return dashes;
}

void strokeDashesInClip(QPainter& painter, std::span<const QPolygonF> dashes, const QPen& pen)
{
    // Half the pen's width plus one also gives a straight dash, whose bounding box has no area,
    // something to intersect the clip with.
    const double reach = pen.widthF() / 2 + 1;
    const std::optional<QRectF> clip =
        painter.hasClipping() ? std::optional<QRectF>(painter.clipBoundingRect()) : std::nullopt;
    QPainterPath reaching;
    for (const QPolygonF& dash : dashes) {
        if (!clip || dash.boundingRect().adjusted(-reach, -reach, reach, reach).intersects(*clip))
            reaching.addPolygon(dash);
    }
    if (!reaching.isEmpty())
        painter.strokePath(reaching, pen);
}

} // namespace nilt
