#include "canvas/ImageEditorLayerMovePreviewParts.h"

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "layers/ImageEditorLayerMove.h"
#include "platform/ImageLimits.h"
#include "platform/ParallelRows.h"
#include "platform/PlatformImage.h"
#include "platform/WorkingFormat.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/ImageEditorNormalBlendKernel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace nilt {
namespace {

QImage halvedTimes(QImage image, int level)
{
    for (int i = 0; i < level && !image.isNull() && (image.width() > 1 || image.height() > 1); ++i)
        image = ImageEditorCanvasDisplayImageCache::halved(image);
    return image;
}

// What the composite of no layer gives, halved `level` times: clear pixels,
// of pages the system maps only once they are written. Under the bottom
// layer nothing is composited, nor a canvas of clear pixels halved.
QImage clearCanvasAtLevel(const ImageEditorDocument& document, int level)
{
    const std::optional<QSize> pixels = pixelSizeForPoints(document.canvasSize);
    if (!(document.canvasSize.width() > 0) || !(document.canvasSize.height() > 0) || !pixels
        || !ImageLimits::allows(pixels->width(), pixels->height()))
        return {};
    QSize size = *pixels;
    for (int i = 0; i < level && (size.width() > 1 || size.height() > 1); ++i)
        size = QSize(std::max(1, (size.width() + 1) / 2), std::max(1, (size.height() + 1) / 2));
    return clearMovePreviewImage(size, workingFormat);
}

std::atomic<std::int64_t> movePreviewPixelsLaidCount{0};

} // namespace

std::optional<MovePreviewSplit> movePreviewSplit(const ImageEditorDocument& document, const std::set<QUuid>& moved)
{
    if (!movesApartFromItsBackdrop(document, moved))
        return std::nullopt;
    const std::size_t lowest = std::ranges::min(document.layers.indicesOf(moved));
    const qint64 canvasPixels = qint64(document.canvasSize.width()) * qint64(document.canvasSize.height());
    MovePreviewSplit split;
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        const ImageEditorLayer& layer = document.layers[i];
        if (i < lowest) {
            split.below.insert(layer.id);
            split.pixelWork += canvasPixels;
            continue;
        }
        if (!layer.isVisible)
            continue;
        if (moved.contains(layer.id)) {
            split.moving.insert(layer.id);
            // With its effects around it.
            split.movingBounds |= renderedBounds(layer, document.globalLightAngle).toAlignedRect();
            split.movingFrames.emplace_back(layer.id, layer.frame);
        } else {
            split.above.insert(layer.id);
        }
        split.pixelWork += canvasPixels;
    }
    return split;
}

std::optional<MovePreviewParts> makeMovePreviewParts(const ImageEditorDocument& document, const MovePreviewSplit& split,
                                                     int level, const ImageEditorFillLayerColors& fillColors)
{
    const ScopedFillLayerColors scoped(fillColors);
    MovePreviewParts parts;
    parts.level = level;
    parts.below = split.below.empty() ? clearCanvasAtLevel(document, level)
                                      : halvedTimes(renderedImageLimitedTo(document, split.below).bitmap, level);
    if (parts.below.isNull())
        return std::nullopt;
    if (!split.moving.empty() && !split.movingBounds.isEmpty()) {
        // On the level's grid, so that its pixels halve as the canvas's do.
        const int step = 1 << level;
        const QRect& bounds = split.movingBounds;
        const auto down = [step](int v) { return int(std::floor(double(v) / step)) * step; };
        const QRect aligned(QPoint(down(bounds.left()), down(bounds.top())),
                            QPoint(down(bounds.right() + step) - 1, down(bounds.bottom() + step) - 1));
        parts.moving = halvedTimes(renderedRegion(document, split.moving, aligned).bitmap, level);
        parts.movingAt = QPoint(aligned.left() / step, aligned.top() / step);
    }
    if (!split.above.empty())
        parts.above = halvedTimes(renderedImageLimitedTo(document, split.above).bitmap, level);
    return parts;
}

QImage clearMovePreviewImage(QSize size, QImage::Format format)
{
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    void* const data = std::calloc(std::size_t(bytesPerLine) * std::size_t(size.height()), 1);
    if (!data)
        return {};
    return QImage(static_cast<uchar*>(data), size.width(), size.height(), bytesPerLine, format, std::free, data);
}

