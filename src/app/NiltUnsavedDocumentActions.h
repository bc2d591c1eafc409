#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The three things the shell does with a document that may hold unsaved
// work: ask whether it does, save it, and ask the user about it. The shell's
// coordinators reach them only through here, so the project file operations
// and the widgets stay out of the core's decisions and tests can stand in
// for either.
struct NiltUnsavedDocumentActions {
    using SaveCompletion = std::function<void(bool written)>;
    using ConfirmationCompletion = std::function<void(bool proceed)>;

    // Whether the document differs from its saved baseline.
    std::function<bool(const ImageEditorViewModel&)> hasUnsavedChanges;
    // The same question about the document as it is now, to be answered
    // later on a worker (the window's edited mark asks it after every burst
    // of edits); nothing when an edit since took back what it read, to be
    // asked again. Empty: the window asks hasUnsavedChanges in place.
    std::function<std::function<std::optional<bool>()>(const ImageEditorViewModel&)> unsavedChangesCheck;
    // Commits what the user typed but has not yet committed (an open text
    // edit on the canvas, a panel field still being typed in) the way
    // clicking away from it would, so it reaches the document. Empty or a
    // no-op without widgets.
    std::function<void(ImageEditorViewModel&)> commitOpenEdits;
    // Saves the project (showing the save panel when it has no file yet) and
    // tells whether it was written; a cancelled panel counts as not written.
    std::function<void(ImageEditorViewModel&, SaveCompletion)> saveProject;
    // The Save / Don't Save / Cancel question on a window, titled by
    // `titleKey`; Save answers only after the save, with its outcome.
    std::function<void(QObject* window, ImageEditorViewModel&, const QString& titleKey, ConfirmationCompletion)>
        presentConfirmation;

    // Whether closing, quitting or replacing would lose work: the open edits
    // are committed first, so typed text counts as unsaved work and is in
    // the document a Save writes.
    [[nodiscard]] bool commitOpenEditsAndHasUnsavedChanges(ImageEditorViewModel& viewModel) const;

    // The process's actions. Until the widgets install the question, it
    // answers "don't proceed", so nothing is ever lost for want of a window.
    static NiltUnsavedDocumentActions& shared();
    static NiltUnsavedDocumentActions defaults();
};

} // namespace nilt
