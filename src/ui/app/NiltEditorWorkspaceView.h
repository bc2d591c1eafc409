#pragma once

#include "app/NiltDocumentLoadingPresentation.h"
#include "editor/Published.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QStackedLayout;

namespace nilt {

class ImageEditorView;
class ImageEditorViewModel;
class NiltDocumentCloseGuard;
class NiltDocumentLoadingView;
class UserDefaults;

// The content of every editor window: it owns the window's view model,
// started on the starter document, shows the editor or, while a document is
// being opened from outside, the loading view, and keeps the close guard
// installed behind both. While on screen, its view model is the one that
// receives externally opened documents.
class NiltEditorWorkspaceView : public QWidget {
    Q_OBJECT
public:
    static constexpr int starterWidth = 1440;
    static constexpr int starterHeight = 900;

    explicit NiltEditorWorkspaceView(QWidget* parent = nullptr);
    // Tests hand in a preference store of their own.
    explicit NiltEditorWorkspaceView(UserDefaults& defaults, QWidget* parent = nullptr);
    ~NiltEditorWorkspaceView() override;

    [[nodiscard]] ImageEditorViewModel& viewModel() const { return *viewModel_; }
    [[nodiscard]] const std::shared_ptr<ImageEditorViewModel>& sharedViewModel() const { return viewModel_; }
    [[nodiscard]] NiltDocumentCloseGuard* closeGuard() const { return closeGuard_; }
    // The editor, or null while the loading view shows (the editor waits
    // behind it, hidden, and takes no commands meanwhile).
    [[nodiscard]] ImageEditorView* editorView() const;
    [[nodiscard]] QWidget* loadingView() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showPresentation(const std::optional<NiltDocumentLoadingPresentation>& presentation);

    UserDefaults& defaults_;
    std::shared_ptr<ImageEditorViewModel> viewModel_;
    QStackedLayout* stack_ = nullptr;
    ImageEditorView* editorView_ = nullptr;
    QPointer<NiltDocumentLoadingView> loadingView_;
    NiltDocumentCloseGuard* closeGuard_ = nullptr;
    PublishedSubscription presentationSubscription_;
};

} // namespace nilt
