/*
 * Converts between curve values and graph coordinates for drawing, hit testing, clicks, drags and
 * keyboard-sized steps. plotRect gives the rectangle the other functions measure against, and
 * position is the one mapping from input and output to a point, so handles, polyline and hit areas
 * agree. Gestures run it backwards and pass the result to the curves mapping. Nothing is stored
 * between calls: a drag is computed from the values at its start and the whole translation so far.
 */
#include "adjustments/ImageEditorCurvesGraphGeometry.h"

#include "editor/panels/ImageEditorHistogramComputation.h"
#include "platform/EnumNames.h"
#include "render/adjustments/ImageEditorCurvesMapping.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorCurvesGraphGeometry {

namespace {

// With the value as first argument, std::min and std::max both hand NaN back, so this clamp does
// not remove it.
double clampedToneValue(double value) { return std::max(std::min(value, 1.0), -1.0); }

double anchorOutput(ImageEditorCurvesAnchor anchor, const ImageEditorCurvesGraphCurve& curve)
{
    return ImageEditorCurvesMapping::anchorOutput(anchor, curve.shadows, curve.midtones, curve.highlights);
}

bool isWithin(QPointF a, QPointF b, double distance) { return std::hypot(a.x() - b.x(), a.y() - b.y()) <= distance; }

} // namespace

QRectF plotRect(QSizeF graphSize)
{
    // A graph of 320 by 122 gives a plot 300 wide and 106 high at (10, 8). The minimum of 1 keeps
    // later divisions by the width and height from meeting zero.
    return QRectF(10, 8, std::max(graphSize.width() - 20, 1.0), std::max(graphSize.height() - 16, 1.0));
}

QPointF position(const QRectF& plot, double input, double output)
{
    // Output is subtracted because y grows downwards. In a plot at (10, 8) of 300 by 106, input
    // 0.25 and output 0.75 land at x = 10 + 75 = 85 and y = 114 - 79.5 = 34.5.
    return QPointF(plot.left() + plot.width() * input, plot.bottom() - plot.height() * output);
}

QPointF anchorPosition(const QRectF& plot, ImageEditorCurvesAnchor anchor, const ImageEditorCurvesGraphCurve& curve)
{
    return position(plot, input(anchor), anchorOutput(anchor, curve));
}

std::vector<QPointF> curvePolyline(const QRectF& plot, const ImageEditorCurvesGraphCurve& curve)
{
    const auto points =
        ImageEditorCurvesMapping::curvePoints(curve.points, curve.shadows, curve.midtones, curve.highlights);
    std::vector<QPointF> vertices;
    vertices.reserve(curveSegments + 1);
    // Both ends are included, so the line starts at input 0 and finishes at exactly 1.
    for (int i = 0; i <= curveSegments; ++i) {
        const double x = double(i) / curveSegments;
        vertices.push_back(position(plot, x, ImageEditorCurvesMapping::output(points, x)));
    }
    return vertices;
}

std::vector<QRectF> histogramBars(const QRectF& plot, const ImageEditorHistogramSummary& summary,
                                  ImageEditorHistogramChannel channel)
{
    std::vector<QRectF> bars;
    if (summary.bins.empty())
        return bars;
    const double step = plot.width() / double(summary.bins.size());
    // Leaves a gap of half a unit between bars while there is room. With 100 bins over 300 the
    // step is 3 and the bar 2.5 wide; once the step falls below 1, the bars overlap instead of
    // vanishing.
    const double barWidth = std::max(step - 0.5, 1.0);
    bars.reserve(summary.bins.size());
    for (const ImageEditorHistogramBin& bin : summary.bins) {
        // NaN heights draw nothing rather than a bar of undefined height.
        const double value = ImageEditorHistogram::value(bin, channel);
        const double height = std::isnan(value) ? 0.0 : std::max(value, 0.0) * plot.height();
        bars.emplace_back(plot.left() + double(bin.index) * step, plot.bottom() - height, barWidth, height);
    }
    return bars;
}

ImageEditorCurvesGraphTarget targetAt(const QRectF& plot, const ImageEditorCurvesGraphCurve& curve, QPointF location)
{
    const double reach = hitAreaDiameter / 2;
    // The first hit wins, so the walk runs backwards: where the areas of points 1 and 2 overlap,
    // point 2 is returned.
    for (auto point = curve.points.rbegin(); point != curve.points.rend(); ++point) {
        if (isWithin(location, position(plot, point->input, point->output), reach))
            return point->id;
    }
    for (const ImageEditorCurvesAnchor anchor :
         {ImageEditorCurvesAnchor::highlights, ImageEditorCurvesAnchor::midtones, ImageEditorCurvesAnchor::shadows}) {
        if (isWithin(location, anchorPosition(plot, anchor, curve), reach))
            return anchor;
    }
    return std::monostate{};
}

