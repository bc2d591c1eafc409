#include "platform/PainterRowBands.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QThread>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace nilt {
namespace {

// Qt splits a call of spans once (spans + 32) / 64 passes one.
constexpr int mostSpansOnTheCallingThread = 95;

} // namespace

namespace {

int rowsPerBandFor(int spansPerRow) { return std::max(1, mostSpansOnTheCallingThread / std::max(1, spansPerRow)); }

// The most runs a row of `region` holds: its rectangles come in bands of
// rows, each band's side by side.
int runsPerRowOf(const QRegion& region)
{
    int most = 1;
    int run = 0;
    int bandTop = 0;
    for (const QRect& rect : region) {
        run = run > 0 && rect.top() == bandTop ? run + 1 : 1;
        bandTop = rect.top();
        most = std::max(most, run);
    }
    return most;
}

// Spans a clip adds to a row: Qt cuts each span at the clip's edges, and a
// row of s spans under a clip of p runs holds at most s + p - 1. A widget's
// paint clips to the region it shows, its opaque children cut out (the
// system's clip), and a painter may clip further.
int spansTheClipAdds(QPainter& painter)
{
    int added = 0;
    if (const QPaintEngine* engine = painter.paintEngine())
        added += runsPerRowOf(engine->systemClip()) - 1;
    if (painter.hasClipping())
        added += runsPerRowOf(painter.clipRegion()) - 1;
    return added;
}

// The device rows a draw in `area` touches, and the columns a pixel wider
// than it each side (a band cuts rows only); nothing where the painter
// turns or shears, or the area is empty.
struct DeviceRows {
    QTransform toDevice;
    int top = 0;
    int bottom = 0;
    double left = 0;
    double right = 0;
};
std::optional<DeviceRows> deviceRowsOf(const QPainter& painter, const QRectF& area)
{
    const QTransform toDevice = painter.deviceTransform();
    if (area.isEmpty() || toDevice.type() > QTransform::TxScale || !toDevice.isInvertible())
        return std::nullopt;
    const QRectF device = toDevice.mapRect(area);
    return DeviceRows{toDevice, int(std::floor(device.top())), int(std::ceil(device.bottom())),
                      std::floor(device.left()) - 1, std::ceil(device.right()) + 1};
}

// Runs `draw` clipped to each band of `rowsPerBand` device rows from `top`
// to `bottom`, telling it the band's rows.
void drawInBands(QPainter& painter, const DeviceRows& rows, int top, int bottom, int rowsPerBand,
                 const std::function<void(const QRectF&)>& draw)
{
    const QTransform fromDevice = rows.toDevice.inverted();
    for (int y = top; y < bottom; y += rowsPerBand) {
        const QRectF band =
            fromDevice.mapRect(QRectF(QPointF(rows.left, y), QPointF(rows.right, std::min(y + rowsPerBand, bottom))));
        painter.save();
        painter.setClipRect(band, Qt::IntersectClip);
        draw(band);
        painter.restore();
    }
}

// Under a turn or a shear, bands of device rows over the device's bounds of
// `area`, each clipped in the device's own coordinates: a clip in the
// painter's would turn with it.
void paintTurnedInRowBands(QPainter& painter, const QRectF& area, int rowsPerBand, const std::function<void()>& draw)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(area);
    const int top = int(std::floor(device.top()));
    const int bottom = int(std::ceil(device.bottom()));
    if (!toDevice.isInvertible() || bottom - top <= rowsPerBand) {
        draw();
        return;
    }
    // The world transform under which the painter's coordinates are the
    // device's: the device transform is the world's followed by the view's
    // and the pixel ratio's.
    const QTransform world = painter.worldTransform();
    const QTransform deviceAsWorld = toDevice.inverted() * world;
    const double left = std::floor(device.left()) - 1;
    const double right = std::ceil(device.right()) + 1;
    for (int y = top; y < bottom; y += rowsPerBand) {
        painter.save();
        painter.setWorldTransform(deviceAsWorld);
        painter.setClipRect(QRectF(QPointF(left, y), QPointF(right, std::min(y + rowsPerBand, bottom))),
                            Qt::IntersectClip);
        painter.setWorldTransform(world);
        draw();
        painter.restore();
    }
}

} // namespace

void paintInRowBands(QPainter& painter, const QRectF& area, int spansPerRow, const std::function<void()>& draw)
{
    if (area.isEmpty())
        return;
    const std::optional<DeviceRows> rows = deviceRowsOf(painter, area);
    const int rowsPerPaintBand = rowsPerBandFor(spansPerRow + spansTheClipAdds(painter));
    if (!rows && painter.deviceTransform().type() > QTransform::TxScale) {
        paintTurnedInRowBands(painter, area, rowsPerPaintBand, draw);
        return;
    }
    if (!rows || rows->bottom - rows->top <= rowsPerPaintBand) {
        draw();
        return;
    }
    drawInBands(painter, *rows, rows->top, rows->bottom, rowsPerPaintBand, [&](const QRectF&) { draw(); });
}

