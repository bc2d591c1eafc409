#pragma once

#include "app/NiltUnsavedDocumentActions.h"
#include "editor/ImageEditorViewModel.h"

#include <set>
#include <vector>

namespace nilt::test {

// Stands in for the project file operations: which documents hold unsaved
// work is the test's choice, and a save succeeds or fails as told. Restores
// the process's actions when it goes.
class UnsavedDocumentsStandIn {
public:
    UnsavedDocumentsStandIn() : saved_(NiltUnsavedDocumentActions::shared())
    {
        auto& actions = NiltUnsavedDocumentActions::shared();
        actions.hasUnsavedChanges = [this](const ImageEditorViewModel& viewModel) {
            return dirty.contains(&viewModel);
        };
        // The windows' edited marks ask the answer above too.
        actions.unsavedChangesCheck = nullptr;
        actions.saveProject = [this](ImageEditorViewModel& viewModel, NiltUnsavedDocumentActions::SaveCompletion done) {
            saved.push_back(&viewModel);
            if (saveSucceeds)
                dirty.erase(&viewModel);
            done(saveSucceeds);
        };
    }
    ~UnsavedDocumentsStandIn() { NiltUnsavedDocumentActions::shared() = saved_; }
    UnsavedDocumentsStandIn(const UnsavedDocumentsStandIn&) = delete;
    UnsavedDocumentsStandIn& operator=(const UnsavedDocumentsStandIn&) = delete;

    std::set<const ImageEditorViewModel*> dirty;
    std::vector<const ImageEditorViewModel*> saved;
    bool saveSucceeds = true;

private:
    NiltUnsavedDocumentActions saved_;
};

} // namespace nilt::test
