/*
 * Draws the canvas cursors with QPainter and hands them out as QCursor objects. cursor() is the
 * usual way in: system shapes go straight to Qt, other choices are looked up by identity key in a
 * shared cache, and a miss goes through drawImage, which picks a drawing function by kind. Those
 * functions build a Sketch, layer strokes and fills onto it from back to front, and end with
 * finish(), which gives the pixmap and its hot spot. The cache has no lock, so calls belong on the
 * GUI thread.
 */
#include "ui/input/ImageEditorCanvasCursor.h"

#include "ui/input/ImageEditorTransformRotateCursor.h"

#include "platform/ClearLayerPainting.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace nilt::ImageEditorCanvasCursor {
namespace {

using Kind = ImageEditorCanvasCursorChoice::Kind;

QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, float(alpha)); }

QColor white(double alpha = 1) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }

QColor systemBlue(double alpha = 1) { return QColor::fromRgbF(0.0f, 0.48f, 1.0f, float(alpha)); }

// One cursor image being drawn. Coordinates are the image's own with the
// origin at the bottom left and y up, as the cursor designs are given; the
// hot spot is measured from the top left.
class Sketch {
public:
    // Sets up the flip from y-up design coordinates to image rows: (x, y) lands at (x, side - y),
    // so with side 36 the point (8, 8) is drawn at (8, 28). A fractional side is rounded up for
    // the pixel size but kept exact in the transform. The fill is needed because a new QImage has
    // undefined contents.
    explicit Sketch(double side)
        : side_(side),
          image_(int(std::ceil(side)), int(std::ceil(side)), QImage::Format_ARGB32_Premultiplied)
    {
        image_.fill(Qt::transparent);
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.translate(0, side);
        painter_.scale(1, -1);
    }

    // For its transform: every shape goes through stroke or fill.
    [[nodiscard]] QPainter& painter() { return painter_; }
    [[nodiscard]] double side() const { return side_; }

