/*
 * Draws brush and pencil strokes over the canvas before their layers show them. Points are kept in
 * canvas coordinates and turned into view coordinates when a stroke is painted or a repaint area
 * is worked out, so zooming or scrolling needs no update here. begin() starts the list, append()
 * extends it, and end() drops it or park() moves it to the parked strokes with its ink and size
 * fixed. paint() drops the parked strokes once parkedShows() turns false, then draws the rest
 * below the stroke under way.
 */
#include "ui/canvas/overlays/ImageEditorBrushStrokePreviewOverlay.h"

#include "canvas/ImageEditorLayerTransformPreview.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace nilt {
namespace {

// View points per canvas point.
double viewScale(QSizeF canvasSize, const QRectF& canvasRect)
{
    // A canvas 2000 wide shown 500 points wide gives 0.25. A canvas without width gives 1, which
    // avoids dividing by zero.
    return canvasSize.width() > 0 ? canvasRect.width() / canvasSize.width() : 1;
}

double viewDiameter(const ImageEditorViewModel& viewModel, QSizeF canvasSize, const QRectF& canvasRect)
{
    // At least one view point, so a small brush still counts when zoomed out: size 3 at scale 0.25
    // is 0.75 and becomes 1.
    return std::max(1.0, viewModel.brush.brushSize.get() * viewScale(canvasSize, canvasRect));
}

QColor previewInk(const ImageEditorViewModel& viewModel)
{
    const RGBAColor colour = viewModel.colors.foregroundColor.get();
    // The two opacities multiply: a colour at 0.5 with a brush at 0.4 draws at 0.2.
    return QColor::fromRgbF(float(colour.red), float(colour.green), float(colour.blue),
                            float(std::clamp(colour.alpha * viewModel.brush.opacity.get(), 0.0, 1.0)));
}

} // namespace

bool ImageEditorBrushStrokePreviewOverlay::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    // This hides parked strokes too, but drops no points: they show again when the gesture ends.
    if (context.state.isTemporaryEyedropperGestureActive)
        return false;
    return !points_.empty() || parkedShows(context.viewModel);
}

bool ImageEditorBrushStrokePreviewOverlay::parkedShows(ImageEditorViewModel& viewModel) const
{
    if (parked_.empty())
        return false;
    if (isWaitingForLayerTurn(viewModel))
        return true;
    // Landed, the stroke is in its layer, but the turn's picture may stand
    // for the document's composite until that lands from a worker: the
    // preview stays until then, unless a drag of the layers began, whose
    // picture shows the stroke where the layers go.
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    return live.movingLayerIDs.empty() && live.resizingLayerIDs.empty() && live.rotatingLayerIDs.empty()
           && compositeStoodInFor(viewModel);
}

void ImageEditorBrushStrokePreviewOverlay::paintStroke(QPainter& painter,
                                                       const ImageEditorCanvasOverlayContext& context,
                                                       const Stroke& stroke)
{
    // The width comes from the stroke's own diameter, not the current brush, so parked strokes
    // keep the size they had at the release but still follow the zoom.
    const double width = std::max(1.0, stroke.diameter * viewScale(context.canvasSize, context.canvasRect));
    if (stroke.points.empty() || !std::isfinite(width))
        return;
    QPainterPath path(context.viewPoint(stroke.points.front()));
    for (std::size_t i = 1; i < stroke.points.size(); ++i)
        path.lineTo(context.viewPoint(stroke.points[i]));
    if (stroke.points.size() == 1)
        path.lineTo(path.currentPosition() + QPointF(0.01, 0)); // a dot for a press that has not moved
    painter.setRenderHint(QPainter::Antialiasing, stroke.tool != ImageEditorTool::pencil);
    painter.setClipRect(context.canvasRect);
    // Stroked as one path, so translucent ink does not darken where segments join or the stroke
    // crosses itself.
    painter.strokePath(path, QPen(stroke.ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void ImageEditorBrushStrokePreviewOverlay::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorViewModel& model = context.viewModel;
    // Landed and shown, a parked stroke is the layer's.
    if (!parkedShows(context.viewModel))
        parked_.clear();
    for (const Stroke& stroke : parked_)
        paintStroke(painter, context, stroke);
    if (!points_.empty())
        paintStroke(painter, context, Stroke{tool_, points_, previewInk(model), model.brush.brushSize.get()});
}

void ImageEditorBrushStrokePreviewOverlay::begin(ImageEditorTool tool, QPointF canvasPoint)
{
    // Cleared for other tools as well: an empty list is how append(), end() and park() know that
    // no preview is under way. Parked strokes are left alone.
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
    // Half the brush plus 2 points of slack for soft edges. With a diameter of 10 the margin is 7,
    // so a segment from (100, 100) to (90, 120) yields the rectangle from (83, 93) to (107, 127).
    const double radius = viewDiameter(viewModel, canvasSize, canvasRect) / 2 + 2;
    // One infinite or undefined coordinate makes the whole sum non-finite, so a single test covers
    // all four; the whole canvas is then repainted.
    if (!std::isfinite(radius) || !std::isfinite(from.x() + from.y() + to.x() + to.y()))
        return canvasRect.toAlignedRect();
    return QRectF(from, to).normalized().adjusted(-radius, -radius, radius, radius).toAlignedRect();
}

bool ImageEditorBrushStrokePreviewOverlay::end()
{
    // Read before the clear, since the caller learns from it whether there is a preview to erase.
    const bool showing = !points_.empty();
    points_.clear();
    return showing;
}

bool ImageEditorBrushStrokePreviewOverlay::park(const ImageEditorViewModel& viewModel)
{
    if (points_.empty())
        return false;
    // As it showed at the release: a colour or size picked while it waits
    // is the next stroke's.
    parked_.push_back({tool_, std::exchange(points_, {}), previewInk(viewModel), viewModel.brush.brushSize.get()});
    // The exchange left points_ empty, so paint() does not draw the stroke twice and a later end()
    // returns false.
    return true;
}

} // namespace nilt
