#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QMenu;

namespace nilt {

class EditorButtonSurface;
class ImageEditorView;

// The kind, state and attribute filter buttons of the layers panel and its
// label filter menu. One case of each group is always chosen; choosing
// `all` removes that filter. The advanced controls show the bar; closing
// them leaves the chosen filters in force.
class ImageEditorLayerFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorLayerFilterBar(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();

    [[nodiscard]] EditorButtonSurface* labelFilterButton() const { return labelButton_; }
    // The label filter's items, filled each time the menu opens.
    [[nodiscard]] QMenu* labelFilterMenu() const { return labelMenu_; }

private:
    void populateLabelMenu();

    struct FilterButton {
        EditorButtonSurface* button;
        std::function<bool()> isSelected;
    };

    ImageEditorView& editorView_;
    std::vector<FilterButton> buttons_;
    EditorButtonSurface* labelButton_;
    QMenu* labelMenu_;
};

} // namespace nilt
