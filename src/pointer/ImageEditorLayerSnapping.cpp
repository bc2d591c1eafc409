/*
 * Corrects one step of a layer drag or handle resize so the box lands on nearby lines or evenly
 * spaced gaps, and puts the matching guides into the view model's live edit state. A move starts
 * with beginLayerMoveSnapping; each pointer step then goes through snappedLayerMoveStep, which
 * sums the raw travel and hands the total to snapMoveTranslation. A resize goes straight to
 * snapResizeFrame. Both take their targets from one SnapSession per view model, which counts
 * document writes to know when the targets are stale. keepSnapTargetsAcrossDragWrite has to follow
 * each write of the drag's own, or the next step gathers them again.
 */
#include "pointer/ImageEditorLayerSnapping.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/pointer/ImageEditorSmartGuides.h"
#include "platform/RectMath.h"
#include "pointer/ImageEditorSnapCandidates.h"

#include <QObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace nilt {
namespace {

using Anchor = ImageEditorGuideSnapAnchor;
using Handle = ImageEditorLayerResizeHandle;
using Orientation = ImageEditorGuideOrientation;

// A move shorter than this on both axes does not snap, so a press with hardly any travel is not
// pulled onto a line.
constexpr double minimumTranslation = 0.1;
// A snapped edge stops at least this far from the opposite one, so a snap cannot collapse the box
// or turn it over.
constexpr double minimumResizedSide = 4;

// Per view model, alive as long as it is: the snap targets gathered for the
// running drag and the pointer's own travel in a move. The document's writes
// are counted, so the targets are rebuilt after any change the drag did not
// make itself.
class SnapSession : public QObject {
public:
    // The view model becomes the QObject parent and so owns and deletes the session. The object
    // name set here is what `of` finds it by later.
    explicit SnapSession(ImageEditorViewModel& viewModel) : QObject(&viewModel)
    {
        setObjectName(name());
        subscription_ = viewModel.document.subscribe([this](const ImageEditorDocument&) { ++documentWrites; });
    }

    static QString name() { return QStringLiteral("nilt.snapSession"); }

    static SnapSession& of(ImageEditorViewModel& viewModel)
    {
        // The cast relies on the name alone: no other direct child of the view model may carry it.
        if (QObject* child = viewModel.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly))
            return *static_cast<SnapSession*>(child);
        return *new SnapSession(viewModel);
    }

    // The reference points into the session and is good until a later call gathers the targets
    // again. `excluded` holds the layers being dragged, which must not attract themselves.
    const ImageEditorSnapTargets& targets(const ImageEditorViewModel& viewModel, const std::set<QUuid>& excluded)
    {
        if (!targets_ || targetsWrites_ != documentWrites || targetsExcluded_ != excluded) {
            targets_ = snapTargets(viewModel, excluded);
            targetsWrites_ = documentWrites;
            targetsExcluded_ = excluded;
        }
        return *targets_;
    }

    // Only the write that just happened is forgiven, and only when the
    // targets were current right before it.
    void keepTargetsAcrossOneWrite()
    {
        // With targets gathered at write 7, one drag write makes the count 8 and the targets are
        // marked as of 8. Had another write come in between, the count would be 9, the test would
        // fail and the next step would rebuild them.
        if (targets_ && targetsWrites_ + 1 == documentWrites)
            targetsWrites_ = documentWrites;
    }

    std::uint64_t documentWrites = 0;
    // The sum of the step deltas since beginLayerMoveSnapping, which has to run before the first
    // step: a default-made QSizeF holds (-1, -1), not zero.
    QSizeF rawMoveTranslation;

private:
    PublishedSubscription subscription_;
    std::optional<ImageEditorSnapTargets> targets_;
    std::uint64_t targetsWrites_ = 0;
    std::set<QUuid> targetsExcluded_;
};

// Gives nothing when none of the ids is in the document, which makes the caller pass its
// translation through.
std::optional<QRectF> unionFrameOfLayers(const ImageEditorDocument& document, const std::set<QUuid>& ids)
{
    std::optional<QRectF> bounds;
    for (const std::size_t index : document.layers.indicesOf(ids)) {
        const QRectF frame = RectMath::standardized(document.layers[index].frame);
        bounds = bounds ? RectMath::united(*bounds, frame) : frame;
    }
    return bounds;
}

