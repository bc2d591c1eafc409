#pragma once

#include "editor/paint/ImageEditorStylusTilt.h"
#include "paint/ImageEditorStylusProximity.h"
#include "paint/engine/ImageEditorStylusTiltDisplay.h"

#include <QString>

#include <optional>

namespace nilt {

// What the options bar's live stylus readout shows for the latest sample:
// the stylus end near the tablet, the pressure as a meter and texts, and the
// tilt. Built from the view state on every sample; nothing is kept.
struct ImageEditorStylusReadoutModel {
    ImageEditorStylusProximity proximity = ImageEditorStylusProximity::none;
    QString deviceText;
    bool isPressureMissing = true;
    double pressureFraction = 0;
    QString shortPressureText;
    QString longPressureText;
    ImageEditorStylusTiltDisplay tilt;
    QString tiltText;
    friend bool operator==(const ImageEditorStylusReadoutModel&, const ImageEditorStylusReadoutModel&) = default;

    [[nodiscard]] static ImageEditorStylusReadoutModel make(ImageEditorStylusProximity proximity,
                                                            std::optional<double> pressure,
                                                            const std::optional<ImageEditorStylusTilt>& tilt);
    [[nodiscard]] QString helpText() const;
    [[nodiscard]] QString accessibilityValue() const;
};

} // namespace nilt
