/*
 * Gathers what the crop overlay draws, in view points, from the view state and two rects already
 * mapped to the view: the shield around the box, its dashed outline, the guides and the resize
 * handles. Both rects must come from the same mapping, since the shield is computed from the two
 * together. No plan is made without a pending crop.
 */
#include "canvas/ImageEditorCropOverlayPlan.h"

#include "canvas/crop/ImageEditorCropGeometry.h"
#include "canvas/crop/ImageEditorCropGuideVisibility.h"
#include "canvas/crop/ImageEditorCropShieldOpacity.h"
#include "platform/RectOutlineDashes.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {

std::optional<ImageEditorCropOverlayPlan> ImageEditorCropOverlayPlan::make(const ImageEditorViewState& state,
                                                                           const QRectF& canvasViewRect,
                                                                           const QRectF& cropViewRect)
{
    if (!state.pendingCropRect)
        return std::nullopt;
    ImageEditorCropOverlayPlan plan;
    // A held handle counts as adjusting, which feeds both the shield's opacity and whether the
    // guides show.
    const bool isAdjusting = state.activeCropHandle.has_value();
    plan.shieldRects = ImageEditorCropGeometry::shieldRects(canvasViewRect, cropViewRect);
    if (state.showsCroppedArea) {
        const double opacity = ImageEditorCropShieldOpacityPolicy::effectiveOpacity(
            state.automaticallyAdjustsCropShieldOpacity, isAdjusting, state.cropShieldOpacity);
        // The opacity scales the colour's own alpha: alpha 0.5 at opacity 0.6 gives 0.3.
        plan.shieldColor = state.cropShieldColor.withAlpha(state.cropShieldColor.alpha * opacity);
    } else {
        // The workspace grey, opaque: the canvas looks already cropped.
        plan.shieldColor = RGBAColor::gray(0.11);
    }
    plan.box = cropViewRect;
    plan.outlineDashes = rectOutlineDashes(cropViewRect, outlineDash, outlineGap);
    if (showsGuides(state.cropGuideVisibility, isAdjusting)) {
        // Guides are laid out in a box at the origin, then shifted into place: with the crop at x
        // 100, a guide at 30 lands at 130.
        const QRectF local(0, 0, cropViewRect.width(), cropViewRect.height());
        for (ImageEditorCropGuideSegment segment : ImageEditorCropGeometry::guideSegments(state.cropGuideKind, local)) {
            segment.start += cropViewRect.topLeft();
            segment.end += cropViewRect.topLeft();
            plan.guides.push_back(segment);
        }
    }
    for (const ImageEditorCropHandle handle : cropResizeHandles) {
        const QPointF point = cropHandlePoint(handle, cropViewRect);
        // Half a side is taken off each way, so the square is centred on the handle's point and
        // reaches outside the box.
        plan.handles.emplace_back(
            handle, QRectF(point.x() - handleSide / 2, point.y() - handleSide / 2, handleSide, handleSide));
    }
    return plan;
}

} // namespace nilt