std::array<ImageEditorSnapAnchorValue, 3> boxAnchors(double min, double mid, double max)
{
    return {{{Anchor::minimum, min}, {Anchor::middle, mid}, {Anchor::maximum, max}}};
}

// The alignment snap wins ties: spacing must be strictly closer.
struct AxisChoice {
    std::optional<ImageEditorNearestSnap> alignment;
    std::optional<ImageEditorEqualSpacingSnap> spacing;

    [[nodiscard]] bool usesSpacing() const
    {
        // Distances are compared without sign: against an alignment correction of 3, a spacing
        // correction of -2 wins, while one of -3 loses the tie.
        return spacing && (!alignment || std::abs(spacing->correction) < std::abs(alignment->correction));
    }
    [[nodiscard]] bool usesAlignment() const { return alignment && !usesSpacing(); }
    [[nodiscard]] double correction() const
    {
        if (usesSpacing())
            return spacing->correction;
        return alignment ? alignment->correction : 0;
    }
};

bool movesMinimumX(Handle handle)
{
    return handle == Handle::topLeft || handle == Handle::left || handle == Handle::bottomLeft;
}

// Handles are named with y growing upwards: the bottom row moves the lower
// y coordinate, as in the resize geometry.
bool movesMinimumY(Handle handle)
{
    return handle == Handle::bottomLeft || handle == Handle::bottom || handle == Handle::bottomRight;
}

// `guide` is the coordinate of the line that was snapped to, empty when the span came through
// unchanged.
struct ResizedSpan {
    double min, max;
    std::optional<double> guide;
};

// One axis of a resize: the moving edge snaps; failing that, and unless the
// box keeps its centre, the centre does by moving the edge twice as far.
ResizedSpan snapResizedSpan(const ImageEditorSnapAxis& axis, bool movesMinimum, bool fromCenter, double min, double max,
                            double tolerance)
{
    // Only the edge under the handle is offered; the opposite edge stays put and could not reach a
    // line anyway.
    const ImageEditorSnapAnchorValue edge{movesMinimum ? Anchor::minimum : Anchor::maximum, movesMinimum ? min : max};
    std::optional<ImageEditorNearestSnap> snap = axis.nearestAnchorSnap(std::span(&edge, 1), tolerance);
    const double mid = (min + max) * 0.5;
    // A resize from the centre leaves the centre where it is, so there the centre has nothing to
    // snap.
    if (!fromCenter && !snap) {
        const ImageEditorSnapAnchorValue centre{Anchor::middle, mid};
        snap = axis.nearestAnchorSnap(std::span(&centre, 1), tolerance);
    }
    if (!snap)
        return {min, max, std::nullopt};
    // With a box from 100 to 200 and a line at 152, the centre at 150 needs 2, so the right edge
    // moves by 4 to 204 and the new centre is 152.
    const double c = snap->anchor == Anchor::middle ? snap->correction * 2 : snap->correction;
    ResizedSpan result{min, max, snap->candidate};
    if (fromCenter && movesMinimum) {
        // The edge keeps 2 from the centre, half the minimum side, and the other edge mirrors it:
        // from 100 to 200, a correction of -3 gives 97 and 203.
        result.min = std::min(min + c, mid - 2);
        result.max = 2 * mid - result.min;
    } else if (fromCenter) {
        result.max = std::max(max + c, mid + 2);
        result.min = 2 * mid - result.max;
    } else if (movesMinimum) {
        result.min = std::min(min + c, max - minimumResizedSide);
    } else {
        result.max = std::max(max + c, min + minimumResizedSide);
    }
    return result;
}

} // namespace

