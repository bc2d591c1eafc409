/*
 * Paints the guide shown while a patch selection is dragged. findContent builds the content from
 * the view model, state, tool and view size in the context, and paintContent takes it from there.
 * drawPatchTransferGuide maps the guide's points to the view and layers source outline, target
 * outline and arrow in that order, so the arrow lies over both. The readout label is drawn last,
 * on top of them.
 */
#include "ui/canvas/overlays/ImageEditorPatchDragOverlay.h"

#include "platform/ClearLayerPainting.h"
#include "ui/canvas/overlays/ImageEditorCanvasReadoutLabel.h"
#include "workspace/ImageEditorTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace nilt {
namespace {

// Every contour becomes a subpath of its own, opened with moveTo so that no line joins it to the
// one before. Empty contours are skipped because front() needs a point. Nothing closes a subpath
// here, so an outline looks closed only if its last point repeats its first.
QPainterPath contoursPath(const std::vector<std::vector<QPointF>>& contours,
                          const ImageEditorCanvasOverlayContext& context)
{
    QPainterPath path;
    for (const auto& contour : contours) {
        if (contour.empty())
            continue;
        path.moveTo(context.viewPoint(contour.front()));
        for (std::size_t i = 1; i < contour.size(); ++i)
            path.lineTo(context.viewPoint(contour[i]));
    }
    return path;
}

} // namespace

void drawPatchTransferGuide(QPainter& painter, const ImageEditorPatchTransferGuide& guide,
                            const ImageEditorCanvasOverlayContext& context)
{
    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.96);
    // A selection's edges may run round the whole view: through clear bands.
    strokeOverThroughClearBands(painter, contoursPath(guide.sourceEdges, context),
                                QPen(accent, 2.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));

    constexpr double targetWidth = 2;
    QPen dashed(QColor::fromRgbF(1, 1, 1, 0.94f), targetWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // At a width of 2 the pattern is 2.5 and 2, which is 5 and 4 points on screen. The flat cap
    // keeps the dashes from growing into the gaps.
    dashed.setDashPattern({5 / targetWidth, 4 / targetWidth}); // Qt measures dashes in pen widths
    strokeOverThroughClearBands(painter, contoursPath(guide.targetEdges, context), dashed);

    const auto arrow = ImageEditorPatchTransferArrow::make(context.viewPoint(guide.sourceAnchor),
                                                           context.viewPoint(guide.targetAnchor));
    // With no arrow to draw, the two outlines already painted still stand.
    if (!arrow)
        return;
    // The shaft and the two barbs are separate strokes that meet at the tip, where the round caps
    // cover the joint.
    QPainterPath path;
    path.moveTo(arrow->start);
    path.lineTo(arrow->tip);
    path.moveTo(arrow->tip);
    path.lineTo(arrow->leftBarb);
    path.moveTo(arrow->tip);
    path.lineTo(arrow->rightBarb);
    strokeOverThroughClearBands(painter, path, QPen(accent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

std::optional<ImageEditorPatchDragOverlayContent>
ImageEditorPatchDragOverlay::findContent(const ImageEditorCanvasOverlayContext& context) const
{
    return ImageEditorPatchDragOverlayContent::make(context.viewModel, context.state, context.effectiveTool,
                                                    context.viewSize);
}

void ImageEditorPatchDragOverlay::paintContent(QPainter& painter, const ImageEditorPatchDragOverlayContent& content,
                                               const ImageEditorCanvasOverlayContext& context)
{
    drawPatchTransferGuide(painter, content.guide, context);
    drawCanvasReadoutLabel(painter, content.readoutText, content.readoutCenter, content.readoutSize);
}

} // namespace nilt
