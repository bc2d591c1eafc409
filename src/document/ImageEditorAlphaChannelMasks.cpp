#include "document/ImageEditorAlphaChannelMasks.h"

#include "document/selection/ImageEditorSelectionCombining.h"

#include <limits>

namespace nilt {

std::optional<ImageEditorSelectionMask> maskFromImageAlpha(qint64 width, qint64 height, const PlatformImage& image)
{
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max()
        || height > std::numeric_limits<int>::max())
        return std::nullopt;
    return fromImagePixels(image, QSize(int(width), int(height)), false);
}

} // namespace nilt
