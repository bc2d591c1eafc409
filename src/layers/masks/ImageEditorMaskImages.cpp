/*
 * Converts between canvas-space coverage (selections and channels) and masks on a layer's own
 * grid. Raster routes first build a canvas-size image, then draw the part under the layer's frame
 * into an image of the mask's size; groups skip that projection because their masks span the
 * canvas. Vector routes map polygon points into image coordinates, or draw an existing path back
 * into a raster mask. Failures come back as an empty optional or an empty plan, so callers must
 * test the result before they write it.
 */
#include "layers/masks/ImageEditorMaskImages.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorPathAnchor.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/selection/ImageEditorLayerUpsampling.h"

#include <QPainter>

#include <algorithm>

namespace nilt::ImageEditorMaskImages {
namespace {

// Zero and negative sizes both fail the test, so callers can divide by the size or render to it
// afterwards.
bool hasArea(QSizeF size) { return size.width() > 0 && size.height() > 0; }

// A canvas rectangle (top-left origin) in the canvas's bottom-left drawing
// space, where the image helpers take their source rectangles.
QRectF drawingSpaceRect(const QRectF& rect, double canvasHeight)
{
    // With a canvas 100 high, a rectangle at y 10 and 20 high has its bottom at 30 and so starts
    // at 70 in drawing space.
    return QRectF(rect.x(), canvasHeight - rect.bottom(), rect.width(), rect.height());
}

} // namespace

std::optional<PlatformImage> selectionCanvasImage(const ImageEditorViewModel& viewModel,
                                                  const ImageEditorSelection& selection)
{
    return featheredMaskImage(selection, viewModel.document.get().canvasSize,
                              viewModel.selectionSettings.feather.get());
}

std::optional<PlatformImage> layerMaskImageFromSelection(const ImageEditorViewModel& viewModel,
                                                         const ImageEditorSelection& selection,
                                                         const ImageEditorLayer& layer)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    if (layer.isGroup()) {
        std::optional<PlatformImage> canvasImage = selectionCanvasImage(viewModel, selection);
        // Without a mask there is no grid to keep, so the canvas-size image is the result; a
        // failed image is passed on by the same return.
        if (!canvasImage || !layer.mask)
            return canvasImage;
        const std::optional<QSize> wanted = ImageEditorMaskSampling::coveringPixelSize(
            layer.mask->size.width(), layer.mask->size.height(), canvasSize.width(), canvasSize.height());
        if (!wanted)
            return std::nullopt;
        if (canvasImage->size == QSizeF(*wanted))
            return canvasImage;
        return resizedImage(*canvasImage, QSizeF(*wanted));
    }
    const QRectF frame = layer.frame;
    if (!hasArea(layer.image.size) || !hasArea(frame.size()))
        return std::nullopt;
    // The larger of image and frame is taken on each axis, so an enlarged layer gets a mask as
    // fine as its frame and a reduced one keeps its image's detail. An image 200 x 100 in a frame
    // 300 x 200 asks for 300 x 200.
    double width = std::max(layer.image.size.width(), frame.width());
    double height = std::max(layer.image.size.height(), frame.height());
    if (layer.mask) {
        width = std::max(width, layer.mask->size.width());
        height = std::max(height, layer.mask->size.height());
    }
    std::optional<QSize> pixels = ImageEditorMaskSampling::pixelSize(width, height);
    // An existing mask's grid is grown by a whole factor instead of being replaced: for that 300 x
    // 200 request, a 150 x 100 mask is doubled.
    if (pixels && layer.mask)
        pixels = ImageEditorMaskSampling::coveringPixelSize(layer.mask->size.width(), layer.mask->size.height(),
                                                            pixels->width(), pixels->height());
    if (!pixels)
        return std::nullopt;
    const std::optional<PlatformImage> canvasImage = selectionCanvasImage(viewModel, selection);
    if (!canvasImage)
        return std::nullopt;
    const QRectF source = drawingSpaceRect(frame, canvasSize.height());
    return ImageEditorImageProcessing::renderedImage(QSizeF(*pixels), [&](QPainter& painter, const QRectF& rect) {
        // Source mode writes the coverage as it stands instead of blending it over what the target
        // holds.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        ImageEditorImageProcessing::drawImage(painter, rect.height(), *canvasImage, rect, source);
    });
}

std::optional<ImageEditorSelectionMask> selectionMaskFromCanvasImage(const ImageEditorViewModel& viewModel,
                                                                     const PlatformImage& image)
{
    // The size is taken from the canvas and not from `image`, so the mask bytes are requested on
    // the canvas pixel grid.
    const std::optional<QSize> pixels = pixelSizeForPoints(viewModel.document.get().canvasSize);
    if (!pixels)
        return std::nullopt;
    return maskFromImageAlpha(pixels->width(), pixels->height(), image);
}

