/*
 * Builds images, layers and documents from short pixel lists and reads them back for comparison.
 * Images are made in the working format, and the readers convert to it first, so the bytes
 * compared have the same layout whatever format a result arrives in.
 */
#pragma once

// Small documents for compositor tests: layers from rows of premultiplied
// RGBA bytes, and pixel reads with readable failure messages.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "platform/PlatformImage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nilt::fixtures {

using Pixel = std::array<uint8_t, 4>;

inline constexpr Pixel clear{0, 0, 0, 0};
inline constexpr Pixel red{255, 0, 0, 255};
inline constexpr Pixel white{255, 255, 255, 255};

inline PlatformImage imageOf(int width, const std::vector<Pixel>& pixels)
{
    // The width must not be zero, and the list should fill whole rows: the division drops a
    // remainder, so 7 pixels at width 3 give 2 rows.
    const int height = int(pixels.size()) / width;
    QImage bitmap(width, height, workingFormat);
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap.scanLine(y), pixels.data() + std::size_t(y) * std::size_t(width), std::size_t(width) * 4);
    return PlatformImage(bitmap);
}

inline PlatformImage filled(int width, int height, Pixel pixel)
{
    return imageOf(width, std::vector<Pixel>(std::size_t(width) * std::size_t(height), pixel));
}

inline Pixel pixelAt(const PlatformImage& image, int x, int y)
{
    // The whole bitmap goes through the conversion for each pixel read, so pixelsOf suits larger
    // checks better. The coordinates are not checked and must lie inside the image.
    const QImage bitmap = toWorkingFormat(image.bitmap);
    Pixel p{};
    std::memcpy(p.data(), bitmap.constScanLine(y) + 4 * x, 4);
    return p;
}

// Every pixel, rows from the top.
inline std::vector<Pixel> pixelsOf(const PlatformImage& image)
{
    std::vector<Pixel> result;
    const QImage bitmap = toWorkingFormat(image.bitmap);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            Pixel p{};
            std::memcpy(p.data(), bitmap.constScanLine(y) + 4 * x, 4);
            result.push_back(p);
        }
    }
    return result;
}

inline std::string describe(const Pixel& p)
{
    // std::to_string takes the bytes as integers, so red prints as (255,0,0,255) and not as
    // characters.
    return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + ","
           + std::to_string(p[3]) + ")";
}

inline bool samePixels(const PlatformImage& a, const PlatformImage& b)
{
    // Sizes are compared first because the pixel lists are flat: a 2 × 3 and a 3 × 2 image of one
    // colour have equal lists.
    return a.bitmap.size() == b.bitmap.size() && pixelsOf(a) == pixelsOf(b);
}

// A pixel layer holding `image`, framed at (x, y) at the image's size.
inline ImageEditorLayer pixelLayer(const PlatformImage& image, double x = 0, double y = 0)
{
    ImageEditorLayer layer = ImageEditorLayer::make("layer", image.size);
    layer.image = image;
    layer.frame = QRectF(QPointF(x, y), image.size);
    return layer;
}

inline ImageEditorLayer groupLayer(QSizeF canvas, ImageEditorBlendMode mode = ImageEditorBlendMode::passThrough)
{
    ImageEditorLayer group = ImageEditorLayer::group("group", canvas);
    group.blendMode = mode;
    return group;
}

inline ImageEditorDocument documentOf(QSizeF canvas, std::vector<ImageEditorLayer> layers)
{
    ImageEditorDocument document;
    document.canvasSize = canvas;
    document.layers = std::move(layers);
    return document;
}

// A mask image (white where open) of `width` with one alpha per pixel.
inline PlatformImage maskOf(int width, const std::vector<uint8_t>& alphas)
{
    std::vector<Pixel> pixels;
    // White premultiplied by its alpha has that alpha in all four channels, so 128 gives (128,
    // 128, 128, 128).
    for (uint8_t a : alphas)
        pixels.push_back({a, a, a, a});
    return imageOf(width, pixels);
}

} // namespace nilt::fixtures
