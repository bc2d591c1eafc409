/*
 * Builds a tone curve from three anchor values and a list of control points, evaluates it at one
 * input, and edits that list. Evaluation runs from curvePoints, which merges fixed and control
 * points into one sorted list, to output, which fits a cubic between neighbours using the slopes
 * from secantSlopes. The editing functions normalise a copy of the list and return it, so the
 * caller's list is unchanged and no state is kept between calls.
 */
#include "render/adjustments/ImageEditorCurvesMapping.h"

#include "document/adjustments/ImageEditorCurveControlPointRules.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorCurvesMapping {

namespace Rules = ImageEditorCurveControlPointRules;

double anchorOutput(ImageEditorCurvesAnchor anchor, double shadows, double midtones, double highlights)
{
    double value = shadows;
    if (anchor == ImageEditorCurvesAnchor::midtones)
        value = midtones;
    else if (anchor == ImageEditorCurvesAnchor::highlights)
        value = highlights;
    // NaN is tested first because std::clamp would pass it through. For the midtones, a value of
    // 0.5 gives 0.5 + 0.35 × 0.5 = 0.675.
    value = std::isnan(value) ? -1.0 : std::clamp(value, -1.0, 1.0);
    return std::clamp(input(anchor) + outputSwing(anchor) * value, 0.0, 1.0);
}

// Inverse of anchorOutput within the anchor's swing: a midtones output of 0.675 gives 0.5 again,
// while 1.0 gives 1.43, held to 1.
double anchorValue(ImageEditorCurvesAnchor anchor, double output)
{
    const double clamped = std::isnan(output) ? 0.0 : std::clamp(output, 0.0, 1.0);
    return std::clamp((clamped - input(anchor)) / outputSwing(anchor), -1.0, 1.0);
}

std::vector<ImageEditorCurvePoint> curvePoints(const std::vector<ImageEditorCurveControlPoint>& points, double shadows,
                                               double midtones, double highlights)
{
    std::vector<ImageEditorCurvePoint> result{
        {0, 0},
        {0.25, anchorOutput(ImageEditorCurvesAnchor::shadows, shadows, midtones, highlights)},
        {0.5, anchorOutput(ImageEditorCurvesAnchor::midtones, shadows, midtones, highlights)},
        {0.75, anchorOutput(ImageEditorCurvesAnchor::highlights, shadows, midtones, highlights)},
        {1, 1},
    };
    for (const auto& point : Rules::normalized(points))
        result.push_back({point.input, point.output});
    // Stable, so a control point sharing an input with a fixed point stays after it.
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.input < b.input; });
    return result;
}

std::vector<double> secantSlopes(std::span<const ImageEditorCurvePoint> points)
{
    std::vector<double> slopes;
    // Also keeps size() - 1 from wrapping round on an empty list.
    if (points.size() < 2)
        return slopes;
    slopes.reserve(points.size() - 1);
    // The 0.001 floor on the width keeps the slope finite where two points share an input.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        slopes.push_back((points[i + 1].output - points[i].output)
                         / std::max(points[i + 1].input - points[i].input, 0.001));
    return slopes;
}

double output(std::span<const ImageEditorCurvePoint> points, double x)
{
    x = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0);
    const std::size_t n = points.size();
    if (n < 2)
        return x;

    const std::vector<double> delta = secantSlopes(points);
    const auto tangent = [&](std::size_t k) -> double {
        if (k == 0)
            return delta[0];
        if (k == n - 1)
            return delta[n - 2];
        const double hPrev = points[k].input - points[k - 1].input;
        const double hNext = points[k + 1].input - points[k].input;
        // A peak, a valley or a flat neighbour gets a level tangent, so the curve does not
        // overshoot the point.
        if (!(delta[k - 1] * delta[k] > 0))
            return 0;
        // Harmonic mean of the two slopes, weighted by the segment widths, which leans to the
        // gentler one: with equal widths, slopes 1 and 3 give 1.5, not 2.
        const double w1 = 2 * hNext + hPrev;
        const double w2 = hNext + 2 * hPrev;
        const double m = (w1 + w2) / (w1 / delta[k - 1] + w2 / delta[k]);
        // Points sharing an input (a list that was not normalised) leave no
        // width to weigh by; a flat tangent keeps the curve finite there.
        return std::isfinite(m) ? m : 0.0;
    };

    // The first segment holding x is used, so an x on an inner point belongs to the segment at its
    // left. The points must be sorted by input.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const ImageEditorCurvePoint& p0 = points[i];
        const ImageEditorCurvePoint& p1 = points[i + 1];
        if (!(p0.input <= x && x <= p1.input))
            continue;
        const double h = std::max(p1.input - p0.input, 0.001);
        const double t = std::clamp((x - p0.input) / h, 0.0, 1.0);
        const double t2 = t * t;
        const double t3 = t2 * t;
        // Cubic Hermite form. The tangents are slopes per unit of input, hence the factor h, as t
        // runs from 0 to 1 over the segment.
        return (2 * t3 - 3 * t2 + 1) * p0.output + (t3 - 2 * t2 + t) * h * tangent(i) + (-2 * t3 + 3 * t2) * p1.output
               + (t3 - t2) * h * tangent(i + 1);
    }
    // Reached when the points do not span x.
    return x;
}

