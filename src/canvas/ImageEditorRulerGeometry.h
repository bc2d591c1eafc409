#pragma once

#include "document/ImageEditorGuide.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace nilt {

// The rulers hug the displayed canvas rect rather than the view's edges, so
// their zero always sits on the canvas's top-left corner and the bands move
// with every zoom and pan. Everything here is view points unless named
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

// The three painted areas around the canvas rect.
Bands bands(const QRectF& canvasRect);

// Where a press starts a new guide. Each band stays at least a point long,
// so even a canvas shown without extent can still give guides.
QRectF topHitArea(const QRectF& canvasRect);
QRectF leftHitArea(const QRectF& canvasRect);

// The top band makes vertical guides (placed by x), the left band
// horizontal ones (placed by y).
ImageEditorGuideOrientation orientationForTopBand();
ImageEditorGuideOrientation orientationForLeftBand();

// The step in document pixels for a scale in view points per pixel: the
// first of 10, 25, 50, 100, 250, 500, 1000, 2000 whose ticks lie at least
// 48 points apart, else 5000.
double step(double pointsPerPixel);

// The tick values along a canvas side of `canvasLength` pixels: 0, step,
// 2 × step, ... up to the length and half a pixel beyond it.
std::vector<double> tickValues(double canvasLength, double step);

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
