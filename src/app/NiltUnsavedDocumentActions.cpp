/*
 * Fills the table of callbacks through which the shell checks, saves and asks about a document.
 * defaults() connects the checks and the save to the project functions and leaves commitOpenEdits
 * empty, while shared() keeps one changeable copy of that table.
 */
#include "app/NiltUnsavedDocumentActions.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "editor/ImageEditorViewModel.h"
#include "project/ImageEditorProjectUnsavedChanges.h"

namespace nilt {

NiltUnsavedDocumentActions NiltUnsavedDocumentActions::defaults()
{
    NiltUnsavedDocumentActions actions;
    actions.hasUnsavedChanges = [](const ImageEditorViewModel& viewModel) {
        // Qualified because the bare name would find this struct's own member instead of the free
        // function.
        return nilt::hasUnsavedChanges(viewModel);
    };
    actions.unsavedChangesCheck = [](const ImageEditorViewModel& viewModel) {
        return nilt::unsavedChangesCheck(viewModel);
    };
    actions.saveProject = [](ImageEditorViewModel& viewModel, SaveCompletion completion) {
        nilt::saveProject(viewModel, [completion](bool written) {
            if (completion)
                completion(written);
        });
    };
    actions.presentConfirmation = [](QObject*, ImageEditorViewModel&, const QString&,
                                     ConfirmationCompletion completion) {
        if (completion)
            completion(false);
    };
    return actions;
}

bool NiltUnsavedDocumentActions::commitOpenEditsAndHasUnsavedChanges(ImageEditorViewModel& viewModel) const
{
    if (commitOpenEdits)
        commitOpenEdits(viewModel);
    // With no hasUnsavedChanges installed the answer is false, though the commit above has still
    // run.
    return hasUnsavedChanges && hasUnsavedChanges(viewModel);
}

NiltUnsavedDocumentActions& NiltUnsavedDocumentActions::shared()
{
    static NiltUnsavedDocumentActions actions = defaults();
    return actions;
}

} // namespace nilt
