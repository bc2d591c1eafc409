/*
 * Draws the pen path, anchor conversion, selected path and drag line previews from a few small
 * helpers. Points come in as view points and are used unchanged. The helpers send strokes and
 * fills through clear bands, and each public function saves the painter before drawing and
 * restores it afterwards. Within a preview the order of calls is the stacking order: lines first,
 * then handle squares, then the anchor's dot, so the marks stay readable over the lines.
 */
#include "ui/canvas/overlays/ImageEditorToolPreviewRenderers.h"

#include "platform/ClearLayerPainting.h"
#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"
#include "workspace/ImageEditorTheme.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace nilt {
namespace {

namespace S = ImageEditorCanvasStrokes;

QColor accent(double opacity = 1) { return ImageEditorTheme::qColor(ImageEditorTheme::accent(), opacity); }

// A straight segment where neither end has a handle toward the other, else
// a cubic with the missing handles at their own points.
void addSegment(QPainterPath& path, const ImageEditorPathAnchor& from, const ImageEditorPathAnchor& to)
{
    // The segment starts at the path's current position, so the path must already end at
    // from.point. For example, from (0, 0) without a handle to (30, 0) with an in handle at (20,
    // 10) gives a cubic with control points (0, 0) and (20, 10).
    if (!from.outControl && !to.inControl)
        path.lineTo(to.point);
    else
        path.cubicTo(from.outControl.value_or(from.point), to.inControl.value_or(to.point), to.point);
}

// Each fill and each outline through clear bands: a path's stroke may cross
// the view, and even a handle's antialiased rows, a span a pixel, added up
// past what Qt keeps on the window's thread at a high pixel ratio.
QRectF reaching(const QRectF& rect, double reach) { return rect.adjusted(-reach, -reach, reach, reach); }

// Fill and outline are separate passes, so the shape callback runs in both and must only draw,
// leaving pen and brush as set here. The outline comes second and lies over the edge of the fill.
void fillAndOutline(QPainter& painter, const QRectF& bounds, const QColor& fill, const QPen& outline,
                    const std::function<void(QPainter&)>& shape)
{
    drawOverThroughClearBands(painter, reaching(bounds, 1), [&](QPainter& band) {
        band.setPen(Qt::NoPen);
        band.setBrush(fill);
        shape(band);
    });
    // The stroke reaches half its width beyond the bounds. For a pen of 1 that is 0.5, well within
    // the margin of 1 + 2 = 3.
    drawOverThroughClearBands(painter, reaching(bounds, outline.widthF() + 2), [&](QPainter& band) {
        band.setPen(outline);
        band.setBrush(Qt::NoBrush);
        shape(band);
    });
}

void drawSquare(QPainter& painter, QPointF center, double side, const QColor& fill, const QPen& outline)
{
    // The square is centred on the point: side 8 around (10, 10) spans 6 to 14 both ways.
    const QRectF square(center - QPointF(side / 2, side / 2), QSizeF(side, side));
    fillAndOutline(painter, square, fill, outline, [&](QPainter& band) { band.drawRect(square); });
}

void drawDot(QPainter& painter, QPointF center, double radius, const QColor& fill, const QPen& outline)
{
    const QRectF bounds(center - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    fillAndOutline(painter, bounds, fill, outline, [&](QPainter& band) { band.drawEllipse(center, radius, radius); });
}

void drawFilledDot(QPainter& painter, QPointF center, double radius, const QColor& fill)
{
    const QRectF bounds(center - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    drawOverThroughClearBands(painter, reaching(bounds, 1), [&](QPainter& band) {
        band.setPen(Qt::NoPen);
        band.setBrush(fill);
        band.drawEllipse(center, radius, radius);
    });
}

void drawLine(QPainter& painter, QPointF a, QPointF b, const QPen& pen)
{
    QPainterPath line(a);
    line.lineTo(b);
    strokeOverThroughClearBands(painter, line, pen);
}

} // namespace

void drawPenPathPreview(QPainter& painter, const std::vector<ImageEditorPathAnchor>& anchors,
                        const std::optional<ImageEditorPathAnchor>& pending, const std::optional<QPointF>& hover)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // With a single anchor the path has no segment yet and the strokes add nothing; the anchor's
    // dot is still drawn further down.
    if (!anchors.empty()) {
        QPainterPath path(anchors.front().point);
        for (std::size_t i = 1; i < anchors.size(); ++i)
            addSegment(path, anchors[i - 1], anchors[i]);
        strokeOverThroughClearBands(painter, path, S::dashed(S::white(0.88), 2, 6, 4));
        // The accent pass is shifted by 5, half of the 6 + 4 pattern. Its dashes cover the white
        // gaps and lap over the ends of the white dashes, so the line reads as unbroken on light
        // and dark images alike.
        strokeOverThroughClearBands(painter, path, S::dashed(accent(0.95), 2, 6, 4, 5));
    }

    // Works on a copy, so the pending anchor gets its marks without joining the placed anchors,
    // whose last one the trailing segment below still needs. If no anchor is placed yet, the
    // pending one has index 0 and gets the larger white dot.
    std::vector<ImageEditorPathAnchor> drawn = anchors;
    if (pending)
        drawn.push_back(*pending);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const ImageEditorPathAnchor& anchor = drawn[i];
        for (const std::optional<QPointF>& control : {anchor.inControl, anchor.outControl}) {
            if (!control)
                continue;
            // The line goes first so that the square covers its outer end, and the dot drawn after
            // both handles covers its inner end.
            drawLine(painter, anchor.point, *control, S::solid(S::white(0.68), 1));
            drawSquare(painter, *control, 7, accent(0.82), S::solid(S::white(0.9), 1));
        }
        const bool first = i == 0;
        drawDot(painter, anchor.point, first ? 5 : 4, first ? S::white() : accent(), S::solid(S::black(0.45), 1));
    }

