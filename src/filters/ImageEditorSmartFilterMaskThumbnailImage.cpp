/*
 * Samples a mask's alpha bytes into a small opaque grey square, one source pixel for each target
 * pixel.
 */
#include "filters/ImageEditorSmartFilterMaskThumbnailImage.h"

#include "document/ImageEditorSelectionMask.h"
#include "platform/WorkingFormat.h"

#include <QImage>

#include <algorithm>

namespace nilt {

std::optional<PlatformImage> smartFilterMaskThumbnailImage(const ImageEditorSelectionMask& mask, int side)
{
    if (side < 1 || !mask.isWellFormed())
        return std::nullopt;
    // The shorter side spans the square; the longer one is cropped evenly.
    const double scale = double(std::min(mask.width, mask.height)) / double(side);
    const double left = (double(mask.width) - scale * side) / 2;
    const double top = (double(mask.height) - scale * side) / 2;
    QImage bitmap(side, side, workingFormat);
    const std::uint8_t* alpha = mask.alpha.data();
    for (int y = 0; y < side; ++y) {
        // Samples at pixel centres. A 300 by 100 mask at side 50 has scale 2, left 100 and top 0,
        // so x runs from column 101 to 199. The clamp keeps rounding from reading past the edge.
        const qint64 sy = std::clamp(qint64(top + (y + 0.5) * scale), qint64(0), mask.height - 1);
        auto* row = bitmap.scanLine(y);
        for (int x = 0; x < side; ++x) {
            const qint64 sx = std::clamp(qint64(left + (x + 0.5) * scale), qint64(0), mask.width - 1);
            const std::uint8_t value = alpha[sy * mask.width + sx];
            // The three colour bytes are equal, so their order in the pixel does not matter.
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = value;
            row[x * 4 + 3] = 255;
        }
    }
    return PlatformImage(bitmap);
}

} // namespace nilt
