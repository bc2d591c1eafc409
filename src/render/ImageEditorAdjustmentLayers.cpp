/*
 * Mixes an adjustment into a backdrop, and puts an unedited image's alpha back after an edit. An
 * adjustment layer runs applyAdjustment on the whole backdrop, then blends the result over it in
 * normal mode when a mask or partial opacity holds it back. The transparency lock draws both
 * images at one pixel size so that their rows line up, then gives bands of rows to
 * keepTransparencyInRow, which touches only the two rows it is given and can therefore run in
 * parallel.
 */
#include "render/ImageEditorAdjustmentLayers.h"

#include "pixels/PixelMath.h"
#include "platform/ParallelRows.h"
#include "render/ImageEditorAdjustmentKernels.h"
#include "render/ImageEditorImageBlend.h"
#include "render/filters/ImageEditorFilterBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nilt {

std::optional<PlatformImage> applyAdjustmentLayer(const PlatformImage& backdrop, ImageEditorAdjustment kind,
                                                  const ImageEditorAdjustmentSettings& settings,
                                                  const std::optional<PlatformImage>& mask, double amount,
                                                  double opacity)
{
    // NaN is caught first: std::clamp would pass it on, and the test below would then take it for
    // an opacity of 0.
    const double o = std::isnan(opacity) ? 1.0 : std::clamp(opacity, 0.0, 1.0);
    if (!(o > 0))
        return backdrop;
    auto adjusted = applyAdjustment(backdrop, kind, settings, amount);
    if (!adjusted)
        return std::nullopt;
    // With no mask and full opacity nothing of the backdrop would remain, so the blend is skipped.
    if (!mask && o == 1)
        return adjusted;
    if (auto blended = blendProcessedImage(backdrop, *adjusted, mask, ImageEditorBlendMode::normal, o))
        return blended;
    return backdrop;
}

void keepTransparencyInRow(std::uint8_t* edited, const std::uint8_t* unedited, int width)
{
    std::uint8_t* e = edited;
    const std::uint8_t* u = unedited;
    for (int x = 0; x < width; ++x, e += 4, u += 4) {
        const int au = u[3];
        const int ae = e[3];
        // Tested before the erased case, so a pixel transparent in both images becomes four zero
        // bytes instead of a copy of the unedited one.
        if (au == 0) {
            std::memset(e, 0, 4);
        } else if (ae == 0) {
            std::memcpy(e, u, 4);
        } else if (au != ae) {
            // The edit's straight colour at the unedited alpha.
            for (int c = 0; c < 3; ++c) {
                // Dividing by the edit's alpha, not 0 in this branch, gives the straight colour;
                // multiplying by the old alpha premultiplies it again: 60 at alpha 120 becomes 120
                // at alpha 240.
                const double v = double(e[c]) / ae * au / 255;
                e[c] = PixelMath::byteFromScaled(std::clamp(v, 0.0, 1.0) * 255);
            }
            e[3] = std::uint8_t(au);
        }
        // Equal alphas: c / a × a / 255 × 255 rounds back to c, so the
        // edited pixel stays as it is.
    }
}

std::optional<PlatformImage> imagePreservingTransparency(const PlatformImage& edited, const PlatformImage& unedited)
{
    const QSizeF size = unedited.size;
    // Written as negated comparisons so that a NaN size is refused too.
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    const auto pixels = pixelSizeForPoints(size);
    if (!pixels)
        return std::nullopt;
    auto result = premultipliedBitmap(edited, *pixels, size);
    const auto before = premultipliedBitmap(unedited, *pixels, size);
    if (!result || !before)
        return std::nullopt;
    result->detach();

    const int width = pixels->width();
    // Taken once, before the bands start: QImage::bits() may detach, which must not happen on
    // several threads at once.
    uint8_t* bits = result->bits();
    const qsizetype stride = result->bytesPerLine();
    const uint8_t* beforeBits = before->constBits();
    const qsizetype beforeStride = before->bytesPerLine();
    // About 32,768 pixels' worth of rows: 32 rows at a width of 1,000, and at least one row
    // however wide the image.
    parallelRows(pixels->height(), std::max(1, (1 << 15) / width), [&](int first, int end) {
        for (int y = first; y < end; ++y)
            keepTransparencyInRow(bits + y * stride, beforeBits + y * beforeStride, width);
    });
    return PlatformImage(size, std::move(*result));
}

} // namespace nilt
