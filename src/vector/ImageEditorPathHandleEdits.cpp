/*
 * Rewrites the two handles of the selected path anchor in canvas coordinates, by smoothing,
 * mirroring or removing them. A command first deals with an open anchor drag, reads the target
 * through handleTarget, changes a copy of its subpath, and leaves without an edit if the result
 * matches the present handles. writeHandles then stores the copy, moves the selected control role
 * and finishes the command. symmetricPathHandles just computes a pair, so it can be asked without
 * changing anything.
 */
#include "vector/ImageEditorPathHandleEdits.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorSelectedPath.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

constexpr double pathHandleEditsTiny = 1e-6;

QPointF clampedIntoCanvas(QPointF p, QSizeF canvas)
{
    return {std::max(std::min(p.x(), canvas.width()), 0.0), std::max(std::min(p.y(), canvas.height()), 0.0)};
}

// A missing handle is near nothing, so adding one always counts as a change.
bool isNear(const std::optional<QPointF>& a, QPointF b)
{
    return a && std::abs(a->x() - b.x()) <= pathHandleEditsTiny && std::abs(a->y() - b.y()) <= pathHandleEditsTiny;
}

using HandleTarget = ImageEditorSelectedPathAnchor;

// The selected anchor of the selected path layer, on a layer whose pixels
// may change.
std::optional<HandleTarget> handleTarget(const ImageEditorViewModel& viewModel)
{
    std::optional<HandleTarget> target = selectedPathAnchorTarget(viewModel);
    if (target && target->path.arePixelsLocked)
        return std::nullopt;
    return target;
}

// On a closed subpath the first anchor's predecessor is the last one. With just two anchors both
// neighbours are the same point, so the line between them has no length and gives no direction. A
// lone anchor has no neighbour, not itself.
std::optional<QPointF> previousNeighbour(const ImageEditorSubpath& subpath, std::size_t k, bool closed)
{
    if (k > 0)
        return subpath[k - 1].point;
    if (closed && subpath.size() > 1)
        return subpath.back().point;
    return std::nullopt;
}

std::optional<QPointF> nextNeighbour(const ImageEditorSubpath& subpath, std::size_t k, bool closed)
{
    if (k + 1 < subpath.size())
        return subpath[k + 1].point;
    if (closed && subpath.size() > 1)
        return subpath.front().point;
    return std::nullopt;
}

// Callers come here after their no-change tests, so the edit opens when there is something to
// record. The role tells which control stays picked: the out-handle after a rewrite, the anchor
// itself once both handles are gone.
void writeHandles(ImageEditorViewModel& viewModel, const HandleTarget& target, const ImageEditorSubpath& subpath,
                  ImageEditorPathControlRole role, const char* historyKey, const char* statusKey)
{
    ImageEditorEdit edit(viewModel);
    replaceCanvasPathSubpath(edit.document(), target.path.layerIndex, target.path.content, subpath,
                             qsizetype(target.subpath));
    viewModel.readouts.selectedPathControlRole = role;
    finishPathCommand(edit, QLatin1String(historyKey), QLatin1String(statusKey));
}

} // namespace

void smoothSelectedPathAnchor(ImageEditorViewModel& viewModel)
{
    // Asked before the anchor is read, so the command never computes from the points of a drag in
    // progress.
    if (cancelPathAnchorMove(viewModel))
        return;
    const auto target = handleTarget(viewModel);
    if (!target)
        return;
    ImageEditorSubpath subpath = target->path.subpaths[target->subpath];
    ImageEditorPathAnchor& anchor = subpath[target->anchor];
    const bool closed = target->path.content.isPathClosed;
    const QPointF x = anchor.point;
    // A missing neighbour is replaced by the anchor. With neighbours at (0, 0) and (60, 0) around
    // an anchor at (30, 30), v is (60, 0) and the handles land at (20, 30) and (40, 30).
    const QPointF v = nextNeighbour(subpath, target->anchor, closed).value_or(x)
                      - previousNeighbour(subpath, target->anchor, closed).value_or(x);
    // One pixel or less gives no usable direction; this also stops a lone anchor, whose v is zero.
    if (std::hypot(v.x(), v.y()) <= 1)
        return;
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // Each handle is clamped on its own, so close to an edge the two can differ in length.
    const QPointF in = clampedIntoCanvas(x - v / 6, canvas);
    const QPointF out = clampedIntoCanvas(x + v / 6, canvas);
    if (isNear(anchor.inControl, in) && isNear(anchor.outControl, out))
        return;
    anchor.inControl = in;
    anchor.outControl = out;
    writeHandles(viewModel, *target, subpath, ImageEditorPathControlRole::outHandle,
                 "imageEditor.history.pathHandlesUpdate", "imageEditor.status.pathHandlesSmoothed");
}

bool canMakeSelectedPathHandlesSymmetric(const ImageEditorViewModel& viewModel)
{
    if (selectedLayerCount(viewModel) != 1)
        return false;
    const auto target = handleTarget(viewModel);
    if (!target)
        return false;
    const ImageEditorSubpath& subpath = target->path.subpaths[target->subpath];
    const ImageEditorPathAnchor& anchor = subpath[target->anchor];
    // One handle is enough, as it can be mirrored. Without any, both neighbours must exist, so the
    // end of an open subpath is refused here although smoothing accepts it.
    if (anchor.inControl || anchor.outControl)
        return true;
    const bool closed = target->path.content.isPathClosed;
    return previousNeighbour(subpath, target->anchor, closed) && nextNeighbour(subpath, target->anchor, closed);
}

