#pragma once

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorUndoTransactionState.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// One edit of the document as a whole: opening it finishes the live edits
// and records the undo step; commit writes the edited document, appends the
// history entry and sets the status. An edit left without commit (a failure,
// an early return, a throw) takes its undo step back, gives the redo history
// back and restores the document it began from, so no step is ever half
// recorded:
//
//     ImageEditorEdit edit(viewModel);
//     edit.document().layers.edit(i).name = name;
//     edit.commit(historyTitle, statusText);
//
// The view model's own document may be written during the edit too (where
// the rest of the edit reads it back); the restore covers those writes.
class ImageEditorEdit {
public:
    explicit ImageEditorEdit(ImageEditorViewModel& viewModel);
    ~ImageEditorEdit();
    ImageEditorEdit(const ImageEditorEdit&) = delete;
    ImageEditorEdit& operator=(const ImageEditorEdit&) = delete;

    // The document as this edit leaves it: the view model's, copied on first
    // use, written back by commit.
    [[nodiscard]] ImageEditorDocument& document();
    // The same with `layers` for its layers, a list planned from the view
    // model's (a group made, layers deleted): on first use only the rest of
    // the document is copied, since a large stack's list copied only to be
    // replaced cost a count taken and let go on every layer.
    [[nodiscard]] ImageEditorDocument& documentWithLayers(ImageEditorDocumentLayers layers);
    // Writes the edited document to the view model before the commit, for
    // the rest of the edit to read back there (a selection that reloads the
    // controls, a composite to check); the step stays open and is still
    // taken back with the document when the edit ends without its commit.
    void publish();
    // Lands the edit; the status stays the ready text the history entry
    // leaves when none is given.
    void commit(const QString& historyTitle);
    void commit(const QString& historyTitle, const QString& statusText);
    // Lands an edit of the history list itself (a truncation), which adds
    // no entry to it: the undo step and the status alone.
    void commitWithoutEntry(const QString& statusText);

private:
    // A later document() starts from what this wrote.
    void writeDocument();
    void rollBack();

    ImageEditorViewModel& viewModel_;
    std::optional<ImageEditorDocument> edited_;
    ImageEditorGestureStep step_;
    std::uint64_t documentWrites_ = 0;
    bool committed_ = false;
};

// Commits an edit of `count` layers under the history title for one layer or,
// from two up, for several; several also show `severalStatusKey` with the
// count.
void commitLayerCountEdit(ImageEditorEdit& edit, std::size_t count, const QString& oneTitleKey,
                          const QString& severalTitleKey, const QString& severalStatusKey);

} // namespace nilt
