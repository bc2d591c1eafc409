#include "ui/panels/sidebar/ImageEditorToolGlyphs.h"

#include "platform/PainterRowBands.h"
#include "ui/controls/ImageEditorPaintBucketSymbol.h"
#include "ui/icons/NiltSymbolIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace nilt {

void paintMarqueeToolSymbol(QPainter& painter, const QRectF& rect, ImageEditorMarqueeShape shape)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / 30.0, rect.height() / 30.0);
    const QColor color = QColor::fromRgbF(1, 1, 1, 0.94);
    // Qt measures dashes in pen widths: 2.5 on and 2 off at a width of 1.5.
    QPen pen(color, 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({2.5 / 1.5, 2.0 / 1.5});
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF outline(6.5, 7.5, 16, 12);
    // Each dash is a few spans of a row, so that one stroke of the small
    // outline makes more than Qt keeps on the painting thread: in bands,
    // the window's thread draws it without waiting on Qt's global pool.
    constexpr int dashedOutlineSpansPerRow = 16;
    paintInRowBands(painter, outline.adjusted(-1, -1, 1, 1), dashedOutlineSpansPerRow, [&] {
        if (isElliptical(shape))
            painter.drawEllipse(outline);
        else
            painter.drawRoundedRect(outline, 1, 1);
    });
    QPainterPath triangle;
    triangle.moveTo(23, 22);
    triangle.lineTo(27, 22);
    triangle.lineTo(25, 25);
    triangle.closeSubpath();
    painter.fillPath(triangle, color);
    painter.restore();
}

void paintToolGlyph(QPainter& painter, const QRectF& rect, ImageEditorTool tool, ImageEditorMarqueeShape shape,
                    const QColor& color, qreal devicePixelRatio)
{
    if (tool == ImageEditorTool::marquee) {
        paintMarqueeToolSymbol(painter, rect, shape);
        return;
    }
    if (tool == ImageEditorTool::paintBucket) {
        // The bucket's own 15-point drawing, scaled to the glyph's share of
        // the area as the symbols are.
        painter.save();
        const double side = rect.width() * 0.6;
        painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
        painter.scale(side / 15.0, side / 15.0);
        ImageEditorPaintBucketSymbol::draw(painter, color);
        painter.restore();
        return;
    }
    // The symbol at 15 points of type takes about 18 of the 30.
    const double side = rect.width() * 0.6;
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    const QPixmap pixmap = niltSymbolPixmap(symbolName(tool), target.size().toSize(), color, devicePixelRatio);
    painter.drawPixmap(target.topLeft(), pixmap);
}

QPixmap toolGlyphPixmap(ImageEditorTool tool, ImageEditorMarqueeShape shape, int points, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(points, points) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintToolGlyph(painter, QRectF(0, 0, points, points), tool, shape, Qt::white, devicePixelRatio);
    return pixmap;
}

} // namespace nilt
