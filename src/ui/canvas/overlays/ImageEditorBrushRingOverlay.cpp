#include "ui/canvas/overlays/ImageEditorBrushRingOverlay.h"

#include "input/ImageEditorCanvasCursorDecision.h"
#include "platform/ClearLayerPainting.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nilt {
namespace {

std::optional<ImageEditorCanvasCursorRing> ringAtHover(const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorViewState& state = context.state;
    if (!state.isPointerInsideCanvas || !state.hoverViewPoint)
        return std::nullopt;
    return canvasCursorRing(context.viewModel, state, *state.hoverViewPoint, context.viewSize,
                            state.canvasModifierFlags);
}

// The brush cursor's own look, only larger than a cursor image can be.
constexpr double haloWidth = 3.5;
QPen haloPen() { return QPen(QColor::fromRgbF(0, 0, 0, 0.88f), haloWidth); }
QPen linePen() { return QPen(QColor::fromRgbF(1, 1, 1, 0.96f), 1.75); }

QPainterPath ringPath(const ImageEditorCanvasCursorRing& ring)
{
    QPainterPath oval;
    oval.addEllipse(QPointF(0, 0), ring.majorDiameter / 2, ring.minorDiameter / 2);
    return oval;
}

// Tiles 64 pixels wide and 32 tall: a blit each, and under a clip of a few
// rectangles a row, still few enough spans that Qt keeps them on the thread.
constexpr int tileWidth = 64;
constexpr int tileHeight = 32;
// Past this many device pixels a side the picture would take longer to make
// than the strokes take to draw.
constexpr int largestPictureSide = 16384;

void clear(QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        std::memset(image.scanLine(y), 0, std::size_t(image.bytesPerLine()));
}

bool isClear(const QImage& image, int left, int width)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + left;
        if (std::any_of(row, row + width, [](QRgb pixel) { return pixel != 0; }))
            return false;
    }
    return true;
}

} // namespace

bool ImageEditorBrushRingOverlay::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return ringAtHover(context).has_value();
}

void ImageEditorBrushRingOverlay::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const std::optional<ImageEditorCanvasCursorRing> ring = ringAtHover(context);
    if (!ring)
        return;
    const QPointF hover = *context.state.hoverViewPoint;
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    const double reach = (std::max(ring->majorDiameter, ring->minorDiameter) / 2 + haloWidth) * scale + 2;
    if (device.type() > QTransform::TxScale || device.m22() != scale || scale <= 0 || !std::isfinite(reach)
        || reach * 2 > largestPictureSide) {
        painter.translate(hover);
        painter.rotate(-ring->rotationDegrees);
        painter.strokePath(ringPath(*ring), haloPen());
        painter.strokePath(ringPath(*ring), linePen());
        return;
    }
    const QPointF centre = device.map(hover);
    const QPoint pixel(int(std::floor(centre.x())), int(std::floor(centre.y())));
    const QPointF phase = centre - QPointF(pixel);
    Picture& picture = picture_;
    if (picture.majorDiameter != ring->majorDiameter || picture.minorDiameter != ring->minorDiameter
        || picture.rotationDegrees != ring->rotationDegrees || picture.scale != scale || picture.phase != phase) {
        picture = Picture{ring->majorDiameter, ring->minorDiameter, ring->rotationDegrees, scale, phase, {}};
        ++picturesMade_;
        // Drawn a band of rows at a time, each stroke in the Source
        // composition onto a clear band and the line laid over the halo, as
        // drawing one over the other gives.
        const int half = int(std::ceil(reach));
        const int side = 2 * half;
        const int columns = (side + tileWidth - 1) / tileWidth;
        QImage halo(columns * tileWidth, tileHeight, QImage::Format_ARGB32_Premultiplied);
        QImage line(halo.size(), halo.format());
        const QPainterPath oval = ringPath(*ring);
        for (int top = -half; top < half; top += tileHeight) {
            const auto stroke = [&](QImage& band, const QPen& pen) {
                clear(band);
                QPainter bandPainter(&band);
                bandPainter.setRenderHint(QPainter::Antialiasing);
                bandPainter.setCompositionMode(QPainter::CompositionMode_Source);
                bandPainter.translate(QPointF(half, -top) + phase);
                bandPainter.rotate(-ring->rotationDegrees);
                bandPainter.scale(scale, scale);
                bandPainter.strokePath(oval, pen);
            };
            stroke(halo, haloPen());
            stroke(line, linePen());
            layOverInPlace(halo, line);
            for (int column = 0; column < columns; ++column)
                if (!isClear(halo, column * tileWidth, tileWidth))
                    picture.tiles.push_back({QPoint(column * tileWidth - half, top),
                                             halo.copy(column * tileWidth, 0, tileWidth, tileHeight)});
        }
    }
    // Device pixels from here: each tile a blit.
    painter.save();
    painter.setWorldTransform(device.inverted() * painter.worldTransform());
    for (const Tile& tile : picture.tiles)
        painter.drawImage(pixel + tile.offset, tile.pixels);
    painter.restore();
}

} // namespace nilt
