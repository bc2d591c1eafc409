#pragma once

#include "document/ImageEditorMarqueeShape.h"
#include "document/ImageEditorSelectionMode.h"
#include "document/ImageEditorTool.h"
#include "editor/ImageEditorColorSampleTarget.h"
#include "editor/paint/ImageEditorSpongeMode.h"
#include "canvas/crop/ImageEditorCropHandle.h"
#include "input/ImageEditorCanvasCursorChoice.h"
#include "input/ImageEditorCanvasCursorFamily.h"
#include "paint/ImageEditorBrushCursorFootprint.h"
#include "pointer/ImageEditorMoveToolHoverTarget.h"
#include "vector/ImageEditorPenGestureTypes.h"
#include "input/ImageEditorLayerTransformCursorTarget.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <Qt>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// What lies under the pointer for the move tool.
enum class ImageEditorCanvasContentHit { none, movable, blocked };

// Whether a pen click here would insert an anchor into a segment.
enum class ImageEditorPenSegmentInsertionState { none, available, blocked };

// Everything the canvas cursor is decided from, for one view point. The
// inputs of a tool hold their neutral value (false, none; the bucket's
// true) unless that tool is the effective one, and the point's inputs
// unless the point lies over the displayed canvas.
struct ImageEditorCanvasCursorInputs {
    bool isOverCanvas = false;
    ImageEditorTool effectiveTool = ImageEditorTool::move;
    ImageEditorTool selectedTool = ImageEditorTool::move;
    bool showsComponents = false;
    bool isShiftHeld = false;
    bool isOptionHeld = false;
    bool isCapsLockOn = false;
    double viewDiameter = 0;
    ImageEditorBrushCursorFootprint footprint;
    ImageEditorCanvasContentHit contentHit = ImageEditorCanvasContentHit::none;
    ImageEditorMoveToolHoverSelectionIntent hoverIntent = ImageEditorMoveToolHoverSelectionIntent::none;
    bool isAutoSelectOn = false;
    bool isPixelMoveAvailable = false;
    bool isEditableTextUnderPointer = false;
    bool isSamplerUnderPointer = false;
    bool canBucketFill = true;
    ImageEditorPenSegmentInsertionState penSegmentInsertion = ImageEditorPenSegmentInsertionState::none;
    ImageEditorPenAnchorDeletionState penAnchorDeletion = ImageEditorPenAnchorDeletionState::none;
    ImageEditorPenPathContinuationState penPathContinuation = ImageEditorPenPathContinuationState::none;
    bool penClosesPath = false;
    bool isPenConverting = false;
    bool isPenConversionBlocked = false;
    bool showsConversionIndicator = false;
    bool isMarqueeInsideSelection = false;
    bool isMarqueeMoveIntent = false;
    bool isDirectAnchorBlocked = false;
    bool isPathTargetBlocked = false;
    bool isSpacebarPanning = false;
    bool isPanGestureActive = false;
    bool isObjectMoveInProgress = false;
    bool isSamplerDragActive = false;
    bool isSelectingRetouchSource = false;
    bool isTemporaryEyedropperActive = false;
    ImageEditorColorSampleTarget eyedropperTarget = ImageEditorColorSampleTarget::foreground;
    bool eraserRestoresHistory = false;
    ImageEditorPatchCursorPhase patchPhase = ImageEditorPatchCursorPhase::drawingSelection;
    ImageEditorSelectionMode selectionMode = ImageEditorSelectionMode::replace;
    ImageEditorSpongeMode spongeMode = ImageEditorSpongeMode::saturate;
    ImageEditorMarqueeShape marqueeShape = ImageEditorMarqueeShape::rectangle;
    std::optional<ImageEditorCropHandle> cropHandle;
    std::optional<ImageEditorLayerTransformCursorTarget> transformTarget;
    bool isResizeDragActive = false;
    bool isRotatingLayer = false;
    bool isMovingReferencePoint = false;
};

