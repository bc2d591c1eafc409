/*
 * Paints the moving dashes along a selection outline in two costs: mapping the contours to the
 * view, which is cached, and cutting the dashes, which is done on each paint. paintContent asks
 * viewPolylines for the mapped outline, takes the phase from the frame time and hands both to
 * drawMarchingAnts. animationInterval gives the pace of the redraws that make the phase advance.
 */
#include "ui/canvas/overlays/ImageEditorSelectionOutlineOverlay.h"

#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QGuiApplication>
#include <QPainter>

namespace nilt {
namespace {

// Compares x and y exactly, because QPointF's own == allows a small tolerance and could take a
// slightly moved outline for the cached one. Passing both ends of each range makes differing
// lengths count as unequal.
bool sameContours(const std::vector<std::vector<QPointF>>& a, const std::vector<std::vector<QPointF>>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
        return std::equal(p.begin(), p.end(), q.begin(), q.end(),
                          [](QPointF s, QPointF t) { return s.x() == t.x() && s.y() == t.y(); });
    });
}

// The pen is solid because the dashes arrive already cut, each as a polyline of its own.
QPen antsPen(const QColor& color)
{
    QPen pen(color, 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

void strokeDashes(QPainter& painter, const std::vector<std::vector<QPointF>>& dashes)
{
    for (const auto& dash : dashes)
        painter.drawPolyline(dash.data(), int(dash.size()));
}

} // namespace

void drawMarchingAnts(QPainter& painter, const std::vector<std::vector<QPointF>>& viewPolylines, double phase)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(antsPen(QColor::fromRgbF(1, 1, 1, 0.92f)));
    strokeDashes(painter, ImageEditorMarchingAnts::dashes(viewPolylines, phase));
    // The pattern is 5 + 4 = 9 long, so a shift of 4.5 is half of it. The accent dashes fill the
    // white gaps of 4 and lap half a point over each end of the white dashes, which leaves no gap
    // between the colours.
    painter.setPen(antsPen(ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.9)));
    strokeDashes(painter, ImageEditorMarchingAnts::dashes(viewPolylines, phase + 4.5));
}

std::optional<ImageEditorSelectionOutlineOverlayContent>
ImageEditorSelectionOutlineOverlay::findContent(const ImageEditorCanvasOverlayContext& context) const
{
    // Shift is read live while a selection is moved, so pressing it mid-drag
    // snaps the selection to one axis without waiting for a pointer move.
    // Asking the window system costs a round trip, so only then.
    const bool isMovingSelection =
        context.state.marqueeDragIntent == ImageEditorMarqueeDragIntent::moveExistingSelection;
    return ImageEditorSelectionOutlineOverlayContent::make(context.viewModel, context.state, context.effectiveTool,
                                                           isMovingSelection ? QGuiApplication::queryKeyboardModifiers()
                                                                             : Qt::KeyboardModifiers());
}

std::optional<double>
ImageEditorSelectionOutlineOverlay::animationInterval(const ImageEditorCanvasOverlayContext&) const
{
    return ImageEditorMarchingAnts::redrawInterval;
}

// Returns a reference to the cached member, so the result holds only until a later call rebuilds
// it. Whatever else comes to affect the mapping must join this comparison, or a stale outline
// would be drawn. The contours are compared last, as the one test whose cost grows with the
// outline.
const std::vector<std::vector<QPointF>>&
ImageEditorSelectionOutlineOverlay::viewPolylines(const std::vector<std::vector<QPointF>>& contours,
                                                  const ImageEditorCanvasOverlayContext& context)
{
    if (hasCache_ && cachedCanvasRect_ == context.canvasRect && cachedCanvasSize_ == context.canvasSize
        && cachedViewSize_ == context.viewSize && sameContours(cachedContours_, contours))
        return cachedPolylines_;
    // A little beyond the view, so no stroke end shows at its edges.
    const QRectF visibleArea = QRectF(QPointF(0, 0), context.viewSize).adjusted(-8, -8, 8, 8);
    // For a view of 800 by 600 the area runs from -8, -8 to 808, 608.
    cachedPolylines_ =
        ImageEditorMarchingAnts::viewPolylines(contours, context.canvasRect, context.canvasSize, visibleArea);
    cachedContours_ = contours;
    cachedCanvasRect_ = context.canvasRect;
    cachedCanvasSize_ = context.canvasSize;
    cachedViewSize_ = context.viewSize;
    // Until this is set, the default values of the cached fields can't pass for a match.
    hasCache_ = true;
    return cachedPolylines_;
}

void ImageEditorSelectionOutlineOverlay::paintContent(QPainter& painter,
                                                      const ImageEditorSelectionOutlineOverlayContent& content,
                                                      const ImageEditorCanvasOverlayContext& context)
{
    drawMarchingAnts(painter, viewPolylines(content.contours, context),
                     ImageEditorMarchingAnts::phase(context.frameTime));
}

} // namespace nilt
