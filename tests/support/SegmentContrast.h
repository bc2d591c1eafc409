#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace nilt::test {

// The mean colour of a button as drawn, inside its edge.
inline QColor meanDrawnColor(QAbstractButton& button)
{
    const QImage shot = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside = shot.rect().adjusted(2, 2, -2, -2);
    double sums[3] = {};
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            sums[0] += qRed(pixel);
            sums[1] += qGreen(pixel);
            sums[2] += qBlue(pixel);
        }
    const double count = std::max(1.0, double(inside.width()) * inside.height());
    return QColor(int(sums[0] / count), int(sums[1] / count), int(sums[2] / count));
}

// How far apart two segments look: the largest difference of one channel
// between their mean colours, of 255.
inline int segmentContrast(QAbstractButton& a, QAbstractButton& b)
{
    const QColor x = meanDrawnColor(a);
    const QColor y = meanDrawnColor(b);
    return std::max({std::abs(x.red() - y.red()), std::abs(x.green() - y.green()), std::abs(x.blue() - y.blue())});
}

// A segment tells itself apart at a glance from this contrast on.
inline constexpr int glanceContrast = 40;

} // namespace nilt::test
