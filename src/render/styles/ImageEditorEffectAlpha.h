#pragma once

#include "pixels/ImageEditorLayerEffectContour.h"
#include "platform/RGBAColor.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

namespace nilt {

// One coverage byte per pixel, rows from the top. Most layer effects are a
// single colour times a coverage, so they are computed on these planes and
// coloured only when they are drawn: a quarter of the work of full RGBA.
struct EffectAlpha {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    EffectAlpha() = default;
    EffectAlpha(int w, int h) : width(w), height(h), bytes(size_t(w) * size_t(h), 0) {}

    uint8_t* row(int y) { return bytes.data() + size_t(y) * size_t(width); }
    const uint8_t* row(int y) const { return bytes.data() + size_t(y) * size_t(width); }
    uint8_t at(int x, int y) const { return bytes[size_t(y) * size_t(width) + size_t(x)]; }

    friend bool operator==(const EffectAlpha&, const EffectAlpha&) = default;
};

namespace ImageEditorEffectAlpha {

// The alpha channel of a working (premultiplied RGBA8888) bitmap.
EffectAlpha alphaOf(const QImage& image);

// Every byte times `factor` (0...1), rounded.
void scale(EffectAlpha& plane, double factor);

// The plane moved by whole pixels (x right, y down); what comes in is clear.
EffectAlpha shifted(const EffectAlpha& plane, int dx, int dy);

// The half widths, per row offset 0...n, of the area that drawing a shape
// again at every ring 1...n in 24 directions covers (each offset rounded to
// whole pixels, rows filled between their outermost offsets).
std::vector<int> ringHalfWidths(int n);

// The maximum over that area around every pixel: the shape grown by n pixels
// with its soft edges kept. n ≤ 0 returns the plane. Costs O(n) per pixel,
// where drawing the rings costs 24·n draws of the whole image.
EffectAlpha grown(const EffectAlpha& plane, int n);

// The minimum over the same area, for pixels inside `bounds`; samples outside
// `bounds` do not count (a shape drawn into a rect only erodes inside it) and
// pixels outside keep their values. n ≤ 0 returns the plane.
EffectAlpha eroded(const EffectAlpha& plane, int n, QRect bounds);

// A Gaussian blur of standard deviation `sigma` with clamped edges: the exact
// kernel for small sigmas, three box passes beyond. Nothing for sigma ≤ 0.
void blur(EffectAlpha& plane, double sigma);

// The contour curve over coverage divided by the range (clamped to
// 0.01...1). Nothing for `linear` at range 1.
void applyContour(EffectAlpha& plane, ImageEditorLayerEffectContour contour, double range);

// The effects' positional grain: each byte times (1 − amount) + n/255·amount
// for the hash byte n of the pixel's position relative to (originX, originY).
// Nothing for an amount ≤ 0; amounts above 1 act as 1.
void applyGrain(EffectAlpha& plane, double amount, int originX = 0, int originY = 0);

// a × b / 255 per pixel.
void multiply(EffectAlpha& plane, const EffectAlpha& by);

// a + b − a·b: two coverages drawn over each other.
EffectAlpha unite(const EffectAlpha& a, const EffectAlpha& b);

// a × (1 − b).
EffectAlpha subtract(const EffectAlpha& a, const EffectAlpha& b);

enum class Operation { sourceOver, multiply };

// The colour (straight RGB, its own alpha ignored) at coverage × opacity drawn
// onto a working bitmap of the plane's size.
void drawColor(QImage& canvas, const EffectAlpha& coverage, const RGBAColor& color, double opacity,
               Operation operation);

// A working bitmap of the colour at coverage × opacity.
QImage colored(const EffectAlpha& coverage, const RGBAColor& color, double opacity);

} // namespace ImageEditorEffectAlpha

} // namespace nilt
