/*
 * Reads the alpha of images as selection masks and compares two images by the masks they give.
 */
#include "document/ImageEditorAlphaChannelMasks.h"

#include "document/selection/ImageEditorSelectionCombining.h"

#include <limits>

namespace nilt {

std::optional<ImageEditorSelectionMask> maskFromImageAlpha(qint64 width, qint64 height, const PlatformImage& image)
{
    // The range is checked before the casts: a width of 4294967297 would otherwise typically
    // narrow to 1 and pass as a tiny mask.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max()
        || height > std::numeric_limits<int>::max())
        return std::nullopt;
    return fromImagePixels(image, QSize(int(width), int(height)), false);
}

bool maskImagesMatch(const PlatformImage& candidate, const PlatformImage& existing)
{
    if (candidate.size != existing.size)
        return false;
    const std::optional<QSize> pixels = pixelSizeForPoints(existing.size);
    if (!pixels)
        return false;
    const auto a = maskFromImageAlpha(pixels->width(), pixels->height(), candidate);
    const auto b = maskFromImageAlpha(pixels->width(), pixels->height(), existing);
    // Two images that both fail to read do not match, so a failure is not taken for an unchanged
    // mask.
    return a && b && *a == *b;
}

} // namespace nilt
