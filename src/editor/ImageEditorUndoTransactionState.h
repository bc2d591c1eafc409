#pragma once

#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorNiltThemeUndoState.h"

#include <optional>
#include <vector>

namespace nilt {

// The redo history a transform gesture parked when it recorded its step, so
// that a gesture that ends without a change can give it back.
struct ImageEditorTransformRedoSnapshot {
    std::vector<ImageEditorRetainedDocument> documents;
    std::vector<ImageEditorNiltThemeUndoState> themes;
};

// The theme states that run beside the undo and redo document stacks, one
// per document, and the redo history parked by an open transform gesture
// (present exactly while one is open).
struct ImageEditorUndoTransactionState {
    std::vector<ImageEditorNiltThemeUndoState> undoThemes;
    std::vector<ImageEditorNiltThemeUndoState> redoThemes;
    std::optional<ImageEditorTransformRedoSnapshot> transformRedo;
};

} // namespace nilt
