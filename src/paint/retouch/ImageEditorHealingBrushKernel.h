#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "paint/retouch/ImageEditorHealingBrushColor.h"
#include "platform/PlatformImage.h"

#include <QPointF>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

// The healing brush: texture from another place of the image, shifted in
// colour to match the surroundings of the stroke, laid over the layer where
// the stroke covers it. Every operation is a pure function of its arguments.
//
// Pixel buffers are width × height × 4 bytes, R G B A, colour premultiplied
// by alpha, rows from the top (ImageEditorRGBAImage's layout). Points are in
// layer pixels, origin at the top left corner; pixel (x, y) has its centre
// at (x + 0.5, y + 0.5). "Rounded" is half away from zero throughout.
namespace ImageEditorHealingBrushKernel {

// Inclusive pixel bounds. The kernel makes them only inside the image:
// 0 ≤ minX ≤ maxX < width and 0 ≤ minY ≤ maxY < height.
struct PixelBounds {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;

    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
    bool contains(int x, int y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
    bool liesInside(int imageWidth, int imageHeight) const
    {
        return 0 <= minX && minX <= maxX && maxX < imageWidth && 0 <= minY && minY <= maxY && maxY < imageHeight;
    }

    friend bool operator==(const PixelBounds&, const PixelBounds&) = default;
};

// The bounding box of a list of points, in their own coordinates.
struct PointBounds {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;

    friend bool operator==(const PointBounds&, const PointBounds&) = default;
};

// How strongly the stroke covers each pixel of its bounds (0...255), one
// byte per pixel, rows from minY, each row from minX. Made only through
// `make`, which refuses bytes that do not fill the bounds exactly.
class StrokeMask {
public:
    [[nodiscard]] static std::optional<StrokeMask> make(PixelBounds bounds, std::vector<std::uint8_t> pixels);

    const PixelBounds& bounds() const { return bounds_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    int width() const { return width_; }
    // The weight of layer pixel (x, y), which must lie inside the bounds.
    std::uint8_t value(int x, int y) const
    {
        return pixels_[std::size_t(y - bounds_.minY) * std::size_t(width_) + std::size_t(x - bounds_.minX)];
    }

private:
    StrokeMask(PixelBounds bounds, std::vector<std::uint8_t> pixels)
        : bounds_(bounds),
          pixels_(std::move(pixels)),
          width_(bounds.width())
    {}

    PixelBounds bounds_;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
};

// The source texture after diffusion: a region of the source image in the
// pixel buffer layout, rows from minY, (maxX − minX + 1) × 4 bytes a row.
struct DiffusedSource {
    PixelBounds bounds;
    std::vector<std::uint8_t> pixels;

    bool isValid(int imageWidth, int imageHeight) const;
    // The index of pixel (x, y)'s R byte, or nothing outside the bounds.
    std::optional<std::size_t> byteOffset(int x, int y) const;

