#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QMenu;

namespace nilt {

class EditorButtonSurface;
class ImageEditorView;
class ImageEditorViewModel;

// The row of layer command buttons below the search row, with its more menu.
// Up and down step over the layers the panel lists at the moment of the
// click; every other command acts on the selection alone.
class ImageEditorLayerActionBar : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorLayerActionBar(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Brings the controls in step with the view model and the panel state.
    void refresh();

    // The button of a command, found by its tooltip key.
    [[nodiscard]] EditorButtonSurface* button(const QString& tooltipKey) const;
    [[nodiscard]] EditorButtonSurface* moreButton() const { return moreButton_; }
    // The more menu, filled afresh each time the more button opens it.
    [[nodiscard]] QMenu* moreMenu() const { return moreMenu_; }

private:
    void presentImportPanel();

    struct Command {
        EditorButtonSurface* button;
        std::function<bool()> enabled;
    };

    ImageEditorView& editorView_;
    std::vector<Command> commands_;
    EditorButtonSurface* moreButton_;
    QMenu* moreMenu_;
};

} // namespace nilt
