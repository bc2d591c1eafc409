/*
 * Draws the saved paths, slices and hotspots of a document over the canvas, in view coordinates.
 * The constructors at the end pair a getter for one kind of item with its draw function; the base
 * template calls the getter on each redraw and passes a non-empty list on with the overlay
 * context. Slices and hotspots share one routine and differ in colour, look and the functions that
 * answer for selection and drag reference. Nothing is kept between redraws, so a change to the
 * document, selection or drag shows on the next paint.
 */
#include "ui/canvas/overlays/ImageEditorDocumentItemCanvasLayer.h"

#include "canvas/ImageEditorDocumentItemLayersContent.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "platform/ClearLayerPainting.h"
#include "platform/PainterRowBands.h"
#include "ui/canvas/overlays/ImageEditorOverlayPalette.h"
#include "vector/ImageEditorCanvasSavedPaths.h"
#include "workspace/state/ImageEditorDeliveryDrag.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QPainter>
#include <QPainterPath>

namespace nilt {
namespace {

using namespace ImageEditorDocumentItemLayersGeometry;

QColor withOpacity(const RGBAColor& color, double opacity) { return color.withAlpha(color.alpha * opacity).toQColor(); }

// Butt caps and miter joins: Qt's default square caps would lengthen every
// open path end by half the width.
QPen solidPen(const QColor& color, double width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// Dash and gap are given in view points and divided by the width, so the width must not be zero. A
// 4-point dash on a 1.8-point pen is stored as about 2.22 and drawn as 2.22 x 1.8 = 4 points
// again.
QPen dashedPen(const QColor& color, double width, double dash, double gap)
{
    QPen pen(color, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({dash / width, gap / width}); // Qt measures dashes in pen widths
    return pen;
}

// The look of one selection state. Fill and stroke opacity are factors on the colour's alpha;
// width, dash and gap are in view points. The looks are built by position, so the order of the
// fields matters.
struct DeliveryLook {
    RGBAColor color;
    double fill;
    double strokeOpacity;
    double width;
    double dash;
    double gap;
};

QRectF viewBounds(const ImageEditorCanvasOverlayContext& context) { return QRectF(QPointF(0, 0), context.viewSize); }

void drawDeliveryRect(QPainter& painter, const QRectF& viewRect, const DeliveryLook& look, const QRectF& shown)
{
    // A slice may be as tall as the view. Its dashed outline, whose edges
    // hold three spans a dash, is drawn through clear bands over the strips
    // along its edges that the view shows.
    paintInRowBands(painter, viewRect, 3, [&] { painter.fillRect(viewRect, withOpacity(look.color, look.fill)); });
    // The strips are 2 points wider than the pen, which leaves room for antialiased edges. Cutting
    // them to the view bounds the work: for a slice running from -100 to 4900 in a view 800 high,
    // the side strips shrink to 0 to 800.
    std::vector<QRectF> strips;
    for (const QRectF& strip : outlineAreas(viewRect, look.width + 2))
        if (const QRectF part = strip.intersected(shown); !part.isEmpty())
            strips.push_back(part);
    // No edge is in view, as when the slice surrounds the view; the fill is already painted by
    // then.
    if (strips.empty())
        return;
    const QPen pen = dashedPen(withOpacity(look.color, look.strokeOpacity), look.width, look.dash, look.gap);
    drawOverThroughClearBands(painter, strips, [&](QPainter& band) {
        band.setBrush(Qt::NoBrush);
        band.setPen(pen);
        // The whole rectangle is drawn, not the visible part, so the dashes keep their places
        // along the outline whichever strips are shown.
        band.drawRect(viewRect);
    });
}

} // namespace

void drawSavedPaths(QPainter& painter, const std::vector<ImageEditorSavedPath>& paths,
                    const ImageEditorCanvasOverlayContext& context)
{
    const auto toView = [&](QPointF point) { return context.viewPoint(point); };
    const auto selectedID = context.viewModel.document.get().selectedSavedPathID;
    const RGBAColor black = RGBAColor::black();
    const RGBAColor gray = ImageEditorOverlayPalette::standardGray();
    // drawRect also fills with the current brush. With none, it just outlines the squares that
    // fillRect has painted.
    painter.setBrush(Qt::NoBrush);
    for (const ImageEditorSavedPath& path : paths) {
        const QPainterPath viewPath = savedPathViewPath(path, toView);
        const bool isSelected = path.id == selectedID;
        // A path may cross the whole view: its strokes go through clear
        // bands.
        strokeOverThroughClearBands(painter, viewPath, solidPen(withOpacity(black, isSelected ? 0.62 : 0.48), 2.4));
        // The 1-point gray line lies over the 2.4-point black one and leaves 0.7 points of black
        // on either side, so the path reads on light and dark images.
        strokeOverThroughClearBands(painter, viewPath, solidPen(withOpacity(gray, isSelected ? 0.9 : 0.72), 1));
    }
    // Anchors come after the loop over the paths, so they lie above every path line. Either
    // control may be absent, and then its arm and handle are skipped.
    for (const ImageEditorSavedPathAnchorOverlayItem& item : savedPathAnchorOverlayItems(context.viewModel)) {
        const QPointF anchor = toView(item.point);
        for (const auto& control : {item.inControl, item.outControl}) {
            if (!control)
                continue;
            const QPointF handle = toView(*control);
            QPainterPath arm(anchor);
            arm.lineTo(handle);
            strokeOverThroughClearBands(painter, arm, dashedPen(withOpacity(gray, 0.58), 1, 3, 2));
            const QRectF square(handle.x() - 3, handle.y() - 3, 6, 6);
            painter.fillRect(square, withOpacity(black, 0.72));
            painter.setPen(solidPen(withOpacity(gray, 0.9), 1));
            painter.drawRect(square);
        }
        // Drawn after both arms, so the anchor square covers the ends where they meet.
        const QRectF square(anchor.x() - 3.5, anchor.y() - 3.5, 7, 7);
        painter.fillRect(square, withOpacity(gray, 0.92));
        painter.setPen(solidPen(withOpacity(black, 0.7), 1));
        painter.drawRect(square);
    }
}

// Slices and hotspots: each frame where a running drag shows it, in the
// look of its selection state.
template <typename Item>
void drawDeliveryItems(QPainter& painter, const std::vector<Item>& items,
                       const ImageEditorCanvasOverlayContext& context,
                       ImageEditorDeliveryObjectReference (*reference)(const QUuid&),
                       bool (*isSelected)(const ImageEditorViewModel&, const QUuid&), const DeliveryLook& selected,
                       const DeliveryLook& unselected)
{
    for (const Item& item : items) {
        // The frame is in image coordinates until viewRect converts it. A running drag changes
        // what is shown here, not the item.
        const QRectF frame = displayedFrame(reference(item.id), item.frame, context.state.deliveryDrag);
        drawDeliveryRect(painter, context.viewRect(frame),
                         isSelected(context.viewModel, item.id) ? selected : unselected, viewBounds(context));
    }
}

void drawSlices(QPainter& painter, const std::vector<ImageEditorSlice>& slices,
                const ImageEditorCanvasOverlayContext& context)
{
    const RGBAColor cyan = RGBAColor::systemCyan();
    drawDeliveryItems(painter, slices, context, ImageEditorDeliveryObjectReference::slice, isSliceSelected,
                      DeliveryLook{cyan, 0.12, 0.95, 1.8, 4, 4}, DeliveryLook{cyan, 0.04, 0.62, 1, 4, 4});
}

void drawHotspots(QPainter& painter, const std::vector<ImageEditorHotspot>& hotspots,
                  const ImageEditorCanvasOverlayContext& context)
{
    const RGBAColor orange = ImageEditorOverlayPalette::systemOrange();
    drawDeliveryItems(painter, hotspots, context, ImageEditorDeliveryObjectReference::hotspot, isHotspotSelected,
                      DeliveryLook{orange, 0.16, 1, 2, 6, 4}, DeliveryLook{orange, 0.08, 0.9, 1.4, 6, 4});
}

ImageEditorSavedPathsCanvasLayer::ImageEditorSavedPathsCanvasLayer()
    : ImageEditorDocumentItemCanvasLayer(canvasSavedPaths, drawSavedPaths)
{}

ImageEditorSlicesCanvasLayer::ImageEditorSlicesCanvasLayer()
    : ImageEditorDocumentItemCanvasLayer(
        [](const ImageEditorViewModel& viewModel) { return documentSlices(viewModel); }, drawSlices)
{}

ImageEditorHotspotsCanvasLayer::ImageEditorHotspotsCanvasLayer()
    : ImageEditorDocumentItemCanvasLayer([](const ImageEditorViewModel& viewModel) { return hotspots(viewModel); },
                                         drawHotspots)
{}

} // namespace nilt
