/*
 * Builds the canvas's fixed pile of items and puts each question about the canvas to it. Painting,
 * handles and animation intervals are gathered from bottom to top, while presses, taps, cursors,
 * help texts and menus go from the top down and stop at the first item that answers. The order of
 * the add calls therefore sets both what covers what and who is asked first: moving an item
 * changes its input priority along with its place in the picture. Each pass asks isPresent again
 * with the context it was given, so an item that does not show takes no input either.
 */
#include "ui/canvas/ImageEditorCanvasLayerStack.h"

#include "ui/canvas/ImageEditorCanvasBaseLayers.h"
#include "ui/canvas/ImageEditorCropOverlay.h"
#include "ui/canvas/ImageEditorRulersOverlay.h"
#include "ui/canvas/overlays/ImageEditorAirbrushPreviewOverlays.h"
#include "ui/canvas/overlays/ImageEditorBrushRingOverlay.h"
#include "ui/canvas/overlays/ImageEditorBrushStrokePreviewOverlay.h"
#include "ui/canvas/overlays/ImageEditorCanvasTextOverlays.h"
#include "ui/canvas/overlays/ImageEditorCloneStampSourceOverlay.h"
#include "ui/canvas/overlays/ImageEditorDocumentItemCanvasLayer.h"
#include "ui/canvas/overlays/ImageEditorGradientHandleOverlays.h"
#include "ui/canvas/overlays/ImageEditorLayerTransformContextMenuOverlay.h"
#include "ui/canvas/overlays/ImageEditorMaskPreviewOverlay.h"
#include "ui/canvas/overlays/ImageEditorMoveToolHoverOverlay.h"
#include "ui/canvas/overlays/ImageEditorObjectBoxSelectionOverlay.h"
#include "ui/canvas/overlays/ImageEditorPatchDragOverlay.h"
#include "ui/canvas/overlays/ImageEditorSelectionOutlineOverlay.h"
#include "ui/canvas/overlays/ImageEditorToolPreviewOverlay.h"
#include "ui/canvas/overlays/ImageEditorTransformBoxOverlay.h"

#include <QPainter>

namespace nilt {

// Bottom to top. Each item decides on every redraw whether it shows.
ImageEditorCanvasLayerStack::ImageEditorCanvasLayerStack()
{
    // backdrop, checkerboard and document image
    add<ImageEditorCanvasDocumentImageLayer>();
    // patch preview
    add<ImageEditorCanvasPatchPreviewLayer>();
    // grid
    add<ImageEditorCanvasGridLayer>();
    // guides and measurements
    add<ImageEditorCanvasGuidesLayer>();
    // guide handles
    add<ImageEditorCanvasGuideHandlesLayer>();
    // mask preview
    add<ImageEditorMaskPreviewOverlay>();
    // selection outline
    add<ImageEditorSelectionOutlineOverlay>();
    // patch drag overlay
    add<ImageEditorPatchDragOverlay>();
    // move hover
    add<ImageEditorMoveToolHoverOverlay>();
    // object box selection
    add<ImageEditorObjectBoxSelectionOverlay>();
    // saved paths
    add<ImageEditorSavedPathsCanvasLayer>();
    // slices
    add<ImageEditorSlicesCanvasLayer>();
    // hotspots
    add<ImageEditorHotspotsCanvasLayer>();
    // slice and hotspot tap targets
    add<ImageEditorCanvasDeliveryObjectTapTargetsLayer>();
    // colour sampler markers
    add<ImageEditorCanvasColorSamplerMarkersLayer>();
    // eyedropper sampling ring
    add<ImageEditorCanvasSamplingRingLayer>();
    // clone source overlay
    add<ImageEditorCloneStampSourceOverlay>();
    // sampled-brush source indicator
    add<ImageEditorSampledBrushSourceIndicator>();
    // paint airbrush preview
    add<ImageEditorPaintAirbrushPreviewOverlay>();
    // tone airbrush preview
    add<ImageEditorToneAirbrushPreviewOverlay>();
    // the brush or pencil stroke under way, until its commit
    add<ImageEditorBrushStrokePreviewOverlay>();
    // brush outline too large for a cursor image
    add<ImageEditorBrushRingOverlay>();
    // transform commands of the selected layers (right-click in the box)
    add<ImageEditorLayerTransformContextMenuOverlay>();
    // transform box
    add<ImageEditorTransformBoxOverlay>();
    // shape gradient handles
    add<ImageEditorShapeGradientHandlesOverlay>();
    // gradient overlay handles
    add<ImageEditorGradientOverlayHandlesOverlay>();
    // text overflow marker
    add<ImageEditorTextOverflowMarkerOverlay>();
    // tool previews
    add<ImageEditorToolPreviewOverlay>();
    // crop overlay: the last of the tool previews, above the drag previews
    add<ImageEditorCropOverlay>();
    // rulers
    add<ImageEditorRulersOverlay>();
    // canvas text editor
    add<ImageEditorCanvasTextEditorOverlay>();
}

// Defaulted here and not in the class, so the code that destroys the items is built where the
// overlay types are complete.
ImageEditorCanvasLayerStack::~ImageEditorCanvasLayerStack() = default;

void ImageEditorCanvasLayerStack::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    for (const auto& item : items_) {
        if (!item->isPresent(context))
            continue;
        // Saved and restored around each item, so a clip, opacity or transform one item sets does
        // not reach the items above it. Antialiasing is switched on inside the pair, so each item
        // starts with it whatever the one before did.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        item->paint(painter, context);
        painter.restore();
    }
}

