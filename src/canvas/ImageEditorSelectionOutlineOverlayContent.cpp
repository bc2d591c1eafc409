/*
 * Finds the contours of the selection to outline and turns contours into dashed strokes for the
 * view. The first half picks either the committed selection, shifted by a running move, or the
 * lasso path still being drawn, both in image coordinates. The marching ants functions then work
 * in sequence: viewPolylines maps, thins and culls the contours, and dashes cuts the resulting
 * polylines at a phase that can come from the phase function. Everything is computed from the
 * arguments, so animating needs a new phase but not new polylines.
 */
#include "canvas/ImageEditorSelectionOutlineOverlayContent.h"

#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/selection/ImageEditorSelectionEdgeGeometry.h"
#include "selection/ImageEditorSelectionDragConstraints.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nilt {

std::optional<ImageEditorSelectionOutlineOverlayContent>
ImageEditorSelectionOutlineOverlayContent::make(const ImageEditorViewModel& viewModel,
                                                const ImageEditorViewState& state, ImageEditorTool effectiveTool,
                                                Qt::KeyboardModifiers modifiers)
{
    if (viewModel.selectionSettings.isQuickMaskMode.get())
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();

    // A committed outline takes precedence: when it is drawn, the lasso path below is not
    // considered. Hiding extras or edges turns off this branch but still lets a lasso in progress
    // show.
    const bool drawsCommittedOutline = document.areExtrasVisible && document.areSelectionEdgesVisible
                                       && document.selection.has_value()
                                       && viewModel.selectionSettings.selectionEdgeGeometry.get().has_value();
    if (drawsCommittedOutline) {
        QPointF displacement(0, 0);
        if (state.marqueeDragIntent == ImageEditorMarqueeDragIntent::moveExistingSelection && state.dragStart
            && state.dragEnd) {
            // The outline previews the very move the drag will commit.
            const QSizeF delta = ImageEditorMarqueeMoveConstraint::constrainedDelta(
                modifiers, *state.dragStart, *state.dragEnd, document.canvasSize);
            displacement = QPointF(delta.width(), delta.height());
        }
        const auto& geometry = *viewModel.selectionSettings.selectionEdgeGeometry.get();
        // Without a displacement the stored contours are used directly, which avoids building a
        // translated geometry.
        if (displacement.isNull())
            return ImageEditorSelectionOutlineOverlayContent{geometry.contours, displacement};
        return ImageEditorSelectionOutlineOverlayContent{
            geometry.translated(displacement.x(), displacement.y()).contours, displacement};
    }

    // The patch tool counts as a lasso only while its selection is being drawn; when it drags an
    // existing one, there is no new path.
    const bool isLassoTool = effectiveTool == ImageEditorTool::lasso
                             || (effectiveTool == ImageEditorTool::patchTool && state.isDrawingPatchSelection);
    if (!isLassoTool || state.dragPoints.size() < 2)
        return std::nullopt;
    const auto lasso = ImageEditorSelection::fromPolygon(state.dragPoints);
    if (!lasso)
        return std::nullopt;
    auto contours = ImageEditorSelectionEdgeGeometry::make(*lasso, document.canvasSize).contours;
    if (contours.empty())
        return std::nullopt;
    return ImageEditorSelectionOutlineOverlayContent{std::move(contours), QPointF(0, 0)};
}

namespace {

double distanceToSegmentSquared(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double lengthSquared = ab.x() * ab.x() + ab.y() * ab.y();
    // A segment of zero length gives t = 0, so the distance is taken to its single point. This
    // matters for closed contours, whose first and last points coincide.
    double t = lengthSquared > 0 ? ((p.x() - a.x()) * ab.x() + (p.y() - a.y()) * ab.y()) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + ab * t);
    return d.x() * d.x() + d.y() * d.y();
}

// Ramer-Douglas-Peucker: the fewest points that keep every dropped point
// within the tolerance of the simplified line.
std::vector<QPointF> simplified(const std::vector<QPointF>& points, double toleranceSquared)
{
    if (points.size() < 3)
        return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    // An explicit stack replaces recursion, so a very long contour cannot exhaust the call stack.
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double farthest = 0;
        std::size_t index = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double d = distanceToSegmentSquared(points[i], points[first], points[last]);
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        // A split happens only at a point strictly inside the span, since index moves off first
        // only with a distance above zero. Both halves are therefore shorter and the loop ends.
        if (farthest > toleranceSquared) {
            keep[index] = true;
            spans.push_back({first, index});
            spans.push_back({index, last});
        }
    }
    std::vector<QPointF> result;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            result.push_back(points[i]);
    return result;
}

} // namespace