std::optional<std::vector<ImageEditorCurveControlPoint>>
addingPoint(const std::vector<ImageEditorCurveControlPoint>& points, double input, double output)
{
    std::vector<ImageEditorCurveControlPoint> list = Rules::normalized(points);
    if (list.size() >= Rules::maximumPointCount || !std::isfinite(input) || !std::isfinite(output))
        return std::nullopt;
    const ImageEditorCurveControlPoint added{
        QUuid::createUuid(),
        std::min(std::max(input, Rules::minimumInput), Rules::maximumInput),
        std::min(std::max(output, 0.0), 1.0),
    };
    list.push_back(added);
    list = Rules::normalized(list);
    // Normalising may leave the new point out; its fresh id tells whether it is still there.
    if (std::ranges::none_of(list, [&](const auto& point) { return point.id == added.id; }))
        return std::nullopt;
    return list;
}

std::vector<ImageEditorCurveControlPoint> movingPoint(const std::vector<ImageEditorCurveControlPoint>& points,
                                                      const QUuid& id, double input, double output)
{
    std::vector<ImageEditorCurveControlPoint> list = Rules::normalized(points);
    const auto moving = std::ranges::find_if(list, [&](const auto& point) { return point.id == id; });
    if (!std::isfinite(input) || !std::isfinite(output) || moving == list.end())
        return list;

    const double current = moving->input;
    double lower = Rules::minimumInput;
    double upper = Rules::maximumInput;
    bool hasLower = false;
    bool hasUpper = false;
    // Narrows the range to the nearest obstacle on each side. The flags let the first one found
    // replace the default limit whichever is larger.
    const auto consider = [&](double obstacle) {
        if (obstacle < current && (!hasLower || obstacle > lower)) {
            lower = obstacle;
            hasLower = true;
        }
        if (obstacle > current && (!hasUpper || obstacle < upper)) {
            upper = obstacle;
            hasUpper = true;
        }
    };
    for (const auto& point : list) {
        if (point.id != id)
            consider(point.input);
    }
    // Anchors are obstacles too, so a move cannot carry a point across one.
    for (const double anchor : Rules::anchorInputs)
        consider(anchor);

    const double lowerBound = std::max(Rules::minimumInput, lower + Rules::minimumSpacing);
    const double upperBound = std::min(upper - Rules::minimumSpacing, Rules::maximumInput);
    // The upper bound is applied last and wins if the gap is too narrow for both; std::clamp would
    // require ordered bounds.
    moving->input = std::min(std::max(lowerBound, input), upperBound);
    moving->output = std::min(std::max(output, 0.0), 1.0);
    // Sorting comes after both writes, since `moving` may then refer to another point.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.input < b.input; });
    return list;
}

std::vector<ImageEditorCurveControlPoint> removingPoint(const std::vector<ImageEditorCurveControlPoint>& points,
                                                        const QUuid& id)
{
    std::vector<ImageEditorCurveControlPoint> list = Rules::normalized(points);
    // An unknown id removes nothing.
    std::erase_if(list, [&](const auto& point) { return point.id == id; });
    return list;
}

} // namespace nilt::ImageEditorCurvesMapping
