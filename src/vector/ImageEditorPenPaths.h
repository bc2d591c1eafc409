#pragma once

#include <QPointF>
#include <QSizeF>

#include <cstddef>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The pen path being drawn: its anchors wait in the view model (canvas
// pixels) until the path is finished into a path shape layer.

// Adds nothing without an anchor. With more than two anchors placed, an
// anchor near the first one closes the path instead; with Shift the anchor
// keeps to the 45-degree rays from the last one. A drag gives the anchor
// symmetric handles along it. A click on an open end of another path joins
// the pending anchors to it.
void addPenPoint(ImageEditorViewModel& viewModel, std::optional<QPointF> anchor,
                 std::optional<QSizeF> symmetricControlDrag, bool shift);
// The most anchors a path made from a list of points may have.
inline constexpr std::size_t maximumPenPathAnchorCount = 100'000;

// How many of `points` (canvas pixels) the pen's clicks would place before
// the path closes: all of them, or up to the first point of the fourth or
// later that lies beside the first (that point only closes).
struct ImageEditorPenPointsPlan {
    std::size_t anchorCount = 0;
    bool closes = false;
};
[[nodiscard]] ImageEditorPenPointsPlan planPenPathFromPoints(const ImageEditorViewModel& viewModel,
                                                             const std::vector<QPointF>& points);
// A new path shape layer through the planned points, above the selected
// layer, in one undo step; closed when the plan closes or `close` asks.
// Nothing with fewer than two anchors planned.
void makePenPathFromPoints(ImageEditorViewModel& viewModel, const std::vector<QPointF>& points,
                           const ImageEditorPenPointsPlan& plan, bool close);

// Ends the pending pen path: into a new path shape layer above the selected
// one, or back into the path it continues, as one undo step. Too few
// anchors keep the path pending with a status saying so. False when no pen
// path was pending.
bool finishPenPath(ImageEditorViewModel& viewModel, bool close);
// Whether a click at `point` would close the pending path: three or more
// anchors placed and the point within the closing distance of the first.
[[nodiscard]] bool penClosesPendingPath(const ImageEditorViewModel& viewModel, QPointF point);

// Where the pen's next segment would end for a pointer at `point`: the first
// anchor when the pointer is close enough to close a path of three or more
// anchors, else the end of another path a click would join, else the
// point on the 45-degree ray with Shift, else the point.
// Nothing without a point or without pending anchors.
[[nodiscard]] std::optional<QPointF> penPreviewTargetPoint(const ImageEditorViewModel& viewModel,
                                                           std::optional<QPointF> point, bool shift);

} // namespace nilt
