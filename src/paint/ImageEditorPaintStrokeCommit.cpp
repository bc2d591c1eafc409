#include "paint/ImageEditorPaintStrokeCommit.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorPencilAutoErasePolicy.h"
#include "paint/ImageEditorPaintStrokeSettings.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "platform/L10n.h"

#include <QPainter>
#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace nilt {
namespace {

struct StrokeStyle {
    QString historyKey;
    bool erases = false;
    ImageEditorBrushEdgeStyle edgeStyle = ImageEditorBrushEdgeStyle::antialiased;
};

StrokeStyle styleOf(ImageEditorPaintStrokeTool tool)
{
    switch (tool) {
    case ImageEditorPaintStrokeTool::brush:
        return {QStringLiteral("imageEditor.history.brushStroke"), false, ImageEditorBrushEdgeStyle::antialiased};
    case ImageEditorPaintStrokeTool::pencil:
        return {QStringLiteral("imageEditor.history.pencilStroke"), false, ImageEditorBrushEdgeStyle::aliased};
    case ImageEditorPaintStrokeTool::eraser:
        return {QStringLiteral("imageEditor.history.eraserStroke"), true, ImageEditorBrushEdgeStyle::antialiased};
    }
    return {};
}

// The index of the selected pixel layer whose pixels may change, or
// nothing with the reason in the status line.
std::optional<std::size_t> paintableLayerIndex(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto target = std::ranges::find_if(document.layers, [&](const ImageEditorLayer& layer) {
        return document.selectedLayerID == layer.id;
    });
    if (target == document.layers.end() || !target->kind.isPixel() || target->image.bitmap.isNull()
        || target->frame.width() <= 0 || target->frame.height() <= 0) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.paintNeedsPixelLayer"));
        return std::nullopt;
    }
    if (document.arePixelsLockedInHierarchy(*target)) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerPixelsLocked"));
        return std::nullopt;
    }
    return std::size_t(target - document.layers.begin());
}

// The layer's colour under a canvas point, unpremultiplied; nothing off
// the layer.
std::optional<RGBAColor> layerColorAt(const ImageEditorLayer& layer, QPointF canvasPoint)
{
    const QImage& bitmap = layer.image.bitmap;
    const QPointF local((canvasPoint.x() - layer.frame.x()) * bitmap.width() / layer.frame.width(),
                        (canvasPoint.y() - layer.frame.y()) * bitmap.height() / layer.frame.height());
    if (!(local.x() >= 0 && local.y() >= 0 && local.x() < bitmap.width() && local.y() < bitmap.height()))
        return std::nullopt;
    return RGBAColor::fromQColor(bitmap.pixelColor(int(local.x()), int(local.y())));
}

void commitStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                  const std::vector<ImageEditorBrushStrokeSample>& extraDabs, ImageEditorPaintStrokeTool tool)
{
    if (samples.empty() && extraDabs.empty())
        return;
    const std::optional<std::size_t> index = paintableLayerIndex(viewModel);
    if (!index)
        return;
    const StrokeStyle style = styleOf(tool);
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer& layer = document.layers[*index];

    RGBAColor color = viewModel.colors.foregroundColor.get();
    if (tool == ImageEditorPaintStrokeTool::pencil && !samples.empty()
        && ImageEditorPencilAutoErasePolicy::shouldErase(viewModel.brush.pencilAutoEraseEnabled.get(),
                                                         layerColorAt(layer, samples.front().point), color))
        color = viewModel.colors.backgroundColor.get();

    // The engine works in the layer image's own units: canvas points map
    // through the layer frame, and the tip scales with them.
    const double scaleX = layer.image.size.width() / layer.frame.width();
    const double scaleY = layer.image.size.height() / layer.frame.height();
    const auto toImage = [&](std::vector<ImageEditorBrushStrokeSample> list) {
        for (ImageEditorBrushStrokeSample& sample : list)
            sample.point = QPointF((sample.point.x() - layer.frame.x()) * scaleX,
                                   (sample.point.y() - layer.frame.y()) * scaleY);
        return list;
    };
    ImageEditorBrushStrokeSettings settings = paintStrokeSettings(viewModel.brush, style.edgeStyle);
    settings.diameter *= scaleX;
    const ImageEditorBlendMode mode = style.erases ? ImageEditorBlendMode::normal : viewModel.brush.paintBlendMode.get();
    std::optional<PlatformImage> rendered = ImageEditorBrushStrokeKernel::renderStroke(
        layer.image, toImage(samples), color, settings, style.erases, mode, toImage(extraDabs));
    if (!rendered) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.operationFailed"));
        return;
    }
    QImage bitmap = std::move(rendered->bitmap);
    if (document.selection && bitmap.size() == layer.image.bitmap.size()) {
        // Outside the selection the layer keeps its pixels.
        QImage clipped = layer.image.bitmap.copy();
        QTransform canvasToBitmap;
        canvasToBitmap.scale(clipped.width() / layer.frame.width(), clipped.height() / layer.frame.height());
        canvasToBitmap.translate(-layer.frame.x(), -layer.frame.y());
        QPainter painter(&clipped);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setClipPath(canvasToBitmap.map(document.selection->path()));
        painter.drawImage(0, 0, bitmap);
        painter.end();
        bitmap = std::move(clipped);
    }
    if (bitmap == layer.image.bitmap) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.paintUnchanged"));
        return;
    }
    viewModel.recordUndoStep();
    viewModel.document.modify([&](ImageEditorDocument& current) {
        ImageEditorLayer& target = current.layers[*index];
        target.image = PlatformImage(rendered->size, std::move(bitmap));
    });
    viewModel.appendHistoryEntry(L10n::string(style.historyKey));
}

} // namespace

