#include "platform/ClearLayerPainting.h"

#include "platform/PainterRowBands.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace nilt {
namespace {

// Qt's own rounding of a premultiplied pixel's channels times a / 255.
inline QRgb byteMultiplied(QRgb x, uint a)
{
    quint64 t = ((quint64(x) << 24) | x) & 0x00ff00ff00ff00ffULL;
    t *= a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return QRgb(t | (t >> 24));
}

// Qt's x × a / 255 + y × b / 255 of each channel, as it lays an opaque
// texture's run of partial cover.
inline QRgb interpolated(QRgb x, uint a, QRgb y, uint b)
{
    const auto spread = [](QRgb p) { return ((quint64(p) << 24) | p) & 0x00ff00ff00ff00ffULL; };
    quint64 t = spread(x) * a + spread(y) * b;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return QRgb(t | (t >> 24));
}

// Bands of 128 rows: each is one more pass of the draw over its shape, and
// the blits are banded again where a clip makes them spans.
constexpr int clearBandRows = 128;
// Tiles of the band laid over one at a time, the clear ones left out: an
// outline's band is mostly clear.
constexpr int clearBandTileWidth = 64;
// A draw of no more pixels than this cannot make more spans than Qt keeps.
constexpr qint64 mostPixelsDrawnStraight = 95;
// Past this many device pixels (a 4K screen twice over) the areas are not
// those of anything the window shows.
constexpr qint64 mostPixelsThroughBands = qint64(8000) * 4000;

// A row's pixels ORed together a row at a time: most tiles of an outline's
// band are clear, and each is read whole.
bool bandTileIsClear(const QImage& band, int left, int width, int rows)
{
    for (int y = 0; y < rows; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(band.constScanLine(y)) + left;
        QRgb any = 0;
        for (int x = 0; x < width; ++x)
            any |= row[x];
        if (any != 0)
            return false;
    }
    return true;
}

void clearBandTile(QImage& band, int left)
{
    for (int y = 0; y < band.height(); ++y)
        std::memset(reinterpret_cast<QRgb*>(band.scanLine(y)) + left, 0, clearBandTileWidth * sizeof(QRgb));
}

qint64 pixelsOf(const QRegion& region)
{
    qint64 pixels = 0;
    for (const QRect& rect : region)
        pixels += qint64(rect.width()) * rect.height();
    return pixels;
}

} // namespace

std::vector<QRectF> outlineAreas(const QRectF& rect, double reach)
{
    const QRectF outer = rect.normalized().adjusted(-reach, -reach, reach, reach);
    if (outer.height() <= 4 * reach || outer.width() <= 4 * reach)
        return {outer};
    const double side = 2 * reach;
    return {
        QRectF(outer.left(), outer.top(), outer.width(), side),
        QRectF(outer.left(), outer.bottom() - side, outer.width(), side),
        QRectF(outer.left(), outer.top() + side, side, outer.height() - 2 * side),
        QRectF(outer.right() - side, outer.top() + side, side, outer.height() - 2 * side),
    };
}

