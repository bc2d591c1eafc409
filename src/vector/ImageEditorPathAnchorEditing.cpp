/*
 * Finds, selects, moves, inserts, converts and deletes the anchors and curve handles of path
 * layers. A point is turned into a hit by pathHitAtPoint, which the state queries and pen actions
 * build on; the selected anchor is kept in the view model's readouts and read back through
 * selectedPathAnchorTarget. Geometry is worked out in canvas coordinates on a copied subpath,
 * which replaceCanvasPathSubpath and storeCanvasPathSubpaths write back into the layer with its
 * frame refitted. A drag runs from a begin call through updatePathAnchorMove to endPathAnchorMove,
 * and the subpaths recorded at the press serve as its reference.
 */
#include "vector/ImageEditorPathAnchorEditing.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorPathLayerFrames.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "platform/L10n.h"
#include "vector/ImageEditorPathAvailability.h"
#include "vector/ImageEditorPenPointGeometry.h"
#include "vector/ImageEditorSelectedPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt {
namespace {

// Lengths and coordinate differences up to this count as zero. nearestOnSegment compares it with a
// squared length, so there the cut falls at a length of 0.001.
constexpr double tiny = 1e-6;

QPointF cubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// The nearest point of the segment from a to b: its parameter and distance.
std::optional<std::pair<double, double>> nearestOnSegment(const ImageEditorPathAnchor& a,
                                                          const ImageEditorPathAnchor& b, QPointF p)
{
    // Without handles the segment is straight and p is projected onto it. From (0,0) to (10,0), p
    // at (4,3) gives t = 40 / 100 = 0.4 and distance 3; p at (15,0) is clamped to t = 1, distance
    // 5.
    if (!a.outControl && !b.inControl) {
        const QPointF d = b.point - a.point;
        const double lengthSquared = QPointF::dotProduct(d, d);
        if (lengthSquared <= tiny)
            return std::nullopt;
        const double t = std::clamp(QPointF::dotProduct(p - a.point, d) / lengthSquared, 0.0, 1.0);
        return std::pair{t, distance(a.point + t * d, p)};
    }
    const QPointF p0 = a.point, p1 = a.outControl.value_or(a.point), p2 = b.inControl.value_or(b.point), p3 = b.point;
    const auto at = [&](double t) { return distance(cubic(p0, p1, p2, p3, t), p); };
    double best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    // The distance along a cubic can have several minima, so 49 evenly spaced samples first pick
    // the valley to search in. On a tie the earlier sample stays.
    for (int i = 0; i <= 48; ++i) {
        const double d = at(i / 48.0);
        if (d < bestDistance) {
            bestDistance = d;
            best = i / 48.0;
        }
    }
    // A ternary search between the neighbours of the best sample: each round keeps two thirds of
    // the span, so twelve take the 1/24 at most down to about 0.0003. Cut at 0 and 1, it cannot
    // leave the segment.
    double lo = std::max(best - 1 / 48.0, 0.0), hi = std::min(best + 1 / 48.0, 1.0);
    for (int round = 0; round < 12; ++round) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) <= at(m2))
            hi = m2;
        else
            lo = m1;
    }
    const double t = (lo + hi) / 2;
    return std::pair{t, at(t)};
}

// Edges count as inside. With the arguments in this order a NaN coordinate comes out as 0.
QPointF clampedToCanvas(QPointF p, QSizeF canvas)
{
    return {std::max(0.0, std::min(p.x(), canvas.width())), std::max(0.0, std::min(p.y(), canvas.height()))};
}

// Whether the two handles lie on one line through the anchor, on opposite sides; their lengths may
// differ. An anchor with a missing or zero-length handle is a corner here.
bool isSmooth(const ImageEditorPathAnchor& anchor)
{
    if (!anchor.inControl || !anchor.outControl)
        return false;
    const QPointF a = *anchor.outControl - anchor.point;
    const QPointF b = *anchor.inControl - anchor.point;
    const double la = std::hypot(a.x(), a.y()), lb = std::hypot(b.x(), b.y());
    if (la <= tiny || lb <= tiny)
        return false;
    // The cross product over both lengths is the sine of the angle between the handles. For (10,0)
    // and (-5,0) it is 0 and the dot product -50, so smooth; for (10,0) and (-5,1) it is about
    // 0.2, so not.
    return std::abs(a.y() * b.x() - a.x() * b.y()) / (la * lb) <= 0.001 && QPointF::dotProduct(a, b) < 0;
}

// The handle opposite a dragged one: along the anchor away from the drag, at
// the press-time length, shortened to stay on the canvas.
std::optional<QPointF> oppositeHandlePoint(QPointF anchor, QPointF dragged, double length, QSizeF canvas)
{
    const QPointF away = anchor - dragged;
    const double size = std::hypot(away.x(), away.y());
    if (size <= tiny || length <= tiny)
        return std::nullopt;
    const QPointF u = away / size;
    double l = length;
    // How far one can go from the anchor along a unit direction before this axis meets its edge.
    // From 50 leftwards at -1 that is 50, whatever the canvas width; past an edge and heading
    // outwards it is 0.
    const auto room = [](double from, double extent, double direction) {
        const double r = direction > 0 ? (extent - from) / direction : from / -direction;
        return std::max(0.0, r);
    };
    // An axis the direction hardly moves along sets no limit, and skipping it avoids dividing by
    // almost nothing. Anchor (50,50), drag at (80,50) and length 100 on a 200x200 canvas: the
    // direction is (-1,0), the room 50, and the handle lands at (0,50).
    if (std::abs(u.x()) > tiny)
        l = std::min(l, room(anchor.x(), canvas.width(), u.x()));
    if (std::abs(u.y()) > tiny)
        l = std::min(l, room(anchor.y(), canvas.height(), u.y()));
    return clampedToCanvas(anchor + u * l, canvas);
}

} // namespace

