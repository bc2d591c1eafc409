/*
 * Places a source image inside a rectangle according to its scale mode, and makes the related
 * pictures: a finished fill, a placeholder and a combined mask. Functions that return a picture
 * draw through renderedImage and fall back to a clear image or to their input when it yields
 * nothing. Drawing functions that change the painter's state save and restore it, so a caller's
 * painter comes back as it was, apart from small helpers whose callers do this.
 */
#include "render/figma/NiltFigmaNodeMaterializer.h"

#include "document/layers/LayerContentImages.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "platform/PainterRowBands.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nilt::NiltFigmaNodeMaterializer {

namespace {

void drawWhole(QPainter& painter, const PlatformImage& image, const QRectF& target)
{
    // The target is in painter units and the source rectangle in bitmap pixels, so a bitmap with
    // more pixels than points is still drawn whole.
    painter.drawImage(target, image.bitmap, QRectF(image.bitmap.rect()));
}

// The image turned by q quarter turns, clockwise on screen for positive q;
// the image itself when it cannot be made.
PlatformImage quarterTurned(const PlatformImage& image, int q)
{
    // Tested against 0 rather than 1 because -1 % 2 is -1 in C++.
    const bool odd = q % 2 != 0;
    const QSizeF size = odd ? image.size.transposed() : image.size;
    auto turned = ImageEditorImageProcessing::renderedImage(size, [&](QPainter& painter, const QRectF& rect) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(rect.center());
        painter.rotate(90.0 * q);
        // The origin is now the centre of the new canvas and the axes are turned, so the rectangle
        // uses the unturned size. A 40 × 20 image drawn from (-20, -10) exactly fills its 20 × 40
        // canvas after one quarter turn.
        drawWhole(painter, image,
                  QRectF(-image.size.width() / 2, -image.size.height() / 2, image.size.width(), image.size.height()));
    });
    return turned ? std::move(*turned) : image;
}

} // namespace

void drawImageFill(QPainter& painter, const std::optional<QString>& scaleMode, const PlatformImage& image,
                   const std::optional<NiltFigmaPlanTransform>& imageTransform, std::optional<double> rotation,
                   const QRectF& rect, double sourcePixelWidth, double sourcePixelHeight, double importScale,
                   std::optional<double> scalingFactor)
{
    if (!image.hasBitmap())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QString mode = scaleMode.value_or(QString());
    const double iw = image.size.width();
    const double ih = image.size.height();

    if (mode == u"STRETCH" || mode == u"CROP") {
        // Source mode replaces what lies under the fill, alpha included, instead of blending with
        // it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (imageTransform && iw > 0 && ih > 0) {
            const NiltFigmaPlanTransform& m = *imageTransform;
            const double w = rect.width();
            const double h = rect.height();
            painter.setClipRect(rect);
            painter.translate(rect.topLeft());
            // Image points are divided by the image size, sent through the transform in unit space
            // and multiplied by the rectangle's size. With w 100, iw 50, m11 2, m12 0 and
            // translationX -0.5, x becomes 4x - 50, so the image spans -50 to 150 and the clip
            // keeps its middle half. The final true adds this to the translation above instead of
            // replacing it.
            painter.setTransform(QTransform(w * m.m11 / iw, h * m.m21 / iw, w * m.m12 / ih, h * m.m22 / ih,
                                            w * m.translationX, h * m.translationY),
                                 true);
            drawWhole(painter, image, QRectF(0, 0, iw, ih));
        } else {
            drawWhole(painter, image, rect);
        }
        painter.restore();
        return;
    }

    // The remainder keeps the turn count within -4 to 4, so the cast to int cannot overflow. 450
    // degrees becomes 90 and one turn; an infinite or NaN rotation ends as no turn.
    const double degrees = std::fmod(rotation.value_or(0), 360.0);
    const double turns = std::round(degrees / 90);
    const int q = std::isfinite(turns) ? int(turns) : 0;
    const PlatformImage turned = q % 4 != 0 ? quarterTurned(image, q) : image;
    const bool odd = q % 2 != 0;

    if (mode == u"TILE") {
        const double c = std::max(importScale, 0.01) * (scalingFactor ? std::clamp(*scalingFactor, 0.01, 100.0) : 1.0);
        // The source size describes the unturned image, so an odd number of quarter turns swaps
        // its sides.
        const double pw = odd ? sourcePixelHeight : sourcePixelWidth;
        const double ph = odd ? sourcePixelWidth : sourcePixelHeight;
        if (pw > 0 && ph > 0 && turned.hasBitmap()) {
            const double tileWidth = std::max(pw * c, 0.25);
            const double tileHeight = std::max(ph * c, 0.25);
            // A texture brush lays one bitmap pixel per unit, so the scale brings a tile to its
            // wanted size: a 400-pixel bitmap for a 100-unit tile is scaled by 0.25. With a
            // rectangle from y 0 to 250 and tiles 100 high, the seams fall at 150 and 50 and the
            // top row is cut.
            QBrush brush(turned.bitmap);
            // Patterns start at the bitmap's bottom-left corner.
            brush.setTransform(QTransform::fromTranslate(0, rect.height() + rect.y())
                                   .scale(tileWidth / turned.bitmap.width(), tileHeight / turned.bitmap.height()));
            painter.fillRect(rect, brush);
        }
        painter.restore();
        return;
    }

    const double tw = turned.size.width();
    const double th = turned.size.height();
    if (tw > 0 && th > 0) {
        // The smaller ratio shows the whole image, the larger one leaves no gap. For a 200 × 100
        // image in a 100 × 100 rectangle, FIT takes 0.5 and draws 100 × 50, while the other modes
        // take 1 and lose 50 at the left and right.
        const double ratio = mode == u"FIT" ? std::min(rect.width() / tw, rect.height() / th)
                                            : std::max(rect.width() / tw, rect.height() / th);
        const QSizeF drawn(tw * ratio, th * ratio);
        const QPointF origin(rect.center().x() - drawn.width() / 2, rect.center().y() - drawn.height() / 2);
        painter.setClipRect(rect);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawWhole(painter, turned, QRectF(origin, drawn));
    }
    painter.restore();
}

