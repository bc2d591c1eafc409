#pragma once

#include <QImage>
#include <QtGlobal>

namespace nilt {

// Conversions between the premultiplied working format and straight
// (unassociated) alpha, which PNG, WebP and HEIC store. Both round half away
// from zero, which makes premultiplied -> straight -> premultiplied give back
// the same bytes for every valid pixel (each component <= alpha): projects
// keep their layers as PNG, so a save and reopen must not drift. Qt's own
// unpremultiply approximates the division (its straight values are not
// always the nearest) and promises no round trip.

// One row of RGBA8888_Premultiplied to RGBA8888. A component above its alpha
// (not a valid premultiplied pixel) becomes 255; alpha 0 becomes all zero.
// May work in place.
void unpremultiplyRowRgba8(const uchar* source, uchar* destination, int width);

// One row of RGBA8888 to RGBA8888_Premultiplied. May work in place.
void premultiplyRowRgba8(const uchar* source, uchar* destination, int width);

// Any image as straight RGBA8888 (null stays null). Working images go
// through unpremultiplyRowRgba8; straight and opaque ones are only re-laid.
[[nodiscard]] QImage toStraightRgba8888(const QImage& image);

// Any image in the working format (null stays null). Straight images go
// through premultiplyRowRgba8; premultiplied and opaque ones are only
// re-laid by Qt.
[[nodiscard]] QImage toPremultipliedRgba8888(const QImage& image);
// The same, converting in place when nothing else shares the pixels: a
// decoder's fresh image becomes the working image without a second buffer.
[[nodiscard]] QImage toPremultipliedRgba8888(QImage&& image);

} // namespace nilt