namespace {

// The device pixels of `areas` under `painter`'s clip; nullopt where the
// draw is to be drawn straight.
std::optional<QRegion> clearBandsRegion(QPainter& painter, const std::vector<QRectF>& areas)
{
    const QTransform toDevice = painter.deviceTransform();
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !toDevice.isInvertible()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    // Nothing past the painter's window (a widget's rect) shows.
    const QTransform viewToDevice = painter.worldTransform().inverted() * toDevice;
    QRectF bounds = viewToDevice.mapRect(QRectF(painter.window()));
    if (painter.hasClipping())
        bounds &= toDevice.mapRect(painter.clipBoundingRect());
    QRegion region;
    for (const QRectF& area : areas) {
        const QRectF device = toDevice.mapRect(area).intersected(bounds);
        if (device.isEmpty() || !std::isfinite(device.width()) || !std::isfinite(device.height()))
            continue;
        if (device.width() * device.height() > double(mostPixelsThroughBands))
            return std::nullopt;
        region += device.toAlignedRect();
    }
    const qint64 pixels = pixelsOf(region);
    if (pixels > 0 && (pixels <= mostPixelsDrawnStraight || pixels > mostPixelsThroughBands))
        return std::nullopt;
    return region;
}

// Runs `draw` on a painter over each clear band of `region` (device pixels),
// told the band's top left device pixel, and lays the band over `painter`.
void drawClearBands(QPainter& painter, const QRegion& region,
                    const std::function<void(QPainter&, QPoint bandOrigin)>& draw)
{
    const QTransform deviceAsWorld = painter.deviceTransform().inverted() * painter.worldTransform();
    for (const QRect& part : region) {
        const int columns = (part.width() + clearBandTileWidth - 1) / clearBandTileWidth;
        QImage band(columns * clearBandTileWidth, clearBandRows, QImage::Format_ARGB32_Premultiplied);
        // Only the tiles a band drew in are cleared for the next.
        std::vector<bool> drawnIn(std::size_t(columns), true);
        for (int top = part.top(); top <= part.bottom(); top += clearBandRows) {
            const int rows = std::min(clearBandRows, part.bottom() + 1 - top);
            for (int column = 0; column < columns; ++column)
                if (drawnIn[std::size_t(column)])
                    clearBandTile(band, column * clearBandTileWidth);
            {
                QPainter bandPainter(&band);
                bandPainter.setRenderHints(painter.renderHints());
                bandPainter.setPen(painter.pen());
                bandPainter.setBrush(painter.brush());
                bandPainter.setFont(painter.font());
                // The band holds the shape faded as a straight draw fades
                // it, and is laid over whole.
                bandPainter.setOpacity(painter.opacity());
                bandPainter.setCompositionMode(QPainter::CompositionMode_Source);
                draw(bandPainter, QPoint(part.left(), top));
            }
            painter.save();
            painter.setOpacity(1);
            painter.setWorldTransform(deviceAsWorld);
            paintInRowBands(painter, QRectF(part.left(), top, part.width(), rows), 1, [&] {
                for (int column = 0; column < columns; ++column) {
                    const int left = column * clearBandTileWidth;
                    const int width = std::min(clearBandTileWidth, part.width() - left);
                    const bool clear = bandTileIsClear(band, left, width, rows);
                    // The last tile's columns past the part are never read:
                    // it is cleared every time.
                    drawnIn[std::size_t(column)] = !clear || width < clearBandTileWidth;
                    if (!clear)
                        painter.drawImage(QRectF(part.left() + left, top, width, rows), band,
                                          QRectF(left, 0, width, rows));
                }
            });
            painter.restore();
        }
    }
}

} // namespace

void drawOverThroughClearBands(QPainter& painter, const std::vector<QRectF>& areas,
                               const std::function<void(QPainter&)>& draw)
{
    const std::optional<QRegion> region = clearBandsRegion(painter, areas);
    if (!region) {
        draw(painter);
        return;
    }
    const QTransform toDevice = painter.deviceTransform();
    drawClearBands(painter, *region, [&](QPainter& band, QPoint origin) {
        band.setWorldTransform(toDevice * QTransform::fromTranslate(-origin.x(), -origin.y()));
        draw(band);
    });
}

