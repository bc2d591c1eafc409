/*
 * Tells whether an image already holds a working bitmap of its own point size, and redraws it into
 * one when it does not.
 */
#include "document/layers/BitmapBackedCopy.h"

#include "pixels/ImageEditorImageProcessing.h"

#include <QColorSpace>

namespace nilt {

bool hasBitmapBackedBytes(const PlatformImage& image)
{
    // The sides are tested before the conversion to pixels, and a conversion without a result
    // equals no bitmap size, so it answers false.
    return image.hasBitmap() && image.bitmap.format() == workingFormat && image.bitmap.devicePixelRatio() == 1
           && image.size.width() > 0 && image.size.height() > 0
           && pixelSizeForPoints(image.size) == std::optional<QSize>(image.bitmap.size());
}

PlatformImage bitmapBackedCopy(const PlatformImage& image)
{
    // A redraw leaves the colour space behind, so a tagged bitmap is redrawn.
    if (hasBitmapBackedBytes(image) && !image.bitmap.colorSpace().isValid())
        return image;
    const QSizeF size = image.size.width() > 0 && image.size.height() > 0 ? image.size : QSizeF(1, 1);
    if (auto copy = ImageEditorImageProcessing::redrawnImage(image, size, size))
        return std::move(*copy);
    // Reached when the redraw fails, so a caller cannot assume the result passes
    // hasBitmapBackedBytes.
    return image;
}

} // namespace nilt