PlatformImage renderImageFill(const PlatformImage& source, const NiltFigmaImageFillMetadata& fill, double width,
                              double height)
{
    // These sizes matter only to TILE; the other modes work from the image's own size.
    const double pixelWidth = fill.sourcePixelSize ? fill.sourcePixelSize->width : source.size.width();
    const double pixelHeight = fill.sourcePixelSize ? fill.sourcePixelSize->height : source.size.height();
    auto image =
        ImageEditorImageProcessing::renderedImage(QSizeF(width, height), [&](QPainter& painter, const QRectF& rect) {
            drawImageFill(painter, fill.scaleMode, source, fill.imageTransform, fill.rotation, rect, pixelWidth,
                          pixelHeight, fill.importScale, fill.scalingFactor);
        });
    return image ? std::move(*image) : makeClearImage(QSizeF(width, height));
}

namespace {

void drawPlaceholderCells(QPainter& painter, const QRectF& rect)
{
    constexpr double cell = 12;
    // Rounded up so that a part cell at the edge is filled too: 30 points take 3 cells.
    const int rows = int(std::ceil(rect.height() / cell));
    const int columns = int(std::ceil(rect.width() / cell));
    const QColor darker = QColor::fromRgbF(0.78f, 0.78f, 0.78f);
    const QColor lighter = QColor::fromRgbF(0.9f, 0.9f, 0.9f);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            painter.fillRect(QRectF(cell * column, cell * row, cell, cell), (column + row) % 2 == 0 ? darker : lighter);
}

void drawPlaceholderFrame(QPainter& painter, const QRectF& rect)
{
    QPen pen(QColor::fromRgbF(1.0f, 149.0f / 255.0f, 0.0f, 0.75f));
    pen.setWidthF(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is 1 wide and centred on its path, so insetting by half keeps the stroke inside the
    // rectangle.
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.drawLine(rect.topLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomLeft());
}

} // namespace

void drawImagePlaceholder(QPainter& painter, const QRectF& rect)
{
    painter.save();
    drawPlaceholderCells(painter, rect);
    drawPlaceholderFrame(painter, rect);
    painter.restore();
}

PlatformImage imagePlaceholderPicture(QSizeF size)
{
    // Qt strokes a thin line a pixel at a time, each pixel a span of its
    // own: the frame and the diagonals are drawn in tiles holding few enough
    // of their pixels, after the cells (each a call a cell tall) drawn whole.
    constexpr int placeholderTileSide = 16;
    constexpr int placeholderLinePixelsPerTileRow = 5;
    std::optional<PlatformImage> picture =
        ImageEditorImageProcessing::renderedImage(size, [](QPainter& painter, const QRectF& rect) {
            painter.save();
            drawPlaceholderCells(painter, rect);
            // The callback ignores the tile it is handed and issues the whole frame, so the lines
            // have the same geometry in every tile.
            paintInColumns(painter, rect, placeholderTileSide, placeholderLinePixelsPerTileRow,
                           [&](const QRectF&) { drawPlaceholderFrame(painter, rect); });
            painter.restore();
        });
    return picture ? std::move(*picture) : makeClearImage(size);
}

PlatformImage intersectMasks(const PlatformImage& existing, const PlatformImage& added)
{
    auto image = ImageEditorImageProcessing::renderedImage(existing.size, [&](QPainter& painter, const QRectF& rect) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawWhole(painter, existing, rect);
        // Multiplies what is already drawn by the alpha of the added mask, so half on half leaves
        // a quarter. The existing mask must be drawn first. Both are stretched to the same
        // rectangle, so an added mask of another size is scaled to fit.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        drawWhole(painter, added, rect);
    });
    return image ? std::move(*image) : existing;
}

} // namespace nilt::NiltFigmaNodeMaterializer
