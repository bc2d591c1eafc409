#include "ui/canvas/ImageEditorRulersOverlay.h"

#include "canvas/ImageEditorRulerTicks.h"
#include "editor/ImageEditorViewModel.h"
#include "pointer/ImageEditorRulerGuides.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace nilt {
namespace {

using ImageEditorRulerTicks::thickness;

QRectF topStrip(const ImageEditorCanvasOverlayContext& context)
{
    return QRectF(0, 0, context.viewSize.width(), thickness);
}

QRectF leftStrip(const ImageEditorCanvasOverlayContext& context)
{
    return QRectF(0, 0, thickness, context.viewSize.height());
}

QString label(double value)
{
    return QLocale().toString(value, 'f', 0);
}

} // namespace

bool ImageEditorRulersOverlay::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return context.viewModel.document.get().areRulersVisible;
}

void ImageEditorRulersOverlay::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const QRectF rect = context.canvasRect;
    const QSizeF canvas = context.canvasSize;
    const QRectF top = topStrip(context);
    const QRectF left = leftStrip(context);
    const QColor background = ImageEditorTheme::qColor(RGBAColor::gray(0.23));
    const QColor markColor = ImageEditorTheme::qColor(RGBAColor::gray(0.68));
    painter.fillRect(top, background);
    painter.fillRect(left, background);
    // The part of each ruler alongside the canvas is a shade lighter.
    painter.fillRect(QRectF(rect.left(), 0, rect.width(), thickness).intersected(top),
                     ImageEditorTheme::qColor(RGBAColor::gray(0.29)));
    painter.fillRect(QRectF(0, rect.top(), thickness, rect.height()).intersected(left),
                     ImageEditorTheme::qColor(RGBAColor::gray(0.29)));

    QFont font = painter.font();
    font.setPointSizeF(8);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath marks;
    for (const auto& tick : ImageEditorRulerTicks::ticks(rect.left(), rect.width(), canvas.width(), thickness,
                                                         context.viewSize.width())) {
        const double x = std::round(tick.viewPosition) + 0.5;
        marks.moveTo(x, thickness);
        marks.lineTo(x, tick.isMajor ? 0 : thickness - 5);
        if (tick.isMajor) {
            painter.setPen(markColor);
            painter.drawText(QRectF(x + 2, 0, 60, thickness - 6), Qt::AlignLeft | Qt::AlignVCenter,
                             label(tick.value));
        }
    }
    for (const auto& tick : ImageEditorRulerTicks::ticks(rect.top(), rect.height(), canvas.height(), thickness,
                                                         context.viewSize.height())) {
        const double y = std::round(tick.viewPosition) + 0.5;
        marks.moveTo(thickness, y);
        marks.lineTo(tick.isMajor ? 0 : thickness - 5, y);
        if (tick.isMajor) {
            painter.save();
            painter.translate(0, y);
            painter.rotate(-90);
            painter.setPen(markColor);
            painter.drawText(QRectF(-62, 0, 60, thickness - 6), Qt::AlignRight | Qt::AlignVCenter, label(tick.value));
            painter.restore();
        }
    }
    painter.setPen(QPen(markColor, 0));
    painter.drawPath(marks);
    // The corner where the rulers meet, and their inner edges.
    painter.fillRect(QRectF(0, 0, thickness, thickness), background);
    painter.setPen(QPen(ImageEditorTheme::qColor(ImageEditorTheme::border()), 0));
    painter.drawLine(QPointF(0, thickness - 0.5), QPointF(context.viewSize.width(), thickness - 0.5));
    painter.drawLine(QPointF(thickness - 0.5, 0), QPointF(thickness - 0.5, context.viewSize.height()));
}

bool ImageEditorRulersOverlay::pointerPressed(const ImageEditorCanvasPointerEvent& event,
                                              const ImageEditorCanvasOverlayContext& context)
{
    const bool onTop = topStrip(context).contains(event.viewPoint);
    const bool onLeft = leftStrip(context).contains(event.viewPoint);
    if (!onTop && !onLeft)
        return false;
    // The corner belongs to neither ruler.
    if (onTop && onLeft)
        return true;
    draggedOrientation_ = onTop ? ImageEditorGuideOrientation::horizontal : ImageEditorGuideOrientation::vertical;
    return true;
}

void ImageEditorRulersOverlay::pointerDragged(const ImageEditorCanvasPointerEvent& event,
                                              const ImageEditorCanvasOverlayContext& context)
{
    if (!draggedOrientation_)
        return;
    const QPointF image = context.imagePoint(event.viewPoint);
    const bool vertical = *draggedOrientation_ == ImageEditorGuideOrientation::vertical;
    const double position = std::round(vertical ? image.x() : image.y());
    context.editorView.updateState([&](ImageEditorViewState& state) {
        state.activeGuideDrag = ImageEditorGuideDrag{*draggedOrientation_, position};
    });
}

void ImageEditorRulersOverlay::pointerReleased(const ImageEditorCanvasPointerEvent& event,
                                               const ImageEditorCanvasOverlayContext& context)
{
    const std::optional<ImageEditorGuideOrientation> orientation = std::exchange(draggedOrientation_, std::nullopt);
    context.editorView.updateState([](ImageEditorViewState& state) { state.activeGuideDrag.reset(); });
    if (!orientation)
        return;
    // A drag that ends off the canvas makes nothing.
    const std::optional<QPointF> image = context.imagePointInside(event.viewPoint);
    if (!image)
        return;
    addGuide(context.viewModel, *orientation,
             *orientation == ImageEditorGuideOrientation::vertical ? image->x() : image->y());
}

void ImageEditorRulersOverlay::pointerCancelled(const ImageEditorCanvasOverlayContext& context)
{
    draggedOrientation_.reset();
    context.editorView.updateState([](ImageEditorViewState& state) { state.activeGuideDrag.reset(); });
}

} // namespace nilt