QSizeF snapMoveTranslation(ImageEditorViewModel& viewModel, const std::set<QUuid>& movingLayerIDs, QSizeF translation)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    // Every early way out goes through here, so guides of the step before do not stay on the
    // canvas.
    const auto clear = [&] {
        live.activeAlignmentGuides = {};
        live.activeSpacingGuides = {};
        return translation;
    };
    const ImageEditorDocument& document = viewModel.document.get();
    const double dx = translation.width();
    const double dy = translation.height();
    if (!document.isGuideSnappingEnabled && !document.isGridSnappingEnabled)
        return clear();
    // Both axes must be below the threshold to stop here; a purely horizontal drag still has its y
    // anchors tested.
    if (!std::isfinite(dx) || !std::isfinite(dy)
        || (std::abs(dx) < minimumTranslation && std::abs(dy) < minimumTranslation))
        return clear();
    // The box where the drag began, moved by the whole translation: snapping
    // from there keeps the result independent of earlier steps.
    const std::optional<QRectF> base = live.movingOriginalTransformFrame
                                           ? std::optional(RectMath::standardized(*live.movingOriginalTransformFrame))
                                           : unionFrameOfLayers(document, movingLayerIDs);
    if (!base)
        return clear();
    const QRectF moved = base->translated(dx, dy);
    const double tolerance = snapTolerance(viewModel);
    const ImageEditorSnapTargets& targets = SnapSession::of(viewModel).targets(viewModel, movingLayerIDs);
    // Equal spacing works from the peer boxes, so two or more of them are reason enough to go on
    // when the targets report themselves empty.
    if (targets.isEmpty() && targets.peers.size() < 2)
        return clear();

    // The axes are settled apart from each other, so x may snap to a line while y snaps by
    // spacing.
    AxisChoice x{targets.x.nearestAnchorSnap(boxAnchors(moved.left(), moved.center().x(), moved.right()), tolerance),
                 equalSpacingSnapInSortedRects(targets.peersByMinX, Orientation::horizontal, moved, tolerance)};
    AxisChoice y{targets.y.nearestAnchorSnap(boxAnchors(moved.top(), moved.center().y(), moved.bottom()), tolerance),
                 equalSpacingSnapInSortedRects(targets.peersByMinY, Orientation::vertical, moved, tolerance)};
    const double cx = x.correction();
    const double cy = y.correction();

    std::vector<ImageEditorAlignmentGuide> alignment;
    // An alignment guide is named by the direction of its line: a snap in x shows a vertical one.
    // A spacing guide is named by the axis its gaps run along, so the same x gives a horizontal
    // one.
    if (x.usesAlignment())
        alignment.push_back({Orientation::vertical, x.alignment->candidate});
    if (y.usesAlignment())
        alignment.push_back({Orientation::horizontal, y.alignment->candidate});
    // Each gap line stays on the snapped box's centre line once the other
    // axis has snapped too.
    std::vector<ImageEditorSpacingGuide> spacing;
    if (x.usesSpacing())
        for (const ImageEditorSpacingGuide& guide : x.spacing->guides)
            spacing.push_back(offsetBy(guide, 0, cy));
    if (y.usesSpacing())
        for (const ImageEditorSpacingGuide& guide : y.spacing->guides)
            spacing.push_back(offsetBy(guide, cx, 0));
    live.activeAlignmentGuides = std::move(alignment);
    live.activeSpacingGuides = std::move(spacing);
    return QSizeF(dx + cx, dy + cy);
}

QRectF snapResizeFrame(ImageEditorViewModel& viewModel, ImageEditorLayerResizeHandle handle, bool suppressSnapping,
                       bool resizesFromCenter, const QRectF& frame)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    live.activeSpacingGuides = {};
    // Hands back the caller's frame exactly as it came, not the standardized copy used for
    // snapping.
    const auto giveUp = [&] {
        live.activeAlignmentGuides = {};
        return frame;
    };
    const ImageEditorDocument& document = viewModel.document.get();
    if (suppressSnapping || (!document.isGuideSnappingEnabled && !document.isGridSnappingEnabled))
        return giveUp();
    const QRectF f = RectMath::standardized(frame);
    const double tolerance = snapTolerance(viewModel);
    const ImageEditorSnapTargets& targets = SnapSession::of(viewModel).targets(viewModel, live.resizingLayerIDs);
    if (targets.isEmpty())
        return giveUp();

    std::vector<ImageEditorAlignmentGuide> guides;
    // An axis the handle does not change keeps its edges and shows no guide.
    ResizedSpan xs{f.left(), f.right(), std::nullopt};
    if (changesWidth(handle)) {
        xs = snapResizedSpan(targets.x, movesMinimumX(handle), resizesFromCenter, f.left(), f.right(), tolerance);
        if (xs.guide)
            guides.push_back({Orientation::vertical, *xs.guide});
    }
    ResizedSpan ys{f.top(), f.bottom(), std::nullopt};
    if (changesHeight(handle)) {
        ys = snapResizedSpan(targets.y, movesMinimumY(handle), resizesFromCenter, f.top(), f.bottom(), tolerance);
        if (ys.guide)
            guides.push_back({Orientation::horizontal, *ys.guide});
    }
    const QRectF result(xs.min, ys.min, xs.max - xs.min, ys.max - ys.min);
    // Written as negated comparisons so that NaN fails too. The untouched axis is tested as well:
    // a box 3 high passes through unsnapped even when only its width changes.
    if (!RectMath::isFinite(result) || !(result.width() >= minimumResizedSide)
        || !(result.height() >= minimumResizedSide))
        return giveUp();
    live.activeAlignmentGuides = std::move(guides);
    return result;
}

