#pragma once

#include "platform/ImageCodecError.h"

#include <QByteArrayView>
#include <QImage>

#include <expected>
#include <optional>

// Grey TIFFs with an alpha channel, read through libtiff: Qt's reader
// drops their alpha and reads them opaque.
namespace nilt::TiffGreyAlpha {

// The first image of TIFF bytes when it is grey (black or white as zero)
// plus one extra sample of associated or unassociated alpha, 8 or 16 bits
// each, in strips or tiles: RGBA8888 or RGBA64, premultiplied as the file
// says, turned by its orientation and tagged with its ICC profile when Qt
// reads that. Nothing for every other kind of TIFF, which is Qt's to read.
// The size is checked against the image limits before anything is
// decoded; bringing the result to the working format is the caller's.
std::optional<std::expected<QImage, ImageCodecError>> decode(QByteArrayView bytes);

} // namespace nilt::TiffGreyAlpha
