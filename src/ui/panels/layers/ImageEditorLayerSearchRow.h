#pragma once

#include <QWidget>

namespace nilt {

class ImageEditorView;

// The search row of the Layers tab: the search field, its symbol and clear button, and the kind, label, state and attribute filters.
class ImageEditorLayerSearchRow : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorLayerSearchRow(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Brings the controls in step with the view model and the panel state.
    void refresh();

private:
    ImageEditorView& editorView_;
};

} // namespace nilt
