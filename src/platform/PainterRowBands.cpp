#include "platform/PainterRowBands.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Qt splits a call of spans once (spans + 32) / 64 passes one.
constexpr int mostSpansOnTheCallingThread = 95;

} // namespace

void paintInRowBands(QPainter& painter, const QRectF& area, int spansPerRow, const std::function<void()>& draw)
{
    const int rowsPerPaintBand = std::max(1, mostSpansOnTheCallingThread / std::max(1, spansPerRow));
    if (area.isEmpty())
        return;
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || !toDevice.isInvertible()) {
        draw();
        return;
    }
    const QRectF device = toDevice.mapRect(area);
    const int top = int(std::floor(device.top()));
    const int bottom = int(std::ceil(device.bottom()));
    if (bottom - top <= rowsPerPaintBand) {
        draw();
        return;
    }
    const QTransform fromDevice = toDevice.inverted();
    // Columns a pixel wider than the area each side: the band cuts rows only.
    const double left = std::floor(device.left()) - 1;
    const double right = std::ceil(device.right()) + 1;
    for (int y = top; y < bottom; y += rowsPerPaintBand) {
        const QRectF band(QPointF(left, y), QPointF(right, std::min(y + rowsPerPaintBand, bottom)));
        painter.save();
        painter.setClipRect(fromDevice.mapRect(band), Qt::IntersectClip);
        draw();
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

} // namespace nilt
