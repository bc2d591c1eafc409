/*
 * Turns a crop aspect choice into a width and height pair. Only the original case reads the canvas
 * size; the named ratios are fixed pairs and come back even for an empty canvas.
 */
#include "canvas/crop/ImageEditorCropAspectPreset.h"

#include "platform/Numeric.h"

#include <cmath>
#include <numeric>

namespace nilt {
namespace {

std::optional<QSizeF> reducedCanvasRatio(QSizeF canvasSize)
{
    const double width = canvasSize.width();
    const double height = canvasSize.height();
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0))
        return std::nullopt;
    // A side too large for qint64 gives no value here, so the whole ratio is dropped rather than
    // built from an overflowed number.
    const std::optional<qint64> w = checkedRounded<qint64>(width);
    const std::optional<qint64> h = checkedRounded<qint64>(height);
    if (!w || !h)
        return std::nullopt;
    // A canvas of 0.3 x 0.3 rounds to 0 x 0, whose gcd is 0, and the divisions below would then
    // divide by zero.
    const qint64 a = std::max<qint64>(*w, 1);
    const qint64 b = std::max<qint64>(*h, 1);
    const qint64 divisor = std::gcd(a, b);
    // For 1920 x 1080 the divisor is 120, giving 16 x 9.
    return QSizeF(double(a / divisor), double(b / divisor));
}

} // namespace

std::optional<QSizeF> ratio(ImageEditorCropAspectPreset preset, QSizeF canvasSize)
{
    switch (preset) {
    case ImageEditorCropAspectPreset::original:
        return reducedCanvasRatio(canvasSize);
    case ImageEditorCropAspectPreset::square:
        return QSizeF(1, 1);
    case ImageEditorCropAspectPreset::fourFive:
        return QSizeF(4, 5);
    case ImageEditorCropAspectPreset::fiveSeven:
        return QSizeF(5, 7);
    case ImageEditorCropAspectPreset::fourThree:
        return QSizeF(4, 3);
    case ImageEditorCropAspectPreset::threeTwo:
        return QSizeF(3, 2);
    case ImageEditorCropAspectPreset::sixteenNine:
        return QSizeF(16, 9);
    case ImageEditorCropAspectPreset::free:
        break;
    }
    return std::nullopt;
}

} // namespace nilt
