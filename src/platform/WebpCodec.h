#pragma once

#include "platform/ImageCodecError.h"

#include <QByteArrayView>
#include <QImage>

#include <expected>

// WebP straight through libwebp, without Qt's image I/O in between: Qt's
// reader trusts the header's hint that a file has no alpha and reads such
// files opaque, where a lossless file's colour-indexing transform still
// makes pixels transparent (indices beyond its palette are transparent
// black), and it tells a refused buffer in the words of a damaged file.
namespace nilt::WebpCodec {

// The image of WebP bytes (the first frame's canvas of an animation) as
// straight RGBA8888, tagged with the file's ICC profile when Qt reads it.
// The size comes from the header and is checked against the image limits
// before anything is decoded. Bringing the result to the working format is
// the caller's.
std::expected<QImage, ImageCodecError> decode(QByteArrayView bytes);

} // namespace nilt::WebpCodec
