#include "selection/ImageEditorSelectionStroke.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorViewModel.h"
#include "pixels/GaussianBlur.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/PixelMath.h"
#include "platform/WorkingFormat.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "selection/ImageEditorSelectionLayerEdits.h"

#include <QColorSpace>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// The pen Edit > Stroke draws the selection's outline with.
QPen selectionStrokePen(const ImageEditorViewModel& viewModel)
{
    const double width = std::max(viewModel.brush.brushSize.get(), 1.0);
    const RGBAColor color =
        viewModel.colors.foregroundColor.get().withAlpha(PixelMath::clampedOpacity(viewModel.brush.opacity.get()));
    return QPen(color.toQColor(), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// How far past the outline the stroke and its feather reach.
double selectionStrokeMargin(const ImageEditorViewModel& viewModel)
{
    return std::max(viewModel.brush.brushSize.get(), 1.0) * 0.5
           + std::max(viewModel.selectionSettings.feather.get(), 0.0);
}

// Edit > Stroke of a layer that is its own working bitmap, one layer pixel
// on one canvas pixel, drawn, blurred and composited only where the stroke
// and its feather reach: the bytes of the stroke drawn over the whole
// canvas. Nothing when the box cannot stand for the whole (another pixel
// grid, a tagged bitmap, the transparency lock, which may write outside
// it, a feather wider than the part it would blur); the whole canvas is
// then the way.
std::optional<ImageEditorSelectionLayerEdit> boxedStrokedLayer(const ImageEditorSelectionEditScope& scope,
                                                               const ImageEditorSelectionEditLayer& target,
                                                               const QPen& pen, double margin)
{
    const ImageEditorLayer& layer = target.layer;
    const ImageEditorSelection& selection = scope.selection;
    const QSizeF canvasSize = scope.canvasSize;
    const QRectF& frame = layer.frame;
    if (!selection.intersectsRect(frame, canvasSize, margin) || !hasBitmapBackedBytes(layer.image)
        || layer.image.bitmap.colorSpace().isValid() || target.isTransparencyLocked
        || !hasCanvasPixelGrid(frame, layer.image.size, canvasSize)
        || layer.image.bitmap.size() != QSize(int(frame.width()), int(frame.height())))
        return std::nullopt;
    const QRect canvas(0, 0, int(canvasSize.width()), int(canvasSize.height()));
    const QRect layerRect(int(frame.x()), int(frame.y()), int(frame.width()), int(frame.height()));
    const double feather = scope.feather;
    // The blur takes a sigma beyond the image's diagonal as the diagonal.
    const double sigma = feather > 0 ? std::min(feather, std::hypot(canvasSize.width(), canvasSize.height())) : 0;
    const int reach = gaussianBlurReach(sigma);
    const QPainterPath path = selection.path();
    QPainterPathStroker stroker(pen);
    // Antialiasing touches the pixels the outline passes through; one more
    // on each side is room to spare.
    const QRect drawn =
        stroker.createStroke(path).boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(canvas);
    const QRect covered = drawn.isEmpty()
                              ? QRect()
                              : drawn.adjusted(-reach, -reach, reach, reach).intersected(canvas).intersected(layerRect);
    if (covered.isEmpty())
        return ImageEditorSelectionLayerEdit(layer.image);
    // What the blur of the covered pixels reads.
    const QRect area = covered.adjusted(-reach, -reach, reach, reach).intersected(canvas);
    if (sigma > 0 && area != canvas && std::hypot(double(area.width()), double(area.height())) < sigma)
        return std::nullopt;
    QImage stroke(area.size(), workingFormat);
    if (stroke.isNull())
        return std::nullopt;
    stroke.fill(Qt::transparent);
    {
        QPainter painter(&stroke);
        painter.translate(-area.topLeft());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    if (feather > 0) {
        std::optional<PlatformImage> blurred =
            ImageEditorImageProcessing::gaussianBlurredImage(feather, PlatformImage(QSizeF(area.size()), stroke));
        if (!blurred)
            return std::nullopt;
        stroke = toWorkingFormat(blurred->bitmap);
    }
    // The box alone, written into the layer in place: a copy of a large
    // layer is tens of megabytes for an outline.
    const QRect box = covered.translated(-layerRect.topLeft());
    QImage pixels = layer.image.bitmap.copy(box);
    if (pixels.size() != box.size())
        return std::nullopt;
    {
        QPainter painter(&pixels);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QPoint(0, 0), stroke, QRect(covered.topLeft() - area.topLeft(), covered.size()));
    }
    return ImageEditorSelectionLayerEdit(box, std::move(pixels));
}

// The stroke drawn over the whole canvas and laid over the layer.
std::optional<PlatformImage> strokedOverWholeCanvas(const ImageEditorSelectionEditScope& scope,
                                                    const ImageEditorLayer& layer, bool isTransparencyLocked,
                                                    const QPen& pen, double margin)
{
    const ImageEditorSelection& selection = scope.selection;
    const QSizeF canvas = scope.canvasSize;
    if (!selection.intersectsRect(layer.frame, canvas, margin))
        return std::nullopt;
    if (!(layer.image.size.width() > 0) || !(layer.image.size.height() > 0) || !(layer.frame.width() > 0)
        || !(layer.frame.height() > 0) || !layer.image.hasBitmap())
        return std::nullopt;
    std::optional<PlatformImage> stroke =
        ImageEditorViewModel::renderImage(canvas, [&](QPainter& painter, const QRectF&) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(selection.path());
        });
    if (!stroke)
        return std::nullopt;
    const double feather = scope.feather;
    if (feather > 0)
        if (std::optional<PlatformImage> blurred = ImageEditorImageProcessing::gaussianBlurredImage(feather, *stroke))
            stroke = std::move(blurred);
    const std::optional<PlatformImage> result =
        ImageEditorViewModel::renderImage(layer.image.size, [&](QPainter& painter, const QRectF& rect) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(rect, layer.image.bitmap);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            // The stroke's part under the frame, in its own pixels.
            const double sx = stroke->bitmap.width() / canvas.width();
            const double sy = stroke->bitmap.height() / canvas.height();
            painter.drawImage(rect, stroke->bitmap,
                              QRectF(layer.frame.left() * sx, layer.frame.top() * sy, layer.frame.width() * sx,
                                     layer.frame.height() * sy));
        });
    if (!result)
        return std::nullopt;
    if (isTransparencyLocked)
        if (std::optional<PlatformImage> kept = imagePreservingTransparency(*result, layer.image))
            return kept;
    return result;
}

} // namespace

