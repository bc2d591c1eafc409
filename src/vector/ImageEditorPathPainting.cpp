/*
 * Strokes or fills a path onto the pixels of a layer. paintPath finds the selected path and the
 * layer below that receives the paint, maps the points from layer units over canvas units into the
 * target's image pixels, lets pathStrokeImage or pathFillImage draw on a copy, and hands the
 * result to commitPathPaint. Saved paths join at the second mapping, as their points are taken as
 * canvas units, and their functions return the image without committing it. The target layer keeps
 * its old image until commitPathPaint.
 */
#include "vector/ImageEditorPathPainting.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "vector/ImageEditorPathAvailability.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace nilt {
namespace {

QSizeF imageSize(const ImageEditorLayer& layer)
{
    if (layer.image.hasBitmap())
        return QSizeF(layer.image.bitmap.size());
    return layer.image.size;
}

// Canvas units into the target's image pixels.
QPointF canvasToTarget(QPointF canvas, const ImageEditorLayer& target)
{
    // For a frame at x 100, 200 wide, over 400 image pixels, canvas x 150 becomes 400 * 50 / 200 =
    // 100. Frame sides under 1 divide as 1, which rules out a division by zero.
    const QSizeF size = imageSize(target);
    return {size.width() * (canvas.x() - target.frame.x()) / std::max(1.0, target.frame.width()),
            size.height() * (canvas.y() - target.frame.y()) / std::max(1.0, target.frame.height())};
}

// A path layer's stored point into canvas units: paths are stored in the
// image's point size, not its rounded pixels.
QPointF layerToCanvas(QPointF local, const ImageEditorLayer& layer)
{
    // With a frame at x 20, 200 wide, and an image size of 100, a stored x of 50 becomes 20 + 200
    // * 50 / 100 = 120.
    const QSizeF size = layer.image.size;
    return {layer.frame.x() + layer.frame.width() * local.x() / std::max(1.0, size.width()),
            layer.frame.y() + layer.frame.height() * local.y() / std::max(1.0, size.height())};
}

// Mapping the anchors and handles maps the whole curve, because the maps used here scale and shift
// each axis and Bézier curves follow such maps exactly. Absent handles stay absent, so corners
// remain corners.
template <typename Map>
std::vector<ImageEditorSubpath> mapped(const std::vector<ImageEditorSubpath>& subpaths, Map map)
{
    std::vector<ImageEditorSubpath> result;
    result.reserve(subpaths.size());
    for (const auto& subpath : subpaths) {
        ImageEditorSubpath out;
        out.reserve(subpath.size());
        for (const ImageEditorPathAnchor& anchor : subpath) {
            ImageEditorPathAnchor moved{map(anchor.point), std::nullopt, std::nullopt};
            if (anchor.inControl)
                moved.inControl = map(*anchor.inControl);
            if (anchor.outControl)
                moved.outControl = map(*anchor.outControl);
            out.push_back(moved);
        }
        result.push_back(std::move(out));
    }
    return result;
}

QPainterPath outline(const std::vector<ImageEditorSubpath>& subpaths, bool closed)
{
    // The list must not be empty, as front() is read unchecked; both image functions test that
    // first. A temporary shape content is filled so that bezierPath builds the outline, with the
    // first subpath in pathAnchors and the rest in pathSubpaths.
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.isPathClosed = closed;
    content.pathAnchors = subpaths.front();
    content.pathSubpaths.assign(subpaths.begin() + 1, subpaths.end());
    return content.bezierPath();
}

QColor paintColor(const ImageEditorViewModel& viewModel)
{
    RGBAColor color = viewModel.colors.foregroundColor.get();
    const double opacity = viewModel.brush.opacity.get();
    // The brush opacity replaces the colour's own alpha rather than multiplying it; a non-finite
    // opacity counts as opaque.
    color.alpha = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1.0;
    return color.toQColor();
}

template <typename Draw>
std::optional<PlatformImage> paintedOver(const ImageEditorLayer& target, Draw draw)
{
    const QSize size = imageSize(target).toSize();
    if (size.isEmpty())
        return std::nullopt;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    // A new QImage holds undefined pixels, and a target without a bitmap would show them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Source copies the existing pixels with their alpha; SourceOver below then blends the new
    // paint onto them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (target.image.hasBitmap())
        painter.drawImage(QRect(QPoint(), size), target.image.bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, true);
    draw(painter);
    // The painter must let go of the image before it is moved out.
    painter.end();
    // The declared size carries over even where it differs from the pixel size, so painting does
    // not resize the image in points; an empty one is replaced by the pixel size.
    return PlatformImage(target.image.size.isEmpty() ? QSizeF(size) : target.image.size, std::move(image));
}

std::optional<qsizetype> paintTarget(const ImageEditorViewModel& viewModel)
{
    const auto pathIndex = singlePathLayerIndex(viewModel);
    return pathIndex ? pathPaintTargetIndex(viewModel.document.get(), *pathIndex) : std::nullopt;
}

// Stroke and fill differ in their gate, their anchor minimum and their
// painter; the rest is one road.
template <typename Paint>
void paintPath(ImageEditorViewModel& viewModel, bool available, std::size_t minimumAnchors, bool needsClosed,
               Paint paint, const char* failureKey, const char* historyKey, const char* statusKey)
{
    const auto fail = [&] { setStatusText(viewModel, L10n::string(QString::fromLatin1(failureKey))); };
    const auto pathIndex = singlePathLayerIndex(viewModel);
    const auto targetIndex = paintTarget(viewModel);
    if (!available || !pathIndex || !targetIndex)
        return fail();
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer& pathLayer = document.layers[std::size_t(*pathIndex)];
    const ImageEditorLayer& target = document.layers[std::size_t(*targetIndex)];
    const auto content = pathLayer.shapeContent();
    if (!content || content->kind != ImageEditorShapeKind::path
        || content->resolvedPathAnchors().size() < minimumAnchors || (needsClosed && !content->isPathClosed))
        return fail();
    // A stored x that maps to canvas x 120 lands at pixel 40 in a target of 400 pixels whose frame
    // starts at 100 and is 200 wide.
    const auto subpaths = mapped(
        content->allSubpaths(), [&](QPointF point) { return canvasToTarget(layerToCanvas(point, pathLayer), target); });
    const auto painted = paint(subpaths, content->isPathClosed, target);
    if (!painted)
        return fail();
    commitPathPaint(viewModel, *painted, *targetIndex, L10n::string(QString::fromLatin1(historyKey)),
                    L10n::string(QString::fromLatin1(statusKey)));
}

} // namespace

