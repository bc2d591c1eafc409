#pragma once

#include "platform/ImageCodecError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <expected>
#include <optional>

// PNG straight through libpng, without Qt's image I/O in between: rows are
// premultiplied as they are inflated and unpremultiplied as they are
// deflated, so no whole-image conversion pass or second buffer is needed.
//
// Both cover the files layers are made of (8-bit RGB and RGBA, sRGB or
// untagged, no texts) and give exactly what Qt's reader and writer give for
// them: the same working pixels, the same file bytes. Anything else returns
// nothing and is left to the general path.
namespace nilt::PngCodec {

// The image in the working format, an error for a file too large, or nothing
// when the file needs the general reader (grey, palette, 16-bit, interlaced,
// transparency key, gamma or chromaticity, a colour profile other than sRGB,
// texts, orientation) or libpng refused it: the general reader then decodes
// it again and words the error.
std::optional<std::expected<QImage, ImageCodecError>> decode(QByteArrayView bytes);

// The PNG Qt's writer makes of `image` tagged sRGB at one pixel a point:
// RGB when every pixel is opaque, RGBA with straight alpha otherwise, at
// `zlibLevel` (negative: zlib's default). Nothing when the image carries
// texts, which Qt's writer would write as chunks.
std::optional<std::expected<QByteArray, ImageCodecError>> encode(const QImage& image, int zlibLevel);

} // namespace nilt::PngCodec
