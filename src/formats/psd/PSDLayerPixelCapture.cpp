#include "formats/psd/PSDLayerPixelCapture.h"

#include "formats/psd/PSDFileLayout.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorLayerRendering.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace nilt::ImageEditorPSDCodec {

namespace {

bool fitsPlane(qint64 width, qint64 height)
{
    return width >= 1 && height >= 1 && width <= std::numeric_limits<int>::max()
           && height <= std::numeric_limits<int>::max() / width;
}

// A cleared premultiplied bitmap of the size, or a null image.
QImage clearedBitmap(qint64 width, qint64 height)
{
    if (!fitsPlane(width, height))
        return {};
    QImage bitmap(int(width), int(height), QImage::Format_RGBA8888_Premultiplied);
    if (!bitmap.isNull())
        bitmap.fill(Qt::transparent);
    return bitmap;
}

// `image` placed over `target` (canvas units) and cut to `bounds` (canvas
// pixels); nothing when there is no bitmap to draw or no room.
QImage placedBitmap(const PlatformImage& image, const QRectF& target, const QRect& bounds)
{
    if (!image.hasBitmap())
        return {};
    const QImage source = toWorkingFormat(image.bitmap);
    // An image already on whole pixels at its own scale is copied, not drawn.
    if (target == QRectF(bounds) && source.size() == bounds.size())
        return source;
    QImage bitmap = clearedBitmap(bounds.width(), bounds.height());
    if (bitmap.isNull())
        return {};
    QPainter painter(&bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const bool scaled =
        std::abs(target.width() - source.width()) > 1e-9 || std::abs(target.height() - source.height()) > 1e-9;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    painter.translate(-bounds.x(), -bounds.y());
    painter.drawImage(target, source);
    painter.end();
    return bitmap;
}

} // namespace

std::optional<PSDChannels> straightPlanes(const QImage& bitmap, qint64 width, qint64 height)
{
    if (!fitsPlane(width, height) || bitmap.width() != width || bitmap.height() != height)
        return std::nullopt;
    const QImage source = toWorkingFormat(bitmap);
    const qsizetype count = qsizetype(width * height);
    PSDChannels planes;
    for (QByteArray* plane : {&planes.red, &planes.green, &planes.blue, &planes.alpha})
        *plane = QByteArray(count, Qt::Uninitialized);
    auto* red = reinterpret_cast<uchar*>(planes.red.data());
    auto* green = reinterpret_cast<uchar*>(planes.green.data());
    auto* blue = reinterpret_cast<uchar*>(planes.blue.data());
    auto* alpha = reinterpret_cast<uchar*>(planes.alpha.data());
    for (int y = 0; y < int(height); ++y) {
        const uchar* pixel = source.constScanLine(y);
        const qsizetype rowStart = qsizetype(y) * width;
        for (int x = 0; x < int(width); ++x, pixel += 4) {
            const unsigned a = pixel[3];
            const qsizetype i = rowStart + x;
            alpha[i] = uchar(a);
            if (a == 255) {
                red[i] = pixel[0];
                green[i] = pixel[1];
                blue[i] = pixel[2];
            } else if (a == 0) {
                red[i] = green[i] = blue[i] = 0;
            } else {
                const unsigned half = a / 2;
                red[i] = uchar(std::min(255u, (pixel[0] * 255u + half) / a));
                green[i] = uchar(std::min(255u, (pixel[1] * 255u + half) / a));
                blue[i] = uchar(std::min(255u, (pixel[2] * 255u + half) / a));
            }
        }
    }
    return planes;
}

std::optional<PSDChannels> imagePlanes(const PlatformImage& image, qint64 width, qint64 height)
{
    if (!fitsPlane(width, height) || !image.hasBitmap())
        return std::nullopt;
    if (image.bitmap.width() == width && image.bitmap.height() == height)
        return straightPlanes(image.bitmap, width, height);
    const QRect bounds(0, 0, int(width), int(height));
    return straightPlanes(placedBitmap(image, QRectF(bounds), bounds), width, height);
}

QRect exportBounds(const QRectF& rect, QSize canvas)
{
    const QRectF r = rect.normalized();
    if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || !std::isfinite(r.right()) || !std::isfinite(r.bottom()))
        return {};
    // Outwards to whole pixels, then cut to the canvas in doubles so that a
    // far-off frame never overflows an int.
    const double left = std::max(0.0, std::floor(r.left()));
    const double top = std::max(0.0, std::floor(r.top()));
    const double right = std::min(double(canvas.width()), std::ceil(r.right()));
    const double bottom = std::min(double(canvas.height()), std::ceil(r.bottom()));
    if (!(right > left) || !(bottom > top))
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

std::optional<QRect> wholeBounds(const QRectF& rect)
{
    const QRectF r = rect.normalized();
    const double left = std::floor(r.left());
    const double top = std::floor(r.top());
    const double right = std::ceil(r.right());
    const double bottom = std::ceil(r.bottom());
    // Within what a record and a plane of the format hold.
    const double side = double(PSDFileLayout::maximumSide);
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)
        || !(right > left) || !(bottom > top) || right - left > side || bottom - top > side || std::abs(left) > 4 * side
        || std::abs(top) > 4 * side)
        return std::nullopt;
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

