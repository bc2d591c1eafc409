/*
 * Draws one square pattern tile into a new bitmap. tileImage() bounds the size and opacity,
 * creates the image and sets up the painter, then has drawMotif() paint either the motif itself or
 * the shape to erase from a filled tile.
 */
#include "document/adjustments/ImageEditorPatternTile.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace nilt {

namespace {

double clampedNumber(double value, double low, double high, double nanValue)
{
    return std::isnan(value) ? nanValue : std::clamp(value, low, high);
}

// The motif in tile points with a y-down origin: the bottom-left drawing's
// y becomes s − y.
void drawMotif(QPainter& painter, ImageEditorPatternOverlayKind kind, double s, const QColor& color)
{
    const double h = s / 2;
    switch (kind) {
    case ImageEditorPatternOverlayKind::checkerboard:
        painter.fillRect(QRectF(0, s - h, h, h), color);
        painter.fillRect(QRectF(h, 0, h, h), color);
        break;
    case ImageEditorPatternOverlayKind::diagonalStripes: {
        QPainterPath path;
        for (int i = 0; i <= 6; ++i) {
            const double x = -s + i * h;
            path.moveTo(x, s);
            path.lineTo(x + s, 0);
        }
        // At s = 16 the pen is 3.2 wide; below s = 10 the minimum of 2 takes over.
        QPen pen(color, std::max(s / 5, 2.0));
        pen.setCapStyle(Qt::FlatCap);
        painter.strokePath(path, pen);
        break;
    }
    case ImageEditorPatternOverlayKind::dots: {
        const double e = std::max(s / 3, 2.0);
        QPainterPath path;
        path.addEllipse(QRectF((s - e) / 2, (s - e) / 2, e, e));
        painter.fillPath(path, color);
        break;
    }
    }
}

} // namespace

PlatformImage tileImage(ImageEditorPatternOverlayKind kind, const RGBAColor& color, double opacity, double size,
                        bool inverted)
{
    const double s = clampedNumber(size, 6, 64, 64);
    auto tile = makeWorkingImage(QSizeF(s, s));
    if (!tile)
        return PlatformImage(QSizeF(s, s), QImage());
    const QColor motifColor = color.withAlpha(clampedNumber(opacity, 0.05, 1, 1)).toQColor();
    QPainter painter(&tile->bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Lets the motif be drawn in units of s whatever the bitmap's pixel count: 32 pixels for s =
    // 16 gives a factor of 2.
    painter.scale(tile->bitmap.width() / s, tile->bitmap.height() / s);
    if (inverted) {
        painter.fillRect(QRectF(0, 0, s, s), motifColor);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        // DestinationOut erases by the source's alpha, so the motif has to be opaque; a colour at
        // opacity 0.55 would leave 45% of the fill behind.
        drawMotif(painter, kind, s, Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        drawMotif(painter, kind, s, motifColor);
    }
    // The painter has to let go of the bitmap before the image is moved out.
    painter.end();
    return std::move(*tile);
}

} // namespace nilt
