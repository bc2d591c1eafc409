#include "paint/ImageEditorPaintStrokeCommit.h"

#include "editor/ImageEditorViewModel.h"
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
    bool isHardEdged = false;
};

StrokeStyle styleOf(ImageEditorPaintStrokeTool tool)
{
    switch (tool) {
    case ImageEditorPaintStrokeTool::brush:
        return {QStringLiteral("imageEditor.history.brushStroke"), false, false};
    case ImageEditorPaintStrokeTool::pencil:
        return {QStringLiteral("imageEditor.history.pencilStroke"), false, true};
    case ImageEditorPaintStrokeTool::eraser:
        return {QStringLiteral("imageEditor.history.eraserStroke"), true, false};
    }
    return {};
}

void commitStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                  const std::vector<ImageEditorBrushStrokeSample>& extraDabs, ImageEditorPaintStrokeTool tool)
{
    if (samples.empty())
        return;
    const StrokeStyle style = styleOf(tool);
    const double size = viewModel.brush.brushSize.get();
    const double sensitivity = viewModel.brush.brushPressureSensitivity.get() / 100.0;
    const bool pressureSizes = viewModel.brush.brushPressureControlsSize.get();
    const double opacity = std::clamp(viewModel.brush.opacity.get(), 0.0, 1.0);
    const auto diameter = [&](const ImageEditorBrushStrokeSample& sample) {
        const double factor = pressureSizes && sample.pressure
            ? ImageEditorBrushStrokeKernel::pressureFactor(*sample.pressure, sensitivity)
            : 1.0;
        return std::max(1.0, size * factor);
    };
    QColor color = style.erases ? QColor(Qt::black) : viewModel.colors.foregroundColor.get().toQColor();
    paintSelectedPixelLayer(viewModel, style.historyKey, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, !style.isHardEdged);
        painter.setCompositionMode(style.erases ? QPainter::CompositionMode_DestinationOut
                                                : QPainter::CompositionMode_SourceOver);
        // The stroke is drawn as one shape at the tool's opacity, so
        // overlapping dabs of one stroke do not build up.
        QPainterPath shape;
        shape.setFillRule(Qt::WindingFill);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double radius = diameter(samples[i]) / 2;
            shape.addEllipse(samples[i].point, radius, radius);
            if (i == 0)
                continue;
            QPainterPath segment(samples[i - 1].point);
            segment.lineTo(samples[i].point);
            QPainterPathStroker stroker;
            stroker.setCapStyle(Qt::RoundCap);
            stroker.setWidth((diameter(samples[i - 1]) + diameter(samples[i])) / 2);
            shape.addPath(stroker.createStroke(segment));
        }
        color.setAlphaF(float(opacity));
        painter.fillPath(shape.simplified(), color);
        // Airbrush pulses build up over the stroke, each a dab of its own.
        QColor pulseColor = color;
        pulseColor.setAlphaF(float(0.18 * opacity));
        for (const ImageEditorBrushStrokeSample& pulse : extraDabs) {
            QPainterPath dab;
            const double radius = diameter(pulse) / 2;
            dab.addEllipse(pulse.point, radius, radius);
            painter.fillPath(dab, pulseColor);
        }
    });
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