std::optional<PlatformImage> layerMaskImageFromAlphaChannel(const ImageEditorViewModel& viewModel,
                                                            const ImageEditorAlphaChannel& channel,
                                                            const ImageEditorLayer& layer)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    // A channel has its own pixel dimensions. Fitting it to the canvas first lets the layer's
    // frame, which is in canvas coordinates, pick out its part below.
    const std::optional<PlatformImage> canvasImage =
        grayscaleImageFitted(channel.mask.width, channel.mask.height, channel.mask.alpha, false, canvasSize);
    if (!canvasImage)
        return std::nullopt;
    if (layer.isGroup())
        return canvasImage;
    // Normalizing turns a frame with negative width or height into the same area with positive
    // sizes, for the comparison and the sampling alike.
    const QRectF frame = layer.frame.normalized();
    // Both tests are needed: on a 1000 x 800 canvas, a layer that covers it with a 500 x 400 image
    // still goes through the projection and gets a 500 x 400 mask.
    if (frame == QRectF(QPointF(0, 0), canvasSize) && layer.image.size == canvasSize)
        return canvasImage;
    if (!hasArea(layer.image.size) || !hasArea(frame.size()))
        return std::nullopt;
    const QRectF source = drawingSpaceRect(frame, canvasSize.height());
    return ImageEditorImageProcessing::renderedImage(layer.image.size, [&](QPainter& painter, const QRectF& rect) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        ImageEditorImageProcessing::drawImage(painter, rect.height(), *canvasImage, rect, source);
    });
}

VectorMaskPlan vectorMasksFromSelection(const ImageEditorViewModel& viewModel, const std::vector<QPointF>& points,
                                        bool isInverted, const std::optional<std::set<QUuid>>& ids)
{
    if (isInverted || points.size() < 3)
        return {};
    const ImageEditorDocument& document = viewModel.document.get();
    std::set<QUuid> targets;
    // Ids that are given win even when the set is empty, which yields no targets. Only when none
    // are given do the selected layers count, and after them the single selected layer.
    if (ids)
        targets = *ids;
    else if (!document.selectedLayerIDs.empty())
        targets = document.selectedLayerIDs;
    else if (document.selectedLayerID)
        targets = {*document.selectedLayerID};
    VectorMaskPlan plan;
    for (const std::size_t targetIndex : document.layers.indicesOf(targets)) {
        const qsizetype index = qsizetype(targetIndex);
        const ImageEditorLayer& layer = document.layers[targetIndex];
        if (document.isLayerLockedInHierarchy(layer) || layer.vectorMask)
            continue;
        const QRectF frame = layer.frame;
        const QSizeF imageSize = layer.image.size;
        // Guards the divisions below. A layer without a usable frame or image keeps its place in
        // the plan, with every point at the origin.
        const bool mappable = frame.width() != 0 && frame.height() != 0 && hasArea(imageSize);
        std::vector<ImageEditorPathAnchor> anchors;
        anchors.reserve(points.size());
        for (const QPointF& point : points) {
            QPointF mapped = point;
            if (!layer.isGroup()) {
                // A point's relative place in the frame becomes the same place in the image. For a
                // frame at (100, 50) sized 200 x 100 and an image of 400 x 200, the point (150,
                // 75) lies a quarter of the way along both axes and maps to (100, 50). Group
                // points stay in canvas coordinates.
                mapped = mappable ? QPointF((point.x() - frame.left()) / frame.width() * imageSize.width(),
                                            (point.y() - frame.top()) / frame.height() * imageSize.height())
                                  : QPointF(0, 0);
            }
            anchors.push_back(ImageEditorPathAnchor{.point = mapped});
        }
        ImageEditorShapeContent content = vectorMaskPathContent();
        // The path stores its points twice, plain and as anchors, in the same order. The plain
        // ones are copied first because the anchors are moved away right after.
        for (const ImageEditorPathAnchor& anchor : anchors)
            content.pathPoints.push_back(anchor.point);
        content.pathAnchors = std::move(anchors);
        content.isPathClosed = true;
        plan.emplace_back(index, content.sanitized(layerContentSize(viewModel, layer)));
    }
    return plan;
}

bool canRasterizeVectorMask(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer)
{
    // The vector mask's presence is tested first since the later terms dereference it. A raster
    // mask may be absent, but one that is present must be enabled. Three anchors are the fewest
    // that enclose an area.
    return layer.vectorMask && !viewModel.document.get().isLayerLockedInHierarchy(layer) && layer.isVectorMaskEnabled
           && (!layer.mask || layer.isMaskEnabled) && layer.vectorMask->kind == ImageEditorShapeKind::path
           && layer.vectorMask->isPathClosed && layer.vectorMask->resolvedPathAnchors().size() >= 3;
}

std::optional<std::pair<qsizetype, PlatformImage>> rasterizedVectorMask(const ImageEditorViewModel& viewModel,
                                                                        qsizetype index, const std::set<QUuid>& ids)
{
    const ImageEditorLayer& layer = viewModel.document.get().layers[std::size_t(index)];
    if (!ids.contains(layer.id) || !canRasterizeVectorMask(viewModel, layer))
        return std::nullopt;
    const std::optional<ImageEditorMaskSampling::UpsampledLayer> upsampled =
        ImageEditorMaskSampling::upsampledLayer(layer);
    // `working` refers either into `upsampled` or to the document's layer, so `upsampled` has to
    // stay alive until the end.
    const ImageEditorLayer& working = upsampled ? upsampled->layer : layer;
    if (!working.vectorMask)
        return std::nullopt;
    const QSizeF size = layerContentSize(viewModel, working);
    const std::optional<PlatformImage> vectorImage =
        working.vectorMask->sanitized(size).vectorMaskImage(working.isVectorMaskInverted, size);
    if (!vectorImage)
        return std::nullopt;
    const std::optional<PlatformImage> combined = combinedMaskImage(working);
    // The combined mask is preferred; when there is none, the vector image alone, with its
    // inversion already drawn in, becomes the raster mask.
    return std::pair{index, bitmapBackedCopy(combined ? *combined : *vectorImage)};
}

} // namespace nilt::ImageEditorMaskImages
