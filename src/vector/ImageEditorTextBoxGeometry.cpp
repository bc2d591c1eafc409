#include "vector/ImageEditorTextBoxGeometry.h"

#include <cmath>

namespace nilt::ImageEditorTextBoxGeometry {

std::optional<QRectF> dragResult(std::optional<QPointF> start, std::optional<QPointF> end, QSizeF viewTranslation)
{
    if (!start || !end || !(std::abs(viewTranslation.width()) >= minimumDragTranslation)
        || !(std::abs(viewTranslation.height()) >= minimumDragTranslation))
        return std::nullopt;
    const QRectF rect(std::min(start->x(), end->x()), std::min(start->y(), end->y()), std::abs(end->x() - start->x()),
                      std::abs(end->y() - start->y()));
    if (!(rect.width() >= minimumBoxSide) || !(rect.height() >= minimumBoxSide))
        return std::nullopt;
    return rect;
}

QSizeF boxSize(const QRectF& rect)
{
    return {std::abs(rect.width()), std::abs(rect.height())};
}

} // namespace nilt::ImageEditorTextBoxGeometry
