#include "pixels/ImageEditorPixelEquality.h"

#include <cstddef>
#include <cstring>

namespace nilt {

bool haveSamePixels(const PlatformImage& a, const PlatformImage& b)
{
    if (a == b)
        return true;
    if (a.size != b.size || a.bitmap.isNull() != b.bitmap.isNull())
        return false;
    if (a.bitmap.isNull())
        return true;
    const QImage left = toWorkingFormat(a.bitmap);
    const QImage right = toWorkingFormat(b.bitmap);
    if (left.size() != right.size())
        return false;
    const auto rowBytes = std::size_t(left.width()) * 4;
    for (int y = 0; y < left.height(); ++y) {
        if (std::memcmp(left.constScanLine(y), right.constScanLine(y), rowBytes) != 0)
            return false;
    }
    return true;
}

} // namespace nilt
