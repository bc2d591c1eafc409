#pragma once

#include <QWidget>

#include <memory>

namespace nilt {

class ImageEditorViewModel;
class NiltDocumentCloseGuardCoordinator;

// An invisible, zero-size child of the workspace that binds the close guard
// to whichever top-level window it ends up in, and lets go when it leaves.
// It never takes a click.
class NiltDocumentCloseGuard : public QWidget {
    Q_OBJECT
public:
    explicit NiltDocumentCloseGuard(std::shared_ptr<ImageEditorViewModel> viewModel, QWidget* parent = nullptr);
    ~NiltDocumentCloseGuard() override;

    [[nodiscard]] NiltDocumentCloseGuardCoordinator& coordinator() const { return *coordinator_; }
    void setViewModel(std::shared_ptr<ImageEditorViewModel> viewModel);
    // Binds to the current top-level window (none while the guard has no parent).
    void attachToCurrentWindow();

protected:
    bool event(QEvent* event) override;

private:
    NiltDocumentCloseGuardCoordinator* coordinator_;
};

} // namespace nilt
