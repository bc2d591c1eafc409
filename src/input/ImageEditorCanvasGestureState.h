#pragma once

#include "document/ImageEditorTool.h"

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// What the canvas is busy with, read from the window's view state and the
// shared pointer capture record. Hover feedback (outlines, measurements)
// and the start of pans ask these, so they must answer yes for every drag
// that owns the pointer, whichever input path started it.

// A canvas gesture other than panning is under way: a tool drag, a move of
// objects, pixels or the clone source, a selection, pen, crop, guide,
// handle or gradient drag, or a pointer capture by the canvas host.
bool isCanvasGestureActive(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state);

// A gesture, a space-bar pan or a pan gesture (middle button included).
bool isCanvasInteractionInProgress(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state);

// The clone stamp or the healing brush (in source mode) is picking its
// source rather than painting: its set-source mode is on, or Option is held
// over the canvas.
bool isPickingSampledBrushSource(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                                 ImageEditorTool effectiveTool);

} // namespace nilt
