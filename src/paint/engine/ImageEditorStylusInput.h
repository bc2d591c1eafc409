#pragma once

#include "paint/ImageEditorStylusProximity.h"

#include <QPointingDevice>

#include <optional>

namespace nilt {

namespace ImageEditorStylusInput {

// The pen end a device type names: nothing for a device that is neither.
std::optional<ImageEditorStylusProximity> proximity(QPointingDevice::PointerType pointerType);

// The proximity after a tablet-proximity event that reports `reported`
// (nothing when the device is neither end) entering or leaving. An end
// leaving clears the proximity only when it is the end that was near, so
// the pen end's late leave cannot cancel the eraser end's arrival.
ImageEditorStylusProximity nextProximity(ImageEditorStylusProximity current,
                                         std::optional<ImageEditorStylusProximity> reported, bool entering);

} // namespace ImageEditorStylusInput

} // namespace nilt
