/*
 * Carries a group's masks along when its bounds go from one rectangle to another, redrawing the
 * raster mask and moving the vector mask's points by the same scale and offset. It starts from the
 * source group's masks rather than the copy's, so repeated steps of a drag do not resample a mask
 * already resampled. groupsWithMasksMapped does this for a list and returns nothing if one group
 * fails.
 */
#include "editor/layers/ImageEditorGroupMaskMapping.h"

#include "editor/layers/ImageEditorShapePointMapping.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorSmoothTurn.h"
#include "platform/RectMath.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

#include <atomic>
#include <cmath>

namespace nilt {
namespace {

std::atomic<std::int64_t> groupMasksMappedHere{0};

void countGroupMaskMapped()
{
    // Without an application object there is no thread to compare with, and nothing is counted.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        groupMasksMappedHere.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

bool mapGroupMasks(ImageEditorLayer& copy, const ImageEditorLayer& source, const QRectF& from, const QRectF& to)
{
    // Compared value by value because QRectF's own equality is fuzzy and could take a tiny move
    // for none.
    const bool sameBounds =
        from.x() == to.x() && from.y() == to.y() && from.width() == to.width() && from.height() == to.height();
    if (sameBounds) {
        // Back at the start of a drag: the source's own masks, not a redraw.
        copy.setMask(source.mask);
        copy.vectorMask = source.vectorMask;
        return true;
    }
    const double sx = to.width() / from.width();
    const double sy = to.height() / from.height();
    // The offset that makes x land at tx + sx * x. From x 10, width 100 to x 30, width 200, sx is
    // 2 and tx 10: edge 10 goes to 30 and edge 110 to 230.
    const double tx = to.x() - from.x() * sx;
    const double ty = to.y() - from.y() * sy;
    // A `from` without width or height divides by zero and ends here, with the copy still
    // untouched.
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(tx) || !std::isfinite(ty))
        return false;
    if (const std::optional<PlatformImage>& mask = source.mask) {
        const QSizeF image = source.image.size;
        if (!(image.width() > 0) || !(image.height() > 0))
            return false;
        const QSizeF pixels(mask->bitmap.size());
        const double kx = pixels.width() / image.width();
        const double ky = pixels.height() / image.height();
        // From image units to mask pixels: a mask 500 pixels wide over an image 1000 wide has kx
        // 0.5, so with sx 2 and tx 10 it is drawn at x 5, 1000 pixels wide.
        const QRectF rect(tx * kx, ty * ky, sx * pixels.width(), sy * pixels.height());
        if (!RectMath::isFinite(rect))
            return false;
        countGroupMaskMapped();
        std::optional<PlatformImage> redrawn =
            ImageEditorImageProcessing::renderedImage(pixels, [](QPainter&, const QRectF&) {});
        if (!redrawn)
            return false;
        // Laid by our own helpers where they lay the painter's bytes, rather
        // than the painter's fill on Qt's pool; a rendered image of whole
        // pixels draws at one pixel a point.
        if (!drewTransformedInto(redrawn->bitmap, mask->bitmap, QTransform(), rect, false)) {
            QPainter painter(&redrawn->bitmap);
            // Source mode replaces the pixels, alpha included, instead of blending over them.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(rect, mask->bitmap);
        }
        copy.setMask(std::move(redrawn));
    }
    if (source.vectorMask) {
        ImageEditorShapeContent mapped = *source.vectorMask;
        mapShapePoints(mapped, [&](QPointF p) { return QPointF(tx + sx * p.x(), ty + sy * p.y()); });
        copy.vectorMask = std::move(mapped);
    } else {
        copy.vectorMask.reset();
    }
    return true;
}

std::optional<std::map<QUuid, ImageEditorLayer>>
groupsWithMasksMapped(const std::vector<ImageEditorGroupMaskMapping>& mappings)
{
    std::map<QUuid, ImageEditorLayer> groups;
    for (const ImageEditorGroupMaskMapping& mapping : mappings) {
        ImageEditorLayer group = mapping.group;
        if (!mapGroupMasks(group, mapping.source, mapping.from, mapping.to))
            return std::nullopt;
        // If a group is listed twice, its later mapping wins.
        groups.insert_or_assign(group.id, std::move(group));
    }
    return groups;
}

std::int64_t groupMasksMappedOnTheWindowThread() { return groupMasksMappedHere.load(std::memory_order_relaxed); }

} // namespace nilt
