/*
 * Three pixel filters of one shape: they read the source bytes, prepare an output image and let
 * parallelRows fill bands of its rows. Emboss and edge finding turn each pixel into a grey made
 * from the luma of neighbours, so they sample the source while writing a separate image; the
 * vignette scales each pixel on its own. Colours are premultiplied, which is why the greys are
 * capped at the pixel's alpha. The two reach functions give the sample distance of the grey
 * filters and have to use the same roundedPixels arguments as the filters do.
 */
#include "platform/ParallelRows.h"
#include "render/filters/ImageEditorFilterKernelSupport.h"
#include "render/filters/ImageEditorFilterKernels.h"

#include <numbers>

namespace nilt::ImageEditorFilterKernels {

using namespace FilterKernelSupport;

namespace {

double lumaAt(const uint8_t* bytes, int width, int x, int y)
{
    // Expects tightly packed rows and does no bounds check, so callers clamp x and y first. The
    // cast to size_t comes before the multiplication, which keeps large images from overflowing
    // int.
    const uint8_t* p = bytes + (size_t(y) * width + x) * 4;
    return luma(unit(p[0]), unit(p[1]), unit(p[2]));
}

// Luma of the bilinear blend at a position clamped to the image.
double interpolatedLuma(const uint8_t* bytes, int width, int height, double sx, double sy)
{
    const Sample s = bilinearClamped(bytes, width, height, sx, sy);
    return luma(s.c[0], s.c[1], s.c[2]);
}

// Writes grey g into the colour channels, alpha as it was.
inline void setGrey(uint8_t* p, double g)
{
    const uint8_t v = storedByte(g);
    p[0] = p[1] = p[2] = v;
}

} // namespace

// The tests ask whether angle and height are set, not what they hold, so an explicit angle equal
// to the default still counts as off the grid and gives no reach.
std::optional<int> embossReach(const Settings& settings, QSize pixels)
{
    const Settings n = normalized(settings);
    // Off the grid the samples sit between pixels, at positions whose
    // rounding depends on where the image starts.
    if (n.embossAngleDegrees || n.embossHeight)
        return std::nullopt;
    return roundedPixels(n.renderingScale, 1, std::max(pixels.width(), pixels.height()));
}

int findEdgesReach(double renderingScale, QSize pixels)
{
    return roundedPixels(renderingScale, 1, std::max(pixels.width(), pixels.height()));
}

Result applyEmboss(const PlatformImage& image, const Settings& settings, double t)
{
    const Settings n = normalized(settings);
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    const int width = source->width();
    const int height = source->height();
    const double k = 2.6 * t + 1.2;
    const double rs = n.renderingScale;
    const bool grid = !n.embossAngleDegrees && !n.embossHeight;
    const int d = roundedPixels(rs, 1, std::max(width, height));
    // Without a set angle the direction is 135 degrees, here in radians.
    const double theta = n.embossAngleDegrees ? *n.embossAngleDegrees * std::numbers::pi / 180 : 2.356194490192345;
    // Past the image's extent every sample clamps to the border anyway.
    const double h = std::min(n.embossHeight.value_or(3) * rs, double(width + height));
    const double dx = std::cos(theta) * h;
    // Rows grow downwards, so the sine is negated to keep angles counterclockwise: 90 degrees
    // gives dy = -h, towards the top.
    const double dy = -std::sin(theta) * h;

    QImage out = outputPixels(*source);
    const uint8_t* in = source->constBits();
    // QImage::bits() detaches shared data, so it is called once here, before the bands start
    // writing through the pointer.
    uint8_t* bytes = out.bits();
    parallelRows(height, bandRows(width), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            uint8_t* p = bytes + size_t(y) * width * 4;
            for (int x = 0; x < width; ++x, p += 4) {
                // Alpha is read from the output image, so outputPixels has to hand back the
                // source's alpha already in place.
                const double a = unit(p[3]);
                if (grid) {
                    const double la = lumaAt(in, width, std::max(0, x - d), std::max(0, y - d));
                    const double lb = lumaAt(in, width, std::min(width - 1, x + d), std::min(height - 1, y + d));
                    setGrey(p, std::min(std::max(0.5 * a + (lb - la) * k, 0.0), a));
                } else {
                    const double l1 = interpolatedLuma(in, width, height, x + dx, y + dy);
                    const double l2 = interpolatedLuma(in, width, height, x - dx, y - dy);
                    const double v = 0.5 * a + (l1 - l2) * k;
                    setGrey(p, std::min(std::max(std::min(v, 1.0), 0.0), a));
                }
            }
        }
    });
    return resultImage(image, std::move(out));
}

