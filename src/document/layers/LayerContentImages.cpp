#include "document/layers/LayerContentImages.h"

#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorSelectionMaskImages.h"

namespace nilt {

PlatformImage makeFilledImage(const RGBAColor& color, QSizeF size)
{
    if (auto image = ImageEditorImageProcessing::filledImage(color, size))
        return std::move(*image);
    return PlatformImage(size, QImage());
}

PlatformImage makeWhiteImage(QSizeF size)
{
    PlatformImage white = makeFilledImage(RGBAColor::white(), size);
    // A new mask's, mostly: a stroke on it writes it in place only where it
    // is known grayscale, which one filled whole with white is without
    // reading it.
    if (QSizeF(white.bitmap.size()) == size)
        noteGrayscaleBitmap(white.bitmap);
    return white;
}

PlatformImage makeClearImage(QSizeF size)
{
    // Made as it comes, zeroed, without a painter: painting nothing would
    // still count as a write, and the bitmap would no longer be known clear.
    if (size.width() > 0 && size.height() > 0) {
        if (auto image = makeWorkingImage(size))
            return std::move(*image);
    }
    return PlatformImage(size, QImage());
}

} // namespace nilt
