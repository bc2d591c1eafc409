#pragma once

#include <QRectF>

class QImage;
class QPainter;

namespace nilt {

// Draws `image` stretched into `target` but only the part that falls inside
// `visibleArea` (the view), so a canvas-size image at a high zoom costs what
// the screen shows, not what the document holds.
void drawStretchedImageVisiblePart(QPainter& painter, const QRectF& target, const QImage& image,
                                   const QRectF& visibleArea);

} // namespace nilt
