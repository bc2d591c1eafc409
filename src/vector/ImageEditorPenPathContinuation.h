#pragma once

#include "document/ImageEditorPathAnchor.h"
#include "vector/ImageEditorPenGestureTypes.h"

#include <QPointF>
#include <QSizeF>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The pen continuing an open path from one of its ends, and a pending pen
// path joining the end of another open path. Only a path of one open
// subpath with at least two anchors has ends to offer. Points are canvas
// pixels.

// An end of an open path: subpath 0, its first or last anchor.
struct ImageEditorPenPathContinuationHit {
    QUuid layerID;
    int subpathIndex = 0;
    int anchorIndex = 0;

    friend bool operator==(const ImageEditorPenPathContinuationHit&,
                           const ImageEditorPenPathContinuationHit&) = default;
};

// The open end under a pending pen path's click.
struct ImageEditorPenPathJoinTarget {
    QUuid layerID;
    int endpointIndex = 0;
    QPointF anchorPoint;
    bool isBlocked = false;

    friend bool operator==(const ImageEditorPenPathJoinTarget& a, const ImageEditorPenPathJoinTarget& b)
    {
        return a.layerID == b.layerID && a.endpointIndex == b.endpointIndex && a.anchorPoint.x() == b.anchorPoint.x()
               && a.anchorPoint.y() == b.anchorPoint.y() && a.isBlocked == b.isBlocked;
    }
};

// The end the pen could continue; nothing while the pen has anchors placed.
[[nodiscard]] std::optional<ImageEditorPenPathContinuationHit>
penPathContinuationHit(const ImageEditorViewModel& viewModel, std::optional<QPointF> point);
[[nodiscard]] ImageEditorPenPathContinuationState penPathContinuationState(const ImageEditorViewModel& viewModel,
                                                                           std::optional<QPointF> point);

// The end a pending pen path could join; never on the path it continues.
[[nodiscard]] std::optional<ImageEditorPenPathContinuationHit> penPathJoinHit(const ImageEditorViewModel& viewModel,
                                                                              std::optional<QPointF> point);
[[nodiscard]] std::optional<ImageEditorPenPathJoinTarget> penPathJoinTarget(const ImageEditorViewModel& viewModel,
                                                                            std::optional<QPointF> point);
[[nodiscard]] ImageEditorPenPathContinuationState pendingPenPathJoinState(const ImageEditorViewModel& viewModel,
                                                                          std::optional<QPointF> point);

// Empties the placed and undone pen anchors and forgets the path being
// continued.
void clearPendingPenPath(ImageEditorViewModel& viewModel);

// A click on an open end: its subpath becomes the pending pen path, turned
// so the pen goes on from the clicked end. False when nothing was there or
// the layer is locked.
bool beginPenPathContinuation(ImageEditorViewModel& viewModel, std::optional<QPointF> point);
// A drag from an open end moves that anchor, as one undo step.
bool selectPenContinuationAnchorAndBeginMove(ImageEditorViewModel& viewModel, std::optional<QPointF> point,
                                             bool constrain, bool keepSmooth);
// Writes a continued subpath back into its layer as one undo step; false
// without a change when the continuation no longer applies.
bool continuePenPath(ImageEditorViewModel& viewModel, const std::vector<ImageEditorPathAnchor>& anchors, bool closed);
// A pen click on an open end while anchors are pending: joins them to that
// path (a drag gives the end symmetric handles). True when the click was
// taken, also when the end is locked and nothing was joined.
bool joinPenPathAtEndpoint(ImageEditorViewModel& viewModel, QPointF point, std::optional<QSizeF> symmetricControlDrag);

} // namespace nilt
