#pragma once

#include <QWidget>

namespace nilt {

class ImageEditorView;

// The row of layer command buttons below the search row, with its more menu.
class ImageEditorLayerActionBar : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorLayerActionBar(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Brings the controls in step with the view model and the panel state.
    void refresh();

private:
    ImageEditorView& editorView_;
};

} // namespace nilt
