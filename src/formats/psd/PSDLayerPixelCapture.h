#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "formats/psd/PSDChannels.h"
#include "platform/PlatformImage.h"

#include <QByteArray>
#include <QRect>

#include <optional>

// Capturing the editor's images as the 8-bit planes of a PSD file: one byte
// per pixel, rows top first (the format's order; our bitmaps are top first
// too, so no row is reversed). Pure; any thread that may render.
namespace nilt::ImageEditorPSDCodec {

// The planes of a bitmap of exactly width × height pixels; nothing when
// the sizes differ or a side is below 1. Colour is un-premultiplied as
// min(255, (c·255 + ⌊a/2⌋) div a), 0 where a = 0.
[[nodiscard]] std::optional<PSDChannels> straightPlanes(const QImage& bitmap, qint64 width, qint64 height);

// The planes of an image at width × height: the image itself when its
// bitmap has that size, else the whole image scaled into it.
[[nodiscard]] std::optional<PSDChannels> imagePlanes(const PlatformImage& image, qint64 width, qint64 height);

// The pixel rectangle a layer is written over: its rendered bounds (the
// frame grown by any effect margin) rounded outwards and cut to the canvas.
// Empty when nothing of it lies on the canvas. Cutting keeps the scale, so
// a layer half off the canvas is cropped, not squashed.
[[nodiscard]] QRect exportBounds(const QRectF& rect, QSize canvas);
// The same rectangle rounded outwards and not cut, for layers a record
// keeps whole; nothing when it is empty or larger than a record may be.
[[nodiscard]] std::optional<QRect> wholeBounds(const QRectF& rect);

// The layer's pixels over `bounds` (canvas pixels): rendered with its
// effects but without its raster mask, vector mask and cutout, placed at
// its rendered bounds and cropped to `bounds`. Nothing when the render
// cannot be drawn.
[[nodiscard]] std::optional<PSDChannels> layerPlanes(const ImageEditorLayer& layer, double globalLightAngle,
                                                     const QRect& bounds);

// A user mask plane over `bounds` and its enabled flag: the cutout (within
// the combined mask) when there is one, else the raster mask, else the
// vector mask rasterised. A raster mask is written as it is, its density
// and feather stated for a reader to apply, where that draws what the
// canvas draws: the plane holds the whole mask at its own pixels. Anywhere
// else they are drawn into the bytes and stated as none. A vector mask
// that `pathHoldsVectorMask` says is written as a path beside the plane
// is left out of it, or a reader would cut with it twice. Outside the
// layer's frame the mask shows the layer. Nothing when the layer has no
// such mask.
struct PSDCapturedMask {
    QByteArray alpha;
    bool isEnabled = true;
    bool isLinked = true;
    double density = 1;
    double feather = 0;
};
[[nodiscard]] std::optional<PSDCapturedMask> maskPlane(const ImageEditorLayer& layer, const QRect& bounds,
                                                       bool pathHoldsVectorMask = false);

// Whether the layer is written as maskedEffectPlanes makes it: a layer
// (not a group) with a visible effect and an enabled raster or vector mask
// or a cutout.
[[nodiscard]] bool combinesMaskWithEffects(const ImageEditorLayer& layer);

// A layer with a visible effect and an enabled mask (raster, vector or
// cutout): the canvas draws its effects from what the masks leave of it (a
// stroke follows the mask's edge), so neither the bare layer nor the mask
// alone give its look. These planes and this mask plane over `bounds`, the
// mask applied by a reader, draw what the canvas draws: where no effect
// shows, the bare pixels and the combined mask as they are; where an
// effect's ink lies, the mask opened to the ink's alpha and the pixel's
// alpha the remainder. Density, feather and every mask kind are in the
// bytes. Nothing when the layer has no effect or no such mask.
struct PSDMaskedEffectPlanes {
    PSDChannels planes;
    QByteArray mask;
};
[[nodiscard]] std::optional<PSDMaskedEffectPlanes> maskedEffectPlanes(const ImageEditorLayer& layer,
                                                                      double globalLightAngle, const QRect& bounds);

// The composite's four planes at the canvas size, the colour matted with
// white where it is not opaque, as readers of the merged image expect.
[[nodiscard]] std::optional<PSDChannels> compositePlanes(const ImageEditorDocument& document, QSize canvas);

// An alpha or spot channel's mask resampled by nearest neighbour to the
// canvas, in its own (top first) row order; all zeros when malformed.
[[nodiscard]] QByteArray alphaChannelPlane(const ImageEditorAlphaChannel& channel, QSize canvas);

} // namespace nilt::ImageEditorPSDCodec
