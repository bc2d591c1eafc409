#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Which layers the transform controls act on, the box they frame and the
// pivot of a rotation. The targets of a set of ids are the layers that carry
// content among those ids, their group members and everything linked to
// them, in document order; groups, adjustment and filter layers are carried
// along but never targets themselves.

[[nodiscard]] std::vector<qsizetype> transformTargetLayerIndices(const ImageEditorViewModel& viewModel,
                                                                 const std::set<QUuid>& ids);
// Tables of every group's members the targets were found with, in the
// process: one per document state a group was asked about in.
[[nodiscard]] std::int64_t transformGroupMemberTables();
// All or nothing: one position-locked target blocks the whole set.
[[nodiscard]] std::vector<qsizetype> movableTransformTargetIndices(const ImageEditorViewModel& viewModel,
                                                                   const std::set<QUuid>& ids);
// The ids a translation or rotation of the targets moves: the targets and the
// movable groups of the current selection.
[[nodiscard]] std::set<QUuid> layerIDsToTranslate(const ImageEditorViewModel& viewModel,
                                                  const std::vector<qsizetype>& targetIndices);
// The standardised frames of the layers a translation of the targets moves
// (layerIDsToTranslate), keyed by id: where a move, resize or fit starts.
[[nodiscard]] std::map<QUuid, QRectF> translationOriginalFrames(const ImageEditorViewModel& viewModel,
                                                                const std::vector<qsizetype>& targetIndices);
// The box around what the targets show: the union of their content frames
// (visible pixels, a text layer's frame). A target showing nothing counts
// with its frame only when `ids` names a group or a target is a fill,
// shape or smart-object layer. Nothing when nothing was counted.
[[nodiscard]] std::optional<QRectF> transformBounds(const ImageEditorViewModel& viewModel,
                                                    const std::vector<qsizetype>& targetIndices,
                                                    const std::set<QUuid>& ids);
// The same with the document's selected ids.
[[nodiscard]] std::optional<QRectF> transformBounds(const ImageEditorViewModel& viewModel,
                                                    const std::vector<qsizetype>& targetIndices);
// The box the transform controls frame: the component groups' own frames for
// a selected component, else the bounds of the selection's targets. Nothing
// while a layer mask is being edited.
[[nodiscard]] std::optional<QRectF> selectedLayersTransformBounds(const ImageEditorViewModel& viewModel);

// Everything the transform controls ask of the selection, found with one
// walk of the layers: a redraw asks all of it.
struct ImageEditorSelectedTransformState {
    std::vector<qsizetype> targets;
    std::optional<QRectF> bounds; // selectedLayersTransformBounds
    bool canMove = false;
    bool canTransform = false;
    // No target is position-locked, with or without a box.
    bool targetsMovable = true;
};
// Kept until the document changes (or a mask's editing starts or ends).
[[nodiscard]] ImageEditorSelectedTransformState selectedTransformState(const ImageEditorViewModel& viewModel);
// Walks of the selection the state above was read with, in the process.
[[nodiscard]] std::int64_t selectedTransformStateReadings();

[[nodiscard]] bool canMoveSelectedLayers(const ImageEditorViewModel& viewModel);
// Movable, and no target has its pixels locked.
[[nodiscard]] bool canTransformSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canRotateSelectedLayers(const ImageEditorViewModel& viewModel);

// The targets, and the movable targets, of the document's selection.
[[nodiscard]] std::vector<qsizetype> selectedTransformTargetIndices(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<qsizetype> selectedMovableTargetIndices(const ImageEditorViewModel& viewModel);

// The rotation pivot in image coordinates: the pivot fixed by a running
// rotation, else the user's pivot for exactly the current targets, else the
// centre of the box (the move preview frame while a move previews). Nothing
// without a box.
[[nodiscard]] std::optional<QPointF> transformReferencePoint(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasCustomTransformReferencePoint(const ImageEditorViewModel& viewModel);
// Stores the pivot relative to the current box, tied to the current targets.
// Ignored without a box or for a box 0.1 or less on a side.
void setTransformReferencePoint(ImageEditorViewModel& viewModel, QPointF point);
// Clears the user's pivot when it applies to the current targets; answers
// whether it did. Any pivot drag is forgotten either way.
bool resetCustomTransformReferencePoint(ImageEditorViewModel& viewModel);
// A drag of the pivot marker: begin saves the pivot (ignored while a drag is
// open), end keeps the new one, cancel puts the saved one back and answers
// whether a drag was open.
void beginTransformReferencePointDrag(ImageEditorViewModel& viewModel);
void endTransformReferencePointDrag(ImageEditorViewModel& viewModel);
bool cancelTransformReferencePointDrag(ImageEditorViewModel& viewModel);

// The readout's numbers of a running move: how far the preview frame is from
// where the move began; of a running resize: the bounds in percent of the
// bounds at its start.
[[nodiscard]] std::optional<QSizeF> transformHUDMoveDelta(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<QSizeF> transformHUDResizeScalePercent(const ImageEditorViewModel& viewModel);
// How much the bounds grew since a running resize began.
[[nodiscard]] std::optional<QSizeF> liveResizeSizeDelta(const ImageEditorViewModel& viewModel);
// The bounds a running move, resize or rotation started from, standardised.
[[nodiscard]] std::optional<QRectF> liveTransformOriginalFrame(const ImageEditorViewModel& viewModel);

} // namespace nilt
