/*
 * Turns the time an airbrush has rested into the opacity of its preview disc: the stroke's own
 * pulse count drives a build-up that starts faint and flattens towards a fixed ceiling.
 */
#include "paint/ImageEditorAirbrushPreview.h"

#include "paint/ImageEditorToneAirbrushStroke.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

constexpr double startOpacity = 0.035;

// Limits to 0...1; NaN counts as 0.
double unit(double value) { return value > 0 ? std::min(value, 1.0) : 0.0; }

} // namespace

double ImageEditorPaintAirbrushPreview::fillOpacity(double opacity, double flow, double elapsed)
{
    const int n = ImageEditorToneAirbrushStroke::pulseCount(elapsed);
    if (n == 0)
        return startOpacity;
    // With flow 0.5, two pulses give 1 − 0.25 = 0.75; an opacity of 0.5 caps that, so the disc
    // gets 0.035 + 0.285 × 0.5 = 0.1775.
    const double coverage = 1 - std::pow(1 - unit(flow), n);
    return std::min(startOpacity + 0.285 * std::min(coverage, unit(opacity)), 0.32);
}

double ImageEditorPaintAirbrushPreview::clampedRoundness() const
{
    // Infinite or NaN roundness falls back to a full circle.
    return std::isfinite(roundness) ? std::clamp(roundness, 0.1, 1.0) : 1.0;
}

double ImageEditorToneAirbrushPreview::fillOpacity(double exposure, double elapsed)
{
    const int n = ImageEditorToneAirbrushStroke::pulseCount(elapsed);
    if (n < 1)
        return startOpacity;
    return std::min(startOpacity + 0.205 * (1 - std::pow(1 - 0.18 * unit(exposure), n)), 0.24);
}

} // namespace nilt
