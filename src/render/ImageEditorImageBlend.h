#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "platform/PlatformImage.h"

#include <QByteArray>
#include <QRect>

#include <optional>

namespace nilt {

// The image as a premultiplied RGBA8 bitmap of `pixels`, the image drawn
// (stretched, without interpolation) into a rectangle of `drawSize` at the
// bottom left, as a bitmap context with a lower-left origin draws it. When the
// image's bitmap already has that size and the draw size equals it, the
// bitmap is shared, not copied. Nothing when the image has no bitmap or the
// size cannot be allocated.
std::optional<QImage> premultipliedBitmap(const PlatformImage& image, QSize pixels, QSizeF drawSize);

// The same as a plain byte buffer, rows of 4 × width bytes, top row first.
std::optional<QByteArray> premultipliedRGBABytes(const PlatformImage& image, int pixelWidth, int pixelHeight,
                                                 double drawWidth, double drawHeight);

// The source put over the backdrop with a blend mode and an opacity; the
// result has the backdrop's size (the source is stretched to it). The
// backdrop itself when the clamped opacity is 0; nothing when a size is not
// positive, an image has no bitmap, or the opacity is not a number.
//
// The backdrop is taken by value: a caller that moves its backdrop in lets
// the blend happen in place. `sourceBounds`, in backdrop pixels, promises
// that every source pixel outside it is transparent, so only it is visited;
// a null rect means the whole image.
std::optional<PlatformImage> compositeImage(PlatformImage backdrop, const PlatformImage& source,
                                            ImageEditorBlendMode mode, double opacity, QRect sourceBounds = {});

// Clears the layer pixels whose own luma lies outside black...white. The
// layer itself for the full range.
std::optional<PlatformImage> applyBlendIfSource(const PlatformImage& layer, double black, double white);

// Clears the layer pixels whose underlying pixel is transparent or has a luma
// outside black...white. The layer itself for the full range.
std::optional<PlatformImage> applyBlendIfUnderlying(const PlatformImage& layer, const PlatformImage& underlying,
                                                    double black, double white);

} // namespace nilt
