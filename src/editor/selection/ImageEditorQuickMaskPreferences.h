#pragma once

#include "document/project/ImageEditorProjectColor.h"
#include "editor/selection/ImageEditorQuickMaskOverlayTarget.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QLatin1String>

namespace nilt {

class UserDefaults;

// The three display options of quick mask mode that outlive the window, as
// one JSON record in the user defaults.
struct ImageEditorQuickMaskPreferences {
    ImageEditorQuickMaskOverlayTarget target = ImageEditorQuickMaskOverlayTarget::maskedAreas;
    ImageEditorProjectColor color{1, 0, 0, 1}; // sRGB
    double opacity = 0.5;

    static constexpr double minimumOpacity = 0.05;
    static constexpr double maximumOpacity = 1.0;
    static constexpr QLatin1String defaultsKey{"trelm.nilt.imageEditor.quickMaskPreferences"};

    // Masked areas, opaque red, half opacity.
    static const ImageEditorQuickMaskPreferences& defaultValue();

    // The opacity limited to 0.05...1 (NaN 1). The colour is already in the
    // sRGB components the record stores, so it stays as it is.
    [[nodiscard]] ImageEditorQuickMaskPreferences sanitized() const;

    // The stored record, sanitised; the defaults when nothing is stored or it
    // does not decode. Silent; the stored data stays.
    static ImageEditorQuickMaskPreferences load(const UserDefaults& defaults);
    // Stores the sanitised record.
    static void store(UserDefaults& defaults, const ImageEditorQuickMaskPreferences& preferences);

    friend bool operator==(const ImageEditorQuickMaskPreferences&, const ImageEditorQuickMaskPreferences&) = default;
};

// {"target": case name, "color": {red, green, blue, alpha}, "opacity"}, all
// required.
QJsonObject toJson(const ImageEditorQuickMaskPreferences& preferences);
template <>
std::expected<ImageEditorQuickMaskPreferences, QString>
fromJson<ImageEditorQuickMaskPreferences>(const QJsonValue& value);

} // namespace nilt