std::optional<PSDChannels> layerPlanes(const ImageEditorLayer& layer, double globalLightAngle, const QRect& bounds)
{
    if (bounds.isEmpty())
        return std::nullopt;
    ImageEditorLayer bare = layer;
    bare.setMask(std::nullopt);
    bare.vectorMask.reset();
    bare.postFilterCutoutMask.reset();
    const PlatformImage rendered = renderedImage(bare, globalLightAngle);
    if (!rendered.hasBitmap()) {
        // A layer with nothing to draw (an empty image of a size) is clear.
        if (rendered.isEmpty() || rendered.size.isEmpty())
            return straightPlanes(clearedBitmap(bounds.width(), bounds.height()), bounds.width(), bounds.height());
        return std::nullopt;
    }
    const QImage placed = placedBitmap(rendered, renderedBounds(bare, globalLightAngle), bounds);
    return straightPlanes(placed, bounds.width(), bounds.height());
}

std::optional<PSDCapturedMask> maskPlane(const ImageEditorLayer& layer, const QRect& bounds)
{
    if (bounds.isEmpty())
        return std::nullopt;
    ImageEditorLayer source = layer;
    std::optional<PlatformImage> mask;
    bool isEnabled = true;
    if (layer.postFilterCutoutMask) {
        mask = cutoutLimitedMaskImage(layer);
    } else if (layer.mask) {
        source.vectorMask.reset();
        source.isMaskEnabled = true;
        mask = combinedMaskImage(source);
        isEnabled = layer.isMaskEnabled;
    } else {
        source.isVectorMaskEnabled = true;
        mask = combinedMaskImage(source);
        isEnabled = layer.isVectorMaskEnabled;
    }
    if (!mask || !mask->hasBitmap())
        return std::nullopt;

    QImage bitmap = clearedBitmap(bounds.width(), bounds.height());
    if (bitmap.isNull())
        return std::nullopt;
    // Beyond the frame (an effect's margin) the layer shows.
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.translate(-bounds.x(), -bounds.y());
        painter.drawImage(layer.frame, toWorkingFormat(mask->bitmap));
    }
    QByteArray plane(qsizetype(bounds.width()) * bounds.height(), Qt::Uninitialized);
    for (int y = 0; y < bounds.height(); ++y) {
        const uchar* pixel = bitmap.constScanLine(y);
        uchar* target = reinterpret_cast<uchar*>(plane.data()) + qsizetype(y) * bounds.width();
        for (int x = 0; x < bounds.width(); ++x)
            target[x] = pixel[4 * x + 3];
    }
    return PSDCapturedMask{std::move(plane), isEnabled, layer.isMaskLinked};
}

std::optional<PSDChannels> compositePlanes(const ImageEditorDocument& document, QSize canvas)
{
    return imagePlanes(renderedImage(document), canvas.width(), canvas.height());
}

QByteArray alphaChannelPlane(const ImageEditorAlphaChannel& channel, QSize canvas)
{
    const qint64 width = canvas.width();
    const qint64 height = canvas.height();
    QByteArray plane(qsizetype(width * height), '\0');
    const ImageEditorSelectionMask& mask = channel.mask;
    if (!mask.isWellFormed())
        return plane;
    auto* target = reinterpret_cast<uchar*>(plane.data());
    std::vector<qint64> columns(static_cast<size_t>(width));
    for (qint64 x = 0; x < width; ++x)
        columns[size_t(x)] = std::min(mask.width - 1, qint64(double(x) / double(width) * double(mask.width)));
    for (qint64 y = 0; y < height; ++y) {
        const qint64 sourceRow = std::min(mask.height - 1, qint64(double(y) / double(height) * double(mask.height)));
        const std::uint8_t* row = mask.alpha.data() + sourceRow * mask.width;
        for (qint64 x = 0; x < width; ++x)
            target[y * width + x] = row[columns[size_t(x)]];
    }
    return plane;
}

} // namespace nilt::ImageEditorPSDCodec
