/*
 * Turns a closed vector path, whose subpaths are combined by operations, into a coverage mask,
 * either whole or as the alpha of one pixel. Each subpath is paired with an operation, continued
 * subpaths are gathered into groups, and the groups are painted in order, so the alpha left by
 * earlier groups is what later ones act on. Both mask functions repeat the same checks and share
 * one drawing routine; a change to the checks in one has to be made in the other, or the single
 * pixel stops matching the whole mask. Inversion is a second pass after the groups are composed.
 */
#include "document/vector/ImageEditorPathComponentMask.h"

#include "pixels/ImageEditorImageProcessing.h"

#include <QPainter>
#include <QPainterPath>

namespace nilt {
namespace {

// Every subpath of a component is closed, whatever its anchor count; the
// closing segment is a curve when either closing control is present.
QPainterPath componentPath(const ImageEditorPathComponentGroup& group)
{
    QPainterPath path;
    // Overlapping subpaths of one group cancel each other: a small square inside a larger one
    // leaves a hole, whichever way either is wound.
    path.setFillRule(Qt::OddEvenFill);
    const auto segment = [&path](const ImageEditorPathAnchor& from, const ImageEditorPathAnchor& to) {
        // When just one control is present, the other falls back to its own anchor, so the segment
        // is still a cubic.
        if (!from.outControl && !to.inControl)
            path.lineTo(to.point);
        else
            path.cubicTo(from.outControl.value_or(from.point), to.inControl.value_or(to.point), to.point);
    };
    for (const auto& subpath : group.subpaths) {
        if (subpath.empty())
            continue;
        path.moveTo(subpath.front().point);
        for (std::size_t i = 1; i < subpath.size(); ++i)
            segment(subpath[i - 1], subpath[i]);
        // A straight closing segment is left to the close.
        if (subpath.back().outControl || subpath.front().inControl)
            segment(subpath.back(), subpath.front());
        path.closeSubpath();
    }
    return path;
}

QPainter::CompositionMode compositionMode(ImageEditorPathComponentOperation operation)
{
    switch (operation) {
    case ImageEditorPathComponentOperation::exclude:
        return QPainter::CompositionMode_Xor;
    case ImageEditorPathComponentOperation::subtract:
        return QPainter::CompositionMode_DestinationOut;
    // Clear erases whatever is painted, so this mode only works with the reversed outline that
    // drawPathComponents fills for intersect.
    case ImageEditorPathComponentOperation::intersect:
        return QPainter::CompositionMode_Clear;
    case ImageEditorPathComponentOperation::combine:
    // pathComponentGroups either merges a continuePrevious subpath or turns it into exclude, so
    // none of its groups carries this operation.
    case ImageEditorPathComponentOperation::continuePrevious:
        return QPainter::CompositionMode_SourceOver;
    }
    return QPainter::CompositionMode_SourceOver;
}

// The components one after another over `rect`, each composed with what
// the ones before it left.
void drawPathComponents(QPainter& painter, const ImageEditorShapeContent& content,
                        const std::vector<ImageEditorPathComponentGroup>& groups, const QRectF& rect)
{
    const QColor white(Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // With everything filled first, an initial exclude component punches a hole in the rectangle
    // instead of drawing itself.
    if (content.pathStartsWithAllPixels)
        painter.fillRect(rect, white);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto operation = groups[g].operation;
        // A first subtract on an empty canvas would leave nothing. With the rectangle filled
        // beforehand it leaves the rectangle minus the component, and a first intersect leaves the
        // component alone.
        const bool cuts = operation == ImageEditorPathComponentOperation::subtract
                          || operation == ImageEditorPathComponentOperation::intersect;
        // Cutting needs something to cut from.
        if (g == 0 && !content.pathStartsWithAllPixels && cuts)
            painter.fillRect(rect, white);
        painter.save();
        painter.setCompositionMode(compositionMode(operation));
        if (operation == ImageEditorPathComponentOperation::intersect) {
            // Clear everything outside the component.
            QPainterPath outside;
            // The added rectangle flips the parity: a point in the rectangle but outside the
            // component is crossed once and gets cleared, while a point inside both counts twice
            // and keeps its alpha.
            outside.addRect(rect);
            outside.addPath(componentPath(groups[g]));
            outside.setFillRule(Qt::OddEvenFill);
            painter.fillPath(outside, white);
        } else {
            painter.fillPath(componentPath(groups[g]), white);
        }
        painter.restore();
    }
}

} // namespace

// The flag counts even with no stored operations, because it alone changes what the first
// component is composed with.
bool hasPathComponents(const ImageEditorShapeContent& content)
{
    return !content.pathComponentOperations.empty() || content.pathStartsWithAllPixels;
}

// The subpath count sets the length, so surplus stored operations are dropped. Three subpaths with
// only combine stored give combine, exclude, exclude.
std::vector<ImageEditorPathComponentOperation> normalizedPathComponentOperations(const ImageEditorShapeContent& content)
{
    const std::size_t count = content.allSubpaths().size();
    std::vector<ImageEditorPathComponentOperation> operations;
    operations.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        operations.push_back(i < content.pathComponentOperations.size() ? content.pathComponentOperations[i]
                                                                        : ImageEditorPathComponentOperation::exclude);
    }
    return operations;
}

