#pragma once

#include "platform/ImageCodecError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <expected>

namespace nilt::HeifCodec {

// The primary image of HEIC bytes as decoded: RGBA8888, or
// RGBA8888_Premultiplied when the file says its alpha is premultiplied, with
// the file's colour space when it names one other than sRGB. The size comes
// from the header and is checked against the image limits before anything
// is decoded. Bringing the result to the working format is the caller's.
std::expected<QImage, ImageCodecError> decode(QByteArrayView bytes);

// HEIC bytes of a straight RGBA8888 image (or RGB888 when it has no alpha)
// at a lossy quality of 0...100, tagged sRGB by an nclx colour profile.
std::expected<QByteArray, ImageCodecError> encode(const QImage& image, int quality);

// Whether this system's libheif has an HEVC decoder and encoder.
bool canDecode();
bool canEncode();

} // namespace nilt::HeifCodec
