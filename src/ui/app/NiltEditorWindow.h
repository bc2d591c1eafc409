#pragma once

#include <QMainWindow>

class QMenu;

namespace nilt {

class ImageEditorViewModel;
class NiltEditorWorkspaceView;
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

    [[nodiscard]] NiltEditorWorkspaceView& workspace() const { return *workspace_; }
    [[nodiscard]] ImageEditorViewModel& viewModel() const;

private:
    void buildMenus();
    void buildEditMenu();
    // The Layer and Select menus; each command group fills its own share.
    void buildLayerMenu();
    void buildSelectMenu();
    void populateLayerStackItems(QMenu* menu);
    void populateLayerMaskItems(QMenu* menu);
    void populateLayerTransformItems(QMenu* menu);
    void populateSelectLayerItems(QMenu* menu);
    // The pixel selection commands of the Select menu, above the layer ones.
    void populateSelectPixelItems(QMenu* menu);
    // Fill and Stroke of the selection, in the Edit menu.
    void populateEditFillItems(QMenu* menu);
    // The Edit menu's clipboard and content-aware fill items.
    void populateSelectedPixelEditItems(QMenu* menu);
    // The View menu: the canvas aids, the centre guides and the zoom.
    void buildViewMenu();

    NiltEditorWorkspaceView* workspace_;
};

} // namespace nilt
