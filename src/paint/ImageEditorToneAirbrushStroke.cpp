#include "paint/ImageEditorToneAirbrushStroke.h"

namespace nilt {
namespace {

bool samePoint(const std::optional<QPointF>& a, const std::optional<QPointF>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->x() == b->x() && a->y() == b->y());
}

} // namespace

bool operator==(const ImageEditorToneAirbrushStroke& a, const ImageEditorToneAirbrushStroke& b)
{
    return a.beganAt == b.beganAt && samePoint(a.currentPoint, b.currentPoint) && a.currentPressure == b.currentPressure
        && a.currentDwellBeganAt == b.currentDwellBeganAt && a.pulseSamples == b.pulseSamples
        && samePoint(a.previousPoint, b.previousPoint) && a.previousPressure == b.previousPressure
        && a.previousTime == b.previousTime && a.nextPulseTime == b.nextPulseTime;
}

} // namespace nilt
