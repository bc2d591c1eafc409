#pragma once

#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace nilt {

class ImageEditorCanvasView;
class ImageEditorComponentLibraryModeBar;
class ImageEditorLeftSidebarContent;
class ImageEditorMarqueeShapeMenu;
class ImageEditorRightDockColumn;
class ImageEditorStatusReadouts;
class ImageEditorToolOptionsContent;
class ImageEditorView;

// The areas of an editor window, top to bottom: the top bar, the options
// bar, the main row (left sidebar, canvas column, right dock) with the
// marquee shape menu floating over it, and the status bar. Which areas show
// is decided again on every refresh from the editor and view state.
class ImageEditorRootLayout : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorRootLayout(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();

    [[nodiscard]] QWidget* topBar() const { return topBar_; }
    [[nodiscard]] QWidget* optionsBar() const { return optionsBar_; }
    [[nodiscard]] QWidget* optionsBarDivider() const { return optionsBarDivider_; }
    [[nodiscard]] QWidget* mainRow() const { return mainRow_; }
    [[nodiscard]] QWidget* leftSidebar() const { return leftSidebar_; }
    // The options bar's tool content and the sidebar's tabs, for tests.
    [[nodiscard]] ImageEditorToolOptionsContent* toolOptions() const { return toolOptions_; }
    [[nodiscard]] ImageEditorComponentLibraryModeBar* componentLibraryModeBar() const
    {
        return componentLibraryModeBar_;
    }
    [[nodiscard]] ImageEditorLeftSidebarContent* leftSidebarContent() const { return leftSidebarContent_; }
    [[nodiscard]] QWidget* leftSidebarDivider() const { return leftSidebarDivider_; }
    [[nodiscard]] QWidget* canvasColumn() const { return canvasColumn_; }
    [[nodiscard]] ImageEditorCanvasView* canvasView() const { return canvasView_; }
    // Null until the dock is first shown.
    [[nodiscard]] QScrollArea* rightDock() const { return rightDock_; }
    [[nodiscard]] ImageEditorRightDockColumn* rightDockColumn() const { return rightDockColumn_; }
    [[nodiscard]] QWidget* rightDockDivider() const { return rightDockDivider_; }
    [[nodiscard]] QWidget* statusBar() const { return statusBar_; }
    [[nodiscard]] ImageEditorStatusReadouts* statusReadouts() const { return statusReadouts_; }
    [[nodiscard]] ImageEditorMarqueeShapeMenu* marqueeShapeMenu() const { return marqueeShapeMenu_; }

private:
    void mountRightDock();
    void placeMarqueeShapeMenu();

    ImageEditorView& editorView_;
    QWidget* topBar_;
    QWidget* optionsBar_;
    ImageEditorToolOptionsContent* toolOptions_;
    ImageEditorComponentLibraryModeBar* componentLibraryModeBar_;
    QWidget* optionsBarDivider_;
    QWidget* mainRow_;
    QHBoxLayout* mainRowLayout_;
    QWidget* leftSidebar_;
    ImageEditorLeftSidebarContent* leftSidebarContent_;
    QWidget* leftSidebarDivider_;
    QWidget* canvasColumn_;
    ImageEditorCanvasView* canvasView_;
    QWidget* rightDockDivider_;
    QScrollArea* rightDock_ = nullptr;
    // Built, and to be read and shown on the turns after.
    bool isRightDockComingIn_ = false;
    bool isRightDockUnread_ = false;
    ImageEditorRightDockColumn* rightDockColumn_ = nullptr;
    QWidget* statusBar_;
    ImageEditorStatusReadouts* statusReadouts_;
    ImageEditorMarqueeShapeMenu* marqueeShapeMenu_;
};

} // namespace nilt
