#pragma once

#include "document/ImageEditorLayerKindCase.h"
#include "document/filters/ImageEditorFilter.h"
#include "document/project/ImageEditorProjectShapeContent.h"
#include "document/project/ImageEditorProjectSmartObjectContent.h"
#include "document/project/ImageEditorProjectTextContent.h"
#include "platform/JsonFields.h"

#include <QJsonObject>

#include <variant>

namespace nilt {

struct ImageEditorLayerKind;

// A variant of its own rather than the layer kind: three payloads keep what
// the file left out absent, and the filter's amount is stored as "intensity".
//
// The file form of a layer kind: the same ten cases, with the text, shape
// and smart object payloads in their file forms. Stored as one object whose
// "type" names the case and whose payload keys belong to that case alone.
struct ImageEditorProjectLayerKind {
    using Adjustment = ImageEditorAdjustmentCase;
    struct Filter {
        ImageEditorFilter filter = ImageEditorFilter::gaussianBlur;
        double intensity = 0;
        friend bool operator==(const Filter&, const Filter&) = default;
    };
    using SolidColorFill = ImageEditorSolidColorFillCase;
    using PatternFill = ImageEditorPatternFillCase;
    using GradientFill = ImageEditorGradientFillCase;
    struct Text {
        ImageEditorProjectTextContent content;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Shape {
        ImageEditorProjectShapeContent content;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    struct SmartObject {
        ImageEditorProjectSmartObjectContent content;
        friend bool operator==(const SmartObject&, const SmartObject&) = default;
    };
    using Pixel = ImageEditorPixelCase;
    using Group = ImageEditorGroupCase;
    using Case = ImageEditorLayerKindCase;

    using Value = std::variant<Adjustment, Filter, SolidColorFill, PatternFill, GradientFill, Text, Shape, SmartObject,
                               Pixel, Group>;

    Value value = Pixel{};

    ImageEditorProjectLayerKind() = default;
    template <typename Alternative>
    requires std::is_constructible_v<Value, Alternative&&>
    ImageEditorProjectLayerKind(Alternative&& alternative) // NOLINT: a case converts to its kind
        : value(std::forward<Alternative>(alternative))
    {}

    // The case kept, the payload converted: fills normalised (a solid colour
    // re-made with its components clamped), text and shape contents into
    // their file forms, the smart object's three fields copied.
    static ImageEditorProjectLayerKind make(const ImageEditorLayerKind& kind);

    [[nodiscard]] Case kindCase() const { return static_cast<Case>(value.index()); }
    template <typename Alternative>
    [[nodiscard]] const Alternative* get() const
    {
        return std::get_if<Alternative>(&value);
    }

    friend bool operator==(const ImageEditorProjectLayerKind&, const ImageEditorProjectLayerKind&) = default;
};

// The editor kind: the case kept, fills normalised again, text and shape
// contents with the editor defaults for absent fields.
ImageEditorLayerKind layerKind(const ImageEditorProjectLayerKind& projectKind);

// "type" and the payload keys of the case: "adjustmentKind" and "amount",
// "filterKind" and "intensity", or one key named like the case. Fills are
// written normalised.
QJsonObject toJson(const ImageEditorProjectLayerKind& kind);
// "type" is required; a text that names no case reads as pixel, without
// reading further. The payload keys of the named case are required; those
// of other cases are ignored.
template <>
std::expected<ImageEditorProjectLayerKind, QString> fromJson<ImageEditorProjectLayerKind>(const QJsonValue& value);

} // namespace nilt
