#pragma once

#include "document/adjustments/ImageEditorCurveControlPoint.h"
#include "render/adjustments/ImageEditorCurvesAnchor.h"

#include <QUuid>

#include <optional>
#include <span>
#include <vector>

namespace nilt {

// One point of a built curve.
struct ImageEditorCurvePoint {
    double input = 0;
    double output = 0;

    friend bool operator==(const ImageEditorCurvePoint&, const ImageEditorCurvePoint&) = default;
};

// How tone values and custom points make a curve, its evaluation, and the
// point edits of the curves editor. Every function that takes a custom point
// list normalises it first.
namespace ImageEditorCurvesMapping {

// The anchor's output for the tone value that belongs to it (clamped to
// -1...1, NaN counts as -1): input + swing × value, clamped to 0...1.
double anchorOutput(ImageEditorCurvesAnchor anchor, double shadows, double midtones, double highlights);

// The tone value that puts the anchor at `output` (clamped to 0...1, NaN 0).
double anchorValue(ImageEditorCurvesAnchor anchor, double output);

// (0, 0), the three anchors, (1, 1) and the normalised custom points, sorted
// by input.
std::vector<ImageEditorCurvePoint> curvePoints(const std::vector<ImageEditorCurveControlPoint>& points, double shadows,
                                               double midtones, double highlights);

// δi = (yi+1 − yi) / max(xi+1 − xi, 0.001).
std::vector<double> secantSlopes(std::span<const ImageEditorCurvePoint> points);

// Monotone piecewise cubic Hermite evaluation at x (clamped to 0...1, NaN 0).
// Not clamped. Points that share an input never produce a non-finite result.
double output(std::span<const ImageEditorCurvePoint> points, double x);

// The list with a new point, or nothing when it is full, the numbers are not
// finite, or the point lands too close to an anchor or another point.
std::optional<std::vector<ImageEditorCurveControlPoint>>
addingPoint(const std::vector<ImageEditorCurveControlPoint>& points, double input, double output);

// The point keeps its id and place, moved as far as its neighbours and the
// anchors allow; the list is re-sorted but not normalised again.
std::vector<ImageEditorCurveControlPoint> movingPoint(const std::vector<ImageEditorCurveControlPoint>& points,
                                                      const QUuid& id, double input, double output);

std::vector<ImageEditorCurveControlPoint> removingPoint(const std::vector<ImageEditorCurveControlPoint>& points,
                                                        const QUuid& id);

} // namespace ImageEditorCurvesMapping

} // namespace nilt
