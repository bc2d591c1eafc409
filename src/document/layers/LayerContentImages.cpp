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

PlatformImage makeClearImage(QSizeF size) { return makeFilledImage(RGBAColor::clear(), size); }

} // namespace nilt