double pathHitRadius(const ImageEditorViewModel& viewModel)
{
    const double brush = viewModel.brush.brushSize.get();
    // Brush sizes of 10, 40 and 60 give 8, 18 and 22: the reach grows with the brush between fixed
    // ends. A size that is not finite gives 8.
    return std::clamp(std::isfinite(brush) ? brush * 0.45 : 8.0, 8.0, 22.0);
}

// The index must be valid in the current document. A pixel lock or a position lock is enough, on
// the layer or through its hierarchy.
bool isLockedForPathEditing(const ImageEditorViewModel& viewModel, qsizetype layerIndex)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer& layer = document.layers[std::size_t(layerIndex)];
    return document.arePixelsLockedInHierarchy(layer) || document.isPositionLockedInHierarchy(layer);
}

std::optional<ImageEditorPathHit> pathHitAtPoint(const ImageEditorViewModel& viewModel, QPointF point)
{
    // While a pen path is still being drawn no existing path answers, so the states and pen
    // actions built on this function find nothing.
    if (!viewModel.readouts.pendingPenPathAnchors.get().empty())
        return std::nullopt;
    return pathHitAtPointWithHandlesOf(viewModel, point, viewModel.document.get().selectedLayerID);
}

std::optional<ImageEditorPathHit> pathHitAtPointWithHandlesOf(const ImageEditorViewModel& viewModel, QPointF point,
                                                              std::optional<QUuid> handlesLayerID)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const double radius = pathHitRadius(viewModel);
    // From the end of the list to its start, returning at the first layer hit, so where paths
    // overlap the later layer takes the point.
    for (qsizetype index = qsizetype(document.layers.size()) - 1; index >= 0; --index) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        const auto* content = pathShapeContent(layer);
        if (layer.isGroup() || !content || !document.isLayerVisibleInHierarchy(layer))
            continue;
        const bool withHandles = handlesLayerID && *handlesLayerID == layer.id;
        const auto subpaths = canvasPathSubpaths(layer);
        std::optional<ImageEditorPathHit> best;
        double bestDistance = std::numeric_limits<double>::infinity();
        // Strictly nearer wins, and anchors are offered before their handles, so a handle lying on
        // its anchor does not take the hit from it.
        const auto consider = [&](QPointF control, int s, int a, ImageEditorPathControlHitRole role) {
            const double d = distance(control, point);
            if (d < bestDistance) {
                bestDistance = d;
                best = ImageEditorPathHit{layer.id, index, s, a, 0, 0, role};
            }
        };
        for (int s = 0; s < int(subpaths.size()); ++s)
            for (int a = 0; a < int(subpaths[std::size_t(s)].size()); ++a) {
                const ImageEditorPathAnchor& anchor = subpaths[std::size_t(s)][std::size_t(a)];
                consider(anchor.point, s, a, ImageEditorPathControlHitRole::anchor);
                if (withHandles && anchor.inControl)
                    consider(*anchor.inControl, s, a, ImageEditorPathControlHitRole::inHandle);
                if (withHandles && anchor.outControl)
                    consider(*anchor.outControl, s, a, ImageEditorPathControlHitRole::outHandle);
            }
        // Within a layer an anchor or handle in reach goes before a segment, even when the segment
        // is nearer. Otherwise points close to a control would insert an anchor instead of
        // grabbing it.
        if (best && bestDistance <= radius)
            return best;
        best.reset();
        bestDistance = std::numeric_limits<double>::infinity();
        for (int s = 0; s < int(subpaths.size()); ++s) {
            const auto& subpath = subpaths[std::size_t(s)];
            if (subpath.size() < 2)
                continue;
            // A closed subpath has one segment more, from its last anchor to its first: three
            // anchors make 3 segments, the last from 2 to 0, against 2 when open.
            const int segments = int(subpath.size()) - (content->isPathClosed ? 0 : 1);
            for (int k = 0; k < segments; ++k) {
                const int end = (k + 1) % int(subpath.size());
                const auto nearest = nearestOnSegment(subpath[std::size_t(k)], subpath[std::size_t(end)], point);
                // The outer 2 percent of the parameter at each end are left out, so a segment hit
                // lies between its anchors and an insertion there is not placed on top of one.
                if (!nearest || nearest->first <= 0.02 || nearest->first >= 0.98 || nearest->second > radius)
                    continue;
                if (nearest->second < bestDistance) {
                    bestDistance = nearest->second;
                    // No role is what marks a hit as a segment; a control hit has a role, and
                    // carries zeros for its end index and parameter.
                    best = ImageEditorPathHit{layer.id, index, s, k, end, nearest->first, std::nullopt};
                }
            }
        }
        if (best)
            return best;
    }
    return std::nullopt;
}