bool paintSelectedPixelLayer(ImageEditorViewModel& viewModel, const QString& historyKey,
                             const std::function<void(QPainter&)>& draw)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto target = std::ranges::find_if(document.layers, [&](const ImageEditorLayer& layer) {
        return document.selectedLayerID == layer.id;
    });
    if (target == document.layers.end() || !target->kind.isPixel() || target->image.bitmap.isNull()
        || target->frame.width() <= 0 || target->frame.height() <= 0) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.paintNeedsPixelLayer"));
        return false;
    }
    if (document.arePixelsLockedInHierarchy(*target)) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerPixelsLocked"));
        return false;
    }
    const qsizetype index = target - document.layers.begin();
    const QRectF frame = target->frame;
    QImage bitmap = target->image.bitmap.copy();
    QTransform canvasToBitmap;
    canvasToBitmap.scale(bitmap.width() / frame.width(), bitmap.height() / frame.height());
    canvasToBitmap.translate(-frame.x(), -frame.y());
    {
        QPainter painter(&bitmap);
        painter.setTransform(canvasToBitmap);
        if (document.selection)
            painter.setClipPath(document.selection->path());
        draw(painter);
    }
    viewModel.recordUndoStep();
    viewModel.document.modify([&](ImageEditorDocument& current) {
        ImageEditorLayer& layer = current.layers[std::size_t(index)];
        layer.image = PlatformImage(layer.image.size, std::move(bitmap));
    });
    viewModel.appendHistoryEntry(L10n::string(historyKey));
    return true;
}

void applyGradientDrag(ImageEditorViewModel& viewModel, QPointF from, QPointF to)
{
    if (std::hypot(to.x() - from.x(), to.y() - from.y()) < 1)
        return;
    QColor start = viewModel.colors.foregroundColor.get().toQColor();
    QColor end = viewModel.colors.backgroundColor.get().toQColor();
    if (viewModel.brush.isGradientReversed.get())
        std::swap(start, end);
    const double opacity = std::clamp(viewModel.brush.opacity.get(), 0.0, 1.0);
    paintSelectedPixelLayer(viewModel, QStringLiteral("imageEditor.history.gradientDrag"), [&](QPainter& painter) {
        QLinearGradient gradient(from, to);
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, end);
        painter.setOpacity(opacity);
        // Past its ends the gradient keeps its end colours, over the whole layer.
        const QRectF everywhere = painter.transform().inverted().mapRect(QRectF(0, 0, painter.device()->width(), painter.device()->height()));
        painter.fillRect(everywhere, gradient);
    });
}

bool historyEraserRequested(const ImageEditorViewModel& viewModel, Qt::KeyboardModifiers flags)
{
    const bool asked = viewModel.brush.eraserErasesToHistory.get() || flags.testFlag(Qt::AltModifier);
    return asked && !viewModel.document.get().history.empty();
}

void commitPaintStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                       ImageEditorPaintStrokeTool tool, const std::vector<ImageEditorBrushStrokeSample>& airbrushSamples)
{
    commitStroke(viewModel, samples, airbrushSamples, tool);
}

void commitPencilStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    commitStroke(viewModel, samples, {}, ImageEditorPaintStrokeTool::pencil);
}

void commitEraserStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                        bool)
{
    commitStroke(viewModel, samples, {}, ImageEditorPaintStrokeTool::eraser);
}

} // namespace nilt
