#include "render/ImageEditorResizedCanvasPicture.h"

#include "document/ImageEditorDocument.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// How a canvas pixel of `current` maps back to one of `replaced`, where the
// canvas's size changed and the layers kept with it moved alike (a crop, a
// canvas size) or scaled with the canvas (an image size): nothing where
// they did neither, as when the document was replaced or turned.
std::optional<QTransform> resizedCanvasMapping(const ImageEditorDocument& replaced, const ImageEditorDocument& current)
{
    const QSizeF from = replaced.canvasSize;
    const QSizeF to = current.canvasSize;
    if (!(from.width() > 0) || !(from.height() > 0) || !(to.width() > 0) || !(to.height() > 0))
        return std::nullopt;
    const double sx = from.width() / to.width();
    const double sy = from.height() / to.height();
    std::optional<QPointF> movedBy;
    bool movedAlike = true;
    bool scaled = true;
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1; };
    for (const ImageEditorLayer& layer : current.layers) {
        const std::optional<std::size_t> i = replaced.layers.indexOf(layer.id);
        if (!i)
            continue;
        const QRectF was = replaced.layers[*i].frame;
        const QRectF is = layer.frame;
        const QPointF by = was.topLeft() - is.topLeft();
        movedAlike = movedAlike && was.size() == is.size() && (!movedBy || *movedBy == by);
        movedBy = by;
        scaled = scaled && near(is.left() * sx, was.left()) && near(is.top() * sy, was.top())
                 && near(is.width() * sx, was.width()) && near(is.height() * sy, was.height());
    }
    if (!movedBy)
        return std::nullopt;
    if (movedAlike)
        return QTransform::fromTranslate(movedBy->x(), movedBy->y());
    // A canvas turned a quarter swaps its sides, which scaling would too.
    const bool turned = from.width() == to.height() && from.height() == to.width();
    if (scaled && !turned)
        return QTransform::fromScale(sx, sy);
    return std::nullopt;
}

} // namespace

std::optional<PlatformImage> resizedCanvasPicture(const PlatformImage& picture, const ImageEditorDocument& replaced,
                                                  const ImageEditorDocument& current)
{
    const std::optional<QTransform> toReplaced = resizedCanvasMapping(replaced, current);
    if (!toReplaced || !picture.hasBitmap())
        return std::nullopt;
    constexpr double largestSide = 1024;
    const QSizeF canvas = current.canvasSize;
    const double reduction = std::min(1.0, largestSide / std::max(canvas.width(), canvas.height()));
    const QSize pixels(std::max(1, int(std::ceil(canvas.width() * reduction))),
                       std::max(1, int(std::ceil(canvas.height() * reduction))));
    QImage made(pixels, picture.bitmap.format());
    if (made.isNull())
        return std::nullopt;
    made.fill(Qt::transparent);
    const QImage& old = picture.bitmap;
    // The old picture's pixels per canvas point, where it is not at the
    // canvas's own size.
    const QTransform oldPixels =
        QTransform::fromScale(old.width() / replaced.canvasSize.width(), old.height() / replaced.canvasSize.height());
    const QTransform pictureToOld = QTransform::fromScale(1 / reduction, 1 / reduction) * *toReplaced * oldPixels;
    const QRectF source = pictureToOld.mapRect(QRectF(made.rect())).intersected(QRectF(old.rect()));
    if (!source.isEmpty()) {
        const QRectF target = pictureToOld.inverted().mapRect(source);
        QPainter painter(&made);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target, old, source);
    }
    return PlatformImage(canvas, std::move(made));
}

} // namespace nilt
