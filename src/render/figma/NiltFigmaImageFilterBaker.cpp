/*
 * Takes each visible pixel back to straight colour, adjusts it in doubles and stores it multiplied
 * by its alpha again. Exposure and contrast come first, then saturation, temperature and tint, and
 * last the shadow and highlight steps, whose strength depends on the brightness the earlier steps
 * left. Nothing is clamped until the final store, so a value pushed above 1 can still be pulled
 * back by a later step.
 */
#include "render/figma/NiltFigmaImageFilterBaker.h"

#include "pixels/PixelMath.h"
#include "platform/ParallelRows.h"

#include <algorithm>
#include <cmath>

namespace nilt::NiltFigmaImageFilterBaker {

namespace {

// The tone step of shadows or highlights on one channel.
inline double toned(double x, double strength, double weight)
{
    // A positive strength closes part of the gap to 1, a negative one scales towards 0. With x 0.4
    // and weight 1, strength 1 gives 0.4 + 0.6 × 0.65 = 0.79 and strength -1 gives 0.4 × 0.35 =
    // 0.14.
    const double k = strength * weight * 0.65;
    return strength >= 0 ? x + (1 - x) * k : x * (1 + k);
}

inline double smoothStep(double value, double offset)
{
    const double t = std::clamp((value - offset) / 0.6, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

PlatformImage bake(const NiltFigmaPlanImageFilters& filters, const PlatformImage& image)
{
    if (filters.exposure == 0 && filters.contrast == 0 && filters.saturation == 0 && filters.temperature == 0
        && filters.tint == 0 && filters.highlights == 0 && filters.shadows == 0)
        return image;
    if (!image.hasBitmap())
        return image;
    QImage bitmap = toWorkingFormat(image.bitmap);
    if (bitmap.isNull())
        return image;
    bitmap.detach();

    const double f = std::exp2(2 * filters.exposure);
    const double c = filters.contrast + 1;
    const double s = filters.saturation + 1;
    const double temperature = filters.temperature;
    const double tint = filters.tint;
    const double shadows = filters.shadows;
    const double highlights = filters.highlights;
    const int width = bitmap.width();
    uint8_t* bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    parallelRows(bitmap.height(), std::max(1, (1 << 14) / width), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            uint8_t* p = bits + y * stride;
            for (int x = 0; x < width; ++x, p += 4) {
                // Also keeps the division by a below from dividing by zero.
                if (p[3] == 0)
                    continue;
                const double a = p[3] / 255.0;
                double rgb[3];
                for (int i = 0; i < 3; ++i)
                    rgb[i] = c * (p[i] / 255.0 / a * f - 0.5) + 0.5;
                const double m = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
                double out[3] = {
                    s * (rgb[0] - m) + m + 0.12 * temperature + 0.06 * tint,
                    s * (rgb[1] - m) + m - 0.1 * tint,
                    s * (rgb[2] - m) + m - 0.12 * temperature + 0.06 * tint,
                };
                // Both weights come from this one brightness, so the three channels share them. At
                // m2 = 0.35 the shadows weigh 0.5 and the highlights 0.
                const double m2 = 0.2126 * out[0] + 0.7152 * out[1] + 0.0722 * out[2];
                const double ws = 1 - smoothStep(m2, 0.05);
                const double wh = smoothStep(m2, 0.35);
                for (int i = 0; i < 3; ++i) {
                    const double v = toned(toned(out[i], shadows, ws), highlights, wh) * a;
                    // Clamped to 0...1, not to alpha: a brightened channel may
                    // end above its alpha byte.
                    p[i] = v <= 0 ? 0 : PixelMath::byteFromScaled(std::min(v, 1.0) * 255);
                }
            }
        }
    });
    return PlatformImage(image.size, std::move(bitmap));
}

} // namespace nilt::NiltFigmaImageFilterBaker