void strokeOverThroughClearBands(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    const QTransform toDevice = painter.deviceTransform();
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const double reach = (pen.isCosmetic() ? std::max(1.0, pen.widthF()) : std::max(1.0, pen.widthF() * scale))
                             * std::max(1.0, pen.miterLimit() / 2)
                         + 2;
    const QRectF bounds = path.controlPointRect();
    std::vector<QRectF> areas{
        toDevice.inverted().mapRect(toDevice.mapRect(bounds).adjusted(-reach, -reach, reach, reach))};
    const std::optional<QRegion> region = clearBandsRegion(painter, areas);
    const bool thin = pen.isCosmetic() || pen.widthF() * scale <= 1;
    const bool upright = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0
                         && std::abs(toDevice.m11() - toDevice.m22()) < 1e-9;
    if (!region || pen.style() == Qt::SolidLine || thin || !upright) {
        // Under a turn or a flip the dashes would not be Qt's.
        if (!region || (pen.style() != Qt::SolidLine && !thin)) {
            painter.strokePath(path, pen);
            return;
        }
        drawClearBands(painter, *region, [&](QPainter& band, QPoint origin) {
            band.setWorldTransform(toDevice * QTransform::fromTranslate(-origin.x(), -origin.y()));
            band.strokePath(path, pen);
        });
        return;
    }
    // Dashed, stroked in the device's own pixels: Qt's dashes of a curve
    // over a band would be laid from where the band's edge cuts it, not
    // from the path's start, so the pattern is made once for every band.
    QPen devicePen = pen;
    devicePen.setWidthF(pen.widthF() * scale);
    QPainterPathStroker stroker(devicePen);
    const QPainterPath outline = stroker.createStroke(toDevice.map(path));
    const QBrush brush = pen.brush();
    drawClearBands(painter, *region, [&](QPainter& band, QPoint origin) {
        band.setWorldTransform(QTransform::fromTranslate(-origin.x(), -origin.y()));
        band.fillPath(outline, brush);
    });
}

void layOverInPlace(QImage& target, const QImage& source)
{
    Q_ASSERT(target.size() == source.size() && target.depth() == 32 && source.depth() == 32);
    for (int y = 0; y < target.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            const QRgb s = from[x];
            if (s == 0)
                continue;
            const uint alpha = qAlpha(s);
            to[x] = alpha == 255 ? s : s + byteMultiplied(to[x], 255 - alpha);
        }
    }
}

void fillOverThroughCover(QImage& target, const QTransform& transform, const QPainterPath& path, const QBrush& brush)
{
    Q_ASSERT(target.format() == QImage::Format_ARGB32_Premultiplied);
    const QSize size = target.size();
    QImage cover(size, QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    {
        QPainter painter(&cover);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setTransform(transform);
        painter.fillPath(path, Qt::white);
    }
    // The pixels the cover may reach, an antialiased pixel each side.
    const QRect reach =
        transform.mapRect(path.controlPointRect()).toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), size);
    if (reach.isEmpty())
        return;
    // The brush under the fill's own matrix (the brush's times the
    // painter's), so each pixel fetches what the straight fill fetches.
    QImage fill(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&fill);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        QBrush placed = brush;
        placed.setTransform(brush.transform() * transform);
        paintInRowBands(painter, QRectF(reach), 1, [&] { painter.fillRect(reach, placed); });
    }
    const bool opaque = brush.isOpaque();
    for (int y = reach.top(); y <= reach.bottom(); ++y) {
        const auto* covered = reinterpret_cast<const QRgb*>(cover.constScanLine(y));
        const auto* from = reinterpret_cast<const QRgb*>(fill.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = reach.left(); x <= reach.right(); ++x) {
            const uint coverage = qAlpha(covered[x]);
            if (coverage == 0)
                continue;
            if (opaque) {
                // Qt lays an opaque brush in the Source composition.
                to[x] = coverage == 255 ? from[x] : interpolated(from[x], coverage, to[x], 255 - coverage);
                continue;
            }
            const QRgb s = coverage == 255 ? from[x] : byteMultiplied(from[x], coverage);
            const uint alpha = qAlpha(s);
            if (alpha == 255)
                to[x] = s;
            else if (s != 0)
                to[x] = s + byteMultiplied(to[x], 255 - alpha);
        }
    }
}

void drawOverThroughClearLayer(QImage& target, QImage& layer, const QTransform& transform,
                               const std::function<void(QPainter&)>& draw)
{
    if (layer.size() != target.size() || layer.format() != target.format())
        layer = QImage(target.size(), target.format());
    // Cleared by hand: a fill through a painter would be one more large call.
    for (int y = 0; y < layer.height(); ++y)
        std::memset(layer.scanLine(y), 0, std::size_t(layer.bytesPerLine()));
    layer.setDevicePixelRatio(target.devicePixelRatio());
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setTransform(transform);
        draw(painter);
    }
    layOverInPlace(target, layer);
}

} // namespace nilt
