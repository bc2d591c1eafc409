#pragma once

#include "platform/EnumNames.h"

#include <QString>

#include <array>

namespace nilt {

// The export file formats, stored by their raw values (a slice export preset
// keeps one). Note "jpeg" is the raw value while the file extension is "jpg".
enum class ImageEditorExportFormat {
    png,
    jpeg,
    webp,
    pdf,
    svg,
    psd,
};

template <>
struct EnumNames<ImageEditorExportFormat> {
    static constexpr std::array<std::string_view, 6> names{"png", "jpeg", "webp", "pdf", "svg", "psd"};
    static constexpr std::string_view titlePrefix = "imageEditor.export.format.";
};

QString fileExtension(ImageEditorExportFormat format);

// The formats a slice export preset may carry, in picker order.
inline constexpr std::array sliceExportPresetSupportedFormats{
    ImageEditorExportFormat::png, ImageEditorExportFormat::jpeg, ImageEditorExportFormat::pdf};

// Whether a slice export preset may carry the format: png, jpeg and pdf.
bool isSupportedFormat(ImageEditorExportFormat format);

} // namespace nilt
