#include "document/import/ImagePNGData.h"

#include "platform/ImageCodecs.h"

namespace nilt {
namespace {

// Saving a project is mostly deflating its layers. On large painted or
// photographic layers zlib level 3 takes a third of the time of the
// default level 6 for files about an eighth larger; flat artwork grows more
// in proportion but stays small, and decoding is as fast either way.
constexpr int projectPNGLevel = 3;

thread_local qint64 pngEncodesBegunHere = 0;

} // namespace

std::optional<QByteArray> pngData(const PlatformImage& image) { return pngData(image, {}); }

std::optional<QByteArray> pngData(const PlatformImage& image, const std::function<bool()>& stops)
{
    if (!image.hasBitmap())
        return std::nullopt;
    auto encoded = pngDataOrWhyNot(image.bitmap, stops);
    if (!encoded)
        return std::nullopt;
    return std::move(*encoded);
}

std::expected<QByteArray, ImageCodecError> pngDataOrWhyNot(const QImage& bitmap, const std::function<bool()>& stops)
{
    ++pngEncodesBegunHere;
    // The codec writes one pixel a point and straight alpha that decodes
    // back to the same premultiplied bytes, so equal bitmaps give equal
    // bytes and a round trip is exact.
    return ImageCodecs::encodePNG(bitmap, projectPNGLevel, stops);
}

qint64 pngEncodesOnThisThread() { return pngEncodesBegunHere; }

} // namespace nilt
