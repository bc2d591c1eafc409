#pragma once

#include <QImage>

class QColorSpace;

namespace nilt {

// Qt converts an image of more than 128 KiB in pieces on its global thread
// pool and waits for them, unless the caller is a thread of that pool. Our
// workers converting whole layers so kept every thread of that pool busy,
// and the window's own drawing, which Qt splits over the same pool, waited
// behind them. These convert in bands of rows small enough that Qt does
// each on the calling thread; the pixels are those one conversion makes.
// Conversions to or from indexed and one-bit formats, whose colour tables
// Qt picks for the whole image, are left to Qt.

// image.convertToFormat(format).
[[nodiscard]] QImage convertedOnThisThread(const QImage& image, QImage::Format format);

// image.convertTo(format): in the image's own buffer when the depth stays and
// nothing else shares its pixels (a buffer the image was made over included).
void convertOnThisThread(QImage& image, QImage::Format format);

// image.convertedToColorSpace(space), for an image tagged with a colour space.
[[nodiscard]] QImage convertedToColorSpaceOnThisThread(const QImage& image, const QColorSpace& space);

// image.convertToColorSpace(space): in the image's own buffer where Qt keeps
// the format, as convertOnThisThread.
void convertToColorSpaceOnThisThread(QImage& image, const QColorSpace& space);

// `count` pixels of premultiplied RGBA8888 from `from` to `to` in
// premultiplied ARGB32, or back (red and blue swapped); `to` may be `from`.
void swapRedAndBlue(const uchar* from, uchar* to, int count);

} // namespace nilt