    // Every line twice: a dark halo, then the light line on top. Each goes
    // through a clear layer, which keeps a large ring's strokes, whose top
    // rows hold dozens of spans, off Qt's global pool.
    void halo(const QPainterPath& path, double haloAlpha, double haloWidth, const QColor& light, double lightWidth,
              Qt::PenCapStyle cap = Qt::RoundCap)
    {
        // The dark stroke shows on each side by half the difference in width: 4.5 under 1.4 leaves
        // a rim of 1.55. Callers that want crossing lines to read as one shape must join them into
        // one path first, as the whole halo is laid down before the light line; with separate
        // calls a later halo would cut across an earlier light line.
        stroke(path, QPen(black(haloAlpha), haloWidth, Qt::SolidLine, cap, Qt::RoundJoin));
        stroke(path, QPen(light, lightWidth, Qt::SolidLine, cap, Qt::RoundJoin));
    }
    void dashedHalo(const QPainterPath& path, double on, double off, double haloWidth, const QColor& light,
                    double lightWidth)
    {
        // Qt measures dash patterns in pen widths, so the lengths are divided by each pen's width
        // to make both dashes match: on = 3 with width 4 gives 0.75, which is 3 units again. Flat
        // caps keep the gaps open; square or round ones would extend each dash by half the pen
        // width at both ends and could close a gap of 2.
        QPen dark(black(0.95), haloWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        dark.setDashPattern({on / haloWidth, off / haloWidth});
        stroke(path, dark);
        QPen top(light, lightWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        top.setDashPattern({on / lightWidth, off / lightWidth});
        stroke(path, top);
    }
    void fill(const QPainterPath& path, const QColor& color)
    {
        overClearLayer([&](QPainter& painter) { painter.fillPath(path, color); });
    }
    void fill(const QPainterPath& path, const QColor& color, const QColor& outline, double outlineWidth)
    {
        fill(path, color);
        // A width of 0 has to be skipped because QPen treats it as a one-pixel cosmetic line, not
        // as no line.
        if (outlineWidth > 0)
            stroke(path, QPen(outline, outlineWidth));
    }
    void disc(QPointF center, double diameter, const QColor& color, const QColor& outline, double outlineWidth)
    {
        QPainterPath path;
        path.addEllipse(center, diameter / 2, diameter / 2);
        fill(path, color, outline, outlineWidth);
    }
    void stroke(const QPainterPath& path, const QPen& pen)
    {
        overClearLayer([&](QPainter& painter) { painter.strokePath(path, pen); });
    }

    // Must be the last call on a sketch, as it ends the painter whose transform every draw reads.
    // The hot spot is flipped the same way as the drawing, since QCursor counts from the top left:
    // (8, 30) on side 34 becomes (8, 4).
    Image finish(QPointF hotSpotUp)
    {
        painter_.end();
        const QPoint hotSpot(int(std::lround(hotSpotUp.x())), int(std::lround(side_ - hotSpotUp.y())));
        return {QPixmap::fromImage(image_), hotSpot};
    }

private:
    // The world transform is read at the time of each draw, so a translate or rotate made through
    // painter() affects just the shapes drawn until it is restored.
    void overClearLayer(const std::function<void(QPainter&)>& draw)
    {
        drawOverThroughClearLayer(image_, layer_, painter_.worldTransform(), draw);
    }

    double side_;
    QImage image_;
    QImage layer_;
    // Declared after image_ so that it is destroyed first; a QPainter must not outlive the device
    // it paints on.
    QPainter painter_;
};

QPainterPath line(QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// The first point needs moveTo, as a QPainterPath would otherwise begin at (0, 0). With closed
// set, the last corner is joined to the first and gets a proper line join instead of two caps.
QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    if (closed)
        path.closeSubpath();
    return path;
}

// The length is held to at least 1, so equal points give a zero vector instead of a division by
// zero. Points less than 1 apart give a vector shorter than a unit.
QPointF unitFrom(QPointF from, QPointF to)
{
    const QPointF delta = to - from;
    const double length = std::max(std::hypot(delta.x(), delta.y()), 1.0);
    return delta / length;
}

// An open arrowhead: two strokes back from the tip.
QPainterPath chevron(QPointF tip, QPointF from, double back, double spread)
{
    // n is u turned by a quarter, so the two ends lie back along the shaft and spread to either
    // side: tip (28, 28) coming from (6, 6) with back 7 and spread 3 starts near (20.9, 25.2) and
    // ends near (25.2, 20.9).
    const QPointF u = unitFrom(from, tip);
    const QPointF n(-u.y(), u.x());
    QPainterPath path(tip - u * back + n * spread);
    path.lineTo(tip);
    path.lineTo(tip - u * back - n * spread);
    return path;
}

// A shaft with a filled triangular head at `to`.
void outlinedArrow(Sketch& sketch, QPointF from, QPointF to)
{
    sketch.halo(line(from, to), 0.94, 4, white(0.98), 1.35, Qt::FlatCap);
    // For an arrow from (18, 18) to (18, 32), u is (0, 1) and the head is the triangle (18, 32),
    // (14.5, 25), (21.5, 25). It is filled after the shaft so that it covers the shaft's end.
    const QPointF u = unitFrom(from, to);
    const QPointF n(-u.y(), u.x());
    const QPointF base = to - u * 7;
    sketch.fill(polyline({to, base + n * 3.5, base - n * 3.5}, true), black(0.94), white(0.98), 1.2);
}

void blueArrow(Sketch& sketch, bool headAtFirst, QPointF first, QPointF second, const QColor& color = systemBlue())
{
    // Shaft and head share one path, so the head's halo cannot cover the light line of the shaft.
    // headAtFirst moves the head to first without changing the shaft.
    QPainterPath path = line(first, second);
    path.addPath(headAtFirst ? chevron(first, second, 4.5, 2.2) : chevron(second, first, 4.5, 2.2));
    sketch.halo(path, 0.94, 3.5, color, 1.2);
}

// A 10-point start knob with a 4-point blue centre.
void knob(Sketch& sketch, QPointF center)
{
    sketch.disc(center, 10, black(0.95), white(0.98), 1.2);
    sketch.disc(center, 4, systemBlue(), Qt::transparent, 0);
}

void selectionModeBadge(Sketch& sketch, ImageEditorSelectionCursorMode mode)
{
    if (mode == ImageEditorSelectionCursorMode::replace)
        return;
    // Upper right corner in y-up coordinates: on a side of 36 the centre is (29, 29), and the
    // radius of 6 plus half the outline ends at 35.5, inside the image. Callers draw the badge
    // last so it stays on top.
    const QPointF c(sketch.side() - 7, sketch.side() - 7);
    sketch.disc(c, 12, black(0.95), white(0.98), 1);
    QPainterPath sign;
    switch (mode) {
    case ImageEditorSelectionCursorMode::add:
        sign = line(c - QPointF(3, 0), c + QPointF(3, 0));
        sign.addPath(line(c - QPointF(0, 3), c + QPointF(0, 3)));
        break;
    case ImageEditorSelectionCursorMode::subtract:
        sign = line(c - QPointF(3, 0), c + QPointF(3, 0));
        break;
    case ImageEditorSelectionCursorMode::intersect:
        sign = line(c - QPointF(2.5, 2.5), c + QPointF(2.5, 2.5));
        sign.addPath(line(c + QPointF(-2.5, 2.5), c + QPointF(2.5, -2.5)));
        break;
    case ImageEditorSelectionCursorMode::replace:
        break;
    }
    sketch.stroke(sign, QPen(systemBlue(), 1.4, Qt::SolidLine, Qt::RoundCap));
}

// The arrow pointer of the selection cursors, filled dark or light.
void pointer(Sketch& sketch, bool light)
{
    // The callers use the first vertex, (8, 30), as their hot spot, so moving it means changing
    // objectBoxSelection, pathSelection and directSelection too.
    const QPainterPath body = polyline({{8, 30}, {8, 5}, {28, 19}, {19, 20}, {24, 29}, {18, 32}, {13, 22}}, true);
    if (light) {
        // The wide stroke goes first and the fill covers its inner half, leaving a contrasting rim
        // of 1.5 outside the body; the thin outline then takes the inner 0.5 of that rim.
        sketch.stroke(body, QPen(black(0.95), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        sketch.fill(body, white(0.98), black(0.95), 1);
    } else {
        sketch.stroke(body, QPen(white(0.98), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        sketch.fill(body, black(0.96), black(1), 1);
    }
}

QPainterPath rectPath(QRectF rect, bool oval)
{
    QPainterPath path;
    if (oval)
        path.addEllipse(rect);
    else
        path.addRect(rect);
    return path;
}

// Two cubic curves, an upper one from left to right and a lower one back. The end meets the start,
// but the subpath stays open; callers close it where they want a join there.
QPainterPath blob(QPointF c, double rx, double ry)
{
    QPainterPath path(c + QPointF(-rx, 0));
    path.cubicTo(c + QPointF(-rx, ry * 1.1), c + QPointF(rx * 0.4, ry * 1.2), c + QPointF(rx, ry * 0.3));
    path.cubicTo(c + QPointF(rx * 1.2, -ry * 0.6), c + QPointF(-rx * 0.2, -ry * 1.3), c + QPointF(-rx, 0));
    return path;
}

// --- the members -----------------------------------------------------------------

Image diagonalResize(bool forward)
{
    Sketch sketch(34);
    const QPointF a = forward ? QPointF(6, 6) : QPointF(6, 28);
    const QPointF b = forward ? QPointF(28, 28) : QPointF(28, 6);
    QPainterPath path = line(a, b);
    path.addPath(chevron(a, b, 7, 3));
    path.addPath(chevron(b, a, 7, 3));
    sketch.halo(path, 0.95, 4.5, white(0.98), 1.4);
    return sketch.finish({17, 17});
}

Image moveTool(bool duplicate)
{
    Sketch sketch(36);
    const QPointF c(18, 18);
    outlinedArrow(sketch, c, {18, 32});
    outlinedArrow(sketch, c, {18, 4});
    outlinedArrow(sketch, c, {4, 18});
    outlinedArrow(sketch, c, {32, 18});
    if (duplicate) {
        const QPointF b(23, 23);
        sketch.disc(b, 11, black(0.96), white(0.98), 1.2);
        QPainterPath plus = line(b - QPointF(3, 0), b + QPointF(3, 0));
        plus.addPath(line(b - QPointF(0, 3), b + QPointF(0, 3)));
        sketch.halo(plus, 0.95, 3, white(), 1.2);
    }
    return sketch.finish({18, 18});
}

Image colorSamplerRemove()
{
    Sketch sketch(30);
    QPainterPath cross = line({4, 18}, {20, 18});
    cross.addPath(line({12, 10}, {12, 26}));
    cross.addEllipse(QPointF(8.5, 14.5), 3.5, 3.5);
    sketch.halo(cross, 0.92, 3, white(0.98), 1);
    sketch.disc({17 + 5.5, 3 + 5.5}, 11, black(0.96), white(0.98), 1);
    sketch.stroke(line({20, 8.5}, {25, 8.5}), QPen(white(), 1.5));
    return sketch.finish({12, 18});
}

Image objectBoxSelection(ImageEditorSelectionCursorMode mode)
{
    Sketch sketch(34);
    pointer(sketch, false);
    selectionModeBadge(sketch, mode);
    return sketch.finish({8, 30});
}

Image eyedropper(ImageEditorColorSampleTarget target)
{
    Sketch sketch(36);
    const QPainterPath body = polyline({{7, 7}, {14, 4}, {30, 20}, {27, 27}, {20, 30}, {7, 17}}, true);
    sketch.stroke(body, QPen(black(0.95), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    sketch.fill(body, white(0.98));
    sketch.stroke(line({12, 12}, {25, 25}), QPen(black(0.88), 2, Qt::SolidLine, Qt::RoundCap));
    sketch.disc({5, 5}, 5, systemBlue(), white(), 1);
    if (target == ImageEditorColorSampleTarget::background) {
        sketch.fill(rectPath({2, 25, 7, 7}, false), white(), black(1), 2);
        sketch.fill(rectPath({6, 21, 7, 7}, false), black(1), white(), 1);
    }
    return sketch.finish({7, 7});
}

Image pathSelection()
{
    Sketch sketch(36);
    pointer(sketch, false);
    QPainterPath curve({22, 29});
    curve.cubicTo({26, 32}, {30, 31}, {33, 26});
    sketch.halo(curve, 0.95, 3, white(), 1);
    sketch.fill(rectPath({18, 27, 4, 4}, false), black(1), white(), 1);
    sketch.fill(rectPath({31, 24, 4, 4}, false), black(1), white(), 1);
    return sketch.finish({8, 30});
}

Image directSelection(bool badge)
{
    Sketch sketch(36);
    pointer(sketch, true);
    if (badge) {
        sketch.disc({28.5, 28.5}, 11, black(0.96), white(0.98), 1);
        sketch.stroke(polyline({{25.5, 26}, {28.5, 28.5}, {31.5, 27.5}}),
                      QPen(white(), 1.4, Qt::SolidLine, Qt::RoundCap));
    }
    return sketch.finish({8, 30});
}

Image freeformSelection(ImageEditorSelectionCursorMode mode)
{
    Sketch sketch(36);
    sketch.dashedHalo(blob({20, 20}, 11, 8), 2.5, 2, 3, white(), 1);
    QPainterPath tail({9, 14});
    tail.cubicTo({6, 11}, {8, 9}, {5, 7});
    sketch.halo(tail, 0.95, 3, systemBlue(), 1);
    sketch.disc({5, 7}, 6, black(1), Qt::transparent, 0);
    sketch.disc({5, 7}, 3, systemBlue(), Qt::transparent, 0);
    selectionModeBadge(sketch, mode);
    return sketch.finish({8, 10});
}

Image similarColorSelection(ImageEditorSelectionCursorMode mode)
{
    Sketch sketch(36);
    QPainterPath shape = blob({20, 19}, 10, 9);
    shape.closeSubpath();
    sketch.dashedHalo(shape, 2.5, 2, 3, white(), 1);
    blueArrow(sketch, false, {9, 9}, {17, 17});
    sketch.disc({7, 7}, 6, black(1), Qt::transparent, 0);
    sketch.disc({7, 7}, 3, systemBlue(), Qt::transparent, 0);
    selectionModeBadge(sketch, mode);
    return sketch.finish({10, 10});
}

Image paintedRegionSelection(ImageEditorSelectionCursorMode mode)
{
    Sketch sketch(38);
    QPainterPath shape = blob({21, 20}, 11, 9);
    shape.closeSubpath();
    sketch.dashedHalo(shape, 3, 2, 3.5, white(0.98), 1.2);
    QPainterPath stroke({7, 7});
    stroke.cubicTo({10, 14}, {14, 12}, {18, 18});
    sketch.halo(stroke, 0.95, 3.5, systemBlue(), 1.3);
    for (const QPointF& dot : {QPointF(7, 7), QPointF(11.5, 12.5), QPointF(18, 18)}) {
        sketch.disc(dot, 5.5, black(1), Qt::transparent, 0);
        sketch.disc(dot, 2.5, systemBlue(), Qt::transparent, 0);
    }
    blueArrow(sketch, false, {23, 18}, {28, 18});
    selectionModeBadge(sketch, mode);
    return sketch.finish({7, 7});
}

Image gradientAxis(bool angleMark)
{
    Sketch sketch(36);
    sketch.dashedHalo(line({11, 11}, {25, 25}), 3, 2, 4, white(), 1.4);
    sketch.fill(polyline({{20, 27}, {28, 28}, {27, 20}}, true), black(0.95), white(), 1.2);
    knob(sketch, {3 + 5, 3 + 5});
    if (angleMark) {
        sketch.halo(line({14, 8}, {22, 8}), 0.95, 3, white(), 1);
        QPainterPath arc;
        // The arc has a radius of 11 around the knob and runs from the horizontal line up to about
        // (15.8, 15.8), on the diagonal of the dashed axis.
        const QRectF circle(8 - 11, 8 - 11, 22, 22);
        arc.arcMoveTo(circle, 0);
        arc.arcTo(circle, 0, -45); // y is up here, so the sweep is mirrored
        sketch.stroke(arc, QPen(systemBlue(), 2));
    }
    return sketch.finish({8, 8});
}

Image regionFillSeed()
{
    Sketch sketch(36);
    QPainterPath bucket = polyline({{14, 28}, {28, 20}, {24, 10}, {10, 18}}, true);
    sketch.halo(bucket, 0.95, 4, white(), 1.3);
    QPainterPath spill({10, 18});
    spill.cubicTo({6, 16}, {6, 12}, {8, 9});
    sketch.dashedHalo(spill, 3, 2, 4, white(), 1.3);
    knob(sketch, {8, 8});
    return sketch.finish({8, 8});
}

Image zoomViewportScale(bool zoomOut)
{
    Sketch sketch(36);
    QPainterPath brackets;
    // dx and dy point from each corner towards the middle: corner (32, 4) with -1 and 1 gives the
    // bracket (25, 4), (32, 4), (32, 11).
    for (const auto& [corner, dx, dy] :
         {std::tuple{QPointF(4, 4), 1.0, 1.0}, std::tuple{QPointF(32, 4), -1.0, 1.0},
          std::tuple{QPointF(4, 32), 1.0, -1.0}, std::tuple{QPointF(32, 32), -1.0, -1.0}}) {
        brackets.addPath(polyline({corner + QPointF(7 * dx, 0), corner, corner + QPointF(0, 7 * dy)}));
    }
    sketch.halo(brackets, 0.94, 4, white(), 1.4);
    const QPointF c(18, 18);
    for (const QPointF& corner : {QPointF(9, 9), QPointF(27, 9), QPointF(9, 27), QPointF(27, 27)}) {
        // The inner end lies 45 percent of the way out: corner (9, 9) gives (13.95, 13.95), about
        // 5.7 from the centre and so just clear of the disc of radius 5 drawn below.
        const QPointF inner = c + (corner - c) * 0.45;
        // Both cases draw the same shafts; zooming out puts the heads at the inner ends, pointing
        // to the middle, and zooming in puts them at the corners.
        if (zoomOut)
            blueArrow(sketch, true, inner, corner);
        else
            blueArrow(sketch, false, inner, corner);
    }
    sketch.disc(c, 10, black(0.95), white(0.98), 1.2);
    sketch.disc(c, 4, systemBlue(), Qt::transparent, 0);
    return sketch.finish({18, 18});
}

Image textCreation()
{
    Sketch sketch(32);
    QPainterPath beam = line({9, 7}, {9, 29});
    beam.addPath(line({5, 7}, {13, 7}));
    beam.addPath(line({5, 29}, {13, 29}));
    // The colours are reversed here, with a light rim under a dark line, so halo(), whose rim is
    // black, cannot be used.
    sketch.stroke(beam, QPen(white(0.98), 3, Qt::SolidLine, Qt::RoundCap));
    sketch.stroke(beam, QPen(black(0.96), 1.2, Qt::SolidLine, Qt::RoundCap));
    sketch.dashedHalo(polyline({{16, 25}, {27, 25}, {27, 14}}), 2, 2, 3, white(0.98), 1);
    return sketch.finish({9, 18});
}

Image selectionMarquee(ImageEditorSelectionCursorMode mode, ImageEditorMarqueeShape shape)
{
    Sketch sketch(32);
    // circle and ellipse share one oval, and other shapes get the rectangle. The hot spot below is
    // the middle of the plus, (10, 10), not that of the box, which is (11, 10).
    const bool oval = shape == ImageEditorMarqueeShape::ellipse || shape == ImageEditorMarqueeShape::circle;
    sketch.dashedHalo(rectPath({3, 3, 16, 14}, oval), 3, 2, 3, white(), 1);
    QPainterPath plus = line({6, 10}, {14, 10});
    plus.addPath(line({10, 6}, {10, 14}));
    sketch.halo(plus, 0.95, 2.5, white(), 1);
    selectionModeBadge(sketch, mode);
    return sketch.finish({10, 10});
}

Image cropCreationBoundary()
{
    Sketch sketch(36);
    QPainterPath brackets;
    for (const auto& [corner, dx, dy] :
         {std::tuple{QPointF(7, 7), 1.0, 1.0}, std::tuple{QPointF(29, 7), -1.0, 1.0},
          std::tuple{QPointF(7, 29), 1.0, -1.0}, std::tuple{QPointF(29, 29), -1.0, -1.0}}) {
        brackets.addPath(polyline({corner + QPointF(8 * dx, 0), corner, corner + QPointF(0, 8 * dy)}));
    }
    sketch.halo(brackets, 0.95, 4, white(), 1.4);
    QPainterPath grid;
    // The frame runs from 7 to 29, so its thirds lie at 7 + 22/3 = 14.33 and 7 + 44/3 = 21.67. The
    // same value serves for a vertical and a horizontal line because the frame is square.
    for (double t : {7 + 22.0 / 3, 7 + 44.0 / 3}) {
        grid.addPath(line({t, 9}, {t, 27}));
        grid.addPath(line({9, t}, {27, t}));
    }
    sketch.stroke(grid, QPen(black(0.82), 2.5));
    sketch.stroke(grid, QPen(systemBlue(0.92), 1));
    sketch.dashedHalo(line({11, 11}, {26, 24}), 2.5, 2, 3, white(), 1);
    knob(sketch, {7, 7});
    return sketch.finish({7, 7});
}

Image patchTransfer(ImageEditorPatchCursorPhase phase)
{
    Sketch sketch(38);
    // While the selection is drawn the solid box is on the right and the arrow points left;
    // otherwise the two are swapped. The arrow runs from the solid to the dashed box, from x = 23
    // to 15 or from 15 to 23.
    const bool filledOnRight = phase == ImageEditorPatchCursorPhase::drawingSelection;
    const QRectF left(2, 13, 12, 12);
    const QRectF right(24, 13, 12, 12);
    const QRectF filled = filledOnRight ? right : left;
    const QRectF dashed = filledOnRight ? left : right;
    QPainterPath filledPath;
    filledPath.addRoundedRect(filled, 2.5, 2.5);
    sketch.fill(filledPath, black(0.96), white(0.98), 1.2);
    QPainterPath inset;
    inset.addRoundedRect(filled.adjusted(3.2, 3.2, -3.2, -3.2), 1.2, 1.2);
    sketch.fill(inset, systemBlue(0.95));
    QPainterPath dashedPath;
    dashedPath.addRoundedRect(dashed, 2.5, 2.5);
    sketch.dashedHalo(dashedPath, 2.2, 1.6, 3.2, white(0.98), 1.1);
    const QPointF from(filled.center().x() + (filledOnRight ? -7 : 7), 19);
    const QPointF to(dashed.center().x() + (filledOnRight ? 7 : -7), 19);
    QPainterPath arrow = line(from, to);
    arrow.addPath(chevron(to, from, 4, 3));
    sketch.halo(arrow, 0.96, 3.4, white(0.98), 1.1);
    // (8, 19) is the centre of the left box in both layouts, so the hot spot does not jump when
    // the phase changes.
    return sketch.finish({8, 19});
}

Image shapeCreation(ImageEditorTool tool)
{
    Sketch sketch(36);
    sketch.dashedHalo(rectPath({7, 7, 22, 20}, tool == ImageEditorTool::ellipse), 3, 2, 3.5, white(), 1.2);
    QPainterPath diagonal = line({9, 9}, {26, 25});
    diagonal.addPath(chevron({26, 25}, {9, 9}, 4, 2.5));
    sketch.halo(diagonal, 0.94, 3, systemBlue(), 1.1);
    knob(sketch, {7, 7});
    return sketch.finish({7, 7});
}

Image samplingScope()
{
    Sketch sketch(30);
    QPainterPath cross = line({4, 15}, {26, 15});
    cross.addPath(line({15, 4}, {15, 26}));
    cross.addEllipse(QPointF(15, 15), 6, 6);
    sketch.halo(cross, 0.92, 3, white(0.98), 1);
    return sketch.finish({15, 15});
}

Image pen(const ImageEditorCanvasCursorChoice::PenFlags& flags)
{
    Sketch sketch(36);
    QPainterPath nib = polyline({{6, 6}, {10, 20}, {16, 26}, {26, 16}, {20, 10}}, true);
    sketch.stroke(nib, QPen(white(0.98), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    sketch.fill(nib, black(0.96), black(1), 1);
    sketch.stroke(line({6, 6}, {14, 14}), QPen(white(), 1));
    // The flags are tested one by one, not as alternatives. Flags 0 to 4 draw at this same point,
    // so if several are set the later ones lie on top; flag 5 has its own place at the upper
    // right.
    const QPointF mark(28, 8);
    if (flags[0])
        sketch.stroke(rectPath({mark.x() - 3, mark.y() - 3, 6, 6}, true), QPen(white(), 1.4));
    if (flags[1])
        sketch.stroke(polyline({mark + QPointF(-3, -2), mark + QPointF(0, 2), mark + QPointF(3, -2)}),
                      QPen(QColor(255, 149, 0), 1.6));
    if (flags[2]) {
        QPainterPath plus = line(mark - QPointF(3, 0), mark + QPointF(3, 0));
        plus.addPath(line(mark - QPointF(0, 3), mark + QPointF(0, 3)));
        sketch.halo(plus, 0.9, 3, QColor(52, 199, 89), 1.4);
    }
    if (flags[3])
        sketch.halo(line(mark - QPointF(3, 0), mark + QPointF(3, 0)), 0.9, 3, QColor(255, 59, 48), 1.4);
    if (flags[4])
        sketch.halo(line(mark + QPointF(-3, -3), mark + QPointF(3, 3)), 0.9, 3, QColor(52, 199, 89), 1.4);
    if (flags[5])
        sketch.halo(polyline({{26, 30}, {32, 30}, {32, 24}}), 0.9, 3, systemBlue(), 1.4);
    return sketch.finish({6, 6});
}

Image brush(const ImageEditorBrushCursorFootprint& footprint)
{
    // Sized by the major diameter, so the oval fits at each rotation as long as the minor one is
    // not larger. A diameter of 50 gives a side of 66 and a margin of 8; small brushes stop at a
    // side of 30.
    const double side = std::max(16 + footprint.majorDiameter, 30.0);
    const double c = side / 2;
    Sketch sketch(side);
    QPainter& painter = sketch.painter();
    // The oval turns around the centre, and the negative angle makes positive degrees run
    // clockwise on screen, as the y axis is flipped. restore() must come before the crosshair,
    // which is given in sketch coordinates and must stay upright.
    painter.save();
    painter.translate(c, c);
    painter.rotate(-footprint.rotationDegrees);
    QPainterPath oval;
    oval.addEllipse(QRectF(-footprint.majorDiameter / 2, -footprint.minorDiameter / 2, footprint.majorDiameter,
                           footprint.minorDiameter));
    sketch.halo(oval, 0.88, 3.5, white(0.96), 1.75);
    painter.restore();
    const double arm = footprint.majorDiameter < 10 ? 2.5 : 3.5;
    QPainterPath cross = line({c - arm, c}, {c + arm, c});
    cross.addPath(line({c, c - arm}, {c, c + arm}));
    sketch.halo(cross, 0.9, 2.5, white(), 1);
    return sketch.finish({c, c});
}

// The ring family: the ring of the brush size and a small glyph that names
// the tool, scaled with the ring between a small and a large size.
Image ringCursor(const ImageEditorCanvasCursorChoice& choice)
{
    const double d = choice.diameter;
    // A margin of 9 on each side leaves room for the halo of the ring: a diameter of 40 gives a
    // side of 58 and a centre of 29. Diameters of 18 or less share the side of 36.
    const double side = std::max(d + 18, 36.0);
    const double c = side / 2;
    Sketch sketch(side);
    QPainterPath ring;
    ring.addEllipse(QRectF(c - d / 2, c - d / 2, d, d));
    sketch.halo(ring, 0.95, 3.5, white(0.98), 1.4);
    // Held between 0.7 and 1.4, so the glyph stops shrinking below a diameter of 28 and stops
    // growing above 56: 20 gives 0.7, 40 gives 1, 100 gives 1.4.
    const double unit = std::clamp(d / 40, 0.7, 1.4); // glyph scale
    const QPointF o(c, c);
    // Glyph coordinates count from the centre, y up, in units scaled with the ring. Sizes given to
    // square and dot are scaled too, but arrowheads and outline widths are not.
    const auto at = [&](double x, double y) { return o + QPointF(x * unit, y * unit); };
    const auto square = [&](double x, double y, double s, const QColor& color, const QColor& outline) {
        sketch.fill(rectPath(QRectF(at(x, y) - QPointF(s * unit / 2, s * unit / 2), QSizeF(s * unit, s * unit)), false),
                    color, outline, 0.8);
    };
    const auto dot = [&](double x, double y, double s, const QColor& color) {
        sketch.disc(at(x, y), s * unit, color, black(0.9), 0.8);
    };
    switch (choice.kind) {
    case Kind::sampledPixelTransfer:
        blueArrow(sketch, false, at(-6, -6), at(-1, -1));
        square(1.5, 1.5, 3, systemBlue(), black(0.9));
        square(4.5, 1.5, 3, white(), black(0.9));
        square(1.5, 4.5, 3, white(), black(0.9));
        square(4.5, 4.5, 3, systemBlue(), black(0.9));
        break;
    case Kind::sampledRepairBlend: {
        QPainterPath inner;
        // 0.32 * d is a radius, so the inner ring has 64 percent of the brush diameter. It scales
        // with d itself, not with the clamped unit.
        inner.addEllipse(o, 0.32 * d, 0.32 * d);
        QPen darkDash(black(0.9), 3, Qt::DashLine);
        sketch.stroke(inner, darkDash);
        sketch.stroke(inner, QPen(systemBlue(), 1, Qt::DashLine));
        blueArrow(sketch, false, at(-6, -6), at(-1, -1));
        dot(2, 2, 3, systemBlue());
        dot(5, 0, 3, systemBlue());
        dot(0, 5, 3, systemBlue());
        break;
    }
    case Kind::historicalPixelRestore:
        square(-4, 0, 5, QColor::fromRgbF(0.56f, 0.56f, 0.58f, 0.85f), black(0.9));
        square(4, 0, 5, QColor(0, 200, 220), black(0.9));
        blueArrow(sketch, false, at(-2, 4), at(2, 4), QColor(52, 199, 89));
        break;
    case Kind::pencilPixels:
        square(-3, -3, 3, white(), black(0.95));
        square(0, 0, 3, systemBlue(), black(0.95));
        square(3, 3, 3, white(), black(0.95));
        break;
    case Kind::eraserResult:
        square(-4, 0, 5, choice.flag ? systemBlue() : white(), black(0.9));
        square(4, 0, 5, choice.flag ? white() : systemBlue(), black(0.9));
        blueArrow(sketch, false, at(-2, 4), at(2, 4), choice.flag ? QColor(52, 199, 89) : QColor(255, 45, 85));
        break;
    case Kind::localExposure: {
        // The steps go from dark to light with the flag set and from light to dark without it, so
        // the arrow drawn left to right shows the direction of change.
        const std::array<double, 3> levels = choice.flag ? std::array{0.2, 0.58, 0.94} : std::array{0.94, 0.58, 0.2};
        for (int i = 0; i < 3; ++i) {
            const double level = levels[std::size_t(i)];
            square(-4 + 4 * i, 0, 3.5, QColor::fromRgbF(float(level), float(level), float(level)), black(0.95));
        }
        blueArrow(sketch, false, at(-5, -4), at(5, -4), choice.flag ? QColor(255, 204, 0) : QColor(88, 86, 214));
        break;
    }
    case Kind::localSaturation: {
        const bool saturate = choice.spongeMode == ImageEditorSpongeMode::saturate;
        for (int i = 0; i < 3; ++i) {
            const double s =
                saturate ? std::array{0.08, 0.48, 0.95}[std::size_t(i)] : std::array{0.95, 0.48, 0.08}[std::size_t(i)];
            dot(-4 + 4 * i, 0, 3.5, QColor::fromHsvF(0.58f, float(s), 0.95f));
        }
        blueArrow(sketch, false, at(-5, -4), at(5, -4),
                  saturate ? systemBlue() : QColor::fromRgbF(0.56f, 0.56f, 0.58f));
        break;
    }
    case Kind::localDetailSoften:
        square(-4, 0, 5, white(), black(1));
        // The more opaque the disc, the smaller it is: 0.1, 0.2 and 0.36 give diameters of 6, 5
        // and 3.4 times unit. Stacked on one centre, they fade out from the middle.
        for (double a : {0.1, 0.2, 0.36})
            sketch.disc(at(4, 0), (7 - 10 * a) * unit, systemBlue(a), Qt::transparent, 0);
        break;
    case Kind::localDetailSharpen:
        for (double a : {0.08, 0.16, 0.28})
            sketch.disc(at(-4, 0), (7 - 10 * a) * unit, QColor::fromRgbF(1, 0.58f, 0, float(a)), Qt::transparent, 0);
        sketch.fill(rectPath(QRectF(at(4, 0) - QPointF(2.5 * unit, 2.5 * unit), QSizeF(5 * unit, 5 * unit)), false),
                    white(), QColor(255, 149, 0), 1.2);
        break;
    case Kind::pixelSmear:
        for (const auto& [color, y] : {std::pair{QColor(0, 200, 220), -3.0}, std::pair{QColor(255, 45, 85), 0.0},
                                       std::pair{QColor(255, 149, 0), 3.0}}) {
            QPainterPath curve(at(-5, y));
            // The strands start at y = -3, 0 and 3 and end at 0.3 times that, so they draw
            // together towards the arrow that starts at (1, 0).
            curve.quadTo(at(-2, y + 1.5), at(1, y * 0.3));
            sketch.halo(curve, 0.9, 3.2, color, 1.3);
        }
        blueArrow(sketch, false, at(1, 0), at(5, 0), QColor(175, 82, 222));
        break;
    case Kind::redCastNeutralization:
        dot(-3, 0, 4, QColor(255, 59, 48));
        dot(3, 0, 4, QColor::fromRgbF(0.28f, 0.28f, 0.28f));
        blueArrow(sketch, false, at(-3, 3.5), at(3, 3.5));
        break;
    default:
        break;
    }
    return sketch.finish({c, c});
}

QCursor systemCursor(Kind kind)
{
    switch (kind) {
    case Kind::crosshair:
        return QCursor(Qt::CrossCursor);
    case Kind::iBeam:
        return QCursor(Qt::IBeamCursor);
    case Kind::openHand:
        return QCursor(Qt::OpenHandCursor);
    case Kind::closedHand:
        return QCursor(Qt::ClosedHandCursor);
    case Kind::resizeUpDown:
        return QCursor(Qt::SizeVerCursor);
    case Kind::resizeLeftRight:
        return QCursor(Qt::SizeHorCursor);
    case Kind::operationNotAllowed:
        return QCursor(Qt::ForbiddenCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

QHash<QString, QCursor>& cache()
{
    static QHash<QString, QCursor> cursors;
    return cursors;
}

} // namespace

Image drawImage(const ImageEditorCanvasCursorChoice& choice)
{
    switch (choice.kind) {
    case Kind::diagonalResize:
        return diagonalResize(choice.flag);
    case Kind::transformRotate: {
        // This one arrives as a finished QCursor, so it is taken apart into pixmap and hot spot to
        // fit the same return type.
        const QCursor rotate = transformRotateCursor();
        return {rotate.pixmap(), rotate.hotSpot()};
    }
    case Kind::moveTool:
        return moveTool(choice.flag);
    case Kind::colorSamplerRemove:
        return colorSamplerRemove();
    case Kind::objectBoxSelection:
        return objectBoxSelection(choice.mode);
    case Kind::eyedropper:
        return eyedropper(choice.sampleTarget);
    case Kind::pathSelection:
        return pathSelection();
    case Kind::directSelection:
        return directSelection(choice.flag);
    case Kind::freeformSelectionPath:
        return freeformSelection(choice.mode);
    case Kind::similarColorSelection:
        return similarColorSelection(choice.mode);
    case Kind::paintedRegionSelection:
        return paintedRegionSelection(choice.mode);
    case Kind::gradientAxis:
        return gradientAxis(choice.flag);
    case Kind::regionFillSeed:
        return regionFillSeed();
    case Kind::zoomViewportScale:
        return zoomViewportScale(choice.flag);
    case Kind::textCreation:
        return textCreation();
    case Kind::selectionMarquee:
        return selectionMarquee(choice.mode, choice.marqueeShape);
    case Kind::cropCreationBoundary:
        return cropCreationBoundary();
    case Kind::patchTransfer:
        return patchTransfer(choice.patchPhase);
    case Kind::shapeCreation:
        return shapeCreation(choice.shapeTool);
    case Kind::samplingScope:
        return samplingScope();
    case Kind::pen:
        return pen(choice.penFlags);
    case Kind::brush:
        return brush(choice.footprint);
    // Besides the ring tools, this also takes any kind not listed above, including system shapes;
    // cursor() sorts those out before it calls here.
    default:
        return ringCursor(choice);
    }
}

QCursor cursor(const ImageEditorCanvasCursorChoice& choice)
{
    if (choice.isSystemShape())
        return systemCursor(choice.kind);
    // The replace badge is no badge: the plain arrow, never cached.
    if (choice.kind == Kind::objectBoxSelection && choice.mode == ImageEditorSelectionCursorMode::replace)
        return QCursor(Qt::ArrowCursor);
    // The key has to tell apart any two choices that draw differently, such as two brush
    // diameters; choices with equal keys share the cursor drawn first.
    const QString key = choice.identityKey();
    QHash<QString, QCursor>& cursors = cache();
    if (const auto found = cursors.constFind(key); found != cursors.constEnd())
        return *found;
    const Image image = drawImage(choice);
    QCursor made(image.pixmap, image.hotSpot.x(), image.hotSpot.y());
    // When full, the whole cache is dropped rather than one entry. This comes before the insert,
    // so the size does not pass a capacity of at least 1. Cursors already handed out are copies
    // and stay valid.
    if (std::size_t(cursors.size()) >= cacheCapacity)
        cursors.clear();
    cursors.insert(key, made);
    return made;
}

std::size_t cachedCursorCount() { return std::size_t(cache().size()); }

bool isCached(const QString& identityKey) { return cache().contains(identityKey); }

void clearCache() { cache().clear(); }

} // namespace nilt::ImageEditorCanvasCursor