std::vector<ImageEditorCanvasAccessibleHandle>
ImageEditorCanvasLayerStack::accessibleHandles(const ImageEditorCanvasOverlayContext& context) const
{
    std::vector<ImageEditorCanvasAccessibleHandle> handles;
    for (const auto& item : items_) {
        if (!item->isPresent(context))
            continue;
        // The returned list is a local that is not used again, so its handles are moved into the
        // result. They keep the painting order, those of lower items first.
        auto more = item->accessibleHandles(context);
        handles.insert(handles.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return handles;
}

ImageEditorCanvasOverlay* ImageEditorCanvasLayerStack::takePress(const ImageEditorCanvasPointerEvent& event,
                                                                 const ImageEditorCanvasOverlayContext& context)
{
    // Walks from the top, so where two items overlap the one drawn above gets the press first.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        ImageEditorCanvasOverlay* item = it->get();
        // isPresent is tested first, so a hidden item never sees the press. An item that answers
        // true ends the search and those below are not asked. The pointer returned is still owned
        // by the stack.
        if (item->isPresent(context) && item->pointerPressed(event, context))
            return item;
    }
    return nullptr;
}

bool ImageEditorCanvasLayerStack::tap(const ImageEditorCanvasPointerEvent& event,
                                      const ImageEditorCanvasOverlayContext& context)
{
    // Same order and rule as takePress, but the caller learns just whether some item used the tap,
    // not which one.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if ((*it)->isPresent(context) && (*it)->pointerTapped(event, context))
            return true;
    }
    return false;
}

std::optional<double>
ImageEditorCanvasLayerStack::animationInterval(const ImageEditorCanvasOverlayContext& context) const
{
    // Finds the shortest interval asked for, so the quickest item is served. With answers of 0.5,
    // none and 0.1 it goes from 0.5, stays there, and ends at 0.1. It stays empty when no present
    // item wants animation.
    std::optional<double> shortest;
    for (const auto& item : items_) {
        if (!item->isPresent(context))
            continue;
        if (const std::optional<double> interval = item->animationInterval(context))
            shortest = shortest ? std::min(*shortest, *interval) : *interval;
    }
    return shortest;
}

std::optional<QCursor> ImageEditorCanvasLayerStack::cursorAt(QPointF viewPoint,
                                                             const ImageEditorCanvasOverlayContext& context) const
{
    // An item without a cursor for this point passes the question down, so a large item on top
    // need not hide the cursors of those beneath it.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if ((*it)->isPresent(context))
            if (std::optional<QCursor> cursor = (*it)->cursorAt(viewPoint, context))
                return cursor;
    }
    // Empty means that no item claims the point, which leaves the choice of cursor to the caller.
    return std::nullopt;
}

QString ImageEditorCanvasLayerStack::helpTextAt(QPointF viewPoint, const ImageEditorCanvasOverlayContext& context) const
{
    // An empty string counts as no answer here, so an item cannot silence the help text of one
    // below by returning an empty one.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if ((*it)->isPresent(context))
            if (QString text = (*it)->helpTextAt(viewPoint, context); !text.isEmpty())
                return text;
    }
    return {};
}

std::optional<std::vector<ImageEditorCanvasContextMenuItem>>
ImageEditorCanvasLayerStack::contextMenuAt(QPointF viewPoint, const ImageEditorCanvasOverlayContext& context)
{
    // The first item that returns a menu wins, and menus of several items are not merged. What
    // counts is that the optional holds a value: unlike an empty help text, an empty list of
    // entries would still end the search.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if ((*it)->isPresent(context))
            if (auto menu = (*it)->contextMenuAt(viewPoint, context))
                return menu;
    }
    // Distinct from an empty list: no present item offered a menu at this point.
    return std::nullopt;
}

} // namespace nilt
