#pragma once

#include "document/ImageEditorGuide.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace nilt {

// The rulers sit along the canvas view's top and left edges whatever the
// zoom and pan, so they stay in sight however far the canvas is scrolled;
// their numbers count document pixels from the canvas's top-left corner and
// follow every zoom and scroll. Everything here is view points unless named
// otherwise.
namespace ImageEditorRulerGeometry {

inline constexpr double thickness = 22;
inline constexpr double tickLength = 8;
// Labelled ticks stay at least this far apart on screen.
inline constexpr double minimumTickSpacing = 48;

struct Bands {
    QRectF top;
    QRectF left;
    QRectF corner;
};

// The three painted areas along the edges of a view of `viewSize`.
Bands bands(QSizeF viewSize);

// Where a press starts a new guide: the whole band.
QRectF topHitArea(QSizeF viewSize);
QRectF leftHitArea(QSizeF viewSize);

// The top band makes vertical guides (placed by x), the left band
// horizontal ones (placed by y).
ImageEditorGuideOrientation orientationForTopBand();
ImageEditorGuideOrientation orientationForLeftBand();

// The step in document pixels for a scale in view points per pixel: the
// first of 10, 25, 50, 100, 250, 500, 1000, 2000 whose ticks lie at least
// 48 points apart, else 5000.
double step(double pointsPerPixel);

// The tick values a band shows of the document pixels `from` ... `to` (in
// either order, either side of the canvas): every whole multiple of `step`
// in between, ascending. Nothing for a span no band could show.
std::vector<double> tickValues(double from, double to, double step);

// A pointer location turned into a guide position: the document coordinate
// along the guide's axis (not clamped by the mapping), rounded half away
// from zero and held to 0 ... the rounded canvas extent.
double guidePositionForViewPoint(ImageEditorGuideOrientation orientation, QPointF viewPoint, const QRectF& canvasRect,
                                 QSizeF canvasSize);

// Whether a guide drag released at `viewPoint` lands on the canvas: the
// minimum edges count as inside, the maximum edges do not.
bool releasesOnCanvas(QPointF viewPoint, const QRectF& canvasRect);

} // namespace ImageEditorRulerGeometry

} // namespace nilt
