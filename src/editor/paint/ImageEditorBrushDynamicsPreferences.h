#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "editor/paint/ImageEditorBrushDynamics.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QLatin1String>

namespace nilt {

class UserDefaults;

// The brush settings that outlive the window, as one JSON record in the user
// defaults. Percent fields hold 0...100 numbers; `brushHardness` is a
// fraction. The member defaults are the record's defaults.
struct ImageEditorBrushDynamicsPreferences : ImageEditorBrushDynamics {
    double brushSize = 18;
    double brushHardness = 0.8;
    double brushFlow = 100;
    double brushSpacing = 25;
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
