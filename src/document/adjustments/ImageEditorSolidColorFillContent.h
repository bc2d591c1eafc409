#pragma once

#include "platform/JsonFields.h"
#include "platform/RGBAColor.h"

namespace nilt {

// The content of a solid colour fill layer: one opaque colour.
struct ImageEditorSolidColorFillContent {
    double red = 0;
    double green = 0;
    double blue = 0;

    ImageEditorSolidColorFillContent() = default;
    // Every way into the record from outside (project, PSD, the editor,
    // automation) goes through this: each component clamped to 0...1, a
    // component that is not a number becomes 1. Decoding alone stores the
    // numbers as read.
    ImageEditorSolidColorFillContent(double red, double green, double blue);

    // The colour with the components clamped as above and alpha 1.
    [[nodiscard]] RGBAColor color() const;

    friend bool operator==(const ImageEditorSolidColorFillContent&, const ImageEditorSolidColorFillContent&) = default;
};

// Stored form: "red", "green", "blue", all required, written and read as stored.
QJsonObject toJson(const ImageEditorSolidColorFillContent& content);
template <>
std::expected<ImageEditorSolidColorFillContent, QString>
fromJson<ImageEditorSolidColorFillContent>(const QJsonValue& value);

} // namespace nilt
