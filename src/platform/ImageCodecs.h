#pragma once

#include "platform/ImageCodecError.h"
#include "platform/ImageFileFormat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <expected>
#include <functional>

namespace nilt::ImageCodecs {

// Decoding: the format comes from the leading bytes (sniffImageFileFormat),
// never from a file name. The pixel size is read from the header and checked
// against the image limits before the pixels are allocated. A truncated or
// corrupt file is an error, never a partly decoded image. Images tagged with
// a colour space other than sRGB are converted to sRGB. The result is in the
// working format (RGBA8888_Premultiplied) and carries no colour space tag.
std::expected<QImage, ImageCodecError> decode(QByteArrayView bytes);
std::expected<QImage, ImageCodecError> decodeFile(const QString& path);

// The default lossy quality, as the exports use it.
inline constexpr double defaultQuality = 0.9;

// Encoding, tagged sRGB. `quality` (0...1, clamped; NaN is an error) applies
// to JPEG, WebP and HEIC; WebP at 1 is lossless. PNG, TIFF and WebP at 1 give
// back the same working pixels when decoded. JPEG has no alpha: a
// translucent image is written as composited over black.
std::expected<QByteArray, ImageCodecError> encode(const QImage& image, ImageFileFormat format,
                                                  double quality = defaultQuality);

// PNG at a chosen zlib level, 0 (fastest, stored) to 9 (smallest); `encode`
// writes PNG at the library's default level, 6. The pixels written are the
// same at every level. `stops`, when given, is asked row by row, and a yes
// ends the encoding with an error; an image that only Qt's writer takes
// (one with texts) is then refused, since that writer cannot be stopped.
std::expected<QByteArray, ImageCodecError> encodePNG(const QImage& image, int zlibLevel,
                                                     const std::function<bool()>& stops = {});

// Whether this system can read or write the format.
bool canDecode(ImageFileFormat format);
bool canEncode(ImageFileFormat format);

} // namespace nilt::ImageCodecs