Result applyFindEdges(const PlatformImage& image, double t, double renderingScale)
{
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    const int width = source->width();
    const int height = source->height();
    const double q = 3.4 * t + 1.2;
    // Same arguments as in findEdgesReach; a change to one needs the same change in the other.
    const int e = roundedPixels(renderingScale, 1, std::max(width, height));

    QImage out = outputPixels(*source);
    const uint8_t* in = source->constBits();
    uint8_t* bytes = out.bits();
    parallelRows(height, bandRows(width), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const int ya = std::max(0, y - e);
            const int yb = std::min(height - 1, y + e);
            uint8_t* p = bytes + size_t(y) * width * 4;
            for (int x = 0; x < width; ++x, p += 4) {
                const int xa = std::max(0, x - e);
                const int xb = std::min(width - 1, x + e);
                auto L = [&](int sx, int sy) { return lumaAt(in, width, sx, sy); };
                // Sobel weights 1, 2, 1 on the columns and rows e pixels away. At the border the
                // far sample falls back to the edge pixel.
                const double gx = L(xb, ya) + 2 * L(xb, y) + L(xb, yb) - L(xa, ya) - 2 * L(xa, y) - L(xa, yb);
                const double gy = L(xa, yb) + 2 * L(x, yb) + L(xb, yb) - L(xa, ya) - 2 * L(x, ya) - L(xb, ya);
                const double s = std::hypot(gx, gy);
                const double a = unit(p[3]);
                // Flat areas turn white and edges dark. At t = 0, q is 1.2: a vertical edge with a
                // luma step of 0.1 gives gx = 0.4 and s * q = 0.48, so an opaque pixel becomes
                // 0.52.
                const double g = (1 - std::min(s * q, 1.0)) * a;
                setGrey(p, std::min(std::clamp(g, 0.0, 1.0), a));
            }
        }
    });
    return resultImage(image, std::move(out));
}

Result applyVignette(const PlatformImage& image, const Settings& settings, double t)
{
    const Settings n = normalized(settings);
    // An unset amount follows t and darkens, down to -85 at t = 1; a positive amount brightens.
    const double amount = n.vignetteAmountPercent.value_or(-85 * t);
    if (std::abs(amount) <= 0.000001)
        return image;
    const double m = n.vignetteMidpoint.value_or(0.28);
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    const int width = source->width();
    const int height = source->height();
    // The centre lies between the outer pixel centres: a width of 101 gives 50. Tiny sizes use
    // 0.5, and the radius below is at least 1, so the division never meets zero.
    const double cx = width >= 3 ? (width - 1) / 2.0 : 0.5;
    const double cy = height >= 3 ? (height - 1) / 2.0 : 0.5;
    const double rx = std::max(1.0, cx);
    const double ry = std::max(1.0, cy);

    QImage out = outputPixels(*source);
    uint8_t* bytes = out.bits();
    parallelRows(height, bandRows(width), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const double ny = (y - cy) / ry;
            uint8_t* p = bytes + size_t(y) * width * 4;
            for (int x = 0; x < width; ++x, p += 4) {
                const double nx = (x - cx) / rx;
                // Dividing by the square root of 2 puts the corners at 1 and the middle of each
                // side near 0.71, whatever the aspect ratio.
                const double d = std::min(std::sqrt(nx * nx + ny * ny) / std::numbers::sqrt2, 1.0);
                // Nothing changes up to the midpoint. With m = 0.28, a distance of 0.64 gives f =
                // 0.5; at an amount of -85 that makes K about 0.76, and 0.15 in the corners.
                const double f = std::min(std::max((d - m) / (1 - m), 0.0), 1.0);
                const double K = 1 + std::pow(f, 1.8) * amount / 100;
                const double a = unit(p[3]);
                for (int c = 0; c < 3; ++c)
                    p[c] = storedByte(clampedColor(unit(p[c]) * K, a));
            }
        }
    });
    return resultImage(image, std::move(out));
}

} // namespace nilt::ImageEditorFilterKernels
