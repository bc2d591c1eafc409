#include "canvas/ImageEditorCropOverlayPlan.h"

#include "canvas/crop/ImageEditorCropGeometry.h"
#include "canvas/crop/ImageEditorCropGuideVisibility.h"
#include "canvas/crop/ImageEditorCropShieldOpacity.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QLineF>

#include <algorithm>

namespace nilt {

std::vector<QPolygonF> ImageEditorCropOverlayPlan::dashesAround(const QRectF& box, double on, double off)
{
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft(), box.topLeft()};
    double lengths[4];
    double perimeter = 0;
    for (int side = 0; side < 4; ++side) {
        lengths[side] = QLineF(corners[side], corners[side + 1]).length();
        perimeter += lengths[side];
    }
    std::vector<QPolygonF> dashes;
    if (!(perimeter > 0) || !(on > 0) || !(off >= 0))
        return dashes;
    // The point `at` along the outline, and the side it lies on.
    const auto pointAt = [&](double at, int& side) {
        double before = 0;
        for (side = 0; side < 3 && at > before + lengths[side]; ++side)
            before += lengths[side];
        const double t = lengths[side] > 0 ? std::clamp((at - before) / lengths[side], 0.0, 1.0) : 0;
        return corners[side] + (corners[side + 1] - corners[side]) * t;
    };
    dashes.reserve(std::size_t(perimeter / (on + off)) + 1);
    for (double start = 0; start < perimeter; start += on + off) {
        const double end = std::min(start + on, perimeter);
        int first = 0;
        int last = 0;
        QPolygonF dash;
        dash << pointAt(start, first);
        const QPointF tail = pointAt(end, last);
        // A dash from or to a corner holds it once: a segment of no length
        // would take a join of its own.
        for (int side = first; side < last; ++side) {
            if (dash.back() != corners[side + 1])
                dash << corners[side + 1];
        }
        if (dash.back() != tail)
            dash << tail;
        dashes.push_back(std::move(dash));
    }
    return dashes;
}

std::optional<ImageEditorCropOverlayPlan> ImageEditorCropOverlayPlan::make(const ImageEditorViewState& state,
                                                                           const QRectF& canvasViewRect,
                                                                           const QRectF& cropViewRect)
{
    if (!state.pendingCropRect)
        return std::nullopt;
    ImageEditorCropOverlayPlan plan;
    const bool isAdjusting = state.activeCropHandle.has_value();
    plan.shieldRects = ImageEditorCropGeometry::shieldRects(canvasViewRect, cropViewRect);
    if (state.showsCroppedArea) {
        const double opacity = ImageEditorCropShieldOpacityPolicy::effectiveOpacity(
            state.automaticallyAdjustsCropShieldOpacity, isAdjusting, state.cropShieldOpacity);
        plan.shieldColor = state.cropShieldColor.withAlpha(state.cropShieldColor.alpha * opacity);
    } else {
        // The workspace grey, opaque: the canvas looks already cropped.
        plan.shieldColor = RGBAColor::gray(0.11);
    }
    plan.box = cropViewRect;
    plan.outlineDashes = dashesAround(cropViewRect, outlineDash, outlineGap);
    if (showsGuides(state.cropGuideVisibility, isAdjusting)) {
        const QRectF local(0, 0, cropViewRect.width(), cropViewRect.height());
        for (ImageEditorCropGuideSegment segment : ImageEditorCropGeometry::guideSegments(state.cropGuideKind, local)) {
            segment.start += cropViewRect.topLeft();
            segment.end += cropViewRect.topLeft();
            plan.guides.push_back(segment);
        }
    }
    for (const ImageEditorCropHandle handle : cropResizeHandles) {
        const QPointF point = cropHandlePoint(handle, cropViewRect);
        plan.handles.emplace_back(
            handle, QRectF(point.x() - handleSide / 2, point.y() - handleSide / 2, handleSide, handleSide));
    }
    return plan;
}

} // namespace nilt
