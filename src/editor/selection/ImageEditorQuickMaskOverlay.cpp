#include "editor/selection/ImageEditorQuickMaskOverlay.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "platform/StraightAlpha.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nilt {
namespace {

int colorByte(double component)
{
    if (!std::isfinite(component))
        return 0;
    return int(std::clamp(std::round(component * 255.0), 0.0, 255.0));
}

} // namespace

void redrawQuickMaskOverlay(QImage& overlay, const ImageEditorQuickMaskOverlayLook& look,
                            const ImageEditorSelectionMask& mask, const QRect& rect)
{
    const QRect inside = rect.intersected(overlay.rect());
    if (inside.isEmpty() || !mask.isWellFormed() || mask.width != overlay.width() || mask.height != overlay.height())
        return;
    const double clampedOpacity = look.opacity < 1 ? std::max(look.opacity, 0.0) : 1.0; // NaN gives 1
    // One alpha per mask byte value, so the row loop is a lookup.
    std::array<uchar, 256> alphaFor{};
    for (int value = 0; value < 256; ++value) {
        const int coverage = look.target == ImageEditorQuickMaskOverlayTarget::selectedAreas ? value : 255 - value;
        alphaFor[value] = uchar(std::round(coverage * clampedOpacity));
    }
    const uchar red = uchar(colorByte(look.color.red));
    const uchar green = uchar(colorByte(look.color.green));
    const uchar blue = uchar(colorByte(look.color.blue));
    const int width = inside.width();
    // Straight in the row itself, then premultiplied where it lies: nothing
    // is allocated, so a redraw in place cannot fail half done.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const std::uint8_t* maskRow = mask.alpha.data() + std::size_t(y) * std::size_t(mask.width) + inside.left();
        uchar* row = overlay.scanLine(y) + std::size_t(inside.left()) * 4;
        for (int x = 0; x < width; ++x) {
            uchar* pixel = row + std::size_t(x) * 4;
            pixel[0] = red;
            pixel[1] = green;
            pixel[2] = blue;
            pixel[3] = alphaFor[maskRow[x]];
        }
        premultiplyRowRgba8(row, row, width);
    }
}

std::optional<PlatformImage> quickMaskOverlayImage(const RGBAColor& color, ImageEditorQuickMaskOverlayTarget target,
                                                   double canvasWidth, double canvasHeight, double opacity,
                                                   const ImageEditorSelection& selection)
{
    const QSizeF canvasSize(canvasWidth, canvasHeight);
    const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(selection, canvasSize);
    if (!mask || !mask->isWellFormed())
        return std::nullopt;
    QImage bitmap(int(mask->width), int(mask->height), workingFormat);
    if (bitmap.isNull())
        return std::nullopt;
    redrawQuickMaskOverlay(bitmap, {color, target, opacity}, *mask, bitmap.rect());
    return PlatformImage(canvasSize, std::move(bitmap));
}

std::optional<PlatformImage> quickMaskGrayscaleImage(const ImageEditorSelection& selection, bool inverted,
                                                     double canvasWidth, double canvasHeight)
{
    std::optional<ImageEditorSelectionMask> mask = rasterizedMask(selection, QSizeF(canvasWidth, canvasHeight));
    if (!mask || !mask->isWellFormed())
        return std::nullopt;
    if (inverted) {
        std::uint8_t* bytes = mask->alpha.mutableData();
        for (std::size_t i = 0; i < mask->alpha.size(); ++i)
            bytes[i] = std::uint8_t(255 - bytes[i]);
    }
    PlatformImage image =
        opaqueGrayImage(mask->width, mask->height, mask->alpha.span(), QSizeF(canvasWidth, canvasHeight));
    if (!image.hasBitmap())
        return std::nullopt;
    return image;
}

} // namespace nilt