    // The trailing segment needs a placed anchor to start from. A pending anchor wins over the
    // pointer position, so at most one such segment is drawn.
    if (!anchors.empty()) {
        const ImageEditorPathAnchor& last = anchors.back();
        const QPen trailing = S::dashed(S::white(0.82), 1.5, 4, 3);
        if (pending) {
            QPainterPath path(last.point);
            // A missing handle falls back to its own anchor's point; with both missing the curve
            // runs straight.
            path.cubicTo(last.outControl.value_or(last.point), pending->inControl.value_or(pending->point),
                         pending->point);
            strokeOverThroughClearBands(painter, path, trailing);
        } else if (hover) {
            QPainterPath path(last.point);
            // The pointer has no in handle, so its own position serves as the second control
            // point. The preview bends only by the last anchor's out handle.
            if (last.outControl)
                path.cubicTo(*last.outControl, *hover, *hover);
            else
                path.lineTo(*hover);
            strokeOverThroughClearBands(painter, path, trailing);
            drawDot(painter, *hover, 3.5, accent(0.72), S::solid(S::white(0.92), 1));
        }
    }
    painter.restore();
}

void drawPenAnchorConversionPreview(QPainter& painter, QPointF inHandle, QPointF outHandle, QPointF anchor)
{
    painter.save();
    // The line runs directly from handle to handle, not by way of the anchor. White at width 3
    // under orange at 1.25 leaves a white rim of 0.875 on either side.
    drawLine(painter, inHandle, outHandle, S::solid(S::white(0.9), 3));
    drawLine(painter, inHandle, outHandle, S::solid(S::orange(0.95), 1.25));
    drawSquare(painter, inHandle, 8, S::orange(0.92), S::solid(S::white(0.95), 1));
    drawSquare(painter, outHandle, 8, S::orange(0.92), S::solid(S::white(0.95), 1));
    drawDot(painter, anchor, 4.5, S::white(0.96), S::solid(S::orange(), 1.5));
    painter.restore();
}

void drawSelectedPathShapeOutline(QPainter& painter, const std::vector<std::vector<ImageEditorPathAnchor>>& subpaths,
                                  const ImageEditorPathElementSelection& selection)
{
    painter.save();
    const QPen outline = S::solid(S::black(0.55), 1);
    for (std::size_t s = 0; s < subpaths.size(); ++s) {
        for (std::size_t a = 0; a < subpaths[s].size(); ++a) {
            const ImageEditorPathAnchor& anchor = subpaths[s][a];
            // The subpath index always has a value, 0 by default, so it's the anchor index that
            // tells whether anything is selected. Without that index no mark is highlighted, not
            // even in subpath 0.
            const bool isSelectedAnchor =
                selection.subpathIndex == qint64(s) && selection.anchorIndex && *selection.anchorIndex == qint64(a);
            const auto selected = [&](ImageEditorPathControlRole role) {
                return isSelectedAnchor && selection.role == role;
            };
            // Both handle lines are drawn before either square, so neither line can cross a square
            // of the same anchor.
            for (const std::optional<QPointF>& control : {anchor.inControl, anchor.outControl}) {
                if (control)
                    drawLine(painter, anchor.point, *control, S::dashed(S::white(0.62), 1, 4, 3));
            }
            if (anchor.inControl) {
                drawSquare(painter, *anchor.inControl, 8,
                           selected(ImageEditorPathControlRole::inHandle) ? S::white() : accent(0.78), outline);
            }
            if (anchor.outControl) {
                drawSquare(painter, *anchor.outControl, 8,
                           selected(ImageEditorPathControlRole::outHandle) ? S::white() : accent(0.78), outline);
            }
            // The role picks one mark of the selected anchor: with the role inHandle its in square
            // turns white while its dot keeps the normal colour and radius 4.
            const bool dotSelected = selected(ImageEditorPathControlRole::anchor);
            drawDot(painter, anchor.point, dotSelected ? 5.5 : 4, dotSelected ? S::white() : accent(), outline);
        }
    }
    painter.restore();
}

void drawDragLinePreview(QPainter& painter, QPointF viewStart, QPointF viewEnd,
                         const std::vector<std::vector<QPointF>>& shiftedSelectionContours)
{
    painter.save();
    drawLine(painter, viewStart, viewEnd, S::dashed(S::white(0.86), 2, 7, 5));
    // The shift of 6 is half of the 7 + 5 pattern, so accent dashes fill the white gaps.
    drawLine(painter, viewStart, viewEnd, S::dashed(accent(0.9), 2, 7, 5, 6));
    drawFilledDot(painter, viewStart, 4, S::white(0.92));
    drawFilledDot(painter, viewEnd, 4, accent(0.92));
    // The outline is optional: the default argument is an empty list, which leaves just the line
    // and its two discs.
    if (!shiftedSelectionContours.empty()) {
        QPainterPath contours;
        for (const std::vector<QPointF>& contour : shiftedSelectionContours) {
            contours.moveTo(contour.front());
            for (std::size_t i = 1; i < contour.size(); ++i)
                contours.lineTo(contour[i]);
        }
        strokeOverThroughClearBands(painter, contours, S::dashed(S::gray(0.9), 1.5, 6, 4));
    }
    painter.restore();
}

} // namespace nilt
