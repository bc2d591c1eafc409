/*
 * Paints the previews of tool gestures in progress. Each paint asks the geometry code for one
 * content value, built from the view model, state, tool, canvas rectangle and the modifier keys
 * held at that moment, and then draws whichever parts of it are present. The parts are tested
 * independently, so several can show at once and a later one covers an earlier one. Path and line
 * previews go to the shared renderers, while the drag box is painted here.
 */
#include "ui/canvas/overlays/ImageEditorToolPreviewOverlay.h"

#include "canvas/ImageEditorToolPreviewOverlayContent.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/PainterRowBands.h"
#include "platform/RectOutlineDashes.h"
#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"
#include "ui/canvas/overlays/ImageEditorToolPreviewRenderers.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QGuiApplication>
#include <QPainter>

#include <vector>

namespace nilt {

void ImageEditorToolPreviewOverlay::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorToolPreviewOverlayContent content =
        ImageEditorToolPreviewOverlayGeometry::content(context.viewModel, context.state, context.effectiveTool,
                                                       context.canvasRect, QGuiApplication::queryKeyboardModifiers());

    if (content.penPath) {
        drawPenPathPreview(painter, content.penPath->anchors, content.penPath->placement,
                           content.penPath->rubberBandEnd);
    }
    if (content.anchorConversion) {
        drawPenAnchorConversionPreview(painter, content.anchorConversion->inControl,
                                       content.anchorConversion->outControl, content.anchorConversion->anchor);
    }
    if (!content.pathShapeSubpaths.empty()) {
        const ImageEditorReadoutState& readouts = context.viewModel.readouts;
        // The braces fill ImageEditorPathElementSelection by position: subpath, anchor, role.
        // Changing the order of its fields means changing this line too.
        drawSelectedPathShapeOutline(painter, content.pathShapeSubpaths,
                                     {readouts.selectedPathSubpathIndex.get(), readouts.selectedPathAnchorIndex.get(),
                                      readouts.selectedPathControlRole.get()});
    }
    if (content.dragLine)
        drawDragLinePreview(painter, content.dragLine->viewStart, content.dragLine->viewEnd,
                            content.dragLine->shiftedSelectionContours);
    if (content.dragRect) {
        namespace S = ImageEditorCanvasStrokes;
        // The 1.5 wide pen is centred on the rectangle's edge and reaches 0.75 beyond it, so the
        // bands below are widened by 2 to hold the stroke and its soft edge.
        const QRectF& rect = content.dragRect->viewRect;
        const QPen pen = S::dashed(ImageEditorTheme::qColor(ImageEditorTheme::accent()), 1.5, 6, 4);
        const QColor fill = ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.12);
        // As tall as the view at times. A row: the fill, and each side's
        // dash over up to three pixels.
        if (content.dragRect->isElliptical) {
            paintInRowBands(painter, rect.adjusted(-2, -2, 2, 2), 10, [&] {
                painter.setPen(pen);
                painter.setBrush(fill);
                painter.drawEllipse(rect);
            });
        } else {
            // The dashes are cut once, outside the callback, so that painting a band doesn't cut
            // them again. They are then stroked with a solid pen of the same colour and width,
            // since a dashed pen would break them up a second time.
            const std::vector<QPolygonF> dashes = rectOutlineDashes(rect, 6, 4);
            paintInRowBands(painter, rect.adjusted(-2, -2, 2, 2), 10, [&] {
                painter.fillRect(rect, fill);
                strokeDashesInClip(painter, dashes, S::solid(pen.color(), pen.widthF()));
            });
        }
    }
}

} // namespace nilt
