#include "document/layers/LayerContentImages.h"

#include "pixels/ImageEditorImageProcessing.h"

namespace nilt {

PlatformImage makeFilledImage(const RGBAColor& color, QSizeF size)
{
    if (auto image = ImageEditorImageProcessing::filledImage(color, size))
        return std::move(*image);
    return PlatformImage(size, QImage());
}

PlatformImage makeWhiteImage(QSizeF size) { return makeFilledImage(RGBAColor::white(), size); }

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
