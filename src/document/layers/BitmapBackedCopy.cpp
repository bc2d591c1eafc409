#include "document/layers/BitmapBackedCopy.h"

#include "pixels/ImageEditorImageProcessing.h"

namespace nilt {

PlatformImage bitmapBackedCopy(const PlatformImage& image)
{
    const QSizeF size = image.size.width() > 0 && image.size.height() > 0 ? image.size : QSizeF(1, 1);
    if (auto copy = ImageEditorImageProcessing::redrawnImage(image, size, size))
        return std::move(*copy);
    return image;
}

} // namespace nilt
