#pragma once

#include "document/styles/ImageEditorLayerStyleStoredFields.h"
#include "platform/JsonFields.h"

#include <QJsonObject>

namespace nilt {

// The stored form of a layer's effects, shared by project files and layer
// style presets: the editor style's 96 fields with project colours, 48 of
// them optional so that a file may leave them out. The record holds what
// was read; defaults and clamping belong to the conversion into the editor
// style.
struct ImageEditorProjectLayerStyle {
#define NILT_STORED_MEMBER(presence, name, rule)                                                                       \
    ImageEditorLayerStyleFieldPresence::presence<decltype(ImageEditorLayerStyle::name)> name{};
    NILT_LAYER_STYLE_STORED_FIELDS(NILT_STORED_MEMBER)
#undef NILT_STORED_MEMBER

    // Every field filled (the colour stops only when the style has them);
    // the shadow offset is written from distance and angle, not copied.
    static ImageEditorProjectLayerStyle make(const ImageEditorLayerStyle& style);

    // All 96 fields: numbers exactly, an absent optional equal only to an
    // absent one.
    friend bool operator==(const ImageEditorProjectLayerStyle& a, const ImageEditorProjectLayerStyle& b);
};

// The editor style: absent fields at their defaults, the ranged ones
// clamped (upper bound first), the shadow's distance and angle taken from
// the stored offset when missing and the offset recomputed from them, a
// passThrough overlay blend mode made normal, the overlay centre clamped.
// Values the table keeps as stored (stroke width, opacities and blurs of
// shadows and glows, satin, bevel size) are fitted where effects render.
ImageEditorLayerStyle layerStyle(const ImageEditorProjectLayerStyle& projectStyle);

// The keys are the field names; optional fields only when present.
QJsonObject toJson(const ImageEditorProjectLayerStyle& style);
// Every required key must be present and not null, with a value of its
// type; an enumeration text must name a case.
template <>
std::expected<ImageEditorProjectLayerStyle, QString> fromJson<ImageEditorProjectLayerStyle>(const QJsonValue& value);

} // namespace nilt
