#include "ui/canvas/overlays/ImageEditorTransformHandles.h"

#include "canvas/ImageEditorRotationHandleHitRegion.h"
#include "platform/ClearLayerPainting.h"
#include "platform/PainterRowBands.h"
#include "platform/RectOutlineDashes.h"
#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"
#include "ui/canvas/overlays/ImageEditorKeptGripPictures.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "workspace/ImageEditorTheme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace nilt {
namespace {

namespace S = ImageEditorCanvasStrokes;

QColor transformHandlesAccent(double opacity = 1)
{
    return ImageEditorTheme::qColor(ImageEditorTheme::accent(), opacity);
}

QRectF centredSquare(QPointF center, double side)
{
    return QRectF(center.x() - side / 2, center.y() - side / 2, side, side);
}

QPainterPath componentShape(NiltComponentKind kind, const QRectF& frame)
{
    QPainterPath path;
    switch (kind) {
    case NiltComponentKind::toggle:
    case NiltComponentKind::tag: {
        const double radius = std::min(frame.width(), frame.height()) / 2;
        path.addRoundedRect(frame, radius, radius);
        break;
    }
    case NiltComponentKind::badge:
    case NiltComponentKind::avatar: {
        const double side = std::min(frame.width(), frame.height());
        path.addEllipse(QRectF(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
        break;
    }
    default:
        path.addRoundedRect(frame, 5, 5);
        break;
    }
    return path;
}

// Runs from 0 to 9 points once every 0.72 s; 0 for a clock that is not a
// number.
double travellingDashPhase(double time)
{
    if (!std::isfinite(time))
        return 0;
    double p = std::fmod(time, 0.72);
    if (p < 0)
        p += 0.72;
    return p / 0.72 * 9;
}

// A soft glow of `color` around `path`, standing in for a drop shadow
// without an offset.
void drawGlow(QPainter& painter, const QPainterPath& path, const QColor& color, double radius)
{
    const int steps = 3;
    for (int i = steps; i >= 1; --i) {
        QColor ring = color;
        ring.setAlphaF(float(color.alphaF() / steps));
        strokeOverThroughClearBands(painter, path, S::solid(ring, 2 * radius * i / steps));
    }
}

enum class KeptGrip { resizeHandle, referencePoint, rotationKnob };

} // namespace

// The grips are small, but at a sharper screen's pixel ratio an
// antialiased disc's rows through its top and bottom hold a span for every
// pixel or two of the arc, each of its edges' and its rim's, past what Qt
// keeps on the window's thread: they are drawn in bands of a few rows.
constexpr int gripSpansPerRow = 32;

void drawLayerResizeHandle(QPainter& painter, QPointF center, GripDrawing drawing)
{
    const QRectF frame = centredSquare(center, layerResizeHandleSide);
    const QRectF area = frame.adjusted(-2, -2, 2, 2);
    const auto draw = [&](QPainter& on) {
        on.save();
        paintInRowBands(on, area, gripSpansPerRow, [&] {
            on.setPen(S::solid(transformHandlesAccent(), 1.5));
            on.setBrush(S::white(0.95));
            on.drawRoundedRect(frame, 2, 2);
        });
        on.restore();
    };
    if (drawing == GripDrawing::direct)
        draw(painter);
    else
        drawThroughKeptGripPicture(painter, int(KeptGrip::resizeHandle), transformHandlesAccent().rgba(), area, draw);
}

void drawTransformReferencePoint(QPainter& painter, QPointF center, GripDrawing drawing)
{
    const QRectF frame = centredSquare(center, transformReferencePointSide);
    const QRectF area = frame.adjusted(-2, -2, 2, 2);
    const auto draw = [&](QPainter& on) {
        on.save();
        paintInRowBands(on, area, gripSpansPerRow, [&] {
            on.setPen(Qt::NoPen);
            on.setBrush(QColor::fromRgbF(0.23f, 0.23f, 0.23f, 0.88f));
            on.drawEllipse(frame);
            on.setPen(S::solid(S::white(0.92), 1));
            on.setBrush(Qt::NoBrush);
            on.drawEllipse(frame);
            on.setPen(S::solid(transformHandlesAccent(), 1.25));
            on.drawLine(frame.topLeft() + QPointF(2, 7), frame.topLeft() + QPointF(12, 7));
            on.drawLine(frame.topLeft() + QPointF(7, 2), frame.topLeft() + QPointF(7, 12));
        });
        on.restore();
    };
    if (drawing == GripDrawing::direct)
        draw(painter);
    else
        drawThroughKeptGripPicture(painter, int(KeptGrip::referencePoint), transformHandlesAccent().rgba(), area, draw);
}

void drawComponentBoundsOutline(QPainter& painter, NiltComponentKind kind, bool isMoving, const QRectF& box,
                                double frameTime)
{
    const QRectF b = box.normalized();
    const QSizeF size(std::max(b.width(), 1.0), std::max(b.height(), 1.0));
    const QRectF frame(b.center() - QPointF(size.width() / 2, size.height() / 2), size);
    const QPainterPath shape = componentShape(kind, frame);
    // A component may be as large as the view: each ring of the glow, the
    // fill's edges and the dashes go through clear bands, since a row of
    // the dashes along an edge, or of a rounded end's arcs, holds more spans
    // than Qt keeps on the window's thread however few rows a band has.
    const double glow = isMoving ? 2 : 5;
    drawGlow(painter, shape, transformHandlesAccent(isMoving ? 0.10 : 0.24), glow);
    fillOverThroughClearBands(painter, shape, transformHandlesAccent(isMoving ? 0.08 : 0.055));
    strokeOverThroughClearBands(painter, shape,
                                isMoving ? S::dashed(S::gray(0.82), 1.5, 6, 4, travellingDashPhase(frameTime))
                                         : S::dashed(S::gray(0.72), 1.25, 6, 4));
}

void drawLayerRotationHandle(QPainter& painter, const QRectF& box, GripDrawing drawing)
{
    const QRectF b = box.normalized();
    const QPointF center = ImageEditorRotationHandleHitRegion::handleCenter(b);
    painter.save();
    const QPointF stemFoot(b.center().x(), b.top());
    const QRectF knob = centredSquare(center, ImageEditorRotationHandleHitRegion::knobDiameter);
    const QRectF reach = QRectF(stemFoot, center).normalized().united(knob).adjusted(-2, -2, 2, 2);
    const auto draw = [&](QPainter& on) {
        paintInRowBands(on, reach, gripSpansPerRow, [&] {
            on.setPen(S::solid(transformHandlesAccent(0.75), 1.4));
            on.drawLine(stemFoot, center);
            on.setPen(Qt::NoPen);
            on.setBrush(S::white(0.96));
            on.drawEllipse(knob);
            on.setPen(QPen(transformHandlesAccent(), 1.6));
            on.setBrush(Qt::NoBrush);
            on.drawEllipse(knob);
        });
    };
    if (drawing == GripDrawing::direct)
        draw(painter);
    else
        drawThroughKeptGripPicture(painter, int(KeptGrip::rotationKnob), transformHandlesAccent().rgba(), reach, draw);
    // The symbol at the size of an 8-point bold glyph, rendered once per
    // device pixel ratio rather than on every redraw.
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // An image, not a pixmap: it outlives the application at exit.
    static QImage symbol;
    static double symbolRatio = 0;
    if (symbolRatio != dpr) {
        symbol = niltSymbolPixmap(u"arrow.clockwise", QSize(9, 9), transformHandlesAccent(), dpr).toImage();
        symbolRatio = dpr;
    }
    if (!symbol.isNull())
        painter.drawImage(centredSquare(center, 9), symbol, QRectF(QPointF(0, 0), symbol.size()));
    painter.restore();
}

std::vector<QPolygonF> transformBoxFrameDashes(const QRectF& frame)
{
    return rectOutlineDashes(frame, transformBoxFrameDash, transformBoxFrameGap);
}

void drawTransformBoxFrame(QPainter& painter, std::span<const QPolygonF> dashes)
{
    const QPen pen = S::solid(transformHandlesAccent(), transformBoxFrameWidth);
    const double reach = transformBoxFrameWidth / 2 + 1;
    const std::optional<QRectF> clip =
        painter.hasClipping() ? std::optional<QRectF>(painter.clipBoundingRect()) : std::nullopt;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF& dash : dashes) {
        if (!clip || dash.boundingRect().adjusted(-reach, -reach, reach, reach).intersects(*clip))
            painter.drawPolyline(dash);
    }
}

void drawTransformBoxFrameWithDashedPen(QPainter& painter, const QRectF& frame)
{
    painter.setPen(
        S::dashed(transformHandlesAccent(), transformBoxFrameWidth, transformBoxFrameDash, transformBoxFrameGap));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
}

bool layerResizeHandleHits(QPointF handlePoint, QPointF point)
{
    const double half = layerResizeHandleSide / 2 + layerResizeHandleHitOutset;
    return std::abs(point.x() - handlePoint.x()) <= half && std::abs(point.y() - handlePoint.y()) <= half;
}

bool transformReferencePointHits(QPointF center, QPointF point)
{
    return std::hypot(point.x() - center.x(), point.y() - center.y())
           <= transformReferencePointSide / 2 + transformReferencePointHitOutset;
}

} // namespace nilt