namespace ImageEditorCanvasCursorDecision {

// Option on the system the editor was designed on; Meta stands in where the
// window manager keeps Alt for itself.
bool isOptionModifier(Qt::KeyboardModifiers modifiers);

// The cursor a press here would explain. No side effects.
ImageEditorCanvasCursorChoice resolve(const ImageEditorCanvasCursorInputs& inputs);
// Without a hover point: only drags under way and panning decide.
ImageEditorCanvasCursorChoice resolveWithoutPoint(const ImageEditorCanvasCursorInputs& inputs);

// The cursor of a transform box part.
ImageEditorCanvasCursorChoice transformTargetCursor(const ImageEditorLayerTransformCursorTarget& target);

// One candidate of the transform box hit test, in view points.
struct TransformHitCandidate {
    ImageEditorLayerTransformCursorTarget target;
    QPointF center;
    double radius = 9;
};
// The nearest candidate within its radius; the earlier on a tie.
std::optional<ImageEditorLayerTransformCursorTarget>
nearestTransformTarget(const std::vector<TransformHitCandidate>& candidates, QPointF point);
// The candidates of a box `bounds` (view points): the resize handles when
// the layers can be transformed (all eight on a box of 44 x 44 points or
// more, else the corners with a smaller radius), the rotation knob and the
// reference point when they can be rotated.
std::vector<TransformHitCandidate> transformHitCandidates(const QRectF& bounds, bool canTransform, bool canRotate,
                                                          std::optional<QPointF> referencePoint);

// The index of the sampler marker nearest to `point` within 12 points
// (view points); the earlier marker on a tie.
std::optional<std::size_t> colorSamplerIndexNear(const std::vector<QPointF>& markerViewPoints, QPointF point);

// The brush diameter on screen: brush size times display scale, scaled by
// the stylus pressure when the tool's pressure option is on.
double viewDiameter(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                    ImageEditorTool effectiveTool, double displayScale);

// The canvas point tolerance of text hits: 4 points in document pixels.
double canvasHitTolerance(double displayScale);

} // namespace ImageEditorCanvasCursorDecision

// The part of the transform box under a view point, with the drags under
// way taking precedence over what the point hits.
std::optional<ImageEditorLayerTransformCursorTarget> layerTransformCursorTarget(const ImageEditorViewModel& viewModel,
                                                                                const ImageEditorViewState& state,
                                                                                std::optional<QPointF> viewPoint,
                                                                                QSizeF viewSize);

// The colour sampler marker under a view point: its id.
std::optional<QUuid> colorSamplerUnderPointer(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                                              QPointF viewPoint, QSizeF viewSize);

// Gathers the inputs for a view point (nothing: the pointer is not over the
// canvas view) with the given modifier keys.
ImageEditorCanvasCursorInputs gatherCanvasCursorInputs(const ImageEditorViewModel& viewModel,
                                                       const ImageEditorViewState& state,
                                                       std::optional<QPointF> viewPoint, QSizeF viewSize,
                                                       Qt::KeyboardModifiers modifiers);

// The decision for a view point, or the reduced one without a point.
ImageEditorCanvasCursorChoice canvasCursorChoice(const ImageEditorViewModel& viewModel,
                                                 const ImageEditorViewState& state, std::optional<QPointF> viewPoint,
                                                 QSizeF viewSize, Qt::KeyboardModifiers modifiers);

// The ring the canvas draws around a view point: the decision's, asked only
// of tools that can show one. Others' hit tests (the move tool's reads the
// layers' content, drawing text again) go unasked at every paint.
std::optional<ImageEditorCanvasCursorRing> canvasCursorRing(const ImageEditorViewModel& viewModel,
                                                            const ImageEditorViewState& state, QPointF viewPoint,
                                                            QSizeF viewSize, Qt::KeyboardModifiers modifiers);

} // namespace nilt
