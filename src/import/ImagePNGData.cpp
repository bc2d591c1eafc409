#include "import/ImagePNGData.h"

#include "platform/ImageCodecs.h"

namespace nilt {

std::optional<QByteArray> pngData(const PlatformImage& image)
{
    if (!image.hasBitmap())
        return std::nullopt;
    // The codec writes one pixel a point and straight alpha that decodes
    // back to the same premultiplied bytes, so equal bitmaps give equal
    // bytes and a round trip is exact.
    auto encoded = ImageCodecs::encode(image.bitmap, ImageFileFormat::png);
    if (!encoded)
        return std::nullopt;
    return std::move(*encoded);
}

} // namespace nilt
