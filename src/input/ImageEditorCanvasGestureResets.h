#pragma once

#include "document/ImageEditorTool.h"
#include "editor/components/NiltLeftSidebarTab.h"

namespace nilt {

struct ImageEditorViewState;

// The resets of the canvas gesture state, each a fixed list of fields put
// back to rest. The view adds what needs more than the state (commits,
// view-model cancels, the cursor); keeping the lists here lets a test check
// that nothing a drag latched survives its end.
namespace ImageEditorCanvasGestureResets {

// The pen's Option-drag anchor conversion, forgotten.
void resetPenAnchorConversionGesture(ImageEditorViewState& state);
// The gesture flags a new pointer sequence starts from: no box drag, the
// pen's sequence flag as given, no resolved path gesture or pending pen
// action, and, when `clearsPathAnchorCancel`, no cancelled anchor drag.
// Answers whether any field changed, so a press that finds them at rest
// (every brush stroke) need not announce a change.
bool beginPointerSequence(ImageEditorViewState& state, bool isPen, bool clearsPathAnchorCancel);
// A running anchor conversion, forgotten, with its anchor drag marked
// cancelled.
void cancelPenAnchorConversionGesture(ImageEditorViewState& state);
// The patch tool's drag and its preview.
void clearPatchGesture(ImageEditorViewState& state);
// The temporary eyedropper and a stroke's eraser and pressure latches.
void clearStrokeLatches(ImageEditorViewState& state);
// A colour sampler move or removal, forgotten.
void clearColorSamplerDrag(ImageEditorViewState& state);
// The pending crop rectangle and its handle drag.
void clearCropInteraction(ImageEditorViewState& state);

// Ends every canvas drag, after the tool's commit: strokes, samplers,
// drag geometry, patch, pan and move latches, path and pen flags, the
// resize handle. A pending crop and the pointer's own fields stay.
void applyCommonReset(ImageEditorViewState& state);
// Ends a press the pointer capture took, released or cancelled: the
// primary tool's stroke and drag fields.
void applyPrimaryPointerRelease(ImageEditorViewState& state);

// The state part of a tool change: a pending crop survives only the crop
// tool, a colour sampler drag only the colour sampler.
void resetForCanvasToolChange(ImageEditorViewState& state, ImageEditorTool newTool);
// The state part of a left sidebar tab change; the components tab also
// drops the crop and colour sampler gestures.
void resetForLeftSidebarTabChange(ImageEditorViewState& state, NiltLeftSidebarTab newTab);

} // namespace ImageEditorCanvasGestureResets

} // namespace nilt
