#pragma once

#include "document/ImageEditorLayerKindCase.h"
#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorSmartObjectContent.h"
#include "document/ImageEditorTextContent.h"
#include "document/filters/ImageEditorFilter.h"

#include <variant>

namespace nilt {

// What a layer is. The cases carry their payloads; the settings of
// adjustment and filter layers live in the layer's own settings fields.
struct ImageEditorLayerKind {
    using Adjustment = ImageEditorAdjustmentCase;
    struct Filter {
        ImageEditorFilter filter = ImageEditorFilter::gaussianBlur;
        double amount = 0;
        friend bool operator==(const Filter&, const Filter&) = default;
    };
    using SolidColorFill = ImageEditorSolidColorFillCase;
    using PatternFill = ImageEditorPatternFillCase;
    using GradientFill = ImageEditorGradientFillCase;
    struct Text {
        ImageEditorTextContent content;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Shape {
        ImageEditorShapeContent content;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    struct SmartObject {
        ImageEditorSmartObjectContent content;
        friend bool operator==(const SmartObject&, const SmartObject&) = default;
    };
    using Pixel = ImageEditorPixelCase;
    using Group = ImageEditorGroupCase;
    using Case = ImageEditorLayerKindCase;

    using Value = std::variant<Adjustment, Filter, SolidColorFill, PatternFill, GradientFill, Text, Shape, SmartObject,
                               Pixel, Group>;

    Value value = Pixel{};

    static_assert(std::variant_size_v<Value> == 10 && std::is_same_v<std::variant_alternative_t<9, Value>, Group>);

    ImageEditorLayerKind() = default;
    template <typename Alternative>
    requires std::is_constructible_v<Value, Alternative&&>
    ImageEditorLayerKind(Alternative&& alternative) // NOLINT: a case converts to its kind
        : value(std::forward<Alternative>(alternative))
    {}

    [[nodiscard]] Case kindCase() const { return static_cast<Case>(value.index()); }
    [[nodiscard]] bool isPixel() const { return std::holds_alternative<Pixel>(value); }

    // The payload when the kind is that case, else nullptr. The pointer
    // lives as long as this kind value.
    template <typename Alternative>
    [[nodiscard]] const Alternative* get() const
    {
        return std::get_if<Alternative>(&value);
    }

    friend bool operator==(const ImageEditorLayerKind&, const ImageEditorLayerKind&) = default;
};

} // namespace nilt
