/*
 * Marks paragraph text that overflows its box, and keeps a real text field over the canvas while
 * text is edited. The marker is worked out from the selection, with the last overflow answer
 * remembered. For the field, paint() covers the edited layer with a picture of the document
 * without it, then queues the field's placing and showing. Hiding is queued from isPresent(), once
 * the editing origin is gone.
 */
#include "ui/canvas/overlays/ImageEditorCanvasTextOverlays.h"

#include "canvas/ImageEditorCanvasDisplayGeometry.h"
#include "canvas/ImageEditorCanvasTextOverlaysGeometry.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "platform/RectMath.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/input/ImageEditorCanvasTextEditor.h"
#include "vector/ImageEditorTextBoxOverflow.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QMetaObject>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace nilt {
namespace {

namespace S = ImageEditorCanvasStrokes;
namespace Geometry = ImageEditorCanvasTextOverlaysGeometry;

void drawTextOverflowMarker(QPainter& painter, QPointF center)
{
    const double side = Geometry::markerSide;
    const QRectF frame(center.x() - side / 2, center.y() - side / 2, side, side);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.23f, 0.23f, 0.23f, 0.96f));
    painter.drawRoundedRect(frame, 1.5, 1.5);
    painter.setPen(S::solid(S::orange(0.92), 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 1.5, 1.5);
    // The plus is drawn for the device's pixel ratio; a painter without a device counts as 1.
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // An image, not a pixmap: it outlives the application at exit.
    static QImage plus;
    static double plusRatio = 0;
    // One picture is kept, for the last ratio used. The starting ratio of 0 matches no device, so
    // the first call makes it.
    if (plusRatio != dpr) {
        plus = niltSymbolPixmap(u"plus", QSize(7, 7), S::orange(0.96), dpr).toImage();
        plusRatio = dpr;
    }
    if (!plus.isNull())
        painter.drawImage(QRectF(center.x() - 3.5, center.y() - 3.5, 7, 7), plus, QRectF(QPointF(0, 0), plus.size()));
    painter.restore();
}

} // namespace

bool ImageEditorTextOverflowMarkerOverlay::isOverflowing(const ImageEditorCanvasOverlayContext& context) const
{
    const std::optional<ImageEditorTextContent> text = selectedParagraphTextContent(context.viewModel);
    if (!text)
        return false;
    // Compared by content, so an edit to the text is measured again while plain redraws are not.
    // The member is mutable because this runs from const lookups.
    if (!measured_ || !(measured_->first == *text))
        measured_ = std::pair{*text, text->boxOverflow().overflows};
    return measured_->second;
}

std::optional<QPointF>
ImageEditorTextOverflowMarkerOverlay::markerCenter(const ImageEditorCanvasOverlayContext& context) const
{
    const ImageEditorDocument& document = context.viewModel.document.get();
    // The overflow test stands last because it may have to lay out the text; the cheap conditions
    // rule out most redraws first.
    if (context.effectiveTool != ImageEditorTool::move || !document.areExtrasVisible
        || !document.areTransformControlsVisible || !isOverflowing(context))
        return std::nullopt;
    const std::optional<QRectF> bounds = selectedLayersTransformBounds(context.viewModel);
    if (!bounds)
        return std::nullopt;
    // The bounds are converted to view coordinates first, so the marker follows the box's corner
    // but keeps its size at any zoom.
    return Geometry::overflowMarkerCenter(context.viewRect(*bounds));
}

void ImageEditorTextOverflowMarkerOverlay::paintContent(QPainter& painter, const QPointF& center,
                                                        const ImageEditorCanvasOverlayContext&)
{
    drawTextOverflowMarker(painter, center);
}

// The pointer turns null by itself if the field was destroyed earlier, for example along with its
// parent widget, and deleting null does nothing.
ImageEditorCanvasTextEditorOverlay::~ImageEditorCanvasTextEditorOverlay() { delete editor_.data(); }

bool ImageEditorCanvasTextEditorOverlay::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    const bool present = context.state.canvasTextEditingOrigin.has_value();
    // Done here because paint() never hides the field. The call is queued so that no widget
    // changes during a redraw, and the field is checked again when it runs.
    if (!present && editor_ && editor_->isVisible())
        QMetaObject::invokeMethod(
            editor_,
            [editor = editor_] {
                if (editor)
                    editor->hide();
            },
            Qt::QueuedConnection);
    return present;
}