// The lock is tested before the role, so a locked path reads as blocked for its segments as well
// as its controls. A segment hit on an unlocked path is what occluded stands for.
ImageEditorDirectPathAnchorState directPathAnchorState(const ImageEditorViewModel& viewModel, QPointF point)
{
    const auto hit = pathHitAtPoint(viewModel, point);
    if (!hit)
        return ImageEditorDirectPathAnchorState::none;
    if (isLockedForPathEditing(viewModel, hit->layerIndex))
        return ImageEditorDirectPathAnchorState::blocked;
    return hit->role ? ImageEditorDirectPathAnchorState::available : ImageEditorDirectPathAnchorState::occluded;
}

std::optional<ImageEditorPenAnchorConversionTarget> penAnchorConversionTarget(const ImageEditorViewModel& viewModel,
                                                                              QPointF point)
{
    const auto hit = pathHitAtPoint(viewModel, point);
    if (!hit || hit->role != ImageEditorPathControlHitRole::anchor)
        return std::nullopt;
    const ImageEditorLayer& layer = viewModel.document.get().layers[std::size_t(hit->layerIndex)];
    const auto subpaths = canvasPathSubpaths(layer);
    // A locked anchor is still returned, marked as blocked, so that convertPenAnchor can say why
    // it refuses.
    return ImageEditorPenAnchorConversionTarget{
        hit->layerID, hit->subpathIndex, hit->anchorIndex,
        subpaths[std::size_t(hit->subpathIndex)][std::size_t(hit->anchorIndex)].point,
        isLockedForPathEditing(viewModel, hit->layerIndex)};
}

ImageEditorPenAnchorDeletionState penAnchorDeletionState(const ImageEditorViewModel& viewModel,
                                                         std::optional<QPointF> point)
{
    if (!point)
        return ImageEditorPenAnchorDeletionState::none;
    const auto hit = pathHitAtPoint(viewModel, *point);
    if (!hit || hit->role != ImageEditorPathControlHitRole::anchor)
        return ImageEditorPenAnchorDeletionState::none;
    if (isLockedForPathEditing(viewModel, hit->layerIndex))
        return ImageEditorPenAnchorDeletionState::blocked;
    // At least two anchors must remain, so three are needed before one may go; with fewer the
    // press can merely select.
    const auto subpaths = canvasPathSubpaths(viewModel.document.get().layers[std::size_t(hit->layerIndex)]);
    return subpaths[std::size_t(hit->subpathIndex)].size() >= 3 ? ImageEditorPenAnchorDeletionState::available
                                                                : ImageEditorPenAnchorDeletionState::selectionOnly;
}

ImageEditorPenPathSegmentInsertionState penSegmentInsertionState(const ImageEditorViewModel& viewModel, QPointF point)
{
    const auto hit = pathHitAtPoint(viewModel, point);
    if (!hit || hit->role)
        return ImageEditorPenPathSegmentInsertionState::none;
    return isLockedForPathEditing(viewModel, hit->layerIndex) ? ImageEditorPenPathSegmentInsertionState::blocked
                                                              : ImageEditorPenPathSegmentInsertionState::available;
}

