#pragma once

#include "platform/JsonFields.h"
#include "platform/RGBAColor.h"

#include <QJsonObject>

namespace nilt {

// A colour inside project records and the other stored records that share
// them (style presets, quick mask preferences): sRGB components and alpha,
// stored as the conversion gives them and never clamped.
struct ImageEditorProjectColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    // Our record colour is sRGB already, so the components carry over as
    // they are.
    static ImageEditorProjectColor make(const RGBAColor& color);
    [[nodiscard]] RGBAColor color() const;

    // Component by component, exactly (NaN equals nothing).
    friend bool operator==(const ImageEditorProjectColor&, const ImageEditorProjectColor&) = default;
};

// "red", "green", "blue", "alpha": all written, all required.
QJsonObject toJson(const ImageEditorProjectColor& color);
template <>
std::expected<ImageEditorProjectColor, QString> fromJson<ImageEditorProjectColor>(const QJsonValue& value);

} // namespace nilt
