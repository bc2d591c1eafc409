#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"

#include <QRectF>
#include <QString>

#include <span>

class QBoxLayout;
class QColor;
class QLabel;
class QPainter;
class QToolButton;
class QWidget;

namespace nilt {

class ImageEditorColorWellControl;

// What the gradient stop editors draw and lay out alike.

enum class ImageEditorGradientStopBandBackdrop { white, checkerboard };

// The band of a stop track: the stops' gradient in a rounded rectangle,
// over white or a checkerboard of 4-point squares, with a faint outline.
void paintGradientStopBand(QPainter& painter, const QRectF& band, std::span<const ImageEditorGradientColorStop> stops,
                           ImageEditorGradientStopBandBackdrop backdrop);

// A stop's handle in `rect`: its colour, ringed in the accent while selected.
void paintGradientStopHandle(QPainter& painter, const QRectF& rect, const QColor& fill, bool isSelected);

struct ImageEditorGradientStopButtons {
    QToolButton* add;
    QToolButton* remove;
    ImageEditorColorWellControl* well;
};

// The row under a stop track: add and remove at the left, the selected
// stop's caption and its colour well at the right. `name` heads the
// controls' names ("<name>-add", "<name>-remove", "<name>-color").
ImageEditorGradientStopButtons addGradientStopRow(QWidget* owner, QBoxLayout* column, QLabel* stopCaption,
                                                  const QString& name);

} // namespace nilt
