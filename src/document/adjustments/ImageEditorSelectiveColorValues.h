#pragma once

#include "platform/JsonFields.h"

namespace nilt {

// The four corrections of one selective colour range, fractions of full ink
// in -1...1 once normalised.
struct ImageEditorSelectiveColorValues {
    double cyan = 0;
    double magenta = 0;
    double yellow = 0;
    double black = 0;

    friend bool operator==(const ImageEditorSelectiveColorValues&, const ImageEditorSelectiveColorValues&) = default;
};

// Every value clamped to -1...1; NaN becomes 0 so normalised settings hold
// only finite numbers.
ImageEditorSelectiveColorValues normalized(const ImageEditorSelectiveColorValues& values);

// Stored form: "cyan", "magenta", "yellow", "black", all required.
QJsonObject toJson(const ImageEditorSelectiveColorValues& values);
template <>
std::expected<ImageEditorSelectiveColorValues, QString>
fromJson<ImageEditorSelectiveColorValues>(const QJsonValue& value);

} // namespace nilt
