#pragma once

#include "document/ImageEditorTool.h"

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// What the canvas is busy with, read from the window's view state and the
// shared pointer capture record. Hover feedback (outlines, measurements),
// the start of pans and the keyboard ask these instead of testing gesture
// fields themselves, so they answer yes for every drag that owns the
// pointer, whichever input path started it.

// The tool a canvas press uses: the active canvas tool, or the eraser while
// the stylus's eraser end is near and the tools tab is shown.
[[nodiscard]] ImageEditorTool effectiveCanvasTool(const ImageEditorViewModel& viewModel,
                                                  const ImageEditorViewState& state);

// A canvas gesture other than panning is under way: a pointer capture, a
// layer, pixel, object or slice move, a box selection, a transform handle,
// crop handle, guide, path anchor, pen, shape gradient or gradient overlay
// drag, or a colour sampler drag. A pending crop rectangle, a marquee start
// left over without a press and a pen path built between presses do not
// count: they must not hold off the space-bar pan.
[[nodiscard]] bool isCanvasGestureInProgress(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state);
// The name older callers use for the same question.
[[nodiscard]] inline bool isCanvasGestureActive(const ImageEditorViewModel& viewModel,
                                                const ImageEditorViewState& state)
{
    return isCanvasGestureInProgress(viewModel, state);
}

// A gesture, a space-bar pan or a pan drag (middle button included).
[[nodiscard]] bool isCanvasInteractionInProgress(const ImageEditorViewModel& viewModel,
                                                 const ImageEditorViewState& state);

// The clone stamp or the healing brush (in source mode) is picking its
// source rather than painting: its set-source mode is on, or Option is held
// over the canvas.
[[nodiscard]] bool isPickingSampledBrushSource(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                                               ImageEditorTool effectiveTool);

} // namespace nilt
