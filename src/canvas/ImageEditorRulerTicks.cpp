/*
 * Chooses a labelled step for the current scale, divides it into minor marks and walks those
 * across the visible stretch. Each mark's value comes from an integer index, which also decides
 * whether it is labelled.
 */
#include "canvas/ImageEditorRulerTicks.h"

#include <cmath>

namespace nilt::ImageEditorRulerTicks {

double majorStep(double pointsPerPixel, double minimumSpacing)
{
    if (!(pointsPerPixel > 0) || !std::isfinite(pointsPerPixel))
        return 0;
    // At 8 points per pixel and a spacing of 64, step 5 gives 40 points and fails, while 10 gives
    // 80 and is returned.
    for (double decade = 1; decade < 1e9; decade *= 10) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = factor * decade;
            if (step * pointsPerPixel >= minimumSpacing)
                return step;
        }
    }
    return 1e9;
}

std::vector<Tick> ticks(double rectOrigin, double rectLength, double canvasLength, double viewStart, double viewEnd)
{
    std::vector<Tick> result;
    if (!(canvasLength > 0) || !(rectLength > 0) || !(viewEnd > viewStart) || !std::isfinite(rectOrigin))
        return result;
    const double pointsPerPixel = rectLength / canvasLength;
    const double major = majorStep(pointsPerPixel);
    if (!(major > 0))
        return result;
    // Ten minor marks per labelled one, or fewer when they would crowd.
    int divisions = 10;
    // Small steps are split so that minor marks stay on whole pixels: 5 into five, 2 into two, and
    // 1 not at all.
    if (major / 10 * pointsPerPixel < 5 || major < 10)
        divisions = major / 5 * pointsPerPixel >= 5 && std::fmod(major, 5) == 0 ? 5 : 2;
    if (major < 2)
        divisions = 1;
    const double minor = major / divisions;
    // Rounds down to the mark at or before the view's start; the loop drops it if it lies outside.
    const double firstValue = std::floor((viewStart - rectOrigin) / pointsPerPixel / minor) * minor;
    const double lastValue = (viewEnd - rectOrigin) / pointsPerPixel;
    // Counting in whole minor steps keeps the values exact.
    const auto firstIndex = static_cast<long long>(std::llround(firstValue / minor));
    for (long long index = firstIndex;; ++index) {
        const double value = double(index) * minor;
        if (value > lastValue)
            break;
        const double position = rectOrigin + value * pointsPerPixel;
        if (position >= viewStart)
            result.push_back({position, value, index % divisions == 0});
        // Bounds the work when the visible span covers an extreme number of marks.
        if (result.size() > 4096)
            break;
    }
    return result;
}

} // namespace nilt::ImageEditorRulerTicks
