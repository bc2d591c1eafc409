/*
 * Turns one channel of an image, or the luma of its three colours, into selection mask bytes or an
 * opaque gray image, and gives the channels their titles and symbols. Both conversions first bring
 * the pixels into the working format of four bytes each, where a channel is a fixed byte offset.
 * The mask is drawn at the size asked for and has its extreme values snapped, while the gray image
 * takes the channel's bytes as they are.
 */
#include "editor/selection/ImageEditorChannelPreviewImages.h"

#include "platform/ImageLimits.h"
#include "platform/L10n.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <cstdint>

namespace nilt::ImageEditorChannelPreviewImages {
namespace {

// Byte offset of a component in a working (RGBA) pixel.
int componentOffset(ImageEditorChannelPreview channel)
{
    switch (channel) {
    case ImageEditorChannelPreview::red:
        return 0;
    case ImageEditorChannelPreview::green:
        return 1;
    case ImageEditorChannelPreview::blue:
        return 2;
    // The composite has no byte of its own and shares alpha's offset only to give the switch a
    // result. The mask loop uses the luma for it, and the gray view returns before asking.
    case ImageEditorChannelPreview::alpha:
    case ImageEditorChannelPreview::composite:
        break;
    }
    return 3;
}

// round(0.299 r + 0.587 g + 0.114 b) over premultiplied bytes, as tables so
// the per-pixel work is three loads and two adds. The sum of the three
// terms is evaluated in the formula's order before rounding.
struct LumaTables {
    std::array<double, 256> red{};
    std::array<double, 256> green{};
    std::array<double, 256> blue{};
    LumaTables()
    {
        for (int v = 0; v < 256; ++v) {
            red[std::size_t(v)] = 0.299 * v;
            green[std::size_t(v)] = 0.587 * v;
            blue[std::size_t(v)] = 0.114 * v;
        }
    }
};

// Values 0 and 1 give 0, 254 and 255 give 255, while 2 and 253 stay as they are.
uint8_t snappedEnds(int value)
{
    if (value < 2)
        return 0;
    if (value >= 254)
        return 255;
    return uint8_t(value);
}

} // namespace

QString localizedTitle(ImageEditorChannelPreview channel)
{
    // The case name is part of the lookup key, red giving "imageEditor.channel.red", so renaming a
    // case needs its strings renamed too.
    return L10n::string(QStringLiteral("imageEditor.channel.") + toString(channel));
}

QString symbolName(ImageEditorChannelPreview channel)
{
    switch (channel) {
    case ImageEditorChannelPreview::composite:
        return QStringLiteral("circle.grid.cross");
    case ImageEditorChannelPreview::red:
        return QStringLiteral("r.circle");
    case ImageEditorChannelPreview::green:
        return QStringLiteral("g.circle");
    case ImageEditorChannelPreview::blue:
        return QStringLiteral("b.circle");
    case ImageEditorChannelPreview::alpha:
        break;
    }
    return QStringLiteral("a.circle");
}

std::optional<ImageEditorSelectionMask> channelMask(ImageEditorChannelPreview channel, QSizeF size,
                                                    const PlatformImage& image)
{
    if (!image.hasBitmap())
        return std::nullopt;
    // The limits are checked before the bitmap is made, so an oversized request ends without
    // allocating it.
    const std::optional<QSize> pixels = pixelSizeForPoints(size);
    if (!pixels || !ImageLimits::allows(pixels->width(), pixels->height()))
        return std::nullopt;
    std::optional<QImage> bitmap = makeWorkingBitmap(*pixels);
    if (!bitmap)
        return std::nullopt;
    {
        // The painter lives only in this block, so drawing has ended before the rows are read.
        QPainter painter(&*bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(*pixels)), image.bitmap);
    }
    static const LumaTables luma;
    const qint64 w = bitmap->width();
    const qint64 h = bitmap->height();
    ImageEditorSelectionMask mask{w, h, SharedBytes(std::size_t(w * h), 0)};
    uint8_t* out = mask.alpha.mutableData();
    const bool composite = channel == ImageEditorChannelPreview::composite;
    const int offset = componentOffset(channel);
    for (qint64 y = 0; y < h; ++y) {
        const uchar* row = bitmap->constScanLine(int(y));
        // Mask rows are packed without padding, so with a width of 3 row 2 starts at byte 6.
        // Bitmap rows may be padded and are reached through their scan line.
        uint8_t* target = out + y * w;
        for (qint64 x = 0; x < w; ++x) {
            const uchar* pixel = row + 4 * x;
            // A pixel of 200, 100, 50 gives 59.8 + 58.7 + 5.7 = 124.2, stored as 124. The weights
            // add up to 1, so the luma stays within 0 to 255.
            const int value = composite
                                  ? int(std::round(luma.red[pixel[0]] + luma.green[pixel[1]] + luma.blue[pixel[2]]))
                                  : int(pixel[offset]);
            target[x] = snappedEnds(value);
        }
    }
    return mask;
}

PlatformImage grayscaleChannelImage(ImageEditorChannelPreview channel, const PlatformImage& image)
{
    if (channel == ImageEditorChannelPreview::composite || !image.hasBitmap())
        return image;
    QImage bitmap = toWorkingFormat(image.bitmap);
    // The converted bitmap may share its pixels with the caller's image. Detaching before the null
    // test lets that one test cover a failed copy as well as a failed conversion.
    bitmap.detach();
    if (bitmap.isNull())
        return image;
    const int offset = componentOffset(channel);
    for (int y = 0; y < bitmap.height(); ++y) {
        uchar* row = bitmap.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            uchar* pixel = row + 4 * x;
            // Taken out first, since the writes below overwrite the byte it comes from. An alpha
            // of 64 becomes 64, 64, 64, 255.
            const uchar value = pixel[offset];
            pixel[0] = pixel[1] = pixel[2] = value;
            pixel[3] = 255;
        }
    }
    return PlatformImage(image.size, std::move(bitmap));
}

} // namespace nilt::ImageEditorChannelPreviewImages