std::optional<PlatformImage> pathStrokeImage(const ImageEditorViewModel& viewModel,
                                             const std::vector<ImageEditorSubpath>& subpaths, bool closed,
                                             const ImageEditorLayer& target)
{
    // The minimum is measured on the first subpath; shorter later ones do not stop the stroke.
    if (subpaths.empty() || subpaths.front().size() < 2)
        return std::nullopt;
    const QSizeF size = imageSize(target);
    const double sx = size.width() / std::max(1.0, target.frame.width());
    const double sy = size.height() / std::max(1.0, target.frame.height());
    const double brush = viewModel.brush.brushSize.get();
    // The brush size is in canvas units, so it is scaled by the mean of both axes: size 10 on a
    // 400 by 200 pixel image in a 200 by 200 frame gives 10 * (2 + 1) / 2 = 15. The line is never
    // thinner than one pixel.
    const double width = std::max(1.0, (std::isfinite(brush) ? brush : 1.0) * (sx + sy) / 2);
    const QPainterPath path = outline(subpaths, closed);
    const QColor color = paintColor(viewModel);
    return paintedOver(target, [&](QPainter& painter) {
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // drawPath would also fill the outline if a brush were set.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    });
}

std::optional<PlatformImage> pathFillImage(const ImageEditorViewModel& viewModel,
                                           const std::vector<ImageEditorSubpath>& subpaths,
                                           const ImageEditorLayer& target)
{
    if (subpaths.empty() || subpaths.front().size() < 3)
        return std::nullopt;
    const QPainterPath path = outline(subpaths, true);
    const QColor color = paintColor(viewModel);
    return paintedOver(target, [&](QPainter& painter) { painter.fillPath(path, color); });
}

std::optional<PlatformImage> savedPathStrokeImage(const ImageEditorViewModel& viewModel,
                                                  const ImageEditorSavedPath& path, const ImageEditorLayer& target)
{
    return pathStrokeImage(viewModel,
                           mapped(path.subpaths, [&](QPointF point) { return canvasToTarget(point, target); }),
                           path.isClosed, target);
}

std::optional<PlatformImage> savedPathFillImage(const ImageEditorViewModel& viewModel, const ImageEditorSavedPath& path,
                                                const ImageEditorLayer& target)
{
    // pathFillImage outlines its subpaths as closed whatever they were, so open paths have to be
    // turned away here.
    if (!path.isClosed)
        return std::nullopt;
    return pathFillImage(viewModel, mapped(path.subpaths, [&](QPointF point) { return canvasToTarget(point, target); }),
                         target);
}

bool commitPathPaint(ImageEditorViewModel& viewModel, const PlatformImage& painted, qsizetype targetIndex,
                     const QString& historyKey, const QString& statusText)
{
    if (targetIndex < 0 || targetIndex >= qsizetype(viewModel.document.get().layers.size()))
        return false;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    ImageEditorLayer& target = document.layers.edit(std::size_t(targetIndex));
    PlatformImage result = painted;
    // Has to happen before target.image is replaced, since the layer's current image is an input.
    if (document.isTransparencyLockedInHierarchy(target)) {
        if (auto kept = imagePreservingTransparency(painted, target.image))
            result = std::move(*kept);
    }
    target.image = std::move(result);
    edit.commit(historyKey, statusText);
    return true;
}

void strokePath(ImageEditorViewModel& viewModel)
{
    paintPath(
        viewModel, canStrokePath(viewModel), 2, false,
        [&](const auto& subpaths, bool closed, const ImageEditorLayer& target) {
            return pathStrokeImage(viewModel, subpaths, closed, target);
        },
        "imageEditor.status.pathStrokeFailed", "imageEditor.history.pathStroke", "imageEditor.status.pathStroked");
}

void fillPath(ImageEditorViewModel& viewModel)
{
    // Three anchors and a closed path are the limits canFillPath applies too; the closed flag goes
    // unused because it must be true by then.
    paintPath(
        viewModel, canFillPath(viewModel), 3, true,
        [&](const auto& subpaths, bool, const ImageEditorLayer& target) {
            return pathFillImage(viewModel, subpaths, target);
        },
        "imageEditor.status.pathFillFailed", "imageEditor.history.pathFill", "imageEditor.status.pathFilled");
}

} // namespace nilt
