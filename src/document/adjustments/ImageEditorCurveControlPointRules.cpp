/*
 * Cleans a curve's custom points in two passes: the first filters and sorts, the second clamps and
 * keeps a point only if it clears the anchors and the points kept so far.
 */
#include "document/adjustments/ImageEditorCurveControlPointRules.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorCurveControlPointRules {

std::vector<ImageEditorCurveControlPoint> normalized(const std::vector<ImageEditorCurveControlPoint>& points)
{
    std::vector<ImageEditorCurveControlPoint> sorted;
    sorted.reserve(points.size());
    for (const auto& point : points) {
        // A NaN would break the ordering the sort relies on.
        if (std::isfinite(point.input) && std::isfinite(point.output))
            sorted.push_back(point);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.input < b.input; });

    std::vector<ImageEditorCurveControlPoint> result;
    for (const auto& point : sorted) {
        if (result.size() >= maximumPointCount)
            break;
        // Clamped before the spacing test, because clamping can bring points together: 0.001 and
        // 0.01 both become 0.02, and the second is dropped.
        const double input = std::min(std::max(point.input, minimumInput), maximumInput);
        const auto tooClose = [input](double other) { return std::abs(input - other) < minimumSpacing; };
        if (std::ranges::any_of(anchorInputs, tooClose))
            continue;
        if (std::ranges::any_of(result, [&](const auto& kept) { return tooClose(kept.input); }))
            continue;
        result.push_back({point.id, input, std::min(std::max(point.output, 0.0), 1.0)});
    }
    return result;
}

} // namespace nilt::ImageEditorCurveControlPointRules
