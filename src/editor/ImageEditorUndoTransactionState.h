#pragma once

#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorNiltThemeUndoState.h"

#include <cstddef>
#include <vector>

class QString;

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLiveGesture;

// The undo step of an edit that spans several calls (a drag, a slider, a
// scoped edit): recorded when it opens, with the redo history set aside, and
// at its end either kept or taken back with the redo history given back, so
// an edit that changes nothing, fails or is cancelled leaves no step behind.
class ImageEditorGestureStep {
public:
    [[nodiscard]] bool isOpen() const { return open_; }
    // Finishes the other live edits first, so they land as steps of their own.
    void open(ImageEditorViewModel& viewModel);
    // The same for a live gesture, which registers `gesture` with this step
    // to close on a discard: another edit's begin finishes it, a replaced
    // history drops it.
    void open(ImageEditorViewModel& viewModel, const ImageEditorLiveGesture& gesture);
    // The step stays; the redo history set aside is gone.
    void close(ImageEditorViewModel& viewModel);
    // Lands the edit: the step stays and the history entry is appended. An
    // edit that left the window less than its share of memory (see
    // MemoryHeadroom) is refused as short of it instead, the step left open
    // to be taken back.
    void commit(ImageEditorViewModel& viewModel, const QString& historyTitle);
    // The same, writing `edited` with its entry in one write.
    void commit(ImageEditorViewModel& viewModel, const QString& historyTitle, ImageEditorDocument&& edited);
    // Ends a gesture as one history entry or none: a gesture that changed
    // something is committed; one that did not is taken back, the document
    // restored when `restoreUnchanged` (a drag can pass through changes and
    // come back), and the status returns to ready. A commit refused memory
    // takes the step back with its change before the refusal passes on.
    void finish(ImageEditorViewModel& viewModel, bool changed, const QString& historyTitle, bool restoreUnchanged);
    // Takes back the step, with any recorded on top of it, and gives the redo
    // history back; `restoreDocument` also returns the document to the state
    // the step recorded (not needed when it never changed). False, the step
    // left open, when the undo history no longer holds it.
    bool takeBack(ImageEditorViewModel& viewModel, bool restoreDocument);

private:
    // Throws std::bad_alloc unless the window's share is still free.
    static void requireRoomToLand();

    std::vector<ImageEditorRetainedDocument> parkedRedo_;
    std::vector<ImageEditorNiltThemeUndoState> parkedRedoThemes_;
    std::size_t undoDepth_ = 0;
    bool open_ = false;
};

// The theme states that run beside the undo and redo document stacks, one
// per document, and the step of an open transform gesture.
struct ImageEditorUndoTransactionState {
    std::vector<ImageEditorNiltThemeUndoState> undoThemes;
    std::vector<ImageEditorNiltThemeUndoState> redoThemes;
    ImageEditorGestureStep transformStep;
};

} // namespace nilt
