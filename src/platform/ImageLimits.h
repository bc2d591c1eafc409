#pragma once

#include <QtGlobal>

namespace nilt::ImageLimits {

// Outside images (files, the clipboard, the network) and bitmaps sized from
// stored values are refused beyond these, before anything is allocated.
inline constexpr qint64 maximumSide = 30000;
inline constexpr qint64 maximumPixelCount = qint64(16384) * 16384;

// Encoded image files beyond this are refused before they are read into
// memory; an uncompressed 16-bit RGBA TIFF at the pixel limit is 2 GiB.
inline constexpr qint64 maximumEncodedFileSize = qint64(4) << 30;

// True when a bitmap of width x height pixels may be made.
constexpr bool allows(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= maximumSide && height <= maximumSide
           && width * height <= maximumPixelCount;
}

} // namespace nilt::ImageLimits
