/*
 * Gives a path shape layer a bitmap large enough for what it paints: it measures how far the paint
 * passes each edge, adds that many whole pixels there, and moves the frame and the content by
 * matching amounts.
 */
#include "editor/layers/ImageEditorPathLayerFrames.h"

#include "document/layers/LayerContentImages.h"
#include "document/vector/ImageEditorShapeOutline.h"
#include "editor/layers/ImageEditorRotatedLayerCopy.h"
#include "editor/layers/ImageEditorShapePointMapping.h"

#include <algorithm>
#include <cmath>

namespace nilt {

ImageEditorLayer pathLayerHoldingPaint(const ImageEditorLayer& layer)
{
    const std::optional<ImageEditorShapeContent> shape = layer.shapeContent();
    const QSizeF size = layer.image.size;
    if (!shape || shape->kind != ImageEditorShapeKind::path || layer.mask || layer.vectorMask
        || !layer.smartFilters.empty() || !(size.width() > 0) || !(size.height() > 0))
        return layer;
    const ImageEditorShapeContent content = shape->sanitized(size);
    const QRectF painted = paintedBounds(content, QRectF(QPointF(0, 0), size));
    if (!painted.isValid() || !std::isfinite(painted.width()) || !std::isfinite(painted.height()))
        return layer;
    // A painted left edge at -2.3 adds 3 pixels; one at 4 gives -4, which the clamp turns into 0,
    // so paint inside the bitmap never trims a side.
    const double left = std::max(0.0, std::ceil(-painted.left()));
    const double top = std::max(0.0, std::ceil(-painted.top()));
    const double right = std::max(0.0, std::ceil(painted.right() - size.width()));
    const double bottom = std::max(0.0, std::ceil(painted.bottom() - size.height()));
    if (left == 0 && top == 0 && right == 0 && bottom == 0)
        return layer;
    const QSizeF grown(size.width() + left + right, size.height() + top + bottom);
    if (!isValidLayerPixelSize(grown.width(), grown.height()))
        return layer;
    const QRectF frame = layer.frame;
    // Canvas units per bitmap pixel, taken before growing: with 100 pixels across a frame 50 wide,
    // 3 pixels added at the left move that edge out by 1.5.
    const double sx = frame.width() / size.width();
    const double sy = frame.height() / size.height();
    ImageEditorLayer result = layer;
    result.image = makeClearImage(grown);
    result.frame = frame.adjusted(-left * sx, -top * sy, right * sx, bottom * sy);
    result.kind = ImageEditorLayerKind::Shape{translated(content, left, top).sanitized(grown)};
    return result;
}

} // namespace nilt