void storeCanvasPathSubpaths(ImageEditorDocument& document, qsizetype layerIndex,
                             const ImageEditorShapeContent& content, const std::vector<ImageEditorSubpath>& subpaths)
{
    if (subpaths.empty() || subpaths.front().empty())
        return;
    const double width = std::max(ImageEditorShapeContent::minimumStrokeWidth, content.strokeWidth);
    std::vector<ImageEditorSubpath> local = subpaths;
    const QRectF frame = ImageEditorPenPointGeometry::fitSubpathsIntoShapeFrame(local, width, document.canvasSize);
    ImageEditorShapeContent stored = content;
    // The first subpath is stored apart from the rest: of three, one goes to pathAnchors and two
    // to pathSubpaths. pathPoints repeats the first one's points without handles and has to be
    // emptied first, or the old points would remain.
    stored.pathAnchors = local.front();
    stored.pathPoints.clear();
    for (const auto& anchor : stored.pathAnchors)
        stored.pathPoints.push_back(anchor.point);
    stored.pathSubpaths.assign(local.begin() + 1, local.end());
    ImageEditorLayer& layer = document.layers.edit(std::size_t(layerIndex));
    // The frame fits the anchors anew, then grows to hold what the stroke's
    // joins and caps paint beyond them.
    ImageEditorLayer rebuilt = pathLayerHoldingPaint(ImageEditorLayer::shape(layer.name, stored, frame));
    // Just what the new geometry determines is taken over; the id, name and other properties of
    // the existing layer stay.
    layer.frame = rebuilt.frame;
    layer.image = rebuilt.image;
    layer.kind = rebuilt.kind;
    const QSizeF size = rebuilt.image.size;
    // The mask follows the image's new size. The bitmap is scaled to no less than 1x1, since a
    // very thin path could round to 0 and leave no pixels.
    if (layer.mask && layer.mask->size != size)
        layer.setMask(PlatformImage(size, layer.mask->bitmap.scaled(size.toSize().expandedTo(QSize(1, 1)),
                                                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// Writes one subpath in canvas coordinates back among its siblings. An index out of range falls
// back to the first subpath, and an empty subpath changes nothing. The content is passed in
// because a caller may have altered it, as deleteAnchor does when it opens a path.
void replaceCanvasPathSubpath(ImageEditorDocument& document, qsizetype layerIndex,
                              const ImageEditorShapeContent& content, const ImageEditorSubpath& subpath,
                              qsizetype subpathIndex)
{
    if (subpath.empty())
        return;
    const ImageEditorLayer& layer = document.layers[std::size_t(layerIndex)];
    std::vector<ImageEditorSubpath> subpaths;
    // The siblings are converted with the layer as it stands; after the store below its frame may
    // be another.
    for (const auto& each : content.allSubpaths())
        subpaths.push_back(ImageEditorPenPointGeometry::canvasAnchors(each, layer));
    if (subpathIndex >= 0 && subpathIndex < qsizetype(subpaths.size()))
        subpaths[std::size_t(subpathIndex)] = subpath;
    else if (subpaths.empty())
        subpaths.push_back(subpath);
    else
        subpaths.front() = subpath;
    storeCanvasPathSubpaths(document, layerIndex, content, subpaths);
}

// Looks in the selected layer alone, handles included, and does not ask about locks or visibility.
// On success it sets the subpath, anchor and role that later calls take as the selected control;
// on failure the earlier selection stays.
bool selectPathControlAtPoint(ImageEditorViewModel& viewModel, QPointF point)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto layer = document.selectedLayer();
    if (!layer || !pathShapeContent(*layer))
        return false;
    const auto subpaths = canvasPathSubpaths(*layer);
    double bestDistance = std::numeric_limits<double>::infinity();
    std::optional<std::tuple<int, int, ImageEditorPathControlRole>> best;
    const auto consider = [&](QPointF control, int s, int a, ImageEditorPathControlRole role) {
        const double d = distance(control, point);
        if (d < bestDistance) {
            bestDistance = d;
            best = std::tuple{s, a, role};
        }
    };
    for (int s = 0; s < int(subpaths.size()); ++s)
        for (int a = 0; a < int(subpaths[std::size_t(s)].size()); ++a) {
            const auto& anchor = subpaths[std::size_t(s)][std::size_t(a)];
            consider(anchor.point, s, a, ImageEditorPathControlRole::anchor);
            if (anchor.inControl)
                consider(*anchor.inControl, s, a, ImageEditorPathControlRole::inHandle);
            if (anchor.outControl)
                consider(*anchor.outControl, s, a, ImageEditorPathControlRole::outHandle);
        }
    if (!best || bestDistance > pathHitRadius(viewModel))
        return false;
    const auto [s, a, role] = *best;
    viewModel.readouts.selectedPathSubpathIndex = s;
    viewModel.readouts.selectedPathAnchorIndex = qint64(a);
    viewModel.readouts.selectedPathControlRole = role;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.pathAnchorSelected"), qint64(a + 1)));
    return true;
}

bool beginPathAnchorMove(ImageEditorViewModel& viewModel, std::optional<QPointF> point, bool constrain, bool keepSmooth)
{
    if (!point)
        return false;
    // An unfinished move is cancelled first, so its half-done state is not recorded as the
    // starting point of the new one.
    if (viewModel.isPathAnchorMoveUndoTransactionActive)
        cancelPathAnchorMove(viewModel);
    if (!selectPathControlAtPoint(viewModel, *point))
        return false;
    const auto layer = viewModel.document.get().selectedLayer();
    if (!layer || !pathShapeContent(*layer))
        return false;
    // Recorded before the first update alters the path. updatePathAnchorMove compares with these
    // subpaths, and movingAnchorConversionIndicator reads them too.
    viewModel.liveEdit.movingPathAnchorOriginalLayerID = layer->id;
    viewModel.liveEdit.movingPathAnchorOriginalCanvasSubpaths = canvasPathSubpaths(*layer);
    viewModel.liveEdit.movingPathAnchorOriginalFrame = layer->frame;
    viewModel.beginPathAnchorMoveUndoTransaction();
    // The transaction may not have opened; returning here keeps the first update from being made
    // outside one.
    if (!viewModel.isPathAnchorMoveUndoTransactionActive)
        return false;
    updatePathAnchorMove(viewModel, point, constrain, keepSmooth);
    return true;
}

void updatePathAnchorMove(ImageEditorViewModel& viewModel, std::optional<QPointF> point, bool constrain,
                          bool keepSmooth)
{
    if (!point)
        return;
    auto selected = selectedPathAnchorTarget(viewModel);
    if (!selected)
        return;
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.arePixelsLockedInHierarchy(document.layers[std::size_t(selected->path.layerIndex)]))
        return;
    const QSizeF canvas = document.canvasSize;
    // Changes go to this copy; the document is written once at the end, and not at all on the
    // early returns.
    ImageEditorSubpath subpath = selected->path.subpaths[selected->subpath];
    ImageEditorPathAnchor& anchor = subpath[selected->anchor];
    const QPointF p = anchor.point;
    const auto& original = viewModel.liveEdit.movingPathAnchorOriginalCanvasSubpaths;
    const std::optional<ImageEditorPathAnchor> atStart =
        selected->subpath < original.size() && selected->anchor < original[selected->subpath].size()
            ? std::optional(original[selected->subpath][selected->anchor])
            : std::nullopt;
    const ImageEditorPathControlRole role = viewModel.readouts.selectedPathControlRole.get();
    QPointF target = *point;
    if (constrain) {
        // An anchor is constrained from where it started, so the reference does not drift with
        // each update; a handle is constrained from its anchor.
        const QPointF reference = role == ImageEditorPathControlRole::anchor && atStart ? atStart->point : p;
        target = ImageEditorPenPointGeometry::constrainedPoint(reference, *point, canvas);
    }
    target = clampedToCanvas(target, canvas);
    // Judged by the anchor at the press. Mid-drag the opposite handle can shrink to nothing at the
    // canvas edge, and a test on the current anchor would then break the pair.
    const bool follows = keepSmooth && atStart && isSmooth(*atStart);

    if (role == ImageEditorPathControlRole::anchor) {
        if (target == p)
            return;
        // Handles travel with their anchor: from (10,10) to (15,12) the offset is (5,2), and a
        // handle at (20,10) goes to (25,12). They are not clamped, so they keep their place
        // relative to the anchor at the canvas edge.
        const QPointF offset = target - p;
        anchor.point = target;
        if (anchor.inControl)
            *anchor.inControl += offset;
        if (anchor.outControl)
            *anchor.outControl += offset;
    } else {
        const bool dragsIn = role == ImageEditorPathControlRole::inHandle;
        std::optional<QPointF>& dragged = dragsIn ? anchor.inControl : anchor.outControl;
        std::optional<QPointF>& opposite = dragsIn ? anchor.outControl : anchor.inControl;
        std::optional<QPointF> newOpposite = opposite;
        if (follows) {
            // The length comes from the press, so a handle shortened at the edge grows back when
            // the drag returns. With the dragged handle on the anchor there is no direction, and
            // the opposite one goes back to where it started.
            const std::optional<QPointF>& startOpposite = dragsIn ? atStart->outControl : atStart->inControl;
            if (startOpposite)
                newOpposite =
                    oppositeHandlePoint(p, target, distance(*startOpposite, p), canvas).value_or(*startOpposite);
        }
        // Both absent, or both within 0.000001 on each axis. An update that moves nothing then
        // leaves the document unwritten.
        const auto near = [](const std::optional<QPointF>& a, const std::optional<QPointF>& b) {
            return a.has_value() == b.has_value()
                   && (!a || (std::abs(a->x() - b->x()) <= tiny && std::abs(a->y() - b->y()) <= tiny));
        };
        if (near(dragged, target) && near(opposite, newOpposite))
            return;
        dragged = target;
        opposite = newOpposite;
    }
    // Written without an ImageEditorEdit: the history step belongs to the caller, either the
    // move's undo transaction or the edit in setSelectedPathAnchorPosition.
    viewModel.document.modify([&](ImageEditorDocument& document) {
        replaceCanvasPathSubpath(document, selected->path.layerIndex, selected->path.content, subpath,
                                 qsizetype(selected->subpath));
    });
}

namespace {

// Removes one anchor of a path layer; the subpath keeps at least two.
bool deleteAnchor(ImageEditorViewModel& viewModel, qsizetype layerIndex, std::size_t subpathIndex,
                  std::size_t anchorIndex)
{
    const ImageEditorLayer& layer = viewModel.document.get().layers[std::size_t(layerIndex)];
    const auto* content = pathShapeContent(layer);
    if (!content)
        return false;
    auto subpaths = canvasPathSubpaths(layer);
    if (subpathIndex >= subpaths.size() || anchorIndex >= subpaths[subpathIndex].size()
        || subpaths[subpathIndex].size() < 3 || isLockedForPathEditing(viewModel, layerIndex))
        return false;
    ImageEditorShapeContent kept = *content;
    ImageEditorSubpath subpath = subpaths[subpathIndex];
    subpath.erase(subpath.begin() + qsizetype(anchorIndex));
    // Two anchors enclose nothing: the path opens and stops filling.
    if (kept.isPathClosed && subpath.size() <= 2) {
        kept.isPathClosed = false;
        kept.fillOpacity = 0;
    }
    ImageEditorEdit edit(viewModel);
    replaceCanvasPathSubpath(edit.document(), layerIndex, kept, subpath, qsizetype(subpathIndex));
    // The index now names the anchor that followed, or the new last one: with four anchors,
    // deleting 1 selects 1 again and deleting 3 selects 2.
    viewModel.readouts.selectedPathAnchorIndex = qint64(std::min(anchorIndex, subpath.size() - 1));
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.pathAnchorDelete")),
                L10n::string(QStringLiteral("imageEditor.status.pathAnchorDeleted")));
    return true;
}

} // namespace

// Decides whether a press becomes a move, a deletion or nothing. Blocked drops the move; available
// deletes on a click; a drag, and the states none and selectionOnly, end as an ordinary move.
void endPathAnchorMove(ImageEditorViewModel& viewModel, ImageEditorPenAnchorDeletionState deletion, bool isClick)
{
    if (deletion == ImageEditorPenAnchorDeletionState::blocked) {
        cancelPathAnchorMove(viewModel);
        return;
    }
    if (deletion == ImageEditorPenAnchorDeletionState::available && isClick) {
        // Cancelled before deleting, so the small shift from the press is not kept and the
        // deletion is a step of its own. The target is looked up afterwards, from the path as it
        // then stands.
        cancelPathAnchorMove(viewModel);
        if (const auto selected = selectedPathAnchorTarget(viewModel))
            deleteAnchor(viewModel, selected->path.layerIndex, selected->subpath, selected->anchor);
        return;
    }
    finishPathAnchorMove(viewModel);
}

bool beginDirectPathAnchorMove(ImageEditorViewModel& viewModel, QPointF point, bool constrain, bool keepSmooth)
{
    const auto hit = pathHitAtPoint(viewModel, point);
    if (!hit || !hit->role)
        return false;
    const ImageEditorDocument& current = viewModel.document.get();
    // beginPathAnchorMove searches the selected layer alone, so the layer hit has to become the
    // selection first. The document is not written when that layer is already the sole one
    // selected.
    if (current.selectedLayerID != hit->layerID || current.selectedLayerIDs != std::set<QUuid>{hit->layerID}) {
        viewModel.document.modify([&](ImageEditorDocument& document) {
            document.selectedLayerID = hit->layerID;
            document.selectedLayerIDs = {hit->layerID};
        });
    }
    return beginPathAnchorMove(viewModel, point, constrain, keepSmooth);
}

void selectOccludedSubpath(ImageEditorViewModel& viewModel, QPointF point)
{
    const auto hit = pathHitAtPoint(viewModel, point);
    if (!hit)
        return;
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.selectedLayerID = hit->layerID;
        document.selectedLayerIDs = {hit->layerID};
    });
    viewModel.readouts.selectedPathSubpathIndex = hit->subpathIndex;
    // For a hit on a segment this is the anchor the segment starts from: between anchors 1 and 2,
    // anchor 1 is selected.
    viewModel.readouts.selectedPathAnchorIndex = qint64(hit->anchorIndex);
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
    setStatusText(
        viewModel,
        L10n::format(QStringLiteral("imageEditor.status.pathSubpathSelected"), qint64(hit->subpathIndex + 1),
                     qint64(canvasPathSubpaths(viewModel.document.get().layers[std::size_t(hit->layerIndex)]).size())));
}

