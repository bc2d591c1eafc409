#pragma once

namespace nilt {

class ImageEditorCanvasView;
class ImageEditorView;

// TEMPORARY: the presses the pointer capture takes (painting, text, shapes,
// marquee and gradient drags) have no handlers of their own yet; until they
// do, this hands their samples to the canvas drag handlers, which read the
// same tools the same way. Hooks already set stay and run first. Remove it
// once the capture's press and release handlers are in.
void bridgeCapturedPressesToCanvasDragHandlers(ImageEditorCanvasView& canvas, ImageEditorView& view);

} // namespace nilt
