#pragma once

#include "ui/controls/ImageEditorOptionControls.h"

class QBoxLayout;

namespace nilt {

class ImageEditorView;

// Undo and redo at the trailing end of a bar row: a stretch, then the two
// icon buttons. A click runs the window's undo or redo through the same
// entry as the keys and the Edit menu; a click carries no key event, so the
// once-per-key gate never holds it back.
void addUndoRedoButtons(QBoxLayout& row, QWidget* parent, ImageEditorView& editorView,
                        ImageEditorOptionControlUpdates& updates);

} // namespace nilt
