/*
 * Declares a sidebar widget whose children are built once by the constructor and later updated in
 * place by refresh(), which reads the view model and the window's view state. The pointers to the
 * children do not own them: Qt's parent-child tree deletes them with the sidebar. The editor view
 * is held by reference and must outlive the sidebar.
 */
#pragma once

#include "document/ImageEditorTool.h"

#include <QWidget>

#include <optional>

#include <vector>

class QScrollArea;
class QStackedWidget;

namespace nilt {

class EditorButtonSurface;
class ImageEditorColorWellControl;
class ImageEditorQuickMaskOptionsPopover;
class ImageEditorToolRail;
class ImageEditorView;

// The left sidebar: its tab bar, then the tools tab (the tool rail, the
// foreground and background colours, the quick mask controls) or the
// component library.
class ImageEditorLeftSidebarContent : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorLeftSidebarContent(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Call this after a change to the selected tab, tool, colours, quick mask mode or pop-up flag;
    // the sidebar does not watch them itself.
    void refresh();
    [[nodiscard]] ImageEditorToolRail* toolRail() const { return rail_; }
    [[nodiscard]] ImageEditorQuickMaskOptionsPopover* quickMaskOptionsPopover() const { return popover_; }

private:
    QWidget* makeToolsTab();
    QWidget* makeColorWells(QWidget* parent);
    QWidget* makeQuickMaskControls(QWidget* parent);
    void refreshColorWells();

    ImageEditorView& editorView_;
    // A button's position equals the numeric value of its tab.
    std::vector<EditorButtonSurface*> tabButtons_;
    QStackedWidget* pages_ = nullptr;
    ImageEditorToolRail* rail_ = nullptr;
    QScrollArea* railScroll_ = nullptr;
    // The tool that the rail last scrolled to; empty until the first refresh.
    std::optional<ImageEditorTool> lastShownTool_;
    ImageEditorColorWellControl* foregroundWell_ = nullptr;
    ImageEditorColorWellControl* backgroundWell_ = nullptr;
    EditorButtonSurface* quickMaskButton_ = nullptr;
    EditorButtonSurface* quickMaskOptionsButton_ = nullptr;
    ImageEditorQuickMaskOptionsPopover* popover_ = nullptr;
};

} // namespace nilt
