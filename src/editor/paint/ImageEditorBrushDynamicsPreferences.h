#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QLatin1String>

namespace nilt {

class UserDefaults;

// The brush settings that outlive the window, as one JSON record in the user
// defaults. Percent fields hold 0...100 numbers; `brushHardness` is a
// fraction. The member defaults are the record's defaults.
struct ImageEditorBrushDynamicsPreferences {
    double brushSize = 18;
    double brushHardness = 0.8;
    double brushFlow = 100;
    double brushSpacing = 25;
    bool pressureControlsSize = true;
    bool pressureControlsOpacity = false;
    bool pressureControlsFlow = true;
    double pressureSensitivity = 50;
    double sizeJitter = 0;
    double angleJitter = 0;
    bool angleFollowsStrokeDirection = false;
    double roundnessJitter = 0;
    double opacityJitter = 0;
    double flowJitter = 0;
    double minimumRoundness = 1;
    double scatter = 0;
    bool scatterBothAxes = false;
    qint64 scatterCount = 1;
    double scatterCountJitter = 0;
    bool noiseEnabled = false;
    bool wetEdgesEnabled = false;
    double minimumDiameter = 0;
    double minimumOpacity = 0;
    double minimumFlow = 0;
    bool tiltControlsShape = false;
    double tipRoundness = 100;
    double tipAngleDegrees = 0;
    double smoothing = 0;
    ImageEditorBlendMode paintBlendMode = ImageEditorBlendMode::normal;
    bool paintAirbrushEnabled = false;
    ImageEditorBlendMode historyBrushBlendMode = ImageEditorBlendMode::normal;
    bool pencilAutoEraseEnabled = false;

    static constexpr QLatin1String defaultsKey{"trelm.nilt.imageEditor.brushDynamicsPreferences"};

    static const ImageEditorBrushDynamicsPreferences& defaults();

    // Every number clamped into its range (a NaN, which only a value in
    // memory can hold, becomes the lower bound); a paint blend mode that is
    // not a paint mode becomes normal, a pass-through history brush mode
    // normal.
    [[nodiscard]] ImageEditorBrushDynamicsPreferences sanitized() const;

    // The stored record, sanitised; the defaults when nothing is stored or it
    // does not decode. Never fails, reports nothing, changes nothing stored.
    static ImageEditorBrushDynamicsPreferences load(const UserDefaults& defaults);
    // Stores the sanitised record, replacing what was there.
    void save(UserDefaults& defaults) const;

    friend bool operator==(const ImageEditorBrushDynamicsPreferences&,
                           const ImageEditorBrushDynamicsPreferences&) = default;
};

// One key per field, named like it. Reading requires pressureControlsSize,
// pressureControlsFlow and pressureSensitivity; every other key may be
// absent (or null) and then keeps its default. Reading never clamps.
QJsonObject toJson(const ImageEditorBrushDynamicsPreferences& preferences);
template <>
std::expected<ImageEditorBrushDynamicsPreferences, QString>
fromJson<ImageEditorBrushDynamicsPreferences>(const QJsonValue& value);

} // namespace nilt
