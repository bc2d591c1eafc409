#pragma once

namespace nilt {

class ImageEditorView;

// A text control (size, style, spacing...) was changed by the user: the
// selected text layers take it at once, one undo step, as Update Text would.
// Not while the canvas edits a text in place: that edit reads the controls
// live and commits them when it ends. Nothing without a selected text layer.
void applyTextControlsToSelection(ImageEditorView& view);

} // namespace nilt
