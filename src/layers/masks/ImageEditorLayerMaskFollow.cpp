/*
 * Shifts the raster and vector masks of a moved layer, either along with a linked group or back
 * against the move for an unlinked layer. The two public functions test opposite conditions, so at
 * most one of them changes a given layer.
 */
#include "layers/masks/ImageEditorLayerMaskFollow.h"

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "pixels/ImageEditorMaskImageHelpers.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

bool isMove(double dx, double dy) { return std::isfinite(dx) && std::isfinite(dy) && (dx != 0 || dy != 0); }

void translate(ImageEditorPathAnchor& anchor, QPointF by)
{
    // Control points are absolute positions, so they shift with the anchor and the curve keeps its
    // shape.
    anchor.point += by;
    if (anchor.inControl)
        *anchor.inControl += by;
    if (anchor.outControl)
        *anchor.outControl += by;
}

ImageEditorShapeContent translated(ImageEditorShapeContent content, QPointF by)
{
    for (QPointF& p : content.pathPoints)
        p += by;
    for (ImageEditorPathAnchor& a : content.pathAnchors)
        translate(a, by);
    for (ImageEditorSubpath& subpath : content.pathSubpaths) {
        for (ImageEditorPathAnchor& a : subpath)
            translate(a, by);
    }
    return content;
}

} // namespace

void moveLinkedGroupMasks(ImageEditorLayer& layer, double dx, double dy)
{
    if (!layer.isGroup() || !layer.isMaskLinked || !isMove(dx, dy))
        return;
    if (layer.mask) {
        // offsetImage draws y up.
        if (std::optional<PlatformImage> moved = offsetImage(*layer.mask, dx, -dy))
            layer.setMask(std::move(moved));
    }
    if (layer.vectorMask)
        layer.vectorMask = translated(*layer.vectorMask, QPointF(dx, dy));
}

void keepUnlinkedMasksInPlace(ImageEditorLayer& layer, double dx, double dy, const QRectF& frameBefore)
{
    if (layer.isGroup() || layer.isMaskLinked || !isMove(dx, dy))
        return;
    // The move as a fraction of the frame: 20 points on a frame 200 wide give 0.1, which shifts a
    // mask 400 wide by -40. The floor of 1 avoids a division by zero.
    const double ux = dx / std::max(frameBefore.width(), 1.0);
    const double uy = dy / std::max(frameBefore.height(), 1.0);
    if (layer.mask) {
        const QSizeF size = layer.mask->size;
        if (std::optional<PlatformImage> moved = offsetImage(*layer.mask, -ux * size.width(), uy * size.height()))
            layer.setMask(std::move(moved));
    }
    if (layer.vectorMask) {
        const QSizeF image = layer.image.size;
        // Path coordinates are in image units with y down, so the image's size is used, not the
        // raster mask's, and both signs are negative.
        layer.vectorMask = translated(*layer.vectorMask,
                                      QPointF(-ux * std::max(image.width(), 1.0), -uy * std::max(image.height(), 1.0)));
    }
}

} // namespace nilt