void convertPenAnchor(ImageEditorViewModel& viewModel, const ImageEditorPenAnchorConversionTarget& target,
                      std::optional<QSizeF> symmetricDrag)
{
    const auto failed = [&] {
        setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.operationFailed")));
    };
    const ImageEditorDocument& document = viewModel.document.get();
    // The target was taken earlier, so the layer is found again by id and the indexes, lock and
    // content are tested anew.
    const auto found = std::ranges::find(document.layers, target.layerID, &ImageEditorLayer::id);
    if (found != document.layers.end() && target.isBlocked)
        return setStatus(viewModel, "imageEditor.status.pathLayerLocked");
    if (found == document.layers.end())
        return failed();
    const qsizetype layerIndex = found - document.layers.begin();
    const auto* content = pathShapeContent(*found);
    if (content && isLockedForPathEditing(viewModel, layerIndex))
        return setStatus(viewModel, "imageEditor.status.pathLayerLocked");
    if (!content)
        return failed();
    auto subpaths = canvasPathSubpaths(*found);
    if (target.subpathIndex < 0 || target.subpathIndex >= int(subpaths.size()) || target.anchorIndex < 0
        || target.anchorIndex >= int(subpaths[std::size_t(target.subpathIndex)].size()))
        return failed();
    const ImageEditorShapeContent kept = *content;
    ImageEditorSubpath subpath = subpaths[std::size_t(target.subpathIndex)];
    ImageEditorPathAnchor& anchor = subpath[std::size_t(target.anchorIndex)];
    std::optional<std::pair<QPointF, QPointF>> handles;
    if (symmetricDrag)
        handles =
            ImageEditorPenPointGeometry::symmetricControlPoints(anchor.point, *symmetricDrag, document.canvasSize);
    if (handles) {
        anchor.inControl = handles->first;
        anchor.outControl = handles->second;
    } else {
        anchor.inControl.reset();
        anchor.outControl.reset();
    }
    ImageEditorEdit edit(viewModel);
    replaceCanvasPathSubpath(edit.document(), layerIndex, kept, subpath, target.subpathIndex);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.pathHandlesUpdate")),
                L10n::string(handles ? QStringLiteral("imageEditor.status.pathHandlesSmoothed")
                                     : QStringLiteral("imageEditor.status.pathHandlesCleared")));
}