void strokeSelection(ImageEditorViewModel& viewModel)
{
    const double margin = selectionStrokeMargin(viewModel);
    runSelectionLayerEdits(
        viewModel, margin,
        [pen = selectionStrokePen(viewModel),
         margin](const ImageEditorSelectionEditScope& scope,
                 const ImageEditorSelectionEditLayer& target) -> std::optional<ImageEditorSelectionLayerEdit> {
            if (std::optional<ImageEditorSelectionLayerEdit> boxed = boxedStrokedLayer(scope, target, pen, margin))
                return boxed;
            if (std::optional<PlatformImage> whole =
                    strokedOverWholeCanvas(scope, target.layer, target.isTransparencyLocked, pen, margin))
                return ImageEditorSelectionLayerEdit(std::move(*whole));
            return std::nullopt;
        },
        {.historyOne = "imageEditor.history.selectionStroke",
         .historyMany = "imageEditor.history.selectionStrokeSelected",
         .statusOne = "imageEditor.status.selectionStroked",
         .statusMany = "imageEditor.status.selectionStrokedSelected",
         .running = "imageEditor.status.selectionStrokeRunning"});
}

std::optional<PlatformImage> strokedLayerImage(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                                               const ImageEditorSelection& selection, double margin)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return strokedOverWholeCanvas({selection, document.canvasSize, viewModel.selectionSettings.feather.get()}, layer,
                                  document.isTransparencyLockedInHierarchy(layer), selectionStrokePen(viewModel),
                                  margin);
}

} // namespace nilt
