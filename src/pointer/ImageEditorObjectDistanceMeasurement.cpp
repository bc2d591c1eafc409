/*
 * Builds the lines that show how far the selection lies from the box under the pointer, or from
 * the canvas edges. hoverDistanceMeasurements ties the steps together: it finds the selection's
 * bounds, looks up the hovered box, lets targetRect choose between that box and the canvas, and
 * hands both rects to measurements. The geometry below it depends on its arguments alone and keeps
 * no state. An empty result is the ordinary answer whenever there is nothing to measure.
 */
#include "pointer/ImageEditorObjectDistanceMeasurement.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedComponentBounds.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "platform/RectMath.h"
#include "pointer/ImageEditorMoveToolHitTesting.h"

#include <algorithm>
#include <cmath>

namespace nilt {

bool ImageEditorObjectDistanceInspectionPolicy::isActive(NiltLeftSidebarTab sidebarTab, ImageEditorTool tool,
                                                         Qt::KeyboardModifiers modifiers,
                                                         bool isCanvasInteractionInProgress)
{
    // Only the Option flag is tested, so Shift or Command held along with it does not switch the
    // readout off.
    if (!modifiers.testFlag(Qt::AltModifier) || isCanvasInteractionInProgress)
        return false;
    return sidebarTab == NiltLeftSidebarTab::components || tool == ImageEditorTool::move;
}

std::optional<QRectF>
ImageEditorObjectDistanceInspectionTargetResolver::targetRect(const std::optional<QRectF>& hoveredRect,
                                                              double canvasWidth, double canvasHeight)
{
    // Once a hovered box is given, this branch decides alone; the canvas size is never consulted,
    // even if the box is refused.
    if (hoveredRect) {
        const QRectF r = RectMath::standardized(*hoveredRect);
        if (RectMath::isFinite(r) && r.width() > 0 && r.height() > 0)
            return r;
        return std::nullopt;
    }
    if (std::isfinite(canvasWidth) && std::isfinite(canvasHeight) && canvasWidth > 0 && canvasHeight > 0)
        return QRectF(0, 0, canvasWidth, canvasHeight);
    return std::nullopt;
}

namespace {

using Orientation = ImageEditorGuideOrientation;

// Edges may touch.
bool containsBox(const QRectF& outer, const QRectF& inner)
{
    return inner.left() >= outer.left() && inner.top() >= outer.top() && inner.right() <= outer.right()
           && inner.bottom() <= outer.bottom();
}

} // namespace

// The lines run through the inner box's centre. With outer 0,0 100x80 and inner 20,10 30x40 the
// centre is (35, 30), and the gaps are 20 left, 50 right, 10 above and 30 below. Containment is
// not tested here, so the caller must establish it; a side flush with the outer one still yields a
// line, of length 0.
std::vector<ImageEditorSpacingGuide> ImageEditorObjectDistanceMeasurement::insetMeasurements(const QRectF& outer,
                                                                                             const QRectF& inner)
{
    const QPointF mid = inner.center();
    return {
        {Orientation::horizontal, QPointF(outer.left(), mid.y()), QPointF(inner.left(), mid.y())},
        {Orientation::horizontal, QPointF(inner.right(), mid.y()), QPointF(outer.right(), mid.y())},
        {Orientation::vertical, QPointF(mid.x(), outer.top()), QPointF(mid.x(), inner.top())},
        {Orientation::vertical, QPointF(mid.x(), inner.bottom()), QPointF(mid.x(), outer.bottom())},
    };
}

std::vector<ImageEditorSpacingGuide> ImageEditorObjectDistanceMeasurement::measurements(const QRectF& source,
                                                                                        const QRectF& target)
{
    const QRectF s = RectMath::standardized(source);
    const QRectF t = RectMath::standardized(target);
    // Written as negated comparisons so that a NaN side is refused along with a zero one.
    if (!(s.width() > 0) || !(s.height() > 0) || !(t.width() > 0) || !(t.height() > 0))
        return {};
    // Equal boxes contain each other and would give four lines of length 0. Kept out of both inset
    // cases, they overlap on both axes and end with no lines.
    const bool same = RectMath::equal(s, t);
    if (!same && containsBox(s, t))
        return insetMeasurements(s, t);
    if (!same && containsBox(t, s))
        return insetMeasurements(t, s);

    std::optional<std::pair<QRectF, QRectF>> alongX; // left, right
    // Boxes that just touch count as apart, which gives a line of length 0. The pairs are ordered
    // by position, not by source and target, so the lines run from the lower coordinate to the
    // higher.
    if (t.left() >= s.right())
        alongX = std::pair{s, t};
    else if (s.left() >= t.right())
        alongX = std::pair{t, s};
    std::optional<std::pair<QRectF, QRectF>> alongY; // low, high
    if (t.top() >= s.bottom())
        alongY = std::pair{s, t};
    else if (s.top() >= t.bottom())
        alongY = std::pair{t, s};

    std::vector<ImageEditorSpacingGuide> lines;
    // For diagonal boxes the two lines meet in a corner. With s at 0,0 10x10 and t at 20,30 10x10
    // the shared y range is empty, so y becomes the left box's bottom, 10, and the line runs from
    // (10, 10) to (20, 10). The vertical line then takes x = 20, the right box's left side, and
    // runs from (20, 10) to (20, 30).
    if (alongX) {
        const auto& [left, right] = *alongX;
        const double top = std::max(s.top(), t.top());
        const double bottom = std::min(s.bottom(), t.bottom());
        double y = 0;
        if (top <= bottom)
            y = (top + bottom) * 0.5;
        else
            y = right.top() >= left.bottom() ? left.bottom() : left.top();
        lines.push_back({Orientation::horizontal, QPointF(left.right(), y), QPointF(right.left(), y)});
    }
    if (alongY) {
        const auto& [low, high] = *alongY;
        const double left = std::max(s.left(), t.left());
        const double right = std::min(s.right(), t.right());
        double x = 0;
        if (left < right)
            x = (left + right) * 0.5;
        else
            x = alongX ? alongX->second.left() : std::max(s.left(), t.left());
        lines.push_back({Orientation::vertical, QPointF(x, low.bottom()), QPointF(x, high.top())});
    }
    return lines;
}

// The point serves only to find the hovered box; it does not enter the lines. A selection that
// straddles a canvas edge with nothing hovered overlaps the canvas on both axes without being
// contained, so it gets no lines.
std::vector<ImageEditorSpacingGuide> hoverDistanceMeasurements(const ImageEditorViewModel& viewModel, QPointF point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return {};
    std::optional<QRectF> source = selectedLayersBounds(viewModel);
    // The transform bounds are a fallback, asked only when the first query has no bounds to give.
    if (!source)
        source = selectedLayersTransformBounds(viewModel);
    if (!source)
        return {};
    const std::optional<QRectF> hovered = hoverMeasurementRect(viewModel, point);
    const QSizeF canvas = viewModel.document.get().canvasSize;
    const std::optional<QRectF> target =
        ImageEditorObjectDistanceInspectionTargetResolver::targetRect(hovered, canvas.width(), canvas.height());
    if (!target)
        return {};
    return ImageEditorObjectDistanceMeasurement::measurements(*source, *target);
}

} // namespace nilt
