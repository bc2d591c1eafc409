#include "canvas/ImageEditorLayerMovePreviewParts.h"

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "document/layers/LayerTreeIndex.h"
#include "layers/ImageEditorLayerMove.h"
#include "platform/ConversionsOnThisThread.h"
#include "platform/ImageLimits.h"
#include "platform/ParallelRows.h"
#include "platform/PlatformImage.h"
#include "platform/WorkingFormat.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/ImageEditorBlendRows.h"
#include "render/ImageEditorNormalBlendKernel.h"
#include "pixels/ImageEditorMaskImageHelpers.h"

#include <QPainter>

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

// The layers alone, out of their group, on a canvas of the document's: a
// member of a group composited as a unit is drawn on the group's canvas as
// the compositor draws it on the document's, with the opacity of the groups
// passed through between (their masks, which stay where they are, are laid
// over it apart). A group among them keeps its own layers.
ImageEditorDocument layersOnTheirOwn(const ImageEditorDocument& document, const ImageEditorLayerIDs& ids)
{
    ImageEditorDocument part;
    part.canvasSize = document.canvasSize;
    part.globalLightAngle = document.globalLightAngle;
    for (const std::size_t i : document.layers.indicesOf(ids)) {
        part.layers.push_back(document.layers.record(i));
        if (const std::optional<QUuid>& parent = document.layers[i].groupID; !parent || !ids.contains(*parent)) {
            ImageEditorLayer& layer = part.layers.editBack();
            layer.groupID.reset();
            layer.opacity = passedThroughOpacity(document, document.layers[i]);
            // Laid under the mask where it stays, as the group's content
            // moves from under it.
            if (keepsItsMaskWhereItIs(layer)) {
                layer.setMask(std::nullopt);
                layer.vectorMask = std::nullopt;
            }
        }
    }
    return part;
}

// The layers with the masks of the groups around the lowest of them left
// off, as they are drawn to be laid under those masks; the document itself
// when none of them has one.
ImageEditorDocument withoutMasksAround(const ImageEditorDocument& document, const ImageEditorLayerIDs& ids)
{
    const std::vector<std::size_t> indices = document.layers.indicesOf(ids);
    if (indices.empty())
        return document;
    const std::size_t lowest = std::ranges::min(indices);
    // A group moved whole, whose own mask stays where it is, goes from under
    // it as from under those of the groups around it.
    std::vector<qsizetype> around = LayerTreeIndex(document).enclosingGroupIndices(document.layers[lowest]);
    const bool leavesItsOwn = keepsItsMaskWhereItIs(document.layers[lowest]);
    if (leavesItsOwn)
        around.push_back(qsizetype(lowest));
    const auto masked = [&](qsizetype g) {
        const ImageEditorLayer& group = document.layers[std::size_t(g)];
        return (!ids.contains(group.id) || (leavesItsOwn && std::size_t(g) == lowest))
               && (group.mask || group.vectorMask);
    };
    if (std::ranges::none_of(around, masked))
        return document;
    ImageEditorDocument bare = document;
    for (const qsizetype g : around) {
        if (!masked(g))
            continue;
        ImageEditorLayer& group = bare.layers.edit(std::size_t(g));
        group.setMask(std::nullopt);
        group.vectorMask = std::nullopt;
    }
    return bare;
}

// A mask stretched over the canvas as the compositor stretches it; null
// without one.
QImage maskOverCanvas(const std::optional<PlatformImage>& mask, QSize pixels)
{
    if (!mask || !mask->hasBitmap())
        return {};
    QImage canvas = clearMovePreviewImage(pixels, workingFormat);
    if (canvas.isNull())
        return {};
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(canvas.rect()), mask->bitmap, QRectF(mask->bitmap.rect()));
    return canvas;
}

// The masks over the group's content, its own and those of the groups
// around it (within the group `within`, on whose canvas it is composited).
QImage groupMaskOverCanvas(const ImageEditorDocument& document, const ImageEditorLayer& group,
                           const std::optional<QUuid>& within, QSize pixels)
{
    const std::optional<PlatformImage> own = combinedMaskImage(group);
    const std::optional<PlatformImage> around = enclosingGroupMaskImage(document, group, within);
    std::optional<PlatformImage> mask = own;
    if (own && around)
        mask = imageApplyingMask(*own, *around).value_or(*own);
    else if (around)
        mask = around;
    return maskOverCanvas(mask, pixels);
}

