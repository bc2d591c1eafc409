/*
 * Decides whether a drag makes a text box, how much room a frame leaves for text, and where a
 * resized frame lands.
 */
#include "vector/ImageEditorTextBoxGeometry.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorTextBoxGeometry {

std::optional<QRectF> dragResult(std::optional<QPointF> start, std::optional<QPointF> end, QSizeF viewTranslation)
{
    // Written as negated >= so that a NaN translation is refused as well.
    if (!start || !end || !(std::abs(viewTranslation.width()) >= minimumDragTranslation)
        || !(std::abs(viewTranslation.height()) >= minimumDragTranslation))
        return std::nullopt;
    const QRectF rect(std::min(start->x(), end->x()), std::min(start->y(), end->y()), std::abs(end->x() - start->x()),
                      std::abs(end->y() - start->y()));
    // Zoomed in, a drag can pass the view test and still fail here: 6 view points may cover fewer
    // than the 9 document pixels needed.
    if (!(rect.width() >= minimumBoxSide) || !(rect.height() >= minimumBoxSide))
        return std::nullopt;
    return rect;
}

QSizeF boxSize(const QRectF& rect)
{
    // The text sits inside the layer's padding on every side.
    return {std::max(std::abs(rect.width()) - 2 * inset, 1.0), std::max(std::abs(rect.height()) - 2 * inset, 1.0)};
}

QRectF resizedFrame(ImageEditorLayerResizeHandle handle, bool fromCenter, const QRectF& proposed, const QRectF& start)
{
    using Handle = ImageEditorLayerResizeHandle;
    const QRectF p = proposed.normalized();
    const QRectF s = start.normalized();
    const auto side = [](double value) {
        // Rounds up before limiting: 100.2 gives 101, 3 gives 9 and 20000 gives 12008.
        return std::max(std::min(std::ceil(value), maximumFrameSide), minimumBoxSide);
    };
    const double w = side(p.width());
    const double h = side(p.height());
    if (fromCenter)
        return QRectF(s.center().x() - w / 2, s.center().y() - h / 2, w, h);
    const bool keepsMaxX = handle == Handle::topLeft || handle == Handle::left || handle == Handle::bottomLeft;
    // Handles are named y-up, so a bottom handle moves the smaller y edge and the larger one
    // stays. A start frame from y 10 to 60 with a new height of 70 ends at -10 to 60.
    const bool keepsMaxY = handle == Handle::bottomLeft || handle == Handle::bottom || handle == Handle::bottomRight;
    return QRectF(keepsMaxX ? s.right() - w : s.left(), keepsMaxY ? s.bottom() - h : s.top(), w, h);
}

} // namespace nilt::ImageEditorTextBoxGeometry
