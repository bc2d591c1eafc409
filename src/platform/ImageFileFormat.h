#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

namespace nilt {

// The raster file formats the editor reads (and, where a writer exists,
// writes). Which one a file is comes from its leading bytes, never its name.
enum class ImageFileFormat { png, jpeg, tiff, webp, heic };

inline constexpr std::array<ImageFileFormat, 5> allImageFileFormats = {
    ImageFileFormat::png, ImageFileFormat::jpeg, ImageFileFormat::tiff, ImageFileFormat::webp, ImageFileFormat::heic};

// The name a person knows the format by ("PNG", "JPEG", ...), for messages.
QString displayName(ImageFileFormat format);

// The format whose signature the bytes begin with, or nothing. HEIC is an
// ISO base media file whose brands name HEVC-coded images; other HEIF
// flavours (AVIF, plain mif1) are not HEIC.
std::optional<ImageFileFormat> sniffImageFileFormat(QByteArrayView bytes);

} // namespace nilt
