#pragma once

#include "document/ImageEditorTool.h"

#include <QLocale>
#include <Qt>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// What the root view's keyboard hooks and change handlers do to the
// window's view state and editor. The view forwards to these; they hold no
// state and touch nothing but their arguments.
namespace ImageEditorWorkspaceHooks {

// --- keyboard monitor hooks (each answers whether the key was used) ------
// Crops to the pending box (the crop itself cuts it to the canvas) and ends
// the crop interaction. Not used without a pending box.
bool confirmPendingCrop(ImageEditorViewState& state, ImageEditorViewModel& viewModel);
// Drops the pending box; the crop tool stays selected.
bool cancelPendingCrop(ImageEditorViewState& state);
bool finishPendingPenPath(ImageEditorViewState& state, ImageEditorViewModel& viewModel);
bool enterSelectedGroup(const ImageEditorViewState& state, ImageEditorViewModel& viewModel);
bool deleteSelectedHistory(const ImageEditorViewState& state, ImageEditorViewModel& viewModel);
[[nodiscard]] bool canBeginSpacebarPanning(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state);
// The flags the canvas keeps: Shift and Option (Alt); Caps Lock travels
// beside them in the view state. Command (Ctrl), Control (Meta) and the
// keypad and group bits are dropped.
[[nodiscard]] Qt::KeyboardModifiers canvasModifierFlags(Qt::KeyboardModifiers flags);

// Each cancels its kind of on-canvas Gradient Overlay drag, remembering
// where it started so the rest of that drag is ignored; false when none
// runs.
bool cancelGradientOverlayMidpointDrag(ImageEditorViewState& state, ImageEditorViewModel& viewModel);
bool cancelGradientOverlayStopDrag(ImageEditorViewState& state, ImageEditorViewModel& viewModel);
bool cancelGradientOverlayAxisDrag(ImageEditorViewState& state, ImageEditorViewModel& viewModel);
bool cancelGradientOverlayCenterDrag(ImageEditorViewState& state, ImageEditorViewModel& viewModel);
// All four, always all of them; true when any cancelled.
bool cancelGradientOverlayDrags(ImageEditorViewState& state, ImageEditorViewModel& viewModel);

// The hidden D, X and Option-X keys run only while no layers are dragged,
// no path-anchor move is open and no text input has the focus.
[[nodiscard]] bool canRunHiddenShortcut(const ImageEditorViewModel& viewModel, bool isTextInputFocused);

// --- change handlers ------------------------------------------------------
// The new tool's reset of transient gesture state; a pending crop survives
// only a change to the crop tool, the marquee menu only one to the marquee.
void resetForToolChange(ImageEditorViewState& state, ImageEditorTool newTool);
void endPenAnchorConversionGesture(ImageEditorViewState& state);
// Drafts refilled, the pivot drag ended and reset, the gradient overlay
// handle selection cleared. (Keyboard focus is the view's.)
void handleSelectedLayerIDsChange(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const QLocale& locale);
void handlePathAnchorMoveTransactionChange(ImageEditorViewState& state, bool isTransactionActive);
void handleFilterPanelPresentationRequest(ImageEditorViewState& state);
// A command named a part of the Properties panel: its section opens.
void handlePropertiesRevealRequest(ImageEditorViewState& state);

// --- drafts ----------------------------------------------------------------
// The text properties of the selected layer's component, name to value.
void refreshFigmaComponentPropertyDrafts(ImageEditorViewState& state, const ImageEditorViewModel& viewModel);
// One draft per size constraint field, empty where there is no value.
void refreshFigmaSizeConstraintDrafts(ImageEditorViewState& state, const ImageEditorViewModel& viewModel,
                                      const QLocale& locale);

} // namespace ImageEditorWorkspaceHooks
} // namespace nilt