// The parts of the group `split` names, put onto the canvas of the group
// `within` names (composited as a unit), or onto the document's.
std::optional<MovePreviewGroupParts> movePreviewGroupParts(const ImageEditorDocument& document,
                                                           const MovePreviewGroup& split,
                                                           const std::optional<QUuid>& within, int level, QSize size)
{
    const std::optional<std::size_t> index = document.layers.indexOf(split.id);
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& group = document.layers[*index];
    MovePreviewGroupParts parts;
    const auto content = [&](const ImageEditorLayerIDs& ids) {
        return ids.empty() ? QImage() : halvedTimes(renderedImageLimitedTo(document, ids, split.id).bitmap, level);
    };
    parts.below = content(split.below);
    parts.above = content(split.above);
    const std::optional<QSize> pixels = pixelSizeForPoints(document.canvasSize);
    if (pixels)
        parts.mask = halvedTimes(groupMaskOverCanvas(document, group, within, *pixels), level);
    parts.mode = group.blendMode;
    // Within another, with the opacity of the groups passed through between.
    parts.opacity =
        within ? passedThroughOpacity(document, group) : group.opacity * enclosingGroupsOpacity(document, group);
    const auto fits = [&](const QImage& image) {
        return image.isNull() || (image.size() == size && image.format() == workingFormat);
    };
    if (!fits(parts.below) || !fits(parts.above) || !fits(parts.mask))
        return std::nullopt;
    return parts;
}

} // namespace

double passedThroughOpacity(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    double opacity = layer.opacity;
    std::optional<QUuid> parent = layer.groupID;
    // A stack whose groups name one another in a circle ends with it.
    for (std::size_t depth = 0; parent && depth < document.layers.size(); ++depth) {
        const std::optional<std::size_t> g = document.layers.indexOf(*parent);
        if (!g || document.layers[*g].blendMode != ImageEditorBlendMode::passThrough)
            break;
        opacity *= document.layers[*g].opacity;
        parent = document.layers[*g].groupID;
    }
    return opacity;
}

std::optional<MovePreviewSplit> movePreviewSplit(const ImageEditorDocument& document, const std::set<QUuid>& moved,
                                                 ImageEditorDrawnApart drawn)
{
    const std::optional<ImageEditorApartPlace> place = apartPlace(document, moved, drawn);
    if (!place)
        return std::nullopt;
    const std::size_t lowest = std::ranges::min(document.layers.indicesOf(moved));
    const qint64 canvasPixels = qint64(document.canvasSize.width()) * qint64(document.canvasSize.height());
    const LayerTreeIndex tree(document);
    // The groups around the moved layers take part through their layers
    // alone: in the ids, each would take all of its layers along.
    const std::vector<qsizetype> around = tree.enclosingGroupIndices(document.layers[lowest]);
    const auto isAround = [&](std::size_t i) { return std::ranges::find(around, qsizetype(i)) != around.end(); };
    MovePreviewSplit split;
    if (place->group)
        split.group = MovePreviewGroup{document.layers[*place->group].id, {}, {}};
    for (const std::size_t outer : place->outerGroups)
        split.outerGroups.push_back(MovePreviewGroup{document.layers[outer].id, {}, {}});
    if (place->underMasks)
        split.underMasksOf = document.layers[lowest].id;
    // The innermost group composited as a unit a layer lies in (its index
    // among them, the group holding the moved layers first), or none.
    std::vector<std::size_t> units;
    if (place->group)
        units.push_back(*place->group);
    units.insert(units.end(), place->outerGroups.begin(), place->outerGroups.end());
    const auto unitOf = [&](std::size_t i, const ImageEditorLayer& layer) -> std::optional<std::size_t> {
        if (units.empty())
            return std::nullopt;
        const std::vector<qsizetype> groups = tree.enclosingGroupIndices(layer);
        for (std::size_t k = 0; k < units.size(); ++k)
            if (i > units[k] && std::ranges::find(groups, qsizetype(units[k])) != groups.end())
                return k;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        if (isAround(i))
            continue;
        const ImageEditorLayer& layer = document.layers[i];
        const std::optional<std::size_t> unit = unitOf(i, layer);
        // Below what lies on the same canvas: the moved layers on the
        // innermost group's, the group held on each other's, the outermost
        // group on the document's.
        const std::size_t under = !unit        ? units.empty() ? lowest : units.back()
                                         : *unit == 0 ? lowest
                                               : units[*unit - 1];
        MovePreviewGroup* const onto = !unit ? nullptr : *unit == 0 ? &*split.group : &split.outerGroups[*unit - 1];
        if (i < under) {
            (onto ? onto->below : split.below).insert(layer.id);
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
            (onto ? onto->above : split.above).insert(layer.id);
        }
        split.pixelWork += canvasPixels;
    }
    // A layer drawn far larger than its pixels (stretched past the canvas)
    // may cover more than a picture can hold: left out of the drag's picture
    // it would vanish while it moves.
    if (!split.moving.empty() && !split.movingBounds.isEmpty()
        && !ImageLimits::allows(split.movingBounds.width(), split.movingBounds.height()))
        return std::nullopt;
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
    if (split.group) {
        const std::optional<QUuid> within =
            split.outerGroups.empty() ? std::nullopt : std::optional(split.outerGroups.front().id);
        parts.group = movePreviewGroupParts(document, *split.group, within, level, parts.below.size());
        if (!parts.group)
            return std::nullopt;
    }
    for (std::size_t k = 0; k < split.outerGroups.size(); ++k) {
        const std::optional<QUuid> within =
            k + 1 < split.outerGroups.size() ? std::optional(split.outerGroups[k + 1].id) : std::nullopt;
        std::optional<MovePreviewGroupParts> outer =
            movePreviewGroupParts(document, split.outerGroups[k], within, level, parts.below.size());
        if (!outer)
            return std::nullopt;
        parts.outerGroups.push_back(std::move(*outer));
    }
    if (split.underMasksOf) {
        const std::optional<std::size_t> masked = document.layers.indexOf(*split.underMasksOf);
        const std::optional<QSize> pixels = pixelSizeForPoints(document.canvasSize);
        if (!masked || !pixels)
            return std::nullopt;
        // Within the group composited as a unit, whose parts carry its mask
        // and those around it.
        const std::optional<QUuid> within = split.group ? std::optional(split.group->id) : std::nullopt;
        const ImageEditorLayer& lowest = document.layers[*masked];
        std::optional<PlatformImage> mask = enclosingGroupMaskImage(document, lowest, within);
        // A group moved whole from under its own mask.
        if (keepsItsMaskWhereItIs(lowest)) {
            const std::optional<PlatformImage> own = combinedMaskImage(lowest);
            mask = own && mask ? imageApplyingMask(*own, *mask).value_or(*own) : mask ? mask : own;
        }
        parts.movingMask = halvedTimes(maskOverCanvas(mask, *pixels), level);
        if (parts.movingMask.size() != parts.below.size() || parts.movingMask.format() != workingFormat)
            return std::nullopt;
    }
    if (!split.moving.empty() && !split.movingBounds.isEmpty()) {
        MovePreviewLayersPicture moving =
            movePreviewLayersPicture(document, split.moving, split.movingBounds, split.group.has_value(), level);
        parts.moving = std::move(moving.image);
        parts.movingAt = moving.at;
    }
    if (!split.above.empty())
        parts.above = halvedTimes(renderedImageLimitedTo(document, split.above).bitmap, level);
    return parts;
}

