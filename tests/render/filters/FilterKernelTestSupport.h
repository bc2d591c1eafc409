#pragma once

#include "render/adjustments/KernelTestSupport.h"

#include "render/filters/ImageEditorFilterDispatch.h"
#include "render/filters/ImageEditorFilterKernels.h"

#include <gtest/gtest.h>

#include <functional>

namespace nilt::test {

namespace K = ImageEditorFilterKernels;
using F = ImageEditorFilter;
using S = ImageEditorFilterSettings;

inline PlatformImage uniformImage(int width, int height, Pixel pixel)
{
    return platformImageOf(width, std::vector<Pixel>(size_t(width) * height, pixel));
}

// An image from a function of the position.
inline PlatformImage imageFrom(int width, int height, const std::function<Pixel(int, int)>& pixel)
{
    std::vector<Pixel> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(pixel(x, y));
    }
    return platformImageOf(width, pixels);
}

inline Pixel at(const std::optional<PlatformImage>& image, int x, int y)
{
    EXPECT_TRUE(image && image->hasBitmap());
    return pixelAt(image->bitmap, x, y);
}

// The result is the very object passed in (shared bitmap, same size).
inline bool isSameObject(const std::optional<PlatformImage>& result, const PlatformImage& input)
{
    return result && *result == input;
}

inline bool samePixels(const std::optional<PlatformImage>& result, const PlatformImage& input)
{
    return result && result->bitmap.size() == input.bitmap.size() && pixelsOf(result->bitmap) == pixelsOf(input.bitmap);
}

// A fraction written back the kernels' way.
inline int byteOf(double v) { return v >= 1 ? 255 : v <= 0 ? 0 : int(std::round(v * 255)); }

} // namespace nilt::test
