#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <set>

namespace nilt {

class ImageEditorViewModel;

enum class NiltDocumentReplacementRequestResult {
    performed, // the replacement ran at once
    confirmationPresented, // the question is showing; the replacement runs later or never
    blocked, // nothing happened
};

// Asks Save / Don't Save / Cancel before an operation replaces the document
// of a window that holds unsaved work, and runs the replacement only on a
// proceed answer. Main thread only.
class NiltDocumentReplacementCoordinator {
public:
    using WindowProvider = std::function<QObject*(ImageEditorViewModel&)>;
    using ConfirmationPresenter =
        std::function<void(QObject* window, ImageEditorViewModel&, std::function<void(bool proceed)>)>;

    NiltDocumentReplacementCoordinator(WindowProvider windowProvider, ConfirmationPresenter confirmationPresenter);
    ~NiltDocumentReplacementCoordinator();

    // Made on first use with the registry and the shared question
    // ("imageEditor.confirmation.unsavedReplaceTitle").
    static NiltDocumentReplacementCoordinator& shared();

    NiltDocumentReplacementRequestResult requestReplacement(ImageEditorViewModel& viewModel,
                                                            std::function<void()> perform);

    [[nodiscard]] bool isAsking(const ImageEditorViewModel& viewModel) const;

private:
    WindowProvider windowProvider_;
    ConfirmationPresenter confirmationPresenter_;
    // Identities of the view models whose question is showing; never dereferenced.
    std::set<const ImageEditorViewModel*> pendingViewModelIDs_;
    // Lets a late completion find out that the coordinator is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace nilt