MovePreviewLayersPicture movePreviewLayersPicture(const ImageEditorDocument& document, const ImageEditorLayerIDs& ids,
                                                  const QRect& bounds, bool onTheirGroupsCanvas, int level)
{
    // On the level's grid, so that its pixels halve as the canvas's do.
    const int step = 1 << level;
    const auto down = [step](int v) { return int(std::floor(double(v) / step)) * step; };
    const QRect aligned(QPoint(down(bounds.left()), down(bounds.top())),
                        QPoint(down(bounds.right() + step) - 1, down(bounds.bottom() + step) - 1));
    // A group moved whole with the mask linked to it carries that mask in its
    // picture, the region's composite laying the mask's part over it.
    const ImageEditorDocument part =
        onTheirGroupsCanvas ? layersOnTheirOwn(document, ids) : withoutMasksAround(document, ids);
    QImage image = halvedTimes(renderedRegion(part, ids, aligned).bitmap, level);
    return {std::move(image), QPoint(aligned.left() / step, aligned.top() / step)};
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

namespace {

// Each byte of `count` pixels times the mask's alpha, as a destination-in
// of the mask does.
void keepUnderMaskRow(uint8_t* row, const uint8_t* mask, int count)
{
    for (int x = 0; x < count; ++x) {
        const unsigned alpha = mask[4 * x + 3];
        for (int c = 0; c < 4; ++c) {
            const unsigned t = row[4 * x + c] * alpha + 128;
            row[4 * x + c] = uint8_t((t + (t >> 8)) >> 8);
        }
    }
}

} // namespace

void layMovePreviewParts(QImage& out, const MovePreviewParts& parts, QPoint at, const QRect& rect, bool forScreen)
{
    const QRect laid = rect.intersected(out.rect());
    if (laid.isEmpty())
        return;
    movePreviewPixelsLaidCount.fetch_add(qint64(laid.width()) * laid.height(), std::memory_order_relaxed);
    const QRect placed = QRect(at, parts.moving.size()).intersected(laid);
    const bool hasAbove = parts.above.size() == out.size() && parts.above.format() == parts.below.format();
    const bool hasMoving = !placed.isEmpty() && parts.moving.format() == parts.below.format();
    const bool movingMasked = !parts.movingMask.isNull() && parts.movingMask.size() == out.size();
    // The groups the moving part lies in, innermost first, each put onto
    // the next one's canvas and the last onto the document's.
    std::vector<const MovePreviewGroupParts*> groups;
    if (parts.group) {
        groups.push_back(&*parts.group);
        for (const MovePreviewGroupParts& outer : parts.outerGroups)
            groups.push_back(&outer);
    }
    const MovePreviewGroupParts* const group = groups.empty() ? nullptr : groups.front();
    // Each group's content goes over what lies beneath it as the compositor
    // puts it there; made once for every row.
    std::vector<std::optional<ImageEditorBlendRows>> groupRows;
    for (const MovePreviewGroupParts* g : groups) {
        const double opacity = std::isfinite(g->opacity) ? std::clamp(g->opacity, 0.0, 1.0) : 0;
        groupRows.push_back(opacity > 0 ? std::optional<ImageEditorBlendRows>(std::in_place, g->mode, opacity,
                                                                              qint64(laid.width()) * laid.height())
                                        : std::nullopt);
    }
    uchar* const bits = out.bits();
    const qsizetype bytesPerLine = out.bytesPerLine();
    const qsizetype left = qsizetype(laid.left()) * 4;
    const std::size_t rowBytes = std::size_t(laid.width()) * 4;
    parallelRows(laid.height(), 64, [&](int first, int end) {
        // The groups' canvases, and the moving part under its masks, a row
        // at a time.
        std::vector<std::vector<uint8_t>> contents(groups.size(), std::vector<uint8_t>(rowBytes));
        std::vector<uint8_t> masked(movingMasked ? std::size_t(placed.width()) * 4 : 0);
        for (int y = laid.top() + first; y < laid.top() + end; ++y) {
            uchar* row = bits + y * bytesPerLine;
            std::memcpy(row + left, parts.below.constScanLine(y) + left, rowBytes);
            // Where the moving part goes: onto the document's canvas, or
            // onto the group's, which then goes there.
            uint8_t* const onto = group ? contents.front().data() : row + left;
            for (std::size_t k = 0; k < groups.size(); ++k) {
                if (groups[k]->below.isNull())
                    std::memset(contents[k].data(), 0, rowBytes);
                else
                    std::memcpy(contents[k].data(), groups[k]->below.constScanLine(y) + left, rowBytes);
            }
            if (hasMoving && y >= placed.top() && y <= placed.bottom()) {
                const uint8_t* moving = parts.moving.constScanLine(y - at.y()) + qsizetype(placed.left() - at.x()) * 4;
                if (movingMasked) {
                    std::memcpy(masked.data(), moving, masked.size());
                    keepUnderMaskRow(masked.data(), parts.movingMask.constScanLine(y) + qsizetype(placed.left()) * 4,
                                     placed.width());
                    moving = masked.data();
                }
                ImageEditorNormalBlendKernel::blendRow(onto + qsizetype(placed.left() - laid.left()) * 4, moving,
                                                       placed.width(), 1);
            }
            for (std::size_t k = 0; k < groups.size(); ++k) {
                uint8_t* const content = contents[k].data();
                if (!groups[k]->above.isNull())
                    ImageEditorNormalBlendKernel::blendRow(content, groups[k]->above.constScanLine(y) + left,
                                                           laid.width(), 1);
                if (!groups[k]->mask.isNull())
                    keepUnderMaskRow(content, groups[k]->mask.constScanLine(y) + left, laid.width());
                uint8_t* const beneath = k + 1 < groups.size() ? contents[k + 1].data() : row + left;
                if (groupRows[k])
                    groupRows[k]->blendRow(beneath, content, laid.width(), laid.left(), y);
            }
            if (hasAbove)
                ImageEditorNormalBlendKernel::blendRow(row + left, parts.above.constScanLine(y) + left, laid.width(),
                                                       1);
            if (forScreen)
                swapRedAndBlue(row + left, row + left, laid.width());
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
                                                      const ImageEditorFillLayerColors& fillColors, bool turns)
{
    // A scale or turn draws its layers' pictures again as it goes.
    std::optional<MovePreviewSplit> split =
        movePreviewSplit(document, layers, turns ? ImageEditorDrawnApart::turn : ImageEditorDrawnApart::scale);
    if (!split)
        return std::nullopt;
    split->moving.clear();
    return makeMovePreviewParts(document, *split, level, fillColors);
}

QImage laidOverLayerBackdrop(const ImageEditorLayerBackdrop& backdrop, const QImage& middle, QPoint middleAt,
                             std::optional<QRect> within)
{
    MovePreviewParts parts = backdrop;
    parts.moving = middle;
    parts.movingAt = middleAt;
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
