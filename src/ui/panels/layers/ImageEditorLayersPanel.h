#pragma once

#include "selection/ImageEditorLayerPanelTab.h"

#include <QWidget>

#include <map>

class QLabel;
class QStackedWidget;

namespace nilt {

class ImageEditorChannelsPanel;
class ImageEditorLayerCompsPanel;
class ImageEditorLayerActionBar;
class ImageEditorPathsPanel;
class ImageEditorLayerAdvancedControls;
class ImageEditorLayerList;
class ImageEditorLayerPanelTabButton;
class ImageEditorLayerSearchRow;
class ImageEditorView;

// The layers panel of the right dock: a strip of four tabs over the shown
// tab's content, always the same height. The Layers tab stacks the search
// row, the action bar, the selection count, the layer list and the
// advanced controls, 8 points apart; the list takes the height left over.
class ImageEditorLayersPanel : public QWidget {
public:
    static constexpr int panelHeight = 420;

    // Made empty: its dock column refreshes it once it is placed.
    explicit ImageEditorLayersPanel(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Brings every piece in step with the view model and the panel state.
    void refresh();

    [[nodiscard]] ImageEditorLayerList* list() const { return list_; }
    [[nodiscard]] QWidget* tabButton(ImageEditorLayerPanelTab tab) const;
    [[nodiscard]] QLabel* selectionCountLabel() const { return selectionCount_; }
    [[nodiscard]] QWidget* shownTabContent() const;

private:
    template <typename Panel>
    Panel* shownTabPanel(Panel*& panel, ImageEditorLayerPanelTab tab);

    ImageEditorView& editorView_;
    std::map<ImageEditorLayerPanelTab, ImageEditorLayerPanelTabButton*> tabButtons_;
    QStackedWidget* pages_ = nullptr;
    ImageEditorChannelsPanel* channelsPanel_ = nullptr;
    ImageEditorPathsPanel* pathsPanel_ = nullptr;
    ImageEditorLayerCompsPanel* compsPanel_ = nullptr;
    std::map<ImageEditorLayerPanelTab, QWidget*> pageOfTab_;
    ImageEditorLayerSearchRow* searchRow_ = nullptr;
    ImageEditorLayerActionBar* actionBar_ = nullptr;
    QLabel* selectionCount_ = nullptr;
    ImageEditorLayerList* list_ = nullptr;
    ImageEditorLayerAdvancedControls* advancedControls_ = nullptr;
};

} // namespace nilt
