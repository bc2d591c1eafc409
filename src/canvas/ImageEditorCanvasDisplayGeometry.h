#pragma once

#include "document/ImageEditorTool.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

namespace nilt {

// How the canvas view puts the document image on screen cheaply: only the
// part of the image that lands inside the view is drawn, from a reduced copy
// when the image is shown much smaller than its pixels.
namespace ImageEditorCanvasDisplayGeometry {

// The transparency checkerboard's square, in view points at every zoom.
inline constexpr double checkerboardSquareSide = 12;

// The whole image pixels that land in the view and the view rect they fill.
// `source` is integral and inside the image; `target` is where exactly
// those pixels go on the displayed rect (it may reach a little past the
// view, where the painter clips it), so drawing `source` into `target`
// matches drawing the whole image into the displayed rect.
struct VisiblePart {
    QRect source;
    QRectF target;
};

// Nothing when the displayed rect, the image or the view is empty or the
// two do not overlap.
std::optional<VisiblePart> visiblePart(const QRectF& displayedRect, QSizeF viewSize, QSize imagePixels);

// How many times an image may be halved before it is drawn at
// `devicePixelsPerImagePixel` device pixels per image pixel, while keeping
// at least one image pixel per device pixel: 0 at a scale of 0.5 or more.
int reductionLevel(double devicePixelsPerImagePixel);

// The canvas's accessibility value: canvas width and height and the zoom in
// percent, each rounded half away from zero, and the tool's title.
QString accessibilityValue(QSizeF canvasSize, double zoom, ImageEditorTool tool);

} // namespace ImageEditorCanvasDisplayGeometry

} // namespace nilt
