#pragma once

#include "document/adjustments/ImageEditorSelectiveColorRange.h"
#include "document/adjustments/ImageEditorSelectiveColorValues.h"

namespace nilt {

// One set of corrections per colour range (36 numbers in all).
struct ImageEditorSelectiveColorSettings {
    ImageEditorSelectiveColorValues reds;
    ImageEditorSelectiveColorValues yellows;
    ImageEditorSelectiveColorValues greens;
    ImageEditorSelectiveColorValues cyans;
    ImageEditorSelectiveColorValues blues;
    ImageEditorSelectiveColorValues magentas;
    ImageEditorSelectiveColorValues whites;
    ImageEditorSelectiveColorValues neutrals;
    ImageEditorSelectiveColorValues blacks;

    [[nodiscard]] const ImageEditorSelectiveColorValues& valuesForRange(ImageEditorSelectiveColorRange range) const;
    void setValuesForRange(ImageEditorSelectiveColorRange range, double cyan, double magenta, double yellow,
                           double black);

    friend bool operator==(const ImageEditorSelectiveColorSettings&,
                           const ImageEditorSelectiveColorSettings&) = default;
};

// Every one of the 36 values clamped to -1...1 (NaN becomes 0).
ImageEditorSelectiveColorSettings normalized(const ImageEditorSelectiveColorSettings& settings);

// Stored form: the nine range keys, all required.
QJsonObject toJson(const ImageEditorSelectiveColorSettings& settings);
template <>
std::expected<ImageEditorSelectiveColorSettings, QString>
fromJson<ImageEditorSelectiveColorSettings>(const QJsonValue& value);

} // namespace nilt
