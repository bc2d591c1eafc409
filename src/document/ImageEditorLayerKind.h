#pragma once

#include "document/ImageEditorLayerKindCase.h"
#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorSmartObjectContent.h"
#include "document/ImageEditorTextContent.h"
#include "document/filters/ImageEditorFilter.h"

#include <memory>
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

    static_assert(std::variant_size_v<Value> == 10 && std::is_same_v<std::variant_alternative_t<9, Value>, Group>);

    ImageEditorLayerKind() = default;
    template <typename Alternative>
    requires std::is_constructible_v<Value, Alternative&&>
    ImageEditorLayerKind(Alternative&& alternative) // NOLINT: a case converts to its kind
        : value_(held(Value(std::forward<Alternative>(alternative))))
    {}

    // The case and its payload. A kind is never written in place: a changed
    // one is assigned whole.
    [[nodiscard]] const Value& value() const { return value_ ? *value_ : pixel(); }

    [[nodiscard]] Case kindCase() const { return static_cast<Case>(value().index()); }
    [[nodiscard]] bool isPixel() const { return !value_; }

    // The payload when the kind is that case, else nullptr. The pointer
    // lives as long as this kind value.
    template <typename Alternative>
    [[nodiscard]] const Alternative* get() const
    {
        return std::get_if<Alternative>(&value());
    }

    friend bool operator==(const ImageEditorLayerKind& a, const ImageEditorLayerKind& b)
    {
        return a.value_ == b.value_ || a.value() == b.value();
    }

private:
    // Out of line and shared between copies, as most layers are pixel
    // layers and every copy of a record copies its kind: a pixel layer's is
    // nothing, the others' are never written once made.
    static std::shared_ptr<const Value> held(Value value)
    {
        if (std::holds_alternative<Pixel>(value))
            return nullptr;
        return std::make_shared<const Value>(std::move(value));
    }
    static const Value& pixel()
    {
        static const Value& shared = *new Value(Pixel{});
        return shared;
    }

    std::shared_ptr<const Value> value_;
};

} // namespace nilt