void paintRoundedInRowBands(QPainter& painter, const QRectF& area, double radius, int spansPerStraightRow,
                            const std::function<void(const RoundedRowBand&)>& draw)
{
    // Rows the clip leaves out are not drawn at all: a repaint of a row of
    // a tall panel takes a band or two.
    const QRectF shown = painter.hasClipping() ? area.intersected(painter.clipBoundingRect()) : area;
    if (shown.isEmpty())
        return;
    const std::optional<DeviceRows> whole = deviceRowsOf(painter, area);
    const std::optional<DeviceRows> rows = deviceRowsOf(painter, shown);
    if (!whole || !rows) {
        draw({area, true});
        return;
    }
    const double scale = std::max(1.0, std::abs(whole->toDevice.m22()));
    // Past the arcs by the antialiased pixels and a hairline's width.
    const int cornerRows = int(std::ceil((std::max(0.0, radius) + 2) * scale));
    // An arc's row holds about a span for every two device pixels of the
    // radius, its outline's as many again; counted half as many again here,
    // so a band never holds more than Qt keeps.
    const int clipped = spansTheClipAdds(painter);
    const int cornerBand =
        rowsPerBandFor(int(std::ceil(0.75 * std::max(0.0, radius) * scale)) + spansPerStraightRow + clipped);
    const int straightBand = rowsPerBandFor(spansPerStraightRow + clipped);
    const int straightTop = std::min(whole->top + cornerRows, whole->bottom);
    const int straightBottom = std::max(whole->bottom - cornerRows, straightTop);
    const auto part = [&](int top, int bottom, int rowsPerBand, bool throughCorners) {
        top = std::max(top, rows->top);
        bottom = std::min(bottom, rows->bottom);
        if (top < bottom)
            drawInBands(painter, *rows, top, bottom, rowsPerBand, [&](const QRectF& band) {
                draw({band, throughCorners});
            });
    };
    part(whole->top, straightTop, cornerBand, true);
    part(straightTop, straightBottom, straightBand, false);
    part(straightBottom, whole->bottom, cornerBand, true);
}

void paintInColumns(QPainter& painter, const QRectF& area, int columnWidth, int spansPerColumnRow,
                    const std::function<void(const QRectF& columns)>& draw)
{
    if (area.isEmpty())
        return;
    const std::optional<DeviceRows> rows = deviceRowsOf(painter, area);
    if (!rows) {
        draw(area);
        return;
    }
    const QTransform fromDevice = rows->toDevice.inverted();
    const int step = std::max(1, columnWidth);
    // Columns meet on whole device pixels, each drawn within its own only.
    for (double x = rows->left; x < rows->right; x += step) {
        const QRectF columns =
            fromDevice.mapRect(QRectF(QPointF(x, rows->top), QPointF(std::min(x + step, rows->right), rows->bottom)));
        painter.save();
        painter.setClipRect(columns, Qt::IntersectClip);
        paintInRowBands(painter, columns, spansPerColumnRow, [&] { draw(columns); });
        painter.restore();
    }
}

void paintInRowBandsOnTheWindowsThread(QPainter& painter, const QRectF& area, int spansPerRow,
                                       const std::function<void()>& draw)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        paintInRowBands(painter, area, spansPerRow, draw);
    else
        draw();
}

void strokeLineOnTheWindowsThread(QPainter& painter, const QLineF& line, const QPen& pen)
{
    const QCoreApplication* application = QCoreApplication::instance();
    const auto draw = [&] {
        painter.save();
        painter.setPen(pen);
        painter.drawLine(line);
        painter.restore();
    };
    if (!application || QThread::currentThread() != application->thread()) {
        draw();
        return;
    }
    const double scale = std::max(1.0, std::abs(painter.deviceTransform().m11()));
    const double width = std::max(1.0, pen.widthF()) * (pen.isCosmetic() ? 1.0 : scale);
    const double reach = width / 2 + 2;
    const QRectF bounds = QRectF(line.p1(), line.p2()).normalized().adjusted(-reach, -reach, reach, reach);
    // Upright: a row holds the line's width in pixels, one span each at most.
    if (std::abs(line.dx()) * scale < 1) {
        paintInRowBands(painter, bounds, int(std::ceil(width)) + 2, draw);
        return;
    }
    // Level: a row of a column holds three spans a dash at most (its ends
    // antialiased), and never more than its pixels.
    constexpr int columnWidth = 96;
    if (std::abs(line.dy()) * scale < 1) {
        int spans = 3;
        if (pen.style() != Qt::SolidLine) {
            double period = 0;
            for (const qreal length : pen.dashPattern())
                period += length;
            period *= width;
            spans = period > 0 ? std::min(columnWidth, 3 * (int(std::ceil(columnWidth / period)) + 1)) : columnWidth;
        }
        paintInColumns(painter, bounds, columnWidth, spans, [&](const QRectF&) { draw(); });
        return;
    }
    draw();
}

} // namespace nilt