QPoint movePreviewMovingAt(const MovePreviewParts& parts, QPointF offset)
{
    const int step = 1 << parts.level;
    return parts.movingAt + QPoint(int(std::lround(offset.x() / step)), int(std::lround(offset.y() / step)));
}

void layMovePreviewParts(QImage& out, const MovePreviewParts& parts, QPoint at, const QRect& rect, bool forScreen)
{
    const QRect laid = rect.intersected(out.rect());
    if (laid.isEmpty())
        return;
    movePreviewPixelsLaidCount.fetch_add(qint64(laid.width()) * laid.height(), std::memory_order_relaxed);
    const QRect placed = QRect(at, parts.moving.size()).intersected(laid);
    const bool hasAbove = parts.above.size() == out.size() && parts.above.format() == parts.below.format();
    const bool hasMoving = !placed.isEmpty() && parts.moving.format() == parts.below.format();
    uchar* const bits = out.bits();
    const qsizetype bytesPerLine = out.bytesPerLine();
    const qsizetype left = qsizetype(laid.left()) * 4;
    const std::size_t rowBytes = std::size_t(laid.width()) * 4;
    parallelRows(laid.height(), 64, [&](int first, int end) {
        for (int y = laid.top() + first; y < laid.top() + end; ++y) {
            uchar* row = bits + y * bytesPerLine;
            std::memcpy(row + left, parts.below.constScanLine(y) + left, rowBytes);
            if (hasMoving && y >= placed.top() && y <= placed.bottom())
                ImageEditorNormalBlendKernel::blendRow(
                    row + qsizetype(placed.left()) * 4,
                    parts.moving.constScanLine(y - at.y()) + qsizetype(placed.left() - at.x()) * 4, placed.width(), 1);
            if (hasAbove)
                ImageEditorNormalBlendKernel::blendRow(row + left, parts.above.constScanLine(y) + left, laid.width(),
                                                       1);
            if (forScreen)
                ImageEditorCanvasDisplayImageCache::swapRedAndBlue(row + left, row + left, laid.width());
        }
    });
}

QImage laidMovePreview(const MovePreviewParts& parts, QPointF offset)
{
    QImage out(parts.below.size(), parts.below.format());
    if (!out.isNull())
        layMovePreviewParts(out, parts, movePreviewMovingAt(parts, offset), out.rect(), false);
    return out;
}

std::int64_t layerMovePreviewPixelsLaid() { return movePreviewPixelsLaidCount.load(std::memory_order_relaxed); }

std::optional<ImageEditorLayerBackdrop> layerBackdrop(const ImageEditorDocument& document,
                                                      const ImageEditorLayerIDs& layers, int level,
                                                      const ImageEditorFillLayerColors& fillColors)
{
    // A scale or turn draws its layers' pixels again as it goes: only plain
    // ones are drawn as the compositor would.
    if (!laysApartFromItsBackdrop(document, layers))
        return std::nullopt;
    std::optional<MovePreviewSplit> split = movePreviewSplit(document, layers);
    if (!split)
        return std::nullopt;
    split->moving.clear();
    std::optional<MovePreviewParts> parts = makeMovePreviewParts(document, *split, level, fillColors);
    if (!parts)
        return std::nullopt;
    return ImageEditorLayerBackdrop{parts->level, std::move(parts->below), std::move(parts->above)};
}

QImage laidOverLayerBackdrop(const ImageEditorLayerBackdrop& backdrop, const QImage& middle, QPoint middleAt,
                             std::optional<QRect> within)
{
    const MovePreviewParts parts{backdrop.level, backdrop.below, middle, middleAt, backdrop.above};
    if (!within)
        return laidMovePreview(parts, QPointF());
    const bool forScreen = parts.below.format() == QImage::Format_RGBA8888_Premultiplied;
    QImage out = clearMovePreviewImage(parts.below.size(),
                                       forScreen ? QImage::Format_ARGB32_Premultiplied : parts.below.format());
    if (!out.isNull())
        layMovePreviewParts(out, parts, middleAt, *within, forScreen);
    return out;
}

} // namespace nilt
