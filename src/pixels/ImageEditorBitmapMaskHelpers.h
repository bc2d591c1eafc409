#pragma once

#include "pixels/ImageEditorLayerEffectContour.h"
#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

class QTransform;

namespace nilt {

// The mask value of every pixel of an image, rows from the top.
struct ImageAlphaBytes {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};

// The byte of the effects' noise pattern at a position, and byte / 255.
struct EffectNoiseValue {
    uint8_t byte = 0;
    double value = 0;
};

// The image with the mask applied (destination-in, both stretched) on a
// canvas as large as the larger of both, whole pixels as mask sampling
// rounds them (the image's point size when that size is refused).
std::optional<PlatformImage> imageMaskedByImage(const PlatformImage& image, const PlatformImage& mask);

// `image` kept where `mask` covers it, as drawMaskedByAlpha lays it in a
// bitmap of the image's points (both drawn over (0, 0, image size), the
// image replacing, the mask with CompositionMode_DestinationIn): each byte
// times the mask's alpha, rounded as the painter rounds. Made by our own
// helpers, where the painter would fill on Qt's pool. Nothing unless both
// are working bitmaps, and for draws the painter lays its own ways (see
// drewTransformedInto), for the caller to paint it.
std::optional<PlatformImage> imageKeptByMaskAlpha(const PlatformImage& image, const PlatformImage& mask);
// imageKeptByMaskAlpha of a white image of `size` points, made without
// one: the first of a group's masks over the canvas. Nothing for a size
// not of whole points, or where imageKeptByMaskAlpha gives nothing.
std::optional<PlatformImage> whiteKeptByMaskAlpha(QSizeF size, const PlatformImage& mask);

// `device` kept where `mask` covers it, as the painter leaves it when it
// draws `mask` into `target` (its own coordinates) under `world`, unsmoothed,
// with CompositionMode_DestinationIn: the same bytes, made in bands by our
// own helpers where the painter would fill on Qt's pool. False, with
// nothing written, unless both are working bitmaps and the draw is one
// drewTransformedInto lays, for the caller to paint it.
[[nodiscard]] bool keptByMaskAlphaInPlace(QImage& device, const QImage& mask, const QTransform& world,
                                          const QRectF& target);

// A mask with feather, then density, applied. The feather radius is the
// feather (0...80, 80 when not a number) times the sampling scale, capped
// by the mask's diagonal so a stored scale cannot make the blur unbounded.
// Density 1 keeps the mask, 0 opens it completely. A mask feathered or
// thinned is made once for its bitmap and settings and kept for the next
// composites (a few, within a memory budget).
std::optional<PlatformImage> adjustedMaskImage(std::optional<double> samplingScale, double density, double feather,
                                               const PlatformImage& mask);
// How many masks adjustedMaskImage has made (blurred or thinned) in this
// process, not taken from those kept: what a test counts.
[[nodiscard]] std::uint64_t adjustedMaskImagesMade();
// The alpha bytes adjustedMaskImage gives over `area` of the mask (rows top
// first), made of the pixels the feather reaches from there alone: a
// feathered 4096² mask was blurred whole for the byte under a pointer.
// Nothing where the area leaves the mask, the mask has no bitmap, or the
// pixels around would not blur as the whole mask does.
struct AdjustedMaskPart {
    QRect area;
    std::vector<std::uint8_t> alpha;
};
std::optional<AdjustedMaskPart> adjustedMaskPart(std::optional<double> samplingScale, double density, double feather,
                                                 const PlatformImage& mask, const QRect& area);

// The alpha byte of every pixel, or nothing when the image has no bitmap.
std::optional<ImageAlphaBytes> alphaBytes(const PlatformImage& image);

// The image drawn at an opacity (0...1, 1 when not a number): colour and
// alpha scaled alike.
std::optional<PlatformImage> withOpacity(double opacity, const PlatformImage& image);

// The image's alpha as opaque gray (alpha, alpha, alpha, 255) at a point size.
std::optional<PlatformImage> opaqueGrayMaskImage(QSizeF pointSize, const PlatformImage& image);

inline constexpr double layerEffectContourDefaultRange = 1;

// Alpha remapped through the contour curve (stretched by a range below 1);
// the straight colour stays. The image itself for linear at range 1.
std::optional<PlatformImage> contourMapped(ImageEditorLayerEffectContour contour, double range,
                                           const PlatformImage& image);

// Colour and alpha thinned alike by a fixed pattern of the position. The
// image itself for an amount not above 0 or an image without a bitmap.
std::optional<PlatformImage> noiseApplied(double amount, const PlatformImage& image);

EffectNoiseValue effectNoiseHash(uint32_t x, uint32_t y);

// round(byte × factor), clamped to 0...255.
uint8_t scaledChannelByte(uint8_t byte, double factor);

// The colour wherever `other` is more opaque than `image`, at alpha
// colour alpha × the difference; of `image`'s size. Nothing when the two
// differ in pixel size or either has no bitmap.
std::optional<PlatformImage> colorizedAlphaExcess(const PlatformImage& image, const PlatformImage& other,
                                                  const RGBAColor& color);

// A band of width n (at least 1) around the outside, or along the inside, of
// the content's shape, filled with `fill`, on a canvas of `canvasSize`.
// `contentRect` is in the canvas's bottom-left drawing space.
std::optional<PlatformImage> outsideStrokeBand(const PlatformImage& content, const PlatformImage& fill, int width,
                                               const QRectF& contentRect, QSizeF canvasSize);
std::optional<PlatformImage> insideStrokeBand(const PlatformImage& content, const PlatformImage& fill, int width,
                                              const QRectF& contentRect, QSizeF canvasSize);

} // namespace nilt