std::vector<std::vector<QPointF>>
ImageEditorMarchingAnts::viewPolylines(const std::vector<std::vector<QPointF>>& contours, const QRectF& canvasRect,
                                       QSizeF canvasSize, const QRectF& visibleArea, double tolerance)
{
    const double toleranceSquared = tolerance * tolerance;
    std::vector<std::vector<QPointF>> polylines;
    for (const auto& contour : contours) {
        std::vector<QPointF> mapped;
        mapped.reserve(contour.size());
        for (const QPointF& point : contour)
            mapped.push_back(ImageEditorCanvasGeometry::viewPoint(point, canvasRect, canvasSize));
        // Thinning after the mapping measures the tolerance in view points, so more detail
        // survives as the user zooms in.
        const std::vector<QPointF> kept = simplified(mapped, toleranceSquared);
        // A single point forms no segment, so it is passed on here without the visibility test.
        if (kept.size() == 1) {
            polylines.push_back(kept);
            continue;
        }
        std::vector<QPointF> run;
        for (std::size_t i = 1; i < kept.size(); ++i) {
            const QPointF a = kept[i - 1];
            const QPointF b = kept[i];
            // Compares bounding boxes, so a diagonal passing just outside a corner may be kept,
            // but a segment that crosses the area is not dropped.
            const bool isVisible =
                std::max(a.x(), b.x()) >= visibleArea.left() && std::min(a.x(), b.x()) <= visibleArea.right()
                && std::max(a.y(), b.y()) >= visibleArea.top() && std::min(a.y(), b.y()) <= visibleArea.bottom();
            // A hidden segment ends the current run, so a contour that leaves and re-enters the
            // area becomes separate polylines.
            if (!isVisible) {
                if (!run.empty())
                    polylines.push_back(std::exchange(run, {}));
                continue;
            }
            if (run.empty())
                run.push_back(a);
            run.push_back(b);
        }
        if (!run.empty())
            polylines.push_back(std::move(run));
    }
    return polylines;
}

std::vector<std::vector<QPointF>> ImageEditorMarchingAnts::dashes(const std::vector<std::vector<QPointF>>& polylines,
                                                                  double phase, double dash, double gap)
{
    std::vector<std::vector<QPointF>> result;
    const double period = dash + gap;
    if (!(dash > 0) || !(gap >= 0) || !std::isfinite(period))
        return result;
    // Brings the phase into one period. With dash 4 and gap 4, a phase of -3 becomes 5, so the
    // line starts in a gap with 3 points left.
    double start = std::isfinite(phase) ? std::fmod(phase, period) : 0;
    if (start < 0)
        start += period;
    for (const auto& polyline : polylines) {
        // Each polyline starts the pattern afresh at the same phase; no remainder carries over
        // from the one before.
        bool isDash = start < dash;
        double left = isDash ? dash - start : period - start;
        std::vector<QPointF> current;
        if (isDash && !polyline.empty())
            current.push_back(polyline.front());
        for (std::size_t i = 1; i < polyline.size(); ++i) {
            QPointF a = polyline[i - 1];
            const QPointF b = polyline[i];
            double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            // With dash 4, gap 4 and phase 0, a 10 point segment yields a dash from 0 to 4, a gap
            // to 8 and 2 points of the next dash. The 2 points left over continue on the following
            // segment.
            while (length > 0) {
                const double step = std::min(left, length);
                const QPointF end = a + (b - a) * (step / length);
                length -= step;
                left -= step;
                a = end;
                // The segment ended before the pattern switched, so the corner joins the open dash
                // and lets it bend around it.
                if (left > 0) {
                    if (isDash)
                        current.push_back(b);
                    break;
                }
                // The pattern switches at `end`.
                if (isDash) {
                    current.push_back(end);
                    result.push_back(std::exchange(current, {}));
                } else {
                    current = {end};
                }
                isDash = !isDash;
                // A gap of 0 makes the next pass take a zero step and switch straight back to a
                // dash.
                left = isDash ? dash : gap;
            }
        }
        // A dash cut short by the polyline's end is kept, but one that has only its starting point
        // has no length and is dropped.
        if (isDash && current.size() >= 2)
            result.push_back(std::move(current));
    }
    return result;
}

double ImageEditorMarchingAnts::phase(double time)
{
    if (!std::isfinite(time))
        return 0;
    // Reducing the time first keeps the phase within one pattern length; a quarter period before
    // zero gives three quarters of the pattern.
    double p = std::fmod(time, period);
    if (p < 0)
        p += period;
    return p / period * patternLength;
}

} // namespace nilt
