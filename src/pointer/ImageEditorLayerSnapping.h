#pragma once

#include "pointer/ImageEditorObjectDragAxis.h"
#include "styles/ImageEditorLayerResizeHandle.h"

#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <optional>
#include <set>

namespace nilt {

class ImageEditorViewModel;

// Snapping of the move tool's layer drags and handle resizes. Each call
// corrects one drag step and publishes the guides that explain it
// (`activeAlignmentGuides`, `activeSpacingGuides`); a step that cannot snap
// empties them and passes its input through.
//
// The lines and peer boxes are gathered once per drag and reused for every
// step while the document stays as it was, apart from the drag's own
// writes to the layers it moves (which are never candidates).

// `translation` is the whole move since the drag began, in canvas pixels;
// the moving box is the move's start frame shifted by it. Returns the
// corrected translation.
[[nodiscard]] QSizeF snapMoveTranslation(ImageEditorViewModel& viewModel, const std::set<QUuid>& movingLayerIDs,
                                         QSizeF translation);
// `frame` is the box the resize geometry made of the handle and pointer.
// Only the edges the handle moves snap, to lines, never by spacing.
[[nodiscard]] QRectF snapResizeFrame(ImageEditorViewModel& viewModel, ImageEditorLayerResizeHandle handle,
                                     bool suppressSnapping, bool resizesFromCenter, const QRectF& frame);

// The layer move's snapping step. The pointer's own travel is kept apart
// from the snapped position, so the box lets go of a line as soon as the
// pointer leaves its reach. `delta` is this step's pointer travel in canvas
// pixels (zero across a locked axis); the result is the increment to apply
// to the moving layers. With an axis lock, the locked axis never snaps and
// its guides are dropped.
[[nodiscard]] QSizeF snappedLayerMoveStep(ImageEditorViewModel& viewModel,
                                          std::optional<ImageEditorObjectDragAxis> axis, QSizeF delta);
// A move drag begins: the pointer's travel starts again from zero.
void beginLayerMoveSnapping(ImageEditorViewModel& viewModel);
// The drag has just written its own moving or resized layers: the gathered
// lines and peers stay valid, since those layers are never among them.
void keepSnapTargetsAcrossDragWrite(ImageEditorViewModel& viewModel);

} // namespace nilt
