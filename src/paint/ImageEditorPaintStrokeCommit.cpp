#include "paint/ImageEditorPaintStrokeCommit.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorBrushStrokeKernel.h"
#include "platform/L10n.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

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
    const ImageEditorDocument& document = viewModel.document.get();
    const auto target = std::ranges::find_if(document.layers, [&](const ImageEditorLayer& layer) {
        return document.selectedLayerID == layer.id;
    });
    if (target == document.layers.end() || !target->kind.isPixel() || target->image.bitmap.isNull()
        || target->frame.width() <= 0 || target->frame.height() <= 0) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.paintNeedsPixelLayer"));
        return;
    }
    if (document.arePixelsLockedInHierarchy(*target)) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerPixelsLocked"));
        return;
    }
    const StrokeStyle style = styleOf(tool);
    const qsizetype index = target - document.layers.begin();
    const QRectF frame = target->frame;
    QImage bitmap = target->image.bitmap.copy();
    const double scaleX = bitmap.width() / frame.width();
    const double scaleY = bitmap.height() / frame.height();
    const double size = viewModel.brush.brushSize.get();
    const double sensitivity = viewModel.brush.brushPressureSensitivity.get() / 100.0;
    const bool pressureSizes = viewModel.brush.brushPressureControlsSize.get();
    const auto diameter = [&](const ImageEditorBrushStrokeSample& sample) {
        const double factor = pressureSizes && sample.pressure
            ? ImageEditorBrushStrokeKernel::pressureFactor(*sample.pressure, sensitivity)
            : 1.0;
        return std::max(1.0, size * factor);
    };
    const auto toBitmap = [&](QPointF point) {
        return QPointF((point.x() - frame.x()) * scaleX, (point.y() - frame.y()) * scaleY);
    };

    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing, !style.isHardEdged);
    if (document.selection) {
        QTransform toLayer;
        toLayer.scale(scaleX, scaleY);
        toLayer.translate(-frame.x(), -frame.y());
        painter.setClipPath(toLayer.map(document.selection->path()));
    }
    painter.setCompositionMode(style.erases ? QPainter::CompositionMode_DestinationOut
                                            : QPainter::CompositionMode_SourceOver);
    QColor color = style.erases ? QColor(Qt::black) : viewModel.colors.foregroundColor.get().toQColor();
    // The stroke is drawn as one shape at the tool's opacity, so overlapping
    // dabs of one stroke do not build up.
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    const auto addDab = [&](const ImageEditorBrushStrokeSample& sample) {
        const double radius = diameter(sample) / 2;
        shape.addEllipse(toBitmap(sample.point), radius * scaleX, radius * scaleY);
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        addDab(samples[i]);
        if (i == 0)
            continue;
        // Segments between samples, as a stroked line of the mean width.
        QPainterPath segment(toBitmap(samples[i - 1].point));
        segment.lineTo(toBitmap(samples[i].point));
        QPainterPathStroker stroker;
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setWidth((diameter(samples[i - 1]) + diameter(samples[i])) / 2 * std::sqrt(scaleX * scaleY));
        shape.addPath(stroker.createStroke(segment));
    }
    color.setAlphaF(float(std::clamp(viewModel.brush.opacity.get(), 0.0, 1.0)));
    painter.fillPath(shape.simplified(), color);
    // Airbrush pulses build up over the stroke, each a dab of its own.
    for (const ImageEditorBrushStrokeSample& pulse : extraDabs) {
        QPainterPath dab;
        const double radius = diameter(pulse) / 2;
        dab.addEllipse(toBitmap(pulse.point), radius * scaleX, radius * scaleY);
        QColor pulseColor = color;
        pulseColor.setAlphaF(float(0.18 * std::clamp(viewModel.brush.opacity.get(), 0.0, 1.0)));
        painter.fillPath(dab, pulseColor);
    }
    painter.end();

    viewModel.recordUndoStep();
    viewModel.document.modify([&](ImageEditorDocument& current) {
        ImageEditorLayer& layer = current.layers[std::size_t(index)];
        layer.image = PlatformImage(layer.image.size, std::move(bitmap));
    });
    viewModel.appendHistoryEntry(L10n::string(style.historyKey));
}

} // namespace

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
