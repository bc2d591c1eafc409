#include "ui/canvas/overlays/ImageEditorBrushStrokePreviewOverlay.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// View points per canvas point.
double viewScale(QSizeF canvasSize, const QRectF& canvasRect)
{
    return canvasSize.width() > 0 ? canvasRect.width() / canvasSize.width() : 1;
}

double viewDiameter(const ImageEditorViewModel& viewModel, QSizeF canvasSize, const QRectF& canvasRect)
{
    return std::max(1.0, viewModel.brush.brushSize.get() * viewScale(canvasSize, canvasRect));
}

} // namespace

bool ImageEditorBrushStrokePreviewOverlay::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return !points_.empty() && !context.state.isTemporaryEyedropperGestureActive;
}

void ImageEditorBrushStrokePreviewOverlay::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    if (points_.empty())
        return;
    const ImageEditorViewModel& model = context.viewModel;
    const double width = viewDiameter(model, context.canvasSize, context.canvasRect);
    if (!std::isfinite(width))
        return;
    const RGBAColor colour = model.colors.foregroundColor.get();
    const QColor ink = QColor::fromRgbF(float(colour.red), float(colour.green), float(colour.blue),
                                        float(std::clamp(colour.alpha * model.brush.opacity.get(), 0.0, 1.0)));
    QPainterPath path(context.viewPoint(points_.front()));
    for (std::size_t i = 1; i < points_.size(); ++i)
        path.lineTo(context.viewPoint(points_[i]));
    if (points_.size() == 1)
        path.lineTo(path.currentPosition() + QPointF(0.01, 0)); // a dot for a press that has not moved
    painter.setRenderHint(QPainter::Antialiasing, tool_ != ImageEditorTool::pencil);
    painter.setClipRect(context.canvasRect);
    painter.strokePath(path, QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void ImageEditorBrushStrokePreviewOverlay::begin(ImageEditorTool tool, QPointF canvasPoint)
{
    points_.clear();
    tool_ = tool;
    if (tool == ImageEditorTool::brush || tool == ImageEditorTool::pencil)
        points_.push_back(canvasPoint);
}

QRect ImageEditorBrushStrokePreviewOverlay::append(QPointF canvasPoint, const ImageEditorViewModel& viewModel,
                                                   const QRectF& canvasRect, QSizeF canvasSize)
{
    if (points_.empty())
        return {};
    const QPointF from = ImageEditorCanvasGeometry::viewPoint(points_.back(), canvasRect, canvasSize);
    const QPointF to = ImageEditorCanvasGeometry::viewPoint(canvasPoint, canvasRect, canvasSize);
    points_.push_back(canvasPoint);
    const double radius = viewDiameter(viewModel, canvasSize, canvasRect) / 2 + 2;
    if (!std::isfinite(radius) || !std::isfinite(from.x() + from.y() + to.x() + to.y()))
        return canvasRect.toAlignedRect();
    return QRectF(from, to).normalized().adjusted(-radius, -radius, radius, radius).toAlignedRect();
}

bool ImageEditorBrushStrokePreviewOverlay::end()
{
    const bool showing = !points_.empty();
    points_.clear();
    return showing;
}

} // namespace nilt
