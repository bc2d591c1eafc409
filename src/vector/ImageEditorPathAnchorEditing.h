#pragma once

#include "document/ImageEditorPathAnchor.h"
#include "document/ImageEditorShapeContent.h"
#include "vector/ImageEditorPenGestureTypes.h"

#include <QPointF>
#include <QSizeF>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

struct ImageEditorDocument;
class ImageEditorViewModel;

// Anchor edits of finished path layers from the canvas: hit testing, anchor
// and handle drags, conversion, deletion, insertion on a segment, and the
// direct selection's picks. Positions are canvas pixels.

enum class ImageEditorDirectPathAnchorState { none, available, blocked, occluded };
enum class ImageEditorPenPathSegmentInsertionState { none, available, blocked };

enum class ImageEditorPathControlHitRole { anchor, inHandle, outHandle };

// What lies under a point on the topmost visible path layer that has
// something within the pick radius: a control (anchor, or a handle of the
// selected layer) or a segment.
struct ImageEditorPathHit {
    QUuid layerID;
    qsizetype layerIndex = 0;
    int subpathIndex = 0;
    int anchorIndex = 0; // the control's anchor, or the segment's start
    int endAnchorIndex = 0; // segments only
    double parameter = 0; // segments only, strictly inside 0.02...0.98
    std::optional<ImageEditorPathControlHitRole> role; // absent for a segment
};

// The brush size × 0.45, within 8...22.
[[nodiscard]] double pathHitRadius(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<ImageEditorPathHit> pathHitAtPoint(const ImageEditorViewModel& viewModel, QPointF point);
// The same walk with the handles of `handlesLayerID` (none: anchors only),
// also while the pen has anchors placed.
[[nodiscard]] std::optional<ImageEditorPathHit>
pathHitAtPointWithHandlesOf(const ImageEditorViewModel& viewModel, QPointF point, std::optional<QUuid> handlesLayerID);

// The layer's edits are refused while its pixels or position are locked.
[[nodiscard]] bool isLockedForPathEditing(const ImageEditorViewModel& viewModel, qsizetype layerIndex);

[[nodiscard]] ImageEditorDirectPathAnchorState directPathAnchorState(const ImageEditorViewModel& viewModel,
                                                                     QPointF point);
[[nodiscard]] std::optional<ImageEditorPenAnchorConversionTarget>
penAnchorConversionTarget(const ImageEditorViewModel& viewModel, QPointF point);
// `available` when a click would delete the anchor there, `selectionOnly`
// when its subpath is too short to lose one, `none` while the pen has
// placed anchors or without an anchor.
[[nodiscard]] ImageEditorPenAnchorDeletionState penAnchorDeletionState(const ImageEditorViewModel& viewModel,
                                                                       std::optional<QPointF> point);
[[nodiscard]] ImageEditorPenPathSegmentInsertionState penSegmentInsertionState(const ImageEditorViewModel& viewModel,
                                                                               QPointF point);

// Stores canvas subpaths into a path layer of `document` (an edit's, or a
// drag's copy), refitting its frame around them with a margin for the stroke.
void storeCanvasPathSubpaths(ImageEditorDocument& document, qsizetype layerIndex,
                             const ImageEditorShapeContent& content, const std::vector<ImageEditorSubpath>& subpaths);
void replaceCanvasPathSubpath(ImageEditorDocument& document, qsizetype layerIndex,
                              const ImageEditorShapeContent& content, const ImageEditorSubpath& subpath,
                              qsizetype subpathIndex);

// Picks the control of the selected path layer under the point.
bool selectPathControlAtPoint(ImageEditorViewModel& viewModel, QPointF point);
// A drag of the picked control, one undo transaction: the finish and cancel
// are finishPathAnchorMove and cancelPathAnchorMove. `constrain` keeps the
// target on 45-degree rays; `keepSmooth` lets the opposite handle of a
// smooth anchor follow a dragged handle.
bool beginPathAnchorMove(ImageEditorViewModel& viewModel, std::optional<QPointF> point, bool constrain,
                         bool keepSmooth);
void updatePathAnchorMove(ImageEditorViewModel& viewModel, std::optional<QPointF> point, bool constrain,
                          bool keepSmooth);
// The pen's release: a blocked anchor goes back, a click on a deletable one
// deletes it, anything else keeps the move.
void endPathAnchorMove(ImageEditorViewModel& viewModel, ImageEditorPenAnchorDeletionState deletion, bool isClick);

// The direct selection: the layer under the point is selected first.
bool beginDirectPathAnchorMove(ImageEditorViewModel& viewModel, QPointF point, bool constrain, bool keepSmooth);
void selectOccludedSubpath(ImageEditorViewModel& viewModel, QPointF point);

// A corner (no drag) or symmetric handles along the drag, one undo step.
void convertPenAnchor(ImageEditorViewModel& viewModel, const ImageEditorPenAnchorConversionTarget& target,
                      std::optional<QSizeF> symmetricDrag);
// Splits the segment under the point, keeping its curve; one undo step.
bool insertPathAnchorOnSegment(ImageEditorViewModel& viewModel, QPointF point);
[[nodiscard]] bool canDeleteSelectedPathAnchor(const ImageEditorViewModel& viewModel);
void deleteSelectedPathAnchor(ImageEditorViewModel& viewModel);

// Splits the segment after the selected anchor at its middle (on a closed
// path the last anchor's segment runs back to the first).
[[nodiscard]] bool canInsertPathAnchor(const ImageEditorViewModel& viewModel);
void insertPathAnchorAfterSelectedAnchor(ImageEditorViewModel& viewModel);

// Numeric moves of the selected anchor (with its handles), clamped onto the
// canvas; one undo step each, nothing when it would not move.
void setSelectedPathAnchorPosition(ImageEditorViewModel& viewModel, double x, double y);
void setSelectedPathAnchorX(ImageEditorViewModel& viewModel, double x);
void setSelectedPathAnchorY(ImageEditorViewModel& viewModel, double y);
void nudgeSelectedPathAnchor(ImageEditorViewModel& viewModel, double dx, double dy);

// Whether Option on the pen or direct selection would show the conversion
// indicator: while a handle is dragged, whether its anchor was smooth at the
// press; while hovering, whether the control nearest the point is a handle
// of a smooth anchor (the direct selection looks at every layer, the pen at
// the selected one).
[[nodiscard]] bool movingAnchorConversionIndicator(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool anchorConversionIndicator(const ImageEditorViewModel& viewModel, std::optional<QPointF> point,
                                             bool directSelection);

} // namespace nilt
