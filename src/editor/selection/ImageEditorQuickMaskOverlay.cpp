#include "editor/selection/ImageEditorQuickMaskOverlay.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "platform/LargeImageBuffer.h"
#include "platform/ParallelRows.h"
#include "platform/PixelWorkCount.h"
#include "platform/StraightAlpha.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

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
    countPixelsWorked(qint64(inside.width()) * inside.height());
    const double clampedOpacity = look.opacity < 1 ? std::max(look.opacity, 0.0) : 1.0; // NaN gives 1
    // One alpha per mask byte value.
    std::array<uchar, 256> alphaFor{};
    for (int value = 0; value < 256; ++value) {
        const int coverage = look.target == ImageEditorQuickMaskOverlayTarget::selectedAreas ? value : 255 - value;
        alphaFor[value] = uchar(std::round(coverage * clampedOpacity));
    }
    // The colour is the same everywhere, so a pixel hangs on its mask byte
    // alone: each of the 256 is made once, straight then premultiplied as a
    // row of them would be, and the rows are a lookup. Nothing is allocated
    // in the rows, so a redraw in place cannot fail half done. A whole large
    // canvas's overlay, tens of megabytes first touched, is drawn in bands
    // on the helpers rather than by the window's thread alone.
    std::array<std::uint32_t, 256> pixelFor{};
    {
        std::array<uchar, 256 * 4> straight{};
        for (int value = 0; value < 256; ++value) {
            uchar* pixel = straight.data() + std::size_t(value) * 4;
            pixel[0] = uchar(colorByte(look.color.red));
            pixel[1] = uchar(colorByte(look.color.green));
            pixel[2] = uchar(colorByte(look.color.blue));
            pixel[3] = alphaFor[std::size_t(value)];
        }
        premultiplyRowRgba8(straight.data(), straight.data(), 256);
        std::memcpy(pixelFor.data(), straight.data(), straight.size());
    }
    const int width = inside.width();
    uchar* const bits = overlay.bits();
    const qsizetype stride = overlay.bytesPerLine();
    parallelRows(inside.height(), 64, [&](int first, int end) {
        for (int y = inside.top() + first; y < inside.top() + end; ++y) {
            const std::uint8_t* maskRow = mask.alpha.data() + std::size_t(y) * std::size_t(mask.width) + inside.left();
            uchar* row = bits + qsizetype(y) * stride + qsizetype(inside.left()) * 4;
            for (int x = 0; x < width; ++x)
                std::memcpy(row + std::size_t(x) * 4, &pixelFor[maskRow[x]], 4);
        }
    });
}

std::optional<PlatformImage> quickMaskOverlayImage(const RGBAColor& color, ImageEditorQuickMaskOverlayTarget target,
                                                   double canvasWidth, double canvasHeight, double opacity,
                                                   const ImageEditorSelection& selection)
{
    const QSizeF canvasSize(canvasWidth, canvasHeight);
    const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(selection, canvasSize);
    if (!mask || !mask->isWellFormed())
        return std::nullopt;
    // Every row is drawn. An overlay is replaced by one made afresh (after
    // the mask's first stroke, a change of look), so its memory goes back
    // when it goes rather than stay resident, a canvas's worth, as a spare.
    QImage bitmap = largeImage(QSize(int(mask->width), int(mask->height)), workingFormat, LargeBufferReuse::returned);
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
    // Made again after every stroke: as the overlay's, its memory goes back.
    PlatformImage image = opaqueGrayImage(mask->width, mask->height, mask->alpha.span(),
                                          QSizeF(canvasWidth, canvasHeight), LargeBufferReuse::returned);
    if (!image.hasBitmap())
        return std::nullopt;
    return image;
}

} // namespace nilt
