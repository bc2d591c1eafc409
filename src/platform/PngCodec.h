#pragma once

#include "platform/ImageCodecError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <expected>
#include <functional>
#include <optional>

// PNG straight through libpng (and libdeflate), without Qt's image I/O in
// between: rows land in the final image's own buffer and are premultiplied
// there, so no whole-image conversion pass or second buffer is needed.
namespace nilt::PngCodec {

// Every colour type, bit depth, interlacing and transparency form (key
// colour, palette alpha) decoded by one road. Untagged and sRGB files come
// out in the working format; a file tagged with another colour space comes
// out straight (RGBA8888, or RGBA64 from 16 bits) tagged with it, for the
// caller to convert. An error for a file too large, damaged (a palette
// index beyond the palette, far more compressed data than the rows), or
// refused by libpng.
std::expected<QImage, ImageCodecError> decode(QByteArrayView bytes);

// The PNG Qt's writer makes of `image` tagged sRGB at one pixel a point:
// RGB when every pixel is opaque, RGBA with straight alpha otherwise, at
// `zlibLevel` (negative: zlib's default). Nothing when the image carries
// texts, which Qt's writer would write as chunks. `stops`, when given, is
// asked before each row is read, and a yes ends the encoding with an error.
std::optional<std::expected<QByteArray, ImageCodecError>> encode(const QImage& image, int zlibLevel,
                                                                 const std::function<bool()>& stops = {});

} // namespace nilt::PngCodec
