/*
 * Compares two shape contents field by field for equal looks, allowing a small difference in the
 * scalar numbers.
 */
#include "document/vector/ImageEditorShapeStyleComparison.h"

#include "document/ImageEditorShapeContent.h"

#include <cmath>

// NOTE: QPointF's == is fuzzy; the centre is compared exactly.

namespace nilt {

bool hasSameStyle(const ImageEditorShapeContent& a, const ImageEditorShapeContent& b)
{
    constexpr double tolerance = 0.0001;
    // The limit is inclusive, and NaN is near nothing, itself included. Nearness does not carry
    // over: 0 matches 0.00008 and that matches 0.00016, but 0 does not match 0.00016. The result
    // therefore cannot serve to group contents or as a key.
    const auto near = [](double x, double y) { return std::abs(x - y) <= tolerance; };
    return a.fillColor == b.fillColor && a.strokeColor == b.strokeColor && a.fillGradient == b.fillGradient
           && a.fillGradientCenter.x() == b.fillGradientCenter.x()
           && a.fillGradientCenter.y() == b.fillGradientCenter.y() && near(a.fillOpacity, b.fillOpacity)
           && near(a.strokeOpacity, b.strokeOpacity) && near(a.strokeWidth, b.strokeWidth)
           && near(a.strokeMiterLimit, b.strokeMiterLimit) && near(a.strokeDashOffset, b.strokeDashOffset)
           && near(a.cornerRadius, b.cornerRadius) && near(a.cornerSmoothing, b.cornerSmoothing)
           && a.strokePosition == b.strokePosition && a.strokeCap == b.strokeCap
           && a.strokeStartDecoration == b.strokeStartDecoration && a.strokeEndDecoration == b.strokeEndDecoration
           && a.strokeJoin == b.strokeJoin && a.strokeDashPattern == b.strokeDashPattern
           && a.cornerRadii == b.cornerRadii;
}

} // namespace nilt