bool insertPathAnchorOnSegment(ImageEditorViewModel& viewModel, QPointF point)
{
    const auto hit = pathHitAtPoint(viewModel, point);
    if (!hit || hit->role || isLockedForPathEditing(viewModel, hit->layerIndex))
        return false;
    const ImageEditorLayer& layer = viewModel.document.get().layers[std::size_t(hit->layerIndex)];
    const ImageEditorShapeContent kept = *pathShapeContent(layer);
    ImageEditorSubpath subpath = canvasPathSubpaths(layer)[std::size_t(hit->subpathIndex)];
    ImageEditorPathAnchor& a = subpath[std::size_t(hit->anchorIndex)];
    ImageEditorPathAnchor& b = subpath[std::size_t(hit->endAnchorIndex)];
    const double t = hit->parameter;
    ImageEditorPathAnchor inserted;
    if (!a.outControl && !b.inControl) {
        inserted.point = a.point + t * (b.point - a.point);
    } else {
        // De Casteljau keeps both halves on the original curve.
        const QPointF p0 = a.point, p1 = a.outControl.value_or(a.point), p2 = b.inControl.value_or(b.point),
                      p3 = b.point;
        // For (0,0), (0,10), (10,10), (10,0) and t = 0.5: q0 (0,5), q1 (5,10), q2 (10,5), then r0
        // (2.5,7.5) and r1 (7.5,7.5), and the anchor at (5,7.5).
        const QPointF q0 = p0 + t * (p1 - p0), q1 = p1 + t * (p2 - p1), q2 = p2 + t * (p3 - p2);
        const QPointF r0 = q0 + t * (q1 - q0), r1 = q1 + t * (q2 - q1);
        inserted.point = r0 + t * (r1 - r0);
        inserted.inControl = r0;
        inserted.outControl = r1;
        // The outer handles shorten to match the halves; left at full length they would bend both.
        // A side without a handle gets one lying on its anchor.
        a.outControl = q0;
        b.inControl = q2;
    }
    // On the closing segment the start is the last anchor, so the new one is appended: with four
    // anchors, 3 to 0 gives index 4. a and b must not be used after the insertion, which may move
    // the elements.
    const std::size_t at = std::size_t(hit->anchorIndex) + 1;
    subpath.insert(subpath.begin() + qsizetype(at), inserted);
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    document.selectedLayerID = hit->layerID;
    document.selectedLayerIDs = {hit->layerID};
    replaceCanvasPathSubpath(document, hit->layerIndex, kept, subpath, hit->subpathIndex);
    viewModel.readouts.selectedPathSubpathIndex = hit->subpathIndex;
    viewModel.readouts.selectedPathAnchorIndex = qint64(at);
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.pathAnchorInsert")),
                L10n::string(QStringLiteral("imageEditor.status.pathAnchorInserted")));
    return true;
}

