#pragma once

#include "pointer/ImageEditorObjectDragAxis.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorDocumentLayers;
class ImageEditorViewModel;
struct ImageEditorGroupMaskMapping;

// The move-tool drag of the selected layers, one undo step per drag. While
// it runs only the preview frame follows the pointer and the canvas draws
// the moving layers at its offset (canvas/ImageEditorLayerMovePreview.h);
// the finish translates the layers once, masks included, in one document
// write. The step opened at the start holds the document from before, so a
// cancel puts it back and a drag that ends where it began leaves no step.

// Refuses while a move is already open, and with "layerLocked" when nothing
// selected can move (no target, a position-locked target, no bounds).
bool beginLayerMove(ImageEditorViewModel& viewModel);
// The same for copies of the selected layers, made by the duplication
// planner above their sources and selected instead: the drag moves the
// copies, and a cancel takes them away again. Refuses without a status.
bool beginDuplicateLayerMove(ImageEditorViewModel& viewModel);
// One step: `delta` is the increment since the previous step in canvas
// points; `axis` is the Shift lock the drag keeps. Increments of 0.1 or less
// on both axes are dropped. The document is not touched (`live` is kept for
// the callers that name it).
void moveSelectedLayersBy(ImageEditorViewModel& viewModel, bool live, std::optional<ImageEditorObjectDragAxis> axis,
                          QSizeF delta);
// Records "layerTranslate" ("layerDuplicate" for copies) when the preview
// moved, else drops the step (copies made without motion stay, named).
void finishLayerMove(ImageEditorViewModel& viewModel);
// The drag's release: as finishLayerMove, but a group's linked masks are
// mapped on a worker while the drag's last picture stands, and the drag
// ends as they land, written with it (taken back if they cannot be made).
void releaseLayerMove(ImageEditorViewModel& viewModel);
// Every move field back at rest, guides included.
void clearLayerMoveState(ImageEditorViewModel& viewModel);

// An arrow key's nudge of `ids` run as a move released at once, for a group
// whose linked masks (each a bitmap the size of the canvas) a worker maps:
// the canvas draws the layers at the offset meanwhile, and the move's step
// ("layerNudge") lands with the masks. A nudge of the same layers before
// they land carries the same move further, its masks mapped again from
// where it began by the whole offset, in the same step. False (nothing
// changed) when no such move can begin, a drag running.
bool nudgeLayersMappingMasksLater(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids, double dx, double dy);
// Whether such a run of nudges waits for its masks.
[[nodiscard]] bool isLayerNudgeRunning(const ImageEditorViewModel& viewModel);

// Moves the layers' frames by (dx, dy) and writes the document once. Pixels
// and linked masks follow their frames; an unlinked mask stays put on the
// canvas, and a group's linked mask moves with the group. False (nothing
// written) for an offset that is not finite or a mask that cannot be
// redrawn.
bool translateLayers(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids, double dx, double dy);
// The layers in `ids` of `layers` moved so, with their masks kept where the
// move asks; nothing for an offset that is not finite or a mask that cannot
// be redrawn. With `deferred`, a group's linked masks are left where they
// are and their mappings appended there (see layersWithFrames).
[[nodiscard]] std::optional<ImageEditorDocumentLayers>
translatedLayers(const ImageEditorViewModel& viewModel, ImageEditorDocumentLayers layers, const std::set<QUuid>& ids,
                 double dx, double dy, std::vector<ImageEditorGroupMaskMapping>* deferred = nullptr);

// The arrow-key nudge of whatever the canvas has in hand: nothing during a
// move drag; an open path-anchor drag is cancelled instead; otherwise the
// selected layers move by (dx, dy) as one move gesture ("layerLocked" when
// they cannot).
void nudgeCanvasObjects(ImageEditorViewModel& viewModel, double dx, double dy);

// How far a move drag has carried the moving layers so far; nothing when no
// move is running or it has not moved. Overlays drawn from the layers'
// frames add it so they follow the preview.
[[nodiscard]] std::optional<QPointF> layerMoveOffset(const ImageEditorViewModel& viewModel);

// "<name> copy", with the name as an argument of the format.
[[nodiscard]] QString layerCopyName(const QString& sourceName);

} // namespace nilt
