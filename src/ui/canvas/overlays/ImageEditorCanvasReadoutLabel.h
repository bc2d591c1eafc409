#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace nilt {

// The canvas readout label of the transform box and the patch drag: the
// text in a small monospaced medium face, near-white, on a dark rounded
// plate with a faint white hairline, centred at `center`. It never takes
// pointer events; the caller computes text, size and place with
// ImageEditorTransformHUD.
void drawCanvasReadoutLabel(QPainter& painter, const QString& text, QPointF center, QSizeF size);

} // namespace nilt