// Operations combine, continuePrevious, subtract over subpaths A, B, C give two groups: combine
// with A and B, then subtract with C.
std::vector<ImageEditorPathComponentGroup> pathComponentGroups(const ImageEditorShapeContent& content)
{
    const auto subpaths = content.allSubpaths();
    const auto operations = normalizedPathComponentOperations(content);
    std::vector<ImageEditorPathComponentGroup> groups;
    for (std::size_t i = 0; i < subpaths.size(); ++i) {
        const auto operation = operations[i];
        if (operation == ImageEditorPathComponentOperation::continuePrevious) {
            if (!groups.empty()) {
                groups.back().subpaths.push_back(subpaths[i]);
                continue;
            }
            // Reached only for the first subpath, since every later one finds at least one group.
            groups.push_back({ImageEditorPathComponentOperation::exclude, {subpaths[i]}});
            continue;
        }
        groups.push_back({operation, {subpaths[i]}});
    }
    return groups;
}

std::optional<PlatformImage> pathComponentMaskImage(const ImageEditorShapeContent& content, bool inverted, double width,
                                                    double height)
{
    if (content.kind != ImageEditorShapeKind::path || !content.isPathClosed)
        return std::nullopt;
    // The negated comparisons also reject NaN, which a test for width <= 0 would let through.
    if (content.resolvedPathAnchors().size() < 3 || !(width > 0) || !(height > 0))
        return std::nullopt;
    const auto groups = pathComponentGroups(content);
    if (groups.empty())
        return std::nullopt;

    const QSizeF size(width, height);
    auto mask = ImageEditorImageProcessing::renderedImage(
        size, [&](QPainter& painter, const QRectF& rect) { drawPathComponents(painter, content, groups, rect); });
    // A failed rendering is returned as nothing, even when inversion was asked for.
    if (!mask || !inverted)
        return mask;
    // DestinationOut keeps the white in proportion to what the mask lacks, so an edge alpha of 64
    // becomes 191 and antialiasing survives the inversion.
    return ImageEditorImageProcessing::renderedImage(size, [&](QPainter& painter, const QRectF& rect) {
        painter.fillRect(rect, Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(rect, mask->bitmap);
    });
}

std::optional<std::uint8_t> pathComponentMaskAlphaAt(const ImageEditorShapeContent& content, bool inverted, QSizeF size,
                                                     QSize pixels, QPoint pixel)
{
    if (content.kind != ImageEditorShapeKind::path || !content.isPathClosed)
        return std::nullopt;
    if (content.resolvedPathAnchors().size() < 3 || !(size.width() > 0) || !(size.height() > 0) || pixels.isEmpty()
        || !QRect(QPoint(0, 0), pixels).contains(pixel))
        return std::nullopt;
    const auto groups = pathComponentGroups(content);
    if (groups.empty())
        return std::nullopt;
    // Drawn as the whole mask is, shifted by whole pixels: the rasteriser's
    // coverage of that pixel and each composition over it stay as they were.
    QImage bitmap(1, 1, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds uninitialised memory, and the operations compose with what is already
    // there, so it must be cleared first.
    bitmap.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // byte is read.
        QPainter painter(&bitmap);
        painter.translate(-pixel.x(), -pixel.y());
        // Coordinates are scaled first and shifted after, although the calls stand the other way
        // round. With 100 points over 200 pixels and pixel x 20, x = 10.25 scales to 20.5 and
        // lands at 0.5, the middle of the one pixel.
        painter.scale(pixels.width() / size.width(), pixels.height() / size.height());
        drawPathComponents(painter, content, groups, QRectF(QPointF(0, 0), size));
    }
    // This format stores its bytes in the order R, G, B, A on any platform, so index 3 is the
    // alpha.
    if (!inverted)
        return bitmap.constScanLine(0)[3];
    QImage outside(1, 1, QImage::Format_RGBA8888_Premultiplied);
    outside.fill(Qt::white);
    {
        QPainter painter(&outside);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(QPointF(0, 0), bitmap);
    }
    return outside.constScanLine(0)[3];
}

} // namespace nilt
