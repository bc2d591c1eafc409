#pragma once

#include <QWidget>

namespace nilt {

class ImageEditorView;

// The collapsible blend mode, opacity, fill, blend-if and mask controls at the foot of the Layers tab.
class ImageEditorLayerAdvancedControls : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorLayerAdvancedControls(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Brings the controls in step with the view model and the panel state.
    void refresh();

private:
    ImageEditorView& editorView_;
};

} // namespace nilt
