#pragma once

#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QLatin1String>

namespace nilt {

class UserDefaults;

// The stylus pressure settings of the retouch tools, as one JSON record in
// the user defaults.
struct ImageEditorRetouchDynamicsPreferences {
    bool pressureControlsSize = false;
    double pressureSensitivity = 50; // percent

    static constexpr QLatin1String defaultsKey{"trelm.nilt.imageEditor.retouchDynamicsPreferences"};

    static const ImageEditorRetouchDynamicsPreferences& defaults();

    // The sensitivity clamped to 0...100 (NaN 0).
    [[nodiscard]] ImageEditorRetouchDynamicsPreferences sanitized() const;

    // As the brush dynamics record: sanitised, or the defaults, silently.
    static ImageEditorRetouchDynamicsPreferences load(const UserDefaults& defaults);
    void save(UserDefaults& defaults) const;

    friend bool operator==(const ImageEditorRetouchDynamicsPreferences&,
                           const ImageEditorRetouchDynamicsPreferences&) = default;
};

// {"pressureControlsSize", "pressureSensitivity"}, both required.
QJsonObject toJson(const ImageEditorRetouchDynamicsPreferences& preferences);
template <>
std::expected<ImageEditorRetouchDynamicsPreferences, QString>
fromJson<ImageEditorRetouchDynamicsPreferences>(const QJsonValue& value);

} // namespace nilt