    friend bool operator==(const DiffusedSource&, const DiffusedSource&) = default;
};

// --- shared operations ---

// Nothing for no points or a coordinate that is not finite.
std::optional<PointBounds> pointBounds(std::span<const QPointF> points);
// The pixels a stroke of this diameter can touch, cut to the image.
std::optional<PixelBounds> strokeBounds(int width, int height, std::span<const QPointF> points, double diameter);
// The bounds moved by the rounded offset and cut to the image (moved, never
// grown): the source region of a stroke.
std::optional<PixelBounds> offsetBounds(const std::optional<PixelBounds>& bounds, int width, int height, double dx,
                                        double dy);
// The centre of the points' bounding box (not their mean); (0, 0) for none.
QPointF strokeCenter(std::span<const QPointF> points);
// The mean colour of the pixels whose offset (i, j) from the centre lies in
// inner² ≤ i² + j² ≤ outer² (inner 0: a full disk), over pixels inside the
// image with alpha above 0. Nothing when no pixel counts or the buffer is not
// width × height × 4 bytes.
std::optional<ImageEditorHealingBrushColor> ringMeanColor(std::span<const std::uint8_t> pixels, int width, int height,
                                                          long long inner, long long outer, long long centerX,
                                                          long long centerY);

// The diameter the bounds, colour rings and spot search use: the largest
// pressure-scaled size of the stroke while pressure controls the size and
// some sample carries one, else the diameter itself; at least 1 either way.
double effectiveDiameter(std::span<const ImageEditorBrushStrokeSample> samples, bool usesPressure, double diameter,
                         double pressureSensitivity);

// The radii of the colour-matching ring around a stroke of effective
// diameter D: rounded 0.55 D (at least 1) to rounded 0.9 D (at least 2).
struct RingRadii {
    long long inner = 1;
    long long outer = 2;
};
RingRadii ringRadii(double effectiveDiameter);

// --- stroke mask ---

// The stroke's coverage over `bounds`. Without pressure (or without any
// sample carrying one) it is the soft round brush swept along the points,
// and the bounds must be the stroke's own bounds for this diameter; with
// pressure it is the retouch stroke coverage cut to the bounds.
std::optional<StrokeMask> strokeMask(int width, int height, std::span<const ImageEditorBrushStrokeSample> samples,
                                     bool usesPressure, const std::optional<PixelBounds>& bounds, double diameter,
                                     double hardness, double pressureSensitivity);

// --- source diffusion ---

struct DiffusionBlur {
    int level = 1; // raised to at least 1
    double radius = 0; // (min(level, 7) − 1) × 0.5
};
DiffusionBlur diffusionBlurRadius(int level);

// The source texture for a diffusion level: the whole source unblurred at
// level 1 or without a region, else the region of the blurred source.
std::optional<DiffusedSource> diffusedSource(std::span<const std::uint8_t> sourcePixels, int width, int height,
                                             int diffusionLevel, const std::optional<PixelBounds>& region);
// The region of the source blurred with edges repeated outwards. Only the
// neighbourhood the blur reads is worked, yet the result equals blurring
// the whole image and then cutting.
std::optional<DiffusedSource> blurredRegion(std::span<const std::uint8_t> sourcePixels, int width, int height,
                                            PixelBounds region, double radius);

// --- composite ---

// Lays the source texture, shifted by (target ring mean − source ring mean),
// over the layer pixels where the mask covers them. The layer buffer is
// changed in place; on any inconsistent input it is left untouched.
void compositeHealing(std::span<std::uint8_t> layerPixels, std::span<const std::uint8_t> targetPixels,
                      std::span<const std::uint8_t> sourcePixels, const std::optional<DiffusedSource>& diffused,
                      const StrokeMask& mask, QPointF offset, QPointF center, double diameter, double opacity,
                      int width, int height);

// --- spot source search ---

// A whole-pixel offset to a nearby place whose colour best matches the ring
// around the stroke, or nothing when no place fits or all are transparent.
std::optional<QPointF> spotSourceOffset(std::span<const std::uint8_t> samplePixels, int width, int height,
                                        std::span<const QPointF> points, QPointF center, double diameter);

// --- entry operations ---

// Source mode: the source pixel for layer pixel (x, y) is (x + rounded dx,
// y + rounded dy) of `sourceImage`; the ring around the stroke is read from
// `targetSampleImage`. A new image of the layer's size, or nothing.
std::optional<PlatformImage> healedImage(std::span<const ImageEditorBrushStrokeSample> samples,
                                         const PlatformImage& sourceImage, const PlatformImage& targetSampleImage,
                                         bool usesPressure, int diffusion, QPointF sourceOffset, double diameter,
                                         double opacity, double hardness, double pressureSensitivity,
                                         const PlatformImage& layerImage);
std::optional<PlatformImage> healedImage(std::span<const QPointF> points, const PlatformImage& sourceImage,
                                         const PlatformImage& targetSampleImage, int diffusion, QPointF sourceOffset,
                                         double diameter, double opacity, double hardness,
                                         const PlatformImage& layerImage);

// Spot mode: the source place is found by spotSourceOffset in `sampleImage`,
// which serves as target and source at once.
std::optional<PlatformImage> spotHealedImage(std::span<const ImageEditorBrushStrokeSample> samples,
                                             const PlatformImage& sampleImage, bool usesPressure, int diffusion,
                                             double diameter, double opacity, double hardness,
                                             double pressureSensitivity, const PlatformImage& layerImage);
std::optional<PlatformImage> spotHealedImage(std::span<const QPointF> points, const PlatformImage& sampleImage,
                                             int diffusion, double diameter, double opacity, double hardness,
                                             const PlatformImage& layerImage);

} // namespace ImageEditorHealingBrushKernel

} // namespace nilt
