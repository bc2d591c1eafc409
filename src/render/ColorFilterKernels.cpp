/*
 * Three colour filters that work on straight (unpremultiplied) colour and leave the walk over the
 * pixels to PixelMapping. The first two compute each pixel from itself alone; sharpening also
 * reads a blurred copy of the whole picture, so it can fail before any pixel is mapped. An empty
 * optional means no result.
 */
#include "render/ColorFilterKernels.h"

#include "pixels/AdjustmentColorMath.h"
#include "pixels/GaussianBlur.h"
#include "pixels/PixelMapping.h"
#include "platform/PlatformImage.h"

#include <array>
#include <cmath>
#include <cstring>

namespace nilt {

namespace {

using AdjustmentColorMath::luma;
using AdjustmentColorMath::Rgb;

// These sum to 1, so grey has its own value as luma; the hue matrix relies on that to leave greys
// unchanged.
constexpr double lumaRed = 0.2126;
constexpr double lumaGreen = 0.7152;
constexpr double lumaBlue = 0.0722;

} // namespace

std::optional<QImage> colorControlsFiltered(const QImage& image, const ColorControls& controls)
{
    const double saturation = controls.saturation;
    const double brightness = controls.brightness;
    const double contrast = controls.contrast;
    // A control at its neutral value is skipped, so that brightness alone is
    // exactly v + brightness.
    const auto tone = [=](double v) {
        // Brightness comes before contrast, so contrast scales it too: 0.5 with brightness 0.1 and
        // contrast 2 becomes 0.6, then 0.7.
        if (brightness != 0)
            v = v + brightness;
        if (contrast != 1)
            v = (v - 0.5) * contrast + 0.5;
        return v;
    };
    // With saturation at 1 no channel depends on the others, so each is mapped alone and no luma
    // is needed.
    if (saturation == 1)
        return PixelMapping::mapStraightChannels(image, [&tone](int, double v) { return tone(v); });
    return PixelMapping::mapStraightPixels(image, [=](const Rgb& c) {
        // Saturation scales each channel's distance from luma: 0 gives grey, above 1 pushes the
        // channels further apart.
        const double l = luma(c);
        return Rgb{tone(l + (c.red - l) * saturation), tone(l + (c.green - l) * saturation),
                   tone(l + (c.blue - l) * saturation)};
    });
}

std::optional<QImage> hueAdjusted(const QImage& image, double angle)
{
    // M(θ) = G + cos θ (I − G) + sin θ Q, where every row of G is the luma
    // weights (the projection onto grey) and Q turns the chroma plane a
    // quarter: Q² = −(I − G) and QG = GQ = 0, which makes turns add up.
    const double wr = lumaRed;
    const double wg = lumaGreen;
    const double wb = lumaBlue;
    // Each row sums to zero, so this part adds nothing to a grey pixel.
    const std::array<std::array<double, 3>, 3> quarter{{
        {-wr, -wg, 1 - wb},
        {(wr * wr + wb - wb * wr) / wg, wr - wb, -(wr * (1 - wb) + wb * wb) / wg},
        {-(1 - wr), wg, wb},
    }};
    const std::array<double, 3> weights{wr, wg, wb};
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    std::array<std::array<double, 3>, 3> m{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The angle is in radians; at 0 the sine term vanishes and this is the identity.
        for (std::size_t j = 0; j < 3; ++j)
            m[i][j] = weights[j] + cosine * ((i == j ? 1 : 0) - weights[j]) + sine * quarter[i][j];
    }
    return PixelMapping::mapStraightPixels(image, [m](const Rgb& c) {
        return Rgb{m[0][0] * c.red + m[0][1] * c.green + m[0][2] * c.blue,
                   m[1][0] * c.red + m[1][1] * c.green + m[1][2] * c.blue,
                   m[2][0] * c.red + m[2][1] * c.green + m[2][2] * c.blue};
    });
}

std::optional<QImage> luminanceSharpened(const QImage& image, double sharpness, double radius)
{
    if (image.isNull())
        return std::nullopt;
    const QImage source = toWorkingFormat(image);
    // The second test catches NaN, which passes the first as non-zero. Either way the colours are
    // mapped unchanged and no blur is made.
    if (!(sharpness != 0) || !std::isfinite(sharpness))
        return PixelMapping::mapStraightPixels(source, [](const Rgb& c) { return c; });
    const auto blurred = gaussianBlurred(source, radius);
    if (!blurred)
        return std::nullopt;
    const uchar* blurBits = blurred->constBits();
    const qsizetype blurStride = blurred->bytesPerLine();
    return PixelMapping::mapRows(source, [&](const uchar* s, uchar* t, int width, int y) {
        const uchar* b = blurBits + y * blurStride;
        for (int x = 0; x < width; ++x, s += 4, t += 4, b += 4) {
            // A fully transparent pixel has no straight colour to recover, since that would divide
            // by zero alpha.
            if (s[3] == 0) {
                std::memset(t, 0, 4);
                continue;
            }
            const double alpha = s[3] / 255.0;
            const Rgb c{PixelMapping::straightValue(s[0], alpha), PixelMapping::straightValue(s[1], alpha),
                        PixelMapping::straightValue(s[2], alpha)};
            double blurredLuma = 0;
            if (b[3] != 0) {
                const double blurAlpha = b[3] / 255.0;
                blurredLuma =
                    luma(PixelMapping::straightValue(b[0], blurAlpha), PixelMapping::straightValue(b[1], blurAlpha),
                         PixelMapping::straightValue(b[2], blurAlpha));
            }
            // One shift for all three channels keeps their differences: sharpness 0.5, luma 0.6
            // and blurred luma 0.4 add 0.1 to each.
            const double delta = sharpness * (luma(c) - blurredLuma);
            t[0] = PixelMapping::premultipliedByte(c.red + delta, alpha);
            t[1] = PixelMapping::premultipliedByte(c.green + delta, alpha);
            t[2] = PixelMapping::premultipliedByte(c.blue + delta, alpha);
            t[3] = s[3];
        }
    });
}

} // namespace nilt