void ImageEditorCanvasTextEditorOverlay::paintEditedLayerBackdrop(QPainter& painter,
                                                                  const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorDocument& document = context.viewModel.document.get();
    // The caller must have checked that a layer is being edited; this reads the id without testing
    // it.
    const QUuid id = *context.state.canvasTextEditingLayerID;
    const auto layer = std::ranges::find(document.layers, id, &ImageEditorLayer::id);
    if (layer == document.layers.end() || !layer->isVisible)
        return;
    // Rounded outward to whole pixels, then cut to the canvas: a frame at (-3.5, 10.2) sized 20 by
    // 8 on a 100 by 100 canvas gives (0, 10) sized 17 by 9.
    const QRect region =
        RectMath::standardized(layer->frame).toAlignedRect().intersected(QRect(QPoint(), document.canvasSize.toSize()));
    if (region.isEmpty())
        return;
    // The picture is reused from paint to paint as long as both the layer and its region stay the
    // same.
    if (!backdrop_ || backdrop_->layerID != id || backdrop_->region != region) {
        // Made once an edit, of the layer's place alone: the document as it
        // would look without the layer.
        ImageEditorDocument without = document;
        // Hidden in a local copy, so the open document keeps its visible layer.
        without.layers.edit(std::size_t(layer - document.layers.begin())).isVisible = false;
        backdrop_ = EditedLayerBackdrop{id, region, renderedRegion(without, std::nullopt, region).bitmap};
    }
    const QRectF target = context.viewRect(QRectF(region));
    painter.save();
    painter.setClipRect(context.canvasRect, Qt::IntersectClip);
    // Where the document is clear, the canvas's squares, laid from the
    // canvas's corner as the canvas lays them.
    const double side = ImageEditorCanvasDisplayGeometry::checkerboardSquareSide;
    // Two squares by two, so that repeating the tile continues the pattern without a seam.
    QPixmap tile(int(2 * side), int(2 * side));
    tile.fill(QColor::fromRgbF(0.94f, 0.94f, 0.94f));
    {
        QPainter tilePainter(&tile);
        const QColor dark = QColor::fromRgbF(0.72f, 0.72f, 0.72f);
        tilePainter.fillRect(QRectF(side, 0, side, side), dark);
        tilePainter.fillRect(QRectF(0, side, side, side), dark);
    }
    // Without this the pattern would start at the painter's origin and slide against the canvas's
    // own squares when the view scrolls.
    painter.setBrushOrigin(context.canvasRect.topLeft());
    painter.fillRect(target, QBrush(tile));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, backdrop_->image);
    painter.restore();
}

void ImageEditorCanvasTextEditorOverlay::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    // Without a placement the backdrop goes too, so the next edit renders a fresh one.
    const std::optional<ImageEditorCanvasTextEditorPlacement> placement =
        Geometry::editorPlacement(context.viewModel, context.state, context.canvasRect);
    if (!placement) {
        backdrop_.reset();
        return;
    }
    // The layer being edited is drawn by the field at the size it will
    // have; its drawing at the size it had would show through the field's
    // tinted ground, and around a field made smaller.
    if (context.state.canvasTextEditingLayerID)
        paintEditedLayerBackdrop(painter, context);
    else
        backdrop_.reset();
    // Made at the first edit and kept for later ones; between edits it is merely hidden.
    if (!editor_)
        editor_ = new ImageEditorCanvasTextEditor(context.editorView, &context.surface);
    // The stack is centred at the origin plus half the box; the button row
    // below the box is left out of that centre, so the box's top-left
    // corner lands on the origin.
    const QPointF topLeft =
        placement->stackCenter - QPointF(placement->boxSize.width() / 2, placement->boxSize.height() / 2);
    const double scale = placement->displayScale;
    const QSizeF box = placement->boxSize;
    // The values are captured by copy because the placement and the context may be gone by the
    // time the queued call runs.
    QMetaObject::invokeMethod(
        editor_,
        [editor = editor_, topLeft, scale, box] {
            if (!editor)
                return;
            // Size and place are settled before the field is shown, so it does not flash up at
            // those of the last edit.
            editor->configure(scale, box);
            editor->adjustSize();
            if (editor->pos() != topLeft.toPoint())
                editor->move(topLeft.toPoint());
            // Raised and shown just when it was hidden, so redraws during an edit do not restack
            // it.
            if (!editor->isVisible()) {
                editor->raise();
                editor->show();
            }
        },
        Qt::QueuedConnection);
}

} // namespace nilt
