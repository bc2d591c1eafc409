#pragma once

#include "pixels/PixelMath.h"
#include "platform/PlatformImage.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

// What every filter kernel shares: the premultiplied RGBA8 working buffer it
// reads, the copy it writes, and the guarded conversions from the settings'
// doubles to whole pixels.
namespace nilt::FilterKernelSupport {

// The working bitmap of an image: RGBA8888 premultiplied, rows packed
// (4 × width bytes), top row first. Nothing when the image has no bitmap.
inline std::optional<QImage> sourcePixels(const PlatformImage& image)
{
    if (!image.hasBitmap())
        return std::nullopt;
    QImage pixels = toWorkingFormat(image.bitmap);
    if (pixels.isNull())
        return std::nullopt;
    return pixels;
}

// A writable copy of the source bytes for the kernel's results.
inline QImage outputPixels(const QImage& source)
{
    QImage out = source.copy();
    return out;
}

inline PlatformImage resultImage(const PlatformImage& source, QImage pixels)
{
    return PlatformImage(source.size, std::move(pixels));
}

// A fraction in 0...1 as a byte: 255 from 1 up, 0 from 0 down (and for NaN),
// otherwise × 255 rounded half away from zero.
inline uint8_t storedByte(double v) { return PixelMath::byteFromUnit(v); }

inline double unit(uint8_t byte) { return PixelMath::unitTable()[byte]; }

// Rounded half away from zero, as a whole number of pixels in lo...hi. NaN
// gives lo. Radii come from settings multiplied by a rendering scale of up
// to 2^26; a window wider than the image reads what the image-wide window
// reads, so the cap changes no output and keeps the work bounded.
inline int roundedPixels(double value, int lo, int hi)
{
    if (!(value >= lo))
        return lo;
    if (value >= hi)
        return hi;
    return std::clamp(int(std::round(value)), lo, hi);
}

// Rec. 601 luma of premultiplied fractions: transparent counts as black.
inline double luma(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

inline double clampedColor(double v, double alpha) { return std::min(std::max(v, 0.0), alpha); }

// Bilinear sample of the four channels at a position already clamped to the
// image: x1 and y1 stop at the last column and row.
struct Sample {
    double c[4];
};

inline Sample bilinearClamped(const uint8_t* bytes, int width, int height, double sx, double sy)
{
    sx = std::clamp(std::isnan(sx) ? 0.0 : sx, 0.0, double(width - 1));
    sy = std::clamp(std::isnan(sy) ? 0.0 : sy, 0.0, double(height - 1));
    const int x0 = std::min(int(sx), width - 1);
    const int y0 = std::min(int(sy), height - 1);
    const int x1 = std::min(x0 + 1, width - 1);
    const int y1 = std::min(y0 + 1, height - 1);
    const double fx = sx - x0;
    const double fy = sy - y0;
    const uint8_t* p00 = bytes + (size_t(y0) * width + x0) * 4;
    const uint8_t* p10 = bytes + (size_t(y0) * width + x1) * 4;
    const uint8_t* p01 = bytes + (size_t(y1) * width + x0) * 4;
    const uint8_t* p11 = bytes + (size_t(y1) * width + x1) * 4;
    Sample s;
    for (int c = 0; c < 4; ++c) {
        s.c[c] = (1 - fy) * ((1 - fx) * unit(p00[c]) + fx * unit(p10[c]))
                 + fy * ((1 - fx) * unit(p01[c]) + fx * unit(p11[c]));
    }
    return s;
}

// Rows per band for the thread pool: about 16k pixels a band.
inline int bandRows(int width) { return std::max(1, (1 << 14) / std::max(1, width)); }

} // namespace nilt::FilterKernelSupport
