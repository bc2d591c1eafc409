#include "ui/canvas/overlays/ImageEditorBrushRingOverlay.h"

#include "input/ImageEditorCanvasCursorDecision.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace nilt {
namespace {

std::optional<ImageEditorCanvasCursorRing> ringAtHover(const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorViewState& state = context.state;
    if (!state.isPointerInsideCanvas || !state.hoverViewPoint)
        return std::nullopt;
    return canvasCursorChoice(context.viewModel, state, state.hoverViewPoint, context.viewSize,
                              state.canvasModifierFlags)
        .canvasRing;
}

} // namespace

bool ImageEditorBrushRingOverlay::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return ringAtHover(context).has_value();
}

void ImageEditorBrushRingOverlay::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const std::optional<ImageEditorCanvasCursorRing> ring = ringAtHover(context);
    if (!ring)
        return;
    // The brush cursor's own look, only larger than a cursor image can be.
    painter.translate(*context.state.hoverViewPoint);
    painter.rotate(-ring->rotationDegrees);
    QPainterPath oval;
    oval.addEllipse(QPointF(0, 0), ring->majorDiameter / 2, ring->minorDiameter / 2);
    painter.strokePath(oval, QPen(QColor::fromRgbF(0, 0, 0, 0.88f), 3.5));
    painter.strokePath(oval, QPen(QColor::fromRgbF(1, 1, 1, 0.96f), 1.75));
}

} // namespace nilt
