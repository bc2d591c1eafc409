#pragma once

#include <QMainWindow>

#include <memory>

class QMenu;

namespace nilt {

class ImageEditorViewModel;
class NiltEditorWorkspaceView;
class NiltMenuBarAdapter;
class NiltWindowCommandContext;
class UserDefaults;

// One document window of the editor scene ("nilt-editor-window"): its
// content is a workspace with its own view model. Closing the window
// destroys it, its workspace and its document.
class NiltEditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit NiltEditorWindow(QWidget* parent = nullptr);
    // Tests hand in a preference store of their own.
    explicit NiltEditorWindow(UserDefaults& defaults, QWidget* parent = nullptr);
    ~NiltEditorWindow() override;

    [[nodiscard]] NiltEditorWorkspaceView& workspace() const { return *workspace_; }
    [[nodiscard]] ImageEditorViewModel& viewModel() const;
    // The commands of this window's menus and top bar.
    [[nodiscard]] NiltWindowCommandContext& commandContext() const { return *commandContext_; }
    [[nodiscard]] NiltMenuBarAdapter& menuBarAdapter() const { return *menuBarAdapter_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();

    NiltEditorWorkspaceView* workspace_;
    std::unique_ptr<NiltWindowCommandContext> commandContext_;
    NiltMenuBarAdapter* menuBarAdapter_ = nullptr;
};

} // namespace nilt
