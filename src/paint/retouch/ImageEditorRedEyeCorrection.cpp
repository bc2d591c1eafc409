#include "paint/retouch/ImageEditorRedEyeCorrection.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Half away from zero, as the pixel mapping rounds.
qint64 roundedAway(double value) { return qint64(std::round(value)); }

} // namespace

std::optional<PlatformImage> redEyeCorrected(const PlatformImage& image, QPointF center, double radius, double strength)
{
    if (!image.hasBitmap())
        return std::nullopt;
    // The detach copies the pixels once; the result never shares them with
    // the input.
    QImage bitmap = toWorkingFormat(image.bitmap).copy();
    if (bitmap.isNull() || bitmap.format() != QImage::Format_RGBA8888_Premultiplied)
        return std::nullopt;
    const qint64 width = bitmap.width();
    const qint64 height = bitmap.height();
    const double pointWidth = image.size.width();
    const double pointHeight = image.size.height();
    const double sx = double(width) / (std::isfinite(pointWidth) ? std::max(pointWidth, 1.0) : 1.0);
    const double sy = double(height) / (std::isfinite(pointHeight) ? std::max(pointHeight, 1.0) : 1.0);

    // A centre or radius that is not a number never reaches an integer
    // conversion: the centre falls to the top-left pixel, the radius to 1.
    const auto pixel = [](double value, qint64 upper) {
        if (std::isnan(value))
            return qint64(0);
        return roundedAway(std::clamp(value, 0.0, double(upper)));
    };
    const qint64 cx = pixel(center.x() * sx, width - 1);
    const qint64 cy = pixel(center.y() * sy, height - 1);
    // No disc reaches further than the image's diagonal, so a larger radius
    // is capped there before it is squared.
    const double reach = double(width + height);
    const double scaledRadius = radius * sx;
    const qint64 r = std::isnan(scaledRadius) ? 1 : std::max<qint64>(roundedAway(std::min(scaledRadius, reach)), 1);
    const double s = std::isnan(strength) ? 0 : std::clamp(strength, 0.0, 1.0);
    const double rSquared = double(r) * double(r);

    if (s > 0) {
        for (qint64 y = std::max<qint64>(cy - r, 0); y <= std::min(cy + r, height - 1); ++y) {
            uchar* row = bitmap.scanLine(int(y));
            const double dy = double(y - cy);
            for (qint64 x = std::max<qint64>(cx - r, 0); x <= std::min(cx + r, width - 1); ++x) {
                const double dx = double(x - cx);
                const double n = dx * dx + dy * dy;
                if (n > rSquared)
                    continue;
                uchar* p = row + x * 4;
                const double red = p[0];
                const double green = p[1];
                const double blue = p[2];
                // Strict, on the stored (premultiplied) bytes.
                if (!(red > 1.15 * green && red > 1.15 * blue))
                    continue;
                const double weight = s * (1 - std::sqrt(n / rSquared));
                const double corrected = red + ((green + blue) / 2 - red) * weight;
                p[0] = uchar(std::clamp<qint64>(roundedAway(corrected), 0, 255));
            }
        }
    }
    return PlatformImage(image.size, std::move(bitmap));
}

} // namespace nilt
