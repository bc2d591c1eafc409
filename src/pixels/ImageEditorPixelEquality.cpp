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

std::optional<QRect> differingPixelBounds(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size() || a.format() != b.format() || a.depth() % 8 != 0)
        return std::nullopt;
    if (a.constBits() == b.constBits())
        return QRect();
    const int pixelBytes = a.depth() / 8;
    const auto rowBytes = std::size_t(a.width()) * std::size_t(pixelBytes);
    int top = -1;
    int bottom = -1;
    int left = a.width();
    int right = -1;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        if (std::memcmp(p, q, rowBytes) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        // Only the columns outside what is known to differ are looked at.
        for (int x = 0; x < left; ++x) {
            if (std::memcmp(p + x * pixelBytes, q + x * pixelBytes, std::size_t(pixelBytes)) != 0) {
                left = x;
                break;
            }
        }
        for (int x = a.width() - 1; x > right; --x) {
            if (std::memcmp(p + x * pixelBytes, q + x * pixelBytes, std::size_t(pixelBytes)) != 0) {
                right = x;
                break;
            }
        }
    }
    if (top < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace nilt
