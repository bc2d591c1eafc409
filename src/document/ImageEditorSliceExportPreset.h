#pragma once

#include "document/export/ImageEditorExportFormat.h"
#include "platform/EnumNames.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QRectF>
#include <QString>

#include <optional>

namespace nilt {

// How a preset's `value` is read: the scale itself, or the wanted output
// width or height of the slice.
enum class ImageEditorSliceExportConstraint {
    scale,
    width,
    height,
};

template <>
struct EnumNames<ImageEditorSliceExportConstraint> {
    static constexpr std::array<std::string_view, 3> names{"scale", "width", "height"};
};

// One output file of a slice, addressed by its index in the slice's list.
struct ImageEditorSliceExportPreset {
    QString suffix;
    ImageEditorExportFormat format = ImageEditorExportFormat::png;
    ImageEditorSliceExportConstraint constraint = ImageEditorSliceExportConstraint::scale;
    double value = 1;

    static constexpr qsizetype maximumSuffixLength = 40;

    ImageEditorSliceExportPreset() = default;
    // Keeps the suffix as sanitizedSuffix makes it; format and value are not
    // checked here.
    ImageEditorSliceExportPreset(QStringView suffix, ImageEditorExportFormat format,
                                 ImageEditorSliceExportConstraint constraint, double value);

    // Makes a text safe as one part of a file name: each control character
    // (Cc, Cf) and each of "/", "\" and ":" becomes "-", then whitespace is
    // trimmed from both ends. A result of "", "." or ".." would name no file
    // or a folder, so `fallback` (a constant of the caller: "image",
    // "slice", ...) takes its place.
    static QString sanitizedFilenameComponent(QStringView text, QStringView fallback);
    // The same cleaning without the fallback (a suffix may be empty), cut to
    // its first 40 characters.
    static QString sanitizedSuffix(QStringView text);
    // "@2x" for 2, "@1.5x" for 1.5, "@1.33x" for 1.333; empty for 1 and for
    // values that are not finite.
    static QString scaleSuffix(double scale);

    // The scale at which this preset exports a slice with the given frame, or
    // nothing when the value, the constrained side or the resulting scale is
    // unusable. The format is not looked at.
    [[nodiscard]] std::optional<double> exportScale(const QRectF& frame) const;

    friend bool operator==(const ImageEditorSliceExportPreset&, const ImageEditorSliceExportPreset&) = default;
};

// {"suffix", "format", "constraint", "value"}, all required. Reading keeps
// the stored suffix unchanged.
QJsonObject toJson(const ImageEditorSliceExportPreset& preset);
template <>
std::expected<ImageEditorSliceExportPreset, QString> fromJson<ImageEditorSliceExportPreset>(const QJsonValue& value);

} // namespace nilt
