/*
 * Draws the pending crop over the canvas: shield, tinted box, dashed outline, guides and handles.
 * The geometry comes from ImageEditorCropOverlayPlan, and paint turns it into paths and pens.
 * isPresent must be true before paint is called, since paint reads the pending box without
 * checking it.
 */
#include "ui/canvas/ImageEditorCropOverlay.h"

#include "canvas/ImageEditorCropOverlayPlan.h"
#include "platform/PainterRowBands.h"
#include "platform/RectOutlineDashes.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QPainter>
#include <QPainterPath>

namespace nilt {

bool ImageEditorCropOverlay::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return context.state.pendingCropRect.has_value();
}

void ImageEditorCropOverlay::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const QRectF cropView = context.viewRect(*context.state.pendingCropRect);
    const std::optional<ImageEditorCropOverlayPlan> plan =
        ImageEditorCropOverlayPlan::make(context.state, context.canvasRect, cropView);
    // With no plan there is nothing to draw, and the painter is left untouched.
    if (!plan)
        return;
    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());

    QPainterPath shield;
    // Winding fill keeps areas where shield rectangles overlap filled; the default odd-even rule
    // would leave holes there.
    shield.setFillRule(Qt::WindingFill);
    for (const QRectF& rect : plan->shieldRects)
        shield.addRect(rect);
    QPen outline(accent, ImageEditorCropOverlayPlan::outlineWidth);
    outline.setCapStyle(Qt::FlatCap);
    outline.setJoinStyle(Qt::MiterJoin);
    QPainterPath guides;
    for (const ImageEditorCropGuideSegment& segment : plan->guides) {
        guides.moveTo(segment.start);
        guides.lineTo(segment.end);
    }
    QPen guidePen(QColor::fromRgbF(1, 1, 1, 0.72f), 1);
    guidePen.setCapStyle(Qt::FlatCap);

    // The shield and the box are as tall as the view. A row of the shield:
    // its part each side of the box, each with an antialiased edge each side.
    paintInRowBands(painter, shield.boundingRect().united(plan->box).adjusted(-2, -2, 2, 2), 8, [&] {
        // The order sets the layers: shield first, then the box's 10 percent tint, then outline
        // and guides on top.
        if (!shield.isEmpty())
            painter.fillPath(shield, plan->shieldColor.toQColor());
        painter.fillRect(plan->box, ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.1));
        strokeDashesInClip(painter, plan->outlineDashes, outline);
        if (!guides.isEmpty())
            painter.strokePath(guides, guidePen);
    });

    // Handles come last so that their nearly opaque fill covers the outline beneath them.
    painter.setPen(QPen(accent, 1));
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.96f));
    for (const auto& [handle, rect] : plan->handles)
        painter.drawRoundedRect(rect, 1.5, 1.5);
}

} // namespace nilt