bool canDeleteSelectedPathAnchor(const ImageEditorViewModel& viewModel)
{
    const auto selected = selectedPathAnchorTarget(viewModel);
    if (!selected)
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.size() != 1)
        return false;
    return selected->path.subpaths[selected->subpath].size() >= 3
           && !document.arePixelsLockedInHierarchy(document.layers[std::size_t(selected->path.layerIndex)]);
}

namespace {

// The first reason that applies, from the most basic on; null when none does, which leaves the
// caller to name the one specific to its action.
const char* selectedAnchorRefusalKey(const ImageEditorViewModel& viewModel)
{
    const auto selected = selectedPathAnchorTarget(viewModel);
    if (!selected)
        return "imageEditor.status.pathNeedsAnchor";
    if (selectedLayerCount(viewModel) != 1)
        return "imageEditor.status.pathNeedsPathLayer";
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.arePixelsLockedInHierarchy(document.layers[std::size_t(selected->path.layerIndex)]))
        return "imageEditor.status.pathLayerLocked";
    return nullptr;
}

} // namespace

void deleteSelectedPathAnchor(ImageEditorViewModel& viewModel)
{
    cancelPathAnchorMove(viewModel);
    if (!canDeleteSelectedPathAnchor(viewModel)) {
        // Past the anchor, the layer and its lock, the path is down to two.
        const char* key = selectedAnchorRefusalKey(viewModel);
        setStatus(viewModel, key ? key : "imageEditor.status.pathAnchorDeleteKeepsTwo");
        return;
    }
    const auto selected = selectedPathAnchorTarget(viewModel);
    // deleteAnchor has checks of its own, a position lock among them, and a refusal there is
    // reported as a failure.
    if (!deleteAnchor(viewModel, selected->path.layerIndex, selected->subpath, selected->anchor))
        setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.operationFailed")));
}

} // namespace nilt

namespace nilt {

bool canInsertPathAnchor(const ImageEditorViewModel& viewModel)
{
    const auto selected = selectedPathAnchorTarget(viewModel);
    if (!selected || selectedLayerCount(viewModel) != 1)
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::size_t count = selected->path.subpaths[selected->subpath].size();
    // The selected anchor needs a segment after it. On an open path of four, anchors 0 to 2 have
    // one and 3 does not; on a closed path each has.
    return count >= 2 && !document.arePixelsLockedInHierarchy(document.layers[std::size_t(selected->path.layerIndex)])
           && (selected->path.content.isPathClosed || selected->anchor + 1 < count);
}

void insertPathAnchorAfterSelectedAnchor(ImageEditorViewModel& viewModel)
{
    // A true result ends the command here, before anything is inserted; the coordinate setters and
    // the nudge below do the same.
    if (cancelPathAnchorMove(viewModel))
        return;
    const auto selected = canInsertPathAnchor(viewModel) ? selectedPathAnchorTarget(viewModel) : std::nullopt;
    if (!selected) {
        // Past the anchor, the layer and its lock, it ends an open path.
        const char* key = selectedAnchorRefusalKey(viewModel);
        setStatus(viewModel, key ? key : "imageEditor.status.pathAnchorInsertAfterEnd");
        return;
    }
    ImageEditorSubpath subpath = selected->path.subpaths[selected->subpath];
    const std::size_t start = selected->anchor;
    const std::size_t end = (start + 1) % subpath.size();
    ImageEditorPathAnchor& a = subpath[start];
    ImageEditorPathAnchor& b = subpath[end];
    ImageEditorPathAnchor inserted;
    if (!a.outControl && !b.inControl) {
        inserted.point = a.point + 0.5 * (b.point - a.point);
    } else {
        const QPointF p0 = a.point, p1 = a.outControl.value_or(a.point), p2 = b.inControl.value_or(b.point),
                      p3 = b.point;
        // The same split as in insertPathAnchorOnSegment at t = 0.5, which is halfway in the
        // parameter; on an uneven curve that need not be halfway along its length.
        const QPointF q0 = p0 + 0.5 * (p1 - p0), q1 = p1 + 0.5 * (p2 - p1), q2 = p2 + 0.5 * (p3 - p2);
        const QPointF r0 = q0 + 0.5 * (q1 - q0), r1 = q1 + 0.5 * (q2 - q1);
        inserted = ImageEditorPathAnchor{r0 + 0.5 * (r1 - r0), r0, r1};
        a.outControl = q0;
        b.inControl = q2;
    }
    subpath.insert(subpath.begin() + qsizetype(start) + 1, inserted);
    ImageEditorEdit edit(viewModel);
    replaceCanvasPathSubpath(edit.document(), selected->path.layerIndex, selected->path.content, subpath,
                             qsizetype(selected->subpath));
    viewModel.readouts.selectedPathAnchorIndex = qint64(start + 1);
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.pathAnchorInsert")),
                L10n::string(QStringLiteral("imageEditor.status.pathAnchorInserted")));
}

