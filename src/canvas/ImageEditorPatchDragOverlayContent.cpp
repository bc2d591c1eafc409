/*
 * Builds what is painted while the patch tool drags a selection, and separately the three-stroke
 * arrow between two centres. The overlay's make first rules out states with nothing to show, then
 * asks for the transfer guide in image coordinates. Only when that exists does it map the moved
 * bounds into view points and place the readout beside them. Both factories return an empty
 * optional instead of a partly filled result.
 */
#include "canvas/ImageEditorPatchDragOverlayContent.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorTransformHUD.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>
#include <cmath>

namespace nilt {

std::optional<ImageEditorPatchTransferArrow> ImageEditorPatchTransferArrow::make(QPointF start, QPointF tip)
{
    const QPointF v = tip - start;
    const double length = std::hypot(v.x(), v.y());
    // Written as a negation so that a NaN length is rejected too; past this point the division by
    // length cannot hit zero.
    if (!(length >= 8))
        return std::nullopt;
    const QPointF direction = v / length;
    // A 40 point arrow gets a head of 8.8 and a half width of about 5.46, while a 100 point one is
    // held to 10 and 6.2.
    const double headLength = std::clamp(0.22 * length, 6.0, 10.0);
    const double halfWidth = 0.62 * headLength;
    const QPointF base = tip - direction * headLength;
    const QPointF normal(-direction.y(), direction.x());
    return ImageEditorPatchTransferArrow{start, tip, base + normal * halfWidth, base - normal * halfWidth};
}

std::optional<ImageEditorPatchDragOverlayContent>
ImageEditorPatchDragOverlayContent::make(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                                         ImageEditorTool effectiveTool, QSizeF viewSize)
{
    if (effectiveTool != ImageEditorTool::patchTool || state.isDrawingPatchSelection)
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto& edges = viewModel.selectionSettings.selectionEdgeGeometry.get();
    if (!document.selection || !edges || !state.dragStart || !state.dragEnd)
        return std::nullopt;
    const QRectF bounds = document.selection->polygonBounds();
    auto guide = ImageEditorPatchTransferGuide::make(edges->contours, viewModel.selectionSettings.patchMode.get(),
                                                     bounds, *state.dragStart, *state.dragEnd);
    if (!guide)
        return std::nullopt;

    const double dx = state.dragEnd->x() - state.dragStart->x();
    const double dy = state.dragEnd->y() - state.dragStart->y();
    // The drag is added in image coordinates before mapping, so the readout follows the selection
    // at the current zoom.
    const QRectF movedViewRect = mapRectThroughCanvasRect(viewModel, bounds.translated(dx, dy), viewSize);
    const QString text =
        ImageEditorTransformHUD::text(ImageEditorTransformHUDMode{ImageEditorTransformHUDMode::PatchTransfer{
                                          QSizeF(dx, dy), state.patchDragConstraintAxis}},
                                      movedViewRect);
    const QSizeF size = ImageEditorTransformHUD::labelSize(text);
    return ImageEditorPatchDragOverlayContent{std::move(*guide), text, size,
                                              ImageEditorTransformHUD::labelCenter(movedViewRect, viewSize, size)};
}

} // namespace nilt
