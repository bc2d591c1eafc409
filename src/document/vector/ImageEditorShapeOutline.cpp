/*
 * Works out where a shape's outline lies in its bitmap and how far its paint reaches. For
 * rectangles and ellipses the stroke's outset insets the bitmap to a rectangle, from which the
 * outline is built; a path takes its outline from its anchors and ignores the bitmap. The painted
 * bounds start from that outline and grow by the stroke as drawn and by end marks.
 */
#include "document/vector/ImageEditorShapeOutline.h"

#include "document/ImageEditorShapeContent.h"
#include "document/vector/ImageEditorRoundedRectanglePath.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace nilt {

double strokeOutset(const ImageEditorShapeContent& content)
{
    // The comparisons are negated so that a NaN opacity or width also ends here; infinity needs
    // its own test.
    if (content.kind == ImageEditorShapeKind::path || !(content.strokeOpacity > 0) || !(content.strokeWidth > 0)
        || !std::isfinite(content.strokeWidth))
        return 0;
    return content.strokeWidth * outsideFraction(content.strokePosition);
}

ImageEditorStrokePosition drawnStrokePosition(const ImageEditorShapeContent& content)
{
    if (content.kind != ImageEditorShapeKind::path)
        return content.strokePosition;
    // Closed alone is not enough: one subpath must have at least 3 anchors, so a closed path of
    // two anchors is still stroked centred.
    const bool encloses =
        content.isPathClosed
        && std::ranges::any_of(content.allSubpaths(), [](const ImageEditorSubpath& p) { return p.size() >= 3; });
    return encloses ? content.strokePosition : ImageEditorStrokePosition::center;
}

QRectF outlineRect(const ImageEditorShapeContent& content, const QRectF& bitmap)
{
    const double inset = strokeOutset(content);
    // An inset past the middle collapses onto it rather than turning over.
    const double dx = std::min(inset, bitmap.width() / 2);
    const double dy = std::min(inset, bitmap.height() / 2);
    // With an inset of 30 in a bitmap 40 wide and 100 high, dx is held to 20 and dy stays 30,
    // leaving a rectangle 0 wide and 40 high on the middle. outlinePath then returns an empty path
    // for it.
    return bitmap.adjusted(dx, dy, -dx, -dy);
}

QPainterPath outlinePath(const ImageEditorShapeContent& content, const QRectF& bitmap)
{
    if (content.kind == ImageEditorShapeKind::path)
        return content.bezierPath();
    const QRectF rect = outlineRect(content, bitmap);
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return {};
    if (content.kind == ImageEditorShapeKind::rectangle)
        return roundedRectanglePath(content, rect);
    QPainterPath ellipse;
    ellipse.addEllipse(rect); // Qt's ellipse starts at the rightmost point, heading down
    return ellipse;
}

QRectF paintedBounds(const ImageEditorShapeContent& content, const QRectF& bitmap)
{
    const QPainterPath outline = outlinePath(content, bitmap);
    const bool closed = content.kind != ImageEditorShapeKind::path || content.isPathClosed;
    // An unfilled shape or an open path starts from a null rectangle, which united() ignores, so
    // only the stroke then counts.
    QRectF bounds = closed && content.fillOpacity > 0 ? outline.boundingRect() : QRectF();
    const double w = content.strokeWidth;
    if (!(content.strokeOpacity > 0) || !(w > 0) || !std::isfinite(w) || outline.isEmpty())
        return bounds;
    const ImageEditorStrokePosition position = drawnStrokePosition(content);
    // An inside stroke never passes the outline, so the outline's own box is enough, even without
    // a fill.
    if (position == ImageEditorStrokePosition::inside)
        return bounds.united(outline.boundingRect());
    QPainterPathStroker stroker;
    // The stroker always centres its pen on the outline. For an outside stroke of width 10 the pen
    // is 20 wide, so that 10 lie beyond the outline; the inner half adds nothing to the bounds.
    stroker.setWidth(position == ImageEditorStrokePosition::center ? w : 2 * w);
    stroker.setCapStyle(content.strokeCap == ImageEditorStrokeCap::round    ? Qt::RoundCap
                        : content.strokeCap == ImageEditorStrokeCap::square ? Qt::SquareCap
                                                                            : Qt::FlatCap);
    stroker.setJoinStyle(content.strokeJoin == ImageEditorStrokeJoin::round   ? Qt::RoundJoin
                         : content.strokeJoin == ImageEditorStrokeJoin::bevel ? Qt::BevelJoin
                                                                              : Qt::SvgMiterJoin);
    stroker.setMiterLimit(content.strokeMiterLimit);
    bounds = bounds.united(stroker.createStroke(outline).boundingRect());
    const bool marked = content.strokeStartDecoration != ImageEditorStrokeDecoration::none
                        || content.strokeEndDecoration != ImageEditorStrokeDecoration::none;
    if (!closed && marked) {
        // An end mark reaches its length back along the path and its half
        // width (plus its own outline) to either side of the end point.
        const double reach = std::max(4 * w, 6.0) + std::max(w, 1.0);
        // At width 2 the reach is 8 + 2 = 10, a square of side 20 around each end; at width 1 the
        // minimum of 6 applies and gives 7. front() and back() need every subpath to hold an
        // anchor.
        for (const ImageEditorSubpath& subpath : content.allSubpaths()) {
            for (const ImageEditorPathAnchor* end : {&subpath.front(), &subpath.back()})
                bounds = bounds.united(QRectF(end->point - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
        }
    }
    return bounds;
}

} // namespace nilt