std::optional<std::vector<ImageEditorCurveControlPoint>>
clickedPoints(const QRectF& plot, const ImageEditorCurvesGraphCurve& curve, QPointF start, QPointF translation)
{
    // A movement of (3, 2) sums to 5 and is still a click; (3, 3) sums to 6 and is a drag.
    if (std::abs(translation.x()) + std::abs(translation.y()) >= clickSlop)
        return std::nullopt;
    // clickReach is 14 while a handle is hit within 12, so a press in the ring between them
    // neither grabs the handle nor adds a point beside it.
    for (const ImageEditorCurvesAnchor anchor : allCases<ImageEditorCurvesAnchor>()) {
        if (isWithin(start, anchorPosition(plot, anchor, curve), clickReach))
            return std::nullopt;
    }
    for (const ImageEditorCurveControlPoint& point : curve.points) {
        if (isWithin(start, position(plot, point.input, point.output), clickReach))
            return std::nullopt;
    }
    // The plot's own edges count as inside.
    if (start.x() < plot.left() || start.x() > plot.right() || start.y() < plot.top() || start.y() > plot.bottom())
        return std::nullopt;
    // The bounds test above keeps this within 0 to 1.
    const double input = (start.x() - plot.left()) / plot.width();
    const auto points =
        ImageEditorCurvesMapping::curvePoints(curve.points, curve.shadows, curve.midtones, curve.highlights);
    const double output = ImageEditorCurvesMapping::output(points, input);
    // Only the vertical distance counts, so on a steep stretch a click can be near the line
    // sideways and still be refused.
    if (std::abs(start.y() - position(plot, input, output).y()) > clickReach)
        return std::nullopt;
    return ImageEditorCurvesMapping::addingPoint(curve.points, input, output);
}

double draggedAnchorValue(const QRectF& plot, ImageEditorCurvesAnchor anchor, double originValue, double translationY)
{
    // The origin value is passed for all three tones, so whichever anchor is asked for reads it.
    const double originOutput = ImageEditorCurvesMapping::anchorOutput(anchor, originValue, originValue, originValue);
    // Dragging up gives a negative translation and raises the output: -21.2 in a plot 106 high
    // adds 0.2. The output is limited to 0 to 1 before it is turned back into a tone value.
    const double output = std::max(std::min(originOutput - translationY / std::max(plot.height(), 1.0), 1.0), 0.0);
    return clampedToneValue(ImageEditorCurvesMapping::anchorValue(anchor, output));
}

std::vector<ImageEditorCurveControlPoint> draggedPoints(const QRectF& plot,
                                                        const std::vector<ImageEditorCurveControlPoint>& points,
                                                        const QUuid& id, QPointF origin, QPointF translation)
{
    // The origin is in curve units and the translation in graph units, so only the translation is
    // scaled: 30 across a plot 300 wide adds 0.1.
    const double input = origin.x() + translation.x() / std::max(plot.width(), 1.0);
    const double output = origin.y() - translation.y() / std::max(plot.height(), 1.0);
    return ImageEditorCurvesMapping::movingPoint(points, id, input, output);
}

qint64 anchorPercent(ImageEditorCurvesAnchor anchor, const ImageEditorCurvesGraphCurve& curve)
{
    return qint64(std::round(anchorOutput(anchor, curve) * 100));
}

double steppedAnchorValue(double value, int direction)
{
    // NaN would pass through the clamp, so stepping starts from 0 instead; from 0.98 a step up
    // stops at 1.
    const double base = std::isnan(value) ? 0.0 : value;
    return clampedToneValue(base + 0.05 * direction);
}

std::vector<ImageEditorCurveControlPoint> steppedPointOutput(const std::vector<ImageEditorCurveControlPoint>& points,
                                                             const QUuid& id, int direction)
{
    const auto point = std::ranges::find(points, id, &ImageEditorCurveControlPoint::id);
    // An id not in the list must not reach the dereference below; the list goes through the
    // mapping's removal with a null id instead.
    if (point == points.end())
        return ImageEditorCurvesMapping::removingPoint(points, QUuid());
    // The input stays put and the output is not clamped here: 0.4 with direction -1 asks the
    // mapping for 0.35.
    return ImageEditorCurvesMapping::movingPoint(points, id, point->input, point->output + 0.05 * direction);
}

} // namespace nilt::ImageEditorCurvesGraphGeometry
