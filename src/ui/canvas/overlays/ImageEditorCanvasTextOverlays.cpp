#include "ui/canvas/overlays/ImageEditorCanvasTextOverlays.h"

#include "canvas/ImageEditorCanvasTextOverlaysGeometry.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/input/ImageEditorCanvasTextEditor.h"
#include "vector/ImageEditorTextBoxOverflow.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QMetaObject>
#include <QPainter>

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
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // An image, not a pixmap: it outlives the application at exit.
    static QImage plus;
    static double plusRatio = 0;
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
    if (!measured_ || !(measured_->first == *text))
        measured_ = std::pair{*text, text->boxOverflow().overflows};
    return measured_->second;
}

std::optional<QPointF>
ImageEditorTextOverflowMarkerOverlay::markerCenter(const ImageEditorCanvasOverlayContext& context) const
{
    const ImageEditorDocument& document = context.viewModel.document.get();
    if (context.effectiveTool != ImageEditorTool::move || !document.areExtrasVisible
        || !document.areTransformControlsVisible || !isOverflowing(context))
        return std::nullopt;
    const std::optional<QRectF> bounds = selectedLayersTransformBounds(context.viewModel);
    if (!bounds)
        return std::nullopt;
    return Geometry::overflowMarkerCenter(context.viewRect(*bounds));
}

void ImageEditorTextOverflowMarkerOverlay::paintContent(QPainter& painter, const QPointF& center,
                                                        const ImageEditorCanvasOverlayContext&)
{
    drawTextOverflowMarker(painter, center);
}

ImageEditorCanvasTextEditorOverlay::~ImageEditorCanvasTextEditorOverlay() { delete editor_.data(); }

bool ImageEditorCanvasTextEditorOverlay::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    const bool present = context.state.canvasTextEditingOrigin.has_value();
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

void ImageEditorCanvasTextEditorOverlay::paint(QPainter&, const ImageEditorCanvasOverlayContext& context)
{
    const std::optional<ImageEditorCanvasTextEditorPlacement> placement =
        Geometry::editorPlacement(context.viewModel, context.state, context.canvasRect);
    if (!placement)
        return;
    if (!editor_)
        editor_ = new ImageEditorCanvasTextEditor(context.editorView, &context.surface);
    // The stack is centred at the origin plus half the box; the button row
    // below the box is left out of that centre, so the box's top-left
    // corner lands on the origin.
    const QPointF topLeft =
        placement->stackCenter - QPointF(placement->boxSize.width() / 2, placement->boxSize.height() / 2);
    const double scale = placement->displayScale;
    const QSizeF box = placement->boxSize;
    QMetaObject::invokeMethod(
        editor_,
        [editor = editor_, topLeft, scale, box] {
            if (!editor)
                return;
            editor->configure(scale, box);
            editor->adjustSize();
            if (editor->pos() != topLeft.toPoint())
                editor->move(topLeft.toPoint());
            if (!editor->isVisible()) {
                editor->raise();
                editor->show();
            }
        },
        Qt::QueuedConnection);
}

} // namespace nilt