void setSelectedPathAnchorPosition(ImageEditorViewModel& viewModel, double x, double y)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    const QPointF target(std::max(std::min(x, canvas.width()), 0.0), std::max(std::min(y, canvas.height()), 0.0));
    const auto selected = selectedPathAnchorTarget(viewModel);
    if (!selected)
        return;
    const QPointF current = selected->path.subpaths[selected->subpath][selected->anchor].point;
    // A target equal to the current place, after clamping, records no step: moving an anchor on
    // the right edge further right does nothing.
    if (std::abs(current.x() - target.x()) <= tiny && std::abs(current.y() - target.y()) <= tiny)
        return;
    // A layer whose pixels are locked takes no anchor move; recording the
    // step anyway would leave an entry in the history that changes nothing.
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.arePixelsLockedInHierarchy(document.layers[std::size_t(selected->path.layerIndex)]))
        return;
    ImageEditorEdit edit(viewModel);
    // updatePathAnchorMove moves whichever control is selected, so the role has to be set before
    // the call. Constraint and smoothing are off, and the anchor lands on the clamped target.
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
    updatePathAnchorMove(viewModel, target, false, false);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.pathAnchorMove")),
                L10n::string(QStringLiteral("imageEditor.status.pathAnchorMoved")));
}

void setSelectedPathAnchorX(ImageEditorViewModel& viewModel, double x)
{
    if (cancelPathAnchorMove(viewModel))
        return;
    if (const auto anchor = selectedPathAnchor(viewModel))
        setSelectedPathAnchorPosition(viewModel, x, anchor->y());
}

void setSelectedPathAnchorY(ImageEditorViewModel& viewModel, double y)
{
    if (cancelPathAnchorMove(viewModel))
        return;
    if (const auto anchor = selectedPathAnchor(viewModel))
        setSelectedPathAnchorPosition(viewModel, anchor->x(), y);
}

// Added to the present position and then clamped: an anchor at x 5 nudged by -10 ends at 0.
void nudgeSelectedPathAnchor(ImageEditorViewModel& viewModel, double dx, double dy)
{
    if (cancelPathAnchorMove(viewModel))
        return;
    if (const auto anchor = selectedPathAnchor(viewModel))
        setSelectedPathAnchorPosition(viewModel, anchor->x() + dx, anchor->y() + dy);
}

// Reads the subpaths recorded at the press, so the answer does not flicker as the drag bends the
// current ones. It concerns a handle; with an anchor selected it is false.
bool movingAnchorConversionIndicator(const ImageEditorViewModel& viewModel)
{
    if (viewModel.readouts.selectedPathControlRole.get() == ImageEditorPathControlRole::anchor)
        return false;
    const auto& original = viewModel.liveEdit.movingPathAnchorOriginalCanvasSubpaths;
    const qint64 subpath = viewModel.readouts.selectedPathSubpathIndex.get();
    const auto anchor = viewModel.readouts.selectedPathAnchorIndex.get();
    if (!anchor || subpath < 0 || subpath >= qint64(original.size()) || *anchor < 0
        || *anchor >= qint64(original[std::size_t(subpath)].size()))
        return false;
    return isSmooth(original[std::size_t(subpath)][std::size_t(*anchor)]);
}

bool anchorConversionIndicator(const ImageEditorViewModel& viewModel, std::optional<QPointF> point,
                               bool directSelection)
{
    if (!point)
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> candidates;
    if (directSelection) {
        for (qsizetype index = 0; index < qsizetype(document.layers.size()); ++index)
            candidates.push_back(index);
    } else if (const auto selected = document.selectedLayerIndex()) {
        candidates.push_back(*selected);
    }
    const double radius = pathHitRadius(viewModel);
    for (const qsizetype index : candidates) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        if (layer.isGroup() || !document.isLayerVisibleInHierarchy(layer) || !pathShapeContent(layer)
            || isLockedForPathEditing(viewModel, index))
            continue;
        const auto subpaths = canvasPathSubpaths(layer);
        double bestDistance = std::numeric_limits<double>::infinity();
        std::optional<std::pair<const ImageEditorPathAnchor*, bool>> best; // anchor, is a handle
        for (const auto& subpath : subpaths)
            for (const auto& anchor : subpath) {
                const auto consider = [&](QPointF control, bool isHandle) {
                    const double d = distance(control, *point);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = std::pair{&anchor, isHandle};
                    }
                };
                consider(anchor.point, false);
                if (anchor.inControl)
                    consider(*anchor.inControl, true);
                if (anchor.outControl)
                    consider(*anchor.outControl, true);
            }
        if (!best || bestDistance > radius)
            continue;
        // The first candidate with a control in reach decides, even when its answer is no; later
        // ones are not asked.
        return best->second && isSmooth(*best->first);
    }
    return false;
}

} // namespace nilt