QSizeF snappedLayerMoveStep(ImageEditorViewModel& viewModel, std::optional<ImageEditorObjectDragAxis> axis,
                            QSizeF delta)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    SnapSession& session = SnapSession::of(viewModel);
    // Must come before the sum: one NaN added to the travel would spoil every later step of the
    // drag.
    if (!std::isfinite(delta.width()) || !std::isfinite(delta.height()))
        return delta;
    session.rawMoveTranslation += delta;
    const QSizeF raw = session.rawMoveTranslation;
    // This call also publishes the guides for both axes, which the axis lock below then reads back
    // and trims.
    const QSizeF snapped = snapMoveTranslation(viewModel, live.movingLayerIDs, raw);
    double cx = snapped.width() - raw.width();
    double cy = snapped.height() - raw.height();
    if (axis) {
        const bool horizontal = *axis == ImageEditorObjectDragAxis::horizontal;
        // The lock keeps the box on its line across the axis: that axis's
        // snap is undone, and the gap lines it shifted go back with it.
        const double removedX = horizontal ? 0 : -cx;
        const double removedY = horizontal ? -cy : 0;
        const Orientation kept = horizontal ? Orientation::horizontal : Orientation::vertical;
        // An alignment guide along the locked axis is a line the box did
        // not snap to after all.
        const Orientation dropped = horizontal ? Orientation::horizontal : Orientation::vertical;
        // For a horizontal drag the horizontal alignment lines belong to the y snap and go, while
        // the horizontal spacing guides belong to the x snap and stay.
        std::vector<ImageEditorAlignmentGuide> alignment = live.activeAlignmentGuides.get();
        std::erase_if(alignment, [&](const ImageEditorAlignmentGuide& g) { return g.orientation == dropped; });
        std::vector<ImageEditorSpacingGuide> spacing;
        for (const ImageEditorSpacingGuide& guide : live.activeSpacingGuides.get())
            if (guide.orientation == kept)
                spacing.push_back(offsetBy(guide, removedX, removedY));
        live.activeAlignmentGuides = std::move(alignment);
        live.activeSpacingGuides = std::move(spacing);
        (horizontal ? cy : cx) = 0;
    }
    const std::optional<QRectF>& start = live.movingOriginalTransformFrame;
    const std::optional<QRectF>& now = live.movingObjectPreviewFrame.get();
    // Without both frames the distance already covered is unknown, so the step is applied as the
    // pointer made it.
    if (!start || !now)
        return delta;
    const QSizeF travelled(now->left() - start->left(), now->top() - start->top());
    // With 48 of pointer travel, a snap of 2 and a preview that has moved 45, the increment is 5
    // and the box sits at 50. If the pointer then goes to 49, the snap is 1 and the increment 0,
    // so the box holds.
    return QSizeF(raw.width() + cx - travelled.width(), raw.height() + cy - travelled.height());
}

void beginLayerMoveSnapping(ImageEditorViewModel& viewModel)
{
    SnapSession::of(viewModel).rawMoveTranslation = QSizeF(0, 0);
}

// Call it once straight after each drag write; after two writes in a row the targets count as
// stale.
void keepSnapTargetsAcrossDragWrite(ImageEditorViewModel& viewModel)
{
    SnapSession::of(viewModel).keepTargetsAcrossOneWrite();
}

} // namespace nilt
