#pragma once

#include "platform/ImageCodecError.h"

#include <QByteArrayView>
#include <QImage>

#include <expected>

// TIFF read through libtiff, every layout by the same reader.
namespace nilt::TiffCodec {

// The first image of TIFF bytes. Grey (black or white as zero), RGB, CMYK
// and palette images are read sample by sample: unsigned or signed whole
// numbers of 1 to 32 bits (negative as black) or floats of 16, 32 or 64
// bits (0 black, 1 full), in strips or tiles, interleaved or in planes,
// with the extra sample marked as alpha (associated or not) as their
// alpha and any other extra samples left out. They come as RGBA8888 up to
// 8 bits a sample and as RGBA64 above, so deep files keep their precision.
// The other colour models (YCbCr, CIE L*a*b*, LogLuv and the like) are
// read through libtiff's RGBA interface, 8 bits premultiplied. Either is
// turned by the file's orientation and tagged with its ICC profile when Qt
// reads that; what neither reads is refused as unsupported, in words
// naming what it is. The size is checked against the image limits before
// anything is decoded; bringing the result to the working format is the
// caller's. libtiff's messages go into the error, never to stderr.
std::expected<QImage, ImageCodecError> decode(QByteArrayView bytes);

} // namespace nilt::TiffCodec
