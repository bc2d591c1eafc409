#pragma once

#include "document/ImageEditorLayer.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "editor/work/ImageEditorReleasedWorkLanding.h"

#include <QPointF>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Rotation of the selected layers about the transform pivot by dragging the
// knob above their box: one undo step per drag, every step rotating the
// layers as they were when the drag began, so the angle never accumulates
// and rounding never builds up. Angles are degrees measured in image
// coordinates (y down), so a positive angle turns clockwise on screen.

// Opens the rotation at an image point. Refuses with "layerLocked" when a
// rotation is already open or the layers cannot be transformed.
void beginLayerRotation(ImageEditorViewModel& viewModel, QPointF point);
// Rotates by the angle swept from the start point, within -180...180; in
// 15-degree steps with `snaps`. Nothing when no rotation is open.
void updateLayerRotation(ImageEditorViewModel& viewModel, QPointF point, bool snaps);
// Keeps a rotation of more than 0.01 degree as one history entry and rolls
// anything smaller back. A pivot the user placed stays at its image point.
// A released drag's turn still being made lands at once.
void finishLayerRotation(ImageEditorViewModel& viewModel);
// The drag's release: as finishLayerRotation, but where the canvas drew the
// turn apart, the full-size pixels are turned on a worker while the drag's
// last picture stands, and the drag ends as the turn lands (taken back if
// it fails).
void releaseLayerRotation(ImageEditorViewModel& viewModel);
// The drag as it registers itself when it begins.
inline constexpr ImageEditorLiveGesture layerRotationGesture{
    .finish = finishLayerRotation,
    .discard = discardLayerResizeAndRotateState,
    .cancel = cancelLayerResizeOrRotate,
};

// The swept angle from the start angle, brought into -180...180, snapped to
// 15-degree steps (halves away from zero) with `snaps`.
[[nodiscard]] double layerRotationDelta(double angleDegrees, double startAngleDegrees, bool snaps);

// Writes every layer of `layers` rotated by `degrees` about `pivot`, all or
// nothing. False, with "layerTransformOutOfMemory" for a layer that cannot
// be rotated, or silently for a non-finite angle or pivot.
bool applyLayerRotation(ImageEditorViewModel& viewModel, const std::map<QUuid, ImageEditorLayer>& layers,
                        double degrees, QPointF pivot);
// The same turn built without writing anything: nothing when any layer
// cannot be turned or an input is not finite.
[[nodiscard]] std::optional<std::map<QUuid, ImageEditorLayer>>
rotatedLayers(const std::map<QUuid, ImageEditorLayer>& layers, double degrees, QPointF pivot);

// The layers a turn of the targets carries, as they are now, keyed by id:
// the targets and the movable groups of the selection.
[[nodiscard]] std::map<QUuid, ImageEditorLayer> targetLayersByID(const ImageEditorViewModel& viewModel,
                                                                 const std::vector<qsizetype>& targetIndices);

// Turns the selected layers by `degrees` about the pivot as one undo step
// ("layerRotate"); a user-placed pivot stays on its canvas point. False
// without a word for an angle of 0.01 degree or less or not finite; with
// "layerLocked" when nothing can be transformed, with
// "layerTransformOutOfMemory", and the histories untouched, when a layer
// cannot be turned.
bool rotateSelectedLayers(ImageEditorViewModel& viewModel, double degrees);

} // namespace nilt
