/*
 * Places guide lines, guide handles and spacing ticks in view points. Guide positions and the
 * canvas size are in document units and pass through viewPoint, while handle thickness and tick
 * length are added afterwards, so they keep their size at any zoom. A press is tested against
 * handleRect, which is centred on handleCenter.
 */
#include "canvas/ImageEditorGuidesOverlayGeometry.h"

#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/RectMath.h"

#include <algorithm>

namespace nilt::ImageEditorGuidesOverlayGeometry {
namespace {

bool isVertical(ImageEditorGuideOrientation orientation)
{
    return orientation == ImageEditorGuideOrientation::vertical;
}

} // namespace

// The position is not clamped to the canvas here.
QLineF guideLine(ImageEditorGuideOrientation orientation, double position, const QRectF& canvasRect, QSizeF canvasSize)
{
    const auto map = [&](QPointF point) { return ImageEditorCanvasGeometry::viewPoint(point, canvasRect, canvasSize); };
    if (isVertical(orientation))
        return QLineF(map(QPointF(position, 0)), map(QPointF(position, canvasSize.height())));
    return QLineF(map(QPointF(0, position)), map(QPointF(canvasSize.width(), position)));
}

// On a 200 x 100 canvas, a vertical guide at 50 gives the document point (50, 50), which is then
// mapped.
QPointF handleCenter(const ImageEditorGuide& guide, const QRectF& canvasRect, QSizeF canvasSize)
{
    const QPointF point = isVertical(guide.orientation) ? QPointF(guide.position, canvasSize.height() / 2)
                                                        : QPointF(canvasSize.width() / 2, guide.position);
    return ImageEditorCanvasGeometry::viewPoint(point, canvasRect, canvasSize);
}

QRectF handleRect(const ImageEditorGuide& guide, const QRectF& canvasRect, QSizeF canvasSize)
{
    // The length comes from the canvas rect, already in view points; the minimum of 1 keeps the
    // strip from vanishing with an empty rect.
    const QSizeF size = isVertical(guide.orientation) ? QSizeF(handleThickness, std::max(1.0, canvasRect.height()))
                                                      : QSizeF(std::max(1.0, canvasRect.width()), handleThickness);
    const QPointF center = handleCenter(guide, canvasRect, canvasSize);
    // A vertical guide centred at x = 100 gets a strip from 94 to 106.
    return QRectF(center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(), size.height());
}

std::optional<std::size_t> handleIndexAt(QPointF viewPoint, const std::vector<ImageEditorGuide>& guides,
                                         const QRectF& canvasRect, QSizeF canvasSize)
{
    // Three guides are tried as 2, 1, 0. The decrement sits in the condition because the index is
    // unsigned; an empty list ends at once.
    for (std::size_t i = guides.size(); i-- > 0;)
        if (RectMath::contains(handleRect(guides[i], canvasRect, canvasSize), viewPoint))
            return i;
    return std::nullopt;
}

std::vector<QLineF> spacingTicks(ImageEditorGuideOrientation orientation, QPointF start, QPointF end)
{
    const QPointF across = isVertical(orientation) ? QPointF(spacingTickLength, 0) : QPointF(0, spacingTickLength);
    // Each tick is 8 points long: for a vertical guide starting at (10, 20), from (6, 20) to (14,
    // 20).
    return {QLineF(start - across, start + across), QLineF(end - across, end + across)};
}

} // namespace nilt::ImageEditorGuidesOverlayGeometry
