#pragma once

#include "pointer/ImageEditorMoveToolHitTesting.h"

#include <QPointF>
#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// What the move tool's presses, clicks, double clicks, layer chooser,
// select-all, delete and Escape do to the layer selection. Points are
// document points. A false result means nothing changed and the caller may
// try something else. Selection changes record no history; every pick goes
// through selectLayer, so `extend` toggles the picked layer in the selection.

// Whether a press may become an object move (before any selection change).
[[nodiscard]] bool canStartObjectMove(const ImageEditorViewModel& viewModel, QPointF point);
// Picks what the move drag will move, when the press has travelled far
// enough to start one; false when the move may not proceed.
bool prepareObjectMoveSelection(ImageEditorViewModel& viewModel, QPointF point);
// The Option-drag duplicate: as above, then whether the selection can move.
bool prepareDuplicateMoveAtPoint(ImageEditorViewModel& viewModel, QPointF point);

bool selectCanvasObjectForMove(ImageEditorViewModel& viewModel, QPointF point);
bool selectCanvasObjectAtPoint(ImageEditorViewModel& viewModel, bool extend, QPointF point);
bool selectAutoSelectTargetAtPoint(ImageEditorViewModel& viewModel, bool extend, QPointF point);
bool selectNonComponentLayerAtPoint(ImageEditorViewModel& viewModel, bool extend, QPointF point);
// A click that did not become a drag (extend: Shift held).
bool clickSelectObject(ImageEditorViewModel& viewModel, bool extend, QPointF point);
// The pick at the start of a move drag; a press on the selected layer's own
// content inside a group keeps it.
bool selectObjectForDrag(ImageEditorViewModel& viewModel, QPointF point);
// The same without that exception: the press always picks again.
bool selectObjectAtPoint(ImageEditorViewModel& viewModel, QPointF point);

// Selects the top layer under the point itself (no auto-select target);
// `extend` grows the selection as a range from the anchor.
bool autoSelectLayerAtPoint(ImageEditorViewModel& viewModel, bool extend, QPointF point);
// Selects the text layer textLayerIndexAtPoint finds; the status is left
// alone.
bool selectTextLayerAtPoint(ImageEditorViewModel& viewModel, const std::optional<QUuid>& excludedLayerID, QPointF point,
                            double tolerance = 4);

// A chooser entry picked: refused for a layer gone or hidden since the menu
// opened.
bool selectCanvasLayerChoice(ImageEditorViewModel& viewModel, const QUuid& id);

[[nodiscard]] bool canSelectAllObjects(const ImageEditorViewModel& viewModel);
bool selectAllObjects(ImageEditorViewModel& viewModel);

// The selected component group may be deleted: no layer drag is running and
// the layer delete would accept the selection.
[[nodiscard]] bool canDeleteSelectedCanvasObject(const ImageEditorViewModel& viewModel);
bool deleteSelectedCanvasObject(ImageEditorViewModel& viewModel);

// Escape's two steps: out of a selected component (components tab), then
// out of a layer to its group (tools tab, one layer selected).
bool deselectCanvasObjectOnEscape(ImageEditorViewModel& viewModel);
bool selectParentGroupOnEscape(ImageEditorViewModel& viewModel);

// Selects the double-click target and reports the selection count.
std::optional<ImageEditorMoveToolDoubleClickTarget>
selectMoveToolDoubleClickTarget(ImageEditorViewModel& viewModel, QPointF point, double tolerance = 4);

// Return on a selected group: its front-most visible direct child becomes
// the selection (tools tab, exactly one layer selected, and it is a group).
[[nodiscard]] bool canEnterSelectedGroup(const ImageEditorViewModel& viewModel);
bool enterSelectedGroup(ImageEditorViewModel& viewModel);

} // namespace nilt
