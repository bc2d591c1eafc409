/*
 * Turns a group about a canvas point: its frame becomes the box around its turned corners, and
 * linked masks turn with it. One sine and cosine serve the corners and the vector mask's points,
 * while the raster mask goes through a transform built from the same angle in degrees. The work is
 * done in a copy, so a failure on the way returns nothing rather than a group with its frame
 * turned and its mask not.
 */
#include "editor/layers/ImageEditorGroupRotation.h"

#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorSmoothTurn.h"
#include "platform/RectMath.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace nilt {

QPointF ImageEditorGroupRotation::rotated(QPointF p) const
{
    // With y pointing down, a quarter turn (cosine 0, sine 1) takes a point 10 to the right of the
    // pivot to 10 below it.
    const double dx = p.x() - pivotX;
    const double dy = p.y() - pivotY;
    return {pivotX + dx * cosine - dy * sine, pivotY + dx * sine + dy * cosine};
}

ImageEditorShapeContent rotatedPaths(const ImageEditorShapeContent& content, const ImageEditorGroupRotation& rotation)
{
    ImageEditorShapeContent result = content;
    const auto anchor = [&](ImageEditorPathAnchor& a) {
        a.point = rotation.rotated(a.point);
        // Control points are turned about the pivot as positions, not as offsets from their
        // anchor; an absent one stays absent.
        if (a.inControl)
            a.inControl = rotation.rotated(*a.inControl);
        if (a.outControl)
            a.outControl = rotation.rotated(*a.outControl);
    };
    for (QPointF& p : result.pathPoints)
        p = rotation.rotated(p);
    for (ImageEditorPathAnchor& a : result.pathAnchors)
        anchor(a);
    for (ImageEditorSubpath& subpath : result.pathSubpaths) {
        for (ImageEditorPathAnchor& a : subpath)
            anchor(a);
    }
    return result;
}

std::optional<ImageEditorLayer> rotatedGroup(const ImageEditorLayer& group, double degrees, double pivotX,
                                             double pivotY)
{
    if (!std::isfinite(degrees) || !std::isfinite(pivotX) || !std::isfinite(pivotY) || !group.isGroup())
        return std::nullopt;
    // The remainder keeps its sign: 725 becomes 5 and -370 becomes -10. At 360.005 about 0.005 is
    // left, and the group is returned as it was.
    const double theta = std::fmod(degrees, 360.0);
    if (std::abs(theta) <= 0.01)
        return group;
    const double r = theta * std::numbers::pi / 180;
    const ImageEditorGroupRotation rotation{r, pivotX, pivotY, std::cos(r), std::sin(r)};
    const QRectF f = RectMath::standardized(group.frame);
    constexpr double infinity = std::numeric_limits<double>::infinity();
    double minX = infinity, minY = infinity, maxX = -infinity, maxY = -infinity;
    // A 100 by 50 frame turned 90 degrees about its centre gives a 50 by 100 box; at 45 degrees
    // both sides are about 106.
    for (const QPointF corner : {f.topLeft(), QPointF(f.x() + f.width(), f.y()),
                                 QPointF(f.x() + f.width(), f.y() + f.height()), QPointF(f.x(), f.y() + f.height())}) {
        const QPointF p = rotation.rotated(corner);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return std::nullopt;
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    ImageEditorLayer result = group;
    result.frame = QRectF(minX, minY, maxX - minX, maxY - minY);
    // Finite corners can still lie so far apart that their difference overflows.
    if (!std::isfinite(result.frame.width()) || !std::isfinite(result.frame.height()))
        return std::nullopt;
    // Masks that are not linked keep their place on the canvas while the frame turns.
    if (!group.isMaskLinked)
        return result;
    if (const std::optional<PlatformImage>& mask = group.mask) {
        const QSizeF image = group.image.size;
        if (!(image.width() > 0) || !(image.height() > 0))
            return std::nullopt;
        const QSizeF pixels(mask->bitmap.size());
        // The painter's transform below, built the same way, so that the
        // turn laid by our own helpers lays the bytes it would.
        QTransform world;
        // QTransform applies the last call to a point first: the pivot is moved to the origin, the
        // turn made, the pivot moved back, and only then are canvas units scaled to mask pixels.
        // Another order would turn about the wrong point, or skew the mask when the two scales
        // differ.
        world.scale(pixels.width() / image.width(), pixels.height() / image.height());
        world.translate(pivotX, pivotY);
        // Takes degrees, hence theta and not the radians in r.
        world.rotate(theta);
        world.translate(-pivotX, -pivotY);
        std::optional<PlatformImage> redrawn;
        // When this gives nothing, the painter below makes the same turn instead.
        if (std::optional<QImage> turned =
                turnedBitmapUnsmoothed(mask->bitmap, mask->bitmap.size(), world, QRectF(QPointF(0, 0), image)))
            redrawn = PlatformImage(pixels, std::move(*turned));
        else
            redrawn = ImageEditorImageProcessing::renderedImage(pixels, [&](QPainter& painter, const QRectF&) {
                // The group's image is canvas-sized, so its coordinates are the
                // canvas's; the turn is clockwise on our y-down bitmap as on screen.
                painter.scale(pixels.width() / image.width(), pixels.height() / image.height());
                painter.translate(pivotX, pivotY);
                painter.rotate(theta);
                painter.translate(-pivotX, -pivotY);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(QRectF(QPointF(0, 0), image), mask->bitmap);
            });
        if (!redrawn)
            return std::nullopt;
        result.setMask(std::move(redrawn));
    }
    // These points are turned in the pivot's own units, so the pixel scale used for the raster
    // mask has no part here.
    if (group.vectorMask)
        result.vectorMask = rotatedPaths(*group.vectorMask, rotation);
    return result;
}

} // namespace nilt
