/*
 * Turns one stylus sample into the meter fraction and localized texts of the readout. make() fills
 * the device, pressure and tilt fields in three independent steps, and the two const methods only
 * join those finished texts into longer ones. They never look at the sample again, so they say
 * something useful only on a model that came from make().
 */
#include "workspace/options/ImageEditorStylusReadoutModel.h"

#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {

ImageEditorStylusReadoutModel ImageEditorStylusReadoutModel::make(ImageEditorStylusProximity proximity,
                                                                  std::optional<double> pressure,
                                                                  const std::optional<ImageEditorStylusTilt>& tilt)
{
    ImageEditorStylusReadoutModel model;
    model.proximity = proximity;
    switch (proximity) {
    case ImageEditorStylusProximity::none:
        model.deviceText = L10n::string(QStringLiteral("imageEditor.option.stylusDeviceNotDetected"));
        break;
    case ImageEditorStylusProximity::pen:
        model.deviceText = L10n::string(QStringLiteral("imageEditor.option.stylusPenDetected"));
        break;
    case ImageEditorStylusProximity::eraser:
        model.deviceText = L10n::string(QStringLiteral("imageEditor.option.stylusEraserDetected"));
        break;
    }
    // A NaN or infinite pressure takes the same branch as an absent one, because std::clamp lets
    // NaN through and converting NaN to int is undefined. A finite 1.2 is held to 1.0 and reads
    // 100, and 0.456 reads 46.
    if (pressure && std::isfinite(*pressure)) {
        model.isPressureMissing = false;
        model.pressureFraction = std::clamp(*pressure, 0.0, 1.0);
        const int percent = static_cast<int>(std::round(model.pressureFraction * 100));
        model.shortPressureText = L10n::format(QStringLiteral("imageEditor.option.percentPreset"), percent);
        model.longPressureText = model.shortPressureText;
    } else {
        // isPressureMissing and pressureFraction keep their defaults here, so only the flag and
        // the texts tell a missing pressure from a real 0.
        model.shortPressureText = QStringLiteral("—");
        model.longPressureText = L10n::string(QStringLiteral("imageEditor.option.pressureNotDetected"));
    }
    model.tilt = ImageEditorStylusTiltDisplay::make(tilt);
    // The order of the tests matters: the last branch dereferences both optionals and is reached
    // only when both hold a value.
    if (!model.tilt.magnitudePercent)
        model.tiltText = L10n::string(QStringLiteral("imageEditor.option.tiltNotDetected"));
    else if (!model.tilt.azimuthDegrees)
        model.tiltText = L10n::string(QStringLiteral("imageEditor.option.tiltPerpendicular"));
    else
        model.tiltText = L10n::format(QStringLiteral("imageEditor.option.tiltValue"), *model.tilt.magnitudePercent,
                                      QString::number(*model.tilt.azimuthDegrees) + QStringLiteral("°"));
    return model;
}

QString ImageEditorStylusReadoutModel::helpText() const
{
    return L10n::format(QStringLiteral("imageEditor.option.stylusLiveDeviceHelp"), deviceText);
}

QString ImageEditorStylusReadoutModel::accessibilityValue() const
{
    return L10n::format(QStringLiteral("imageEditor.option.stylusLiveValue"), deviceText, longPressureText, tiltText);
}

} // namespace nilt
