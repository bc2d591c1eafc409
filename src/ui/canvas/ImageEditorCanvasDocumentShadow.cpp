#include "ui/canvas/ImageEditorCanvasBaseLayers.h"

#include "pixels/GaussianBlur.h"

#include <QPainter>
#include <QRegion>

#include <cmath>
#include <optional>

namespace nilt {
namespace {

// The drop shadow under the document: black at 0.46 with a blur radius of
// 12 points, 8 points down. A blurred square cut into nine parts, so a frame
// costs nine small draws at any canvas size.
constexpr double shadowOpacity = 0.46;
constexpr double shadowSigma = 6; // half the radius
constexpr int shadowPad = 18; // three sigmas
constexpr int shadowCore = 4 * shadowPad;
constexpr QPointF shadowOffset(0, 8);

QImage makeShadowTile()
{
    const int side = shadowCore + 2 * shadowPad;
    QImage square(side, side, QImage::Format_RGBA8888_Premultiplied);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.fillRect(QRect(shadowPad, shadowPad, shadowCore, shadowCore), QColor(0, 0, 0, 255));
    }
    const std::optional<QImage> blurred = gaussianBlurred(square, shadowSigma);
    QImage tile = (blurred ? *blurred : square).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return tile;
}

// The pixels whose centres lie inside `rect`, those a clip path's fill of it
// would take.
QRect pixelsCentredIn(const QRectF& rect)
{
    const auto edge = [](double at) { return int(std::ceil(at - 0.5)); };
    return QRect(QPoint(edge(rect.left()), edge(rect.top())), QPoint(edge(rect.right()) - 1, edge(rect.bottom()) - 1));
}

} // namespace

void ImageEditorCanvasDocumentImageLayer::paintShadow(QPainter& painter, const QRectF& rect, const QRectF& view)
{
    if (shadowTile_.isNull())
        shadowTile_ = makeShadowTile();
    const QRectF shadow = rect.translated(shadowOffset);
    const QRectF outer = shadow.adjusted(-shadowPad, -shadowPad, shadowPad, shadowPad);
    if (!outer.intersects(view))
        return;
    painter.save();
    // Only around the canvas: inside it the document covers its own shadow.
    // A clip of rectangles: a path's clip was filled over the view at every
    // band of every paint, a third of the canvas's first paint at a new size.
    const QRegion around = QRegion(pixelsCentredIn(outer.intersected(view)))
                               .subtracted(QRegion(pixelsCentredIn(rect.intersected(view.adjusted(-1, -1, 1, 1)))));
    painter.setClipRegion(around, Qt::IntersectClip);
    painter.setOpacity(painter.opacity() * shadowOpacity);
    const double tileSide = shadowTile_.width();
    const double corner = 2 * shadowPad;
    if (outer.width() < 2 * corner || outer.height() < 2 * corner) {
        painter.drawImage(outer, shadowTile_);
        painter.restore();
        return;
    }
    const double xs[4] = {outer.left(), outer.left() + corner, outer.right() - corner, outer.right()};
    const double ys[4] = {outer.top(), outer.top() + corner, outer.bottom() - corner, outer.bottom()};
    const double us[4] = {0, corner, tileSide - corner, tileSide};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF target(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1]));
            if (!target.intersects(view))
                continue;
            const QRectF source(QPointF(us[column], us[row]), QPointF(us[column + 1], us[row + 1]));
            painter.drawImage(target, shadowTile_, source);
        }
    }
    painter.restore();
}

} // namespace nilt
