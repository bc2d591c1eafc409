#include "document/vector/ImageEditorShapeOutline.h"

#include "document/ImageEditorShapeContent.h"
#include "document/vector/ImageEditorRoundedRectanglePath.h"

#include <algorithm>
#include <cmath>

namespace nilt {

double strokeOutset(const ImageEditorShapeContent& content)
{
    if (content.kind == ImageEditorShapeKind::path || !(content.strokeOpacity > 0) || !(content.strokeWidth > 0)
        || !std::isfinite(content.strokeWidth))
        return 0;
    return content.strokeWidth * outsideFraction(content.strokePosition);
}

ImageEditorStrokePosition drawnStrokePosition(const ImageEditorShapeContent& content)
{
    if (content.kind != ImageEditorShapeKind::path)
        return content.strokePosition;
    const bool encloses = content.isPathClosed
        && std::ranges::any_of(content.allSubpaths(), [](const ImageEditorSubpath& p) { return p.size() >= 3; });
    return encloses ? content.strokePosition : ImageEditorStrokePosition::center;
}

QRectF outlineRect(const ImageEditorShapeContent& content, const QRectF& bitmap)
{
    const double inset = strokeOutset(content);
    // An inset past the middle collapses onto it rather than turning over.
    const double dx = std::min(inset, bitmap.width() / 2);
    const double dy = std::min(inset, bitmap.height() / 2);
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
    ellipse.addEllipse(rect);  // Qt's ellipse starts at the rightmost point, heading down
    return ellipse;
}

} // namespace nilt
