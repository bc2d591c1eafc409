#include "editor/paint/ImageEditorStylusEventSample.h"

#include "editor/paint/ImageEditorBrushStrokeSettings.h"

#include <QEvent>
#include <QTabletEvent>

namespace nilt {
namespace {

// Qt reports tilt in degrees, ±60 at most, with the same signs as the
// canvas: positive x toward the right, positive y toward the user.
constexpr double maximumTiltDegrees = 60;

const QTabletEvent* tabletEvent(const QInputEvent* event)
{
    if (!event)
        return nullptr;
    switch (event->type()) {
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return static_cast<const QTabletEvent*>(event);
    default:
        return nullptr;
    }
}

} // namespace

ImageEditorStylusEventSample ImageEditorStylusEventSample::fromEvent(const QInputEvent* event)
{
    const QTabletEvent* tablet = tabletEvent(event);
    if (!tablet)
        return {};
    return {
        ImageEditorBrushPressureInput::pressureValue(true, tablet->pressure()),
        ImageEditorStylusTilt::fromEventTilt(true, tablet->xTilt() / maximumTiltDegrees,
                                             tablet->yTilt() / maximumTiltDegrees),
    };
}

namespace ImageEditorBrushPressureInput {

std::optional<double> pressure(const QInputEvent* event)
{
    const QTabletEvent* tablet = tabletEvent(event);
    return tablet ? pressureValue(true, tablet->pressure()) : std::nullopt;
}

std::optional<double> pressureValue(bool hasPressure, double value)
{
    if (!hasPressure)
        return std::nullopt;
    return clampUpperFirst(value, 0, 1);
}

} // namespace ImageEditorBrushPressureInput

} // namespace nilt
