#pragma once

#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/JsonFields.h"

#include <QJsonObject>

#include <bitset>
#include <cstddef>

namespace nilt {

// The stored form of a layer's effects, shared by project files and layer
// style presets: the editor style's fields as a file held them, neither
// defaulted nor clamped yet, and which of the stored table's 96 keys it held
// (ImageEditorLayerStyleStoredFields.h; 48 of them a file may leave out).
// Defaults and clamping belong to the conversion into the editor style.
struct ImageEditorProjectLayerStyle : ImageEditorLayerStyle {
    static constexpr std::size_t storedFieldCount = 96;

    // By the keys' places in the table. A field not held keeps the editor's
    // default and is not written.
    std::bitset<storedFieldCount> held;

    // The editor's defaults, holding the required keys.
    ImageEditorProjectLayerStyle();

    // Every field held (the colour stops only when the style has them); the
    // shadow offset is written from distance and angle, not copied.
    static ImageEditorProjectLayerStyle make(const ImageEditorLayerStyle& style);

    // The same keys held with the same values: numbers exactly.
    friend bool operator==(const ImageEditorProjectLayerStyle& a, const ImageEditorProjectLayerStyle& b);
    // A stored style meets an editor style only through make() or layerStyle().
    friend bool operator==(const ImageEditorProjectLayerStyle&, const ImageEditorLayerStyle&) = delete;
};

// The editor style: absent fields at their defaults, the ranged ones
// clamped (upper bound first), the shadow's distance and angle taken from
// the stored offset when missing and the offset recomputed from them, a
// passThrough overlay blend mode made normal, the overlay centre clamped.
// Values the table keeps as stored (stroke width, opacities and blurs of
// shadows and glows, satin, bevel size) are fitted where effects render.
ImageEditorLayerStyle layerStyle(const ImageEditorProjectLayerStyle& projectStyle);

// The keys are the field names; only the keys held.
QJsonObject toJson(const ImageEditorProjectLayerStyle& style);
// Every required key must be present and not null, with a value of its
// type; an enumeration text must name a case.
template <>
std::expected<ImageEditorProjectLayerStyle, QString> fromJson<ImageEditorProjectLayerStyle>(const QJsonValue& value);

} // namespace nilt
