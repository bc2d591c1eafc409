/*
 * Mixes a processed bitmap into a copy of its base, with the blend mode turned into a template
 * argument before the loops start. blendProcessedImage checks the sizes, brings the mask to the
 * base's pixel size, tabulates one weight per mask alpha byte and hands bands of rows to blendRow.
 * The bands share the table, the mask and the processed bitmap for reading and write separate rows
 * of the result, so they need no locking.
 */
#include "render/filters/ImageEditorFilterBlend.h"

#include "pixels/PixelMath.h"
#include "platform/ParallelRows.h"
#include "render/ImageEditorBlendModeMath.h"
#include "render/ImageEditorDissolvePattern.h"
#include "render/ImageEditorImageBlend.h"

#include <array>

namespace nilt {

namespace {

using M = ImageEditorBlendMode;

// b + (p − b) × t, rounded and clamped.
inline uint8_t interpolated(uint8_t b, double p, double t) { return PixelMath::byteFromScaled(b + (p - b) * t); }

template <ImageEditorBlendMode Mode>
void blendRow(uint8_t* out, const uint8_t* processed, const uint8_t* coverage, const std::array<double, 256>& weight,
              int width, int y)
{
    const double* straight = PixelMath::straightTable();
    const double* unit = PixelMath::unitTable().data();
    for (int x = 0; x < width; ++x, out += 4, processed += 4) {
        // The mask counts through its alpha byte alone. Without a mask the index is 255, whose
        // weight is the opacity itself.
        double t = weight[coverage ? coverage[4 * x + 3] : 255];
        if (t <= 0)
            continue;
        if constexpr (Mode == M::dissolve) {
            // Full weight replaces every pixel, as layer dissolve does: the
            // pattern reaches 1 on some pixels, which `t <= value` would skip.
            if (t < 1 && t <= dissolveValue(uint64_t(x), uint64_t(y)))
                continue;
            t = 1;
        }
        if constexpr (Mode == M::normal || Mode == M::dissolve) {
            for (int c = 0; c < 4; ++c)
                out[c] = interpolated(out[c], processed[c], t);
        } else {
            // Both colours are read in full before out is written, because the formula takes all
            // three channels at once and must not see a red that is already blended.
            const int baseAlpha = out[3];
            const int processedAlpha = processed[3];
            const double ab = unit[baseAlpha];
            const BlendRGB base{straight[baseAlpha * 256 + out[0]], straight[baseAlpha * 256 + out[1]],
                                straight[baseAlpha * 256 + out[2]]};
            const BlendRGB top{straight[processedAlpha * 256 + processed[0]],
                               straight[processedAlpha * 256 + processed[1]],
                               straight[processedAlpha * 256 + processed[2]]};
            const BlendRGB blended = BlendFormula::pixel<Mode>(base, top);
            // The formula gives a straight colour, so it is premultiplied by the base's alpha
            // before mixing. With base alpha 128, a red byte of 100, a blended red of 0.5 and t =
            // 0.5, the target is 64 and the stored byte 82.
            out[0] = interpolated(out[0], blended.red * ab * 255, t);
            out[1] = interpolated(out[1], blended.green * ab * 255, t);
            out[2] = interpolated(out[2], blended.blue * ab * 255, t);
            out[3] = interpolated(out[3], ab * 255, t);
        }
    }
}

} // namespace

std::optional<PlatformImage> blendProcessedImage(const PlatformImage& base, const PlatformImage& processed,
                                                 const std::optional<PlatformImage>& mask, ImageEditorBlendMode mode,
                                                 double opacity)
{
    if (!base.hasBitmap() || !processed.hasBitmap() || base.bitmap.size() != processed.bitmap.size())
        return std::nullopt;
    const QSize pixels = base.bitmap.size();
    std::optional<QImage> coverage;
    if (mask) {
        coverage = premultipliedBitmap(*mask, pixels, QSizeF(pixels));
        if (!coverage)
            return std::nullopt;
    }
    QImage result = toWorkingFormat(base.bitmap);
    // Detached here, and the pointer taken once below, so that no band triggers a copy of the
    // shared pixels while others write.
    result.detach();
    const QImage top = toWorkingFormat(processed.bitmap);

    // The weight of every coverage byte, computed as (m / 255) × opacity.
    std::array<double, 256> weight{};
    for (int m = 0; m < 256; ++m)
        weight[size_t(m)] = m / 255.0 * opacity;

    uint8_t* bits = result.bits();
    const qsizetype stride = result.bytesPerLine();
    const int width = pixels.width();
    visitBlendMode(mode, [&]<ImageEditorBlendMode Mode>() {
        // A band holds about 16384 pixels: 16 rows at a width of 1000, and one row once the width
        // exceeds 16384.
        parallelRows(pixels.height(), std::max(1, (1 << 14) / width), [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                blendRow<Mode>(bits + y * stride, top.constScanLine(y), coverage ? coverage->constScanLine(y) : nullptr,
                               weight, width, y);
            }
        });
    });
    return PlatformImage(base.size, std::move(result));
}

} // namespace nilt