// One factor serves both axes, which keeps the handles' direction. For an anchor at x 90 on a
// canvas 100 wide and an offset of 20, the room is 10 / 20 = 0.5 ahead and 90 / 20 = 4.5 behind,
// so the result is 0.5 when the vertical axis allows it.
double symmetricHandleFitScale(const ImageEditorViewModel& viewModel, QPointF anchor, QPointF offset)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // The room on both sides of the anchor along one axis, as a factor of
    // the offset; 1 for no offset on that axis, 0 from outside the canvas.
    const auto axis = [](double at, double extent, double d) {
        if (d == 0)
            return 1.0;
        const double toward = d > 0 ? (extent - at) / std::abs(d) : at / std::abs(d);
        const double away = d > 0 ? at / std::abs(d) : (extent - at) / std::abs(d);
        // Written as negated comparisons so that NaN also ends in 0.
        if (!(toward >= 0) || !(away >= 0))
            return 0.0;
        return std::min({toward, away, 1.0});
    };
    const double horizontal = axis(anchor.x(), canvas.width(), offset.x());
    if (offset.y() == 0)
        return horizontal;
    return std::min(horizontal, axis(anchor.y(), canvas.height(), offset.y()));
}

std::optional<std::pair<QPointF, QPointF>> symmetricPathHandles(const ImageEditorViewModel& viewModel,
                                                                std::size_t anchorIndex,
                                                                const std::vector<ImageEditorPathAnchor>& subpath,
                                                                bool isClosed, ImageEditorPathControlRole role)
{
    if (anchorIndex >= subpath.size())
        return std::nullopt;
    const ImageEditorPathAnchor& anchor = subpath[anchorIndex];
    const QPointF x = anchor.point;
    // d points towards the out side in each case, so an in-handle is turned around by subtracting
    // it from the anchor.
    QPointF d;
    if (role == ImageEditorPathControlRole::inHandle && anchor.inControl) {
        d = x - *anchor.inControl;
    } else if (anchor.outControl) {
        d = *anchor.outControl - x;
    } else if (anchor.inControl) {
        d = x - *anchor.inControl;
    } else {
        const auto previous = previousNeighbour(subpath, anchorIndex, isClosed);
        const auto next = nextNeighbour(subpath, anchorIndex, isClosed);
        if (!previous || !next)
            return std::nullopt;
        const QPointF chord = *next - *previous;
        if (std::hypot(chord.x(), chord.y()) <= 1)
            return std::nullopt;
        d = chord / 6;
    }
    const double s = symmetricHandleFitScale(viewModel, x, d);
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // The factor already fits the canvas, and the clamp removes rounding leftovers. With s at 0
    // both handles land on the canvas point nearest the anchor.
    return std::pair{clampedIntoCanvas(x - s * d, canvas), clampedIntoCanvas(x + s * d, canvas)};
}

void makeSelectedPathHandlesSymmetric(ImageEditorViewModel& viewModel)
{
    if (cancelPathAnchorMove(viewModel))
        return;
    const auto target = handleTarget(viewModel);
    if (!canMakeSelectedPathHandlesSymmetric(viewModel) || !target) {
        // handleTarget hides a locked layer, so the unfiltered target is read again to name the
        // first reason that applies.
        const auto selected = selectedPathAnchorTarget(viewModel);
        setStatus(viewModel, !selected                            ? "imageEditor.status.pathNeedsAnchor"
                             : selected->path.arePixelsLocked     ? "imageEditor.status.pathLayerLocked"
                             : selectedLayerCount(viewModel) != 1 ? "imageEditor.status.pathNeedsPathLayer"
                                                                  : "imageEditor.status.pathHandlesNeedNeighbours");
        return;
    }
    ImageEditorSubpath subpath = target->path.subpaths[target->subpath];
    const auto pair = symmetricPathHandles(viewModel, target->anchor, subpath, target->path.content.isPathClosed,
                                           viewModel.readouts.selectedPathControlRole.get());
    if (!pair)
        return;
    ImageEditorPathAnchor& anchor = subpath[target->anchor];
    if (isNear(anchor.inControl, pair->first) && isNear(anchor.outControl, pair->second))
        return;
    anchor.inControl = pair->first;
    anchor.outControl = pair->second;
    writeHandles(viewModel, *target, subpath, ImageEditorPathControlRole::outHandle,
                 "imageEditor.history.pathHandlesSymmetric", "imageEditor.status.pathHandlesSymmetric");
}

void clearSelectedPathAnchorHandles(ImageEditorViewModel& viewModel)
{
    if (cancelPathAnchorMove(viewModel))
        return;
    const auto target = handleTarget(viewModel);
    if (!target)
        return;
    ImageEditorSubpath subpath = target->path.subpaths[target->subpath];
    ImageEditorPathAnchor& anchor = subpath[target->anchor];
    if (!anchor.inControl && !anchor.outControl)
        return;
    anchor.inControl.reset();
    anchor.outControl.reset();
    writeHandles(viewModel, *target, subpath, ImageEditorPathControlRole::anchor,
                 "imageEditor.history.pathHandlesUpdate", "imageEditor.status.pathHandlesCleared");
}

} // namespace nilt
