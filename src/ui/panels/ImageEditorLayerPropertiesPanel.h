#pragma once

#include <QWidget>

#include <vector>

class QDoubleSpinBox;
class QLabel;
class QToolButton;

namespace nilt {

class ImageEditorLayerPropertySlider;
class ImageEditorView;

// The active layer's blending sliders and the transform fields (X, Y, W, H
// with the aspect lock) with the info line of the selected objects, in the
// properties section of the right dock.
class ImageEditorLayerPropertiesPanel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorLayerPropertiesPanel(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Reads every shown value again; a slider being dragged keeps its knob.
    void refresh();

    [[nodiscard]] const std::vector<ImageEditorLayerPropertySlider*>& sliders() const { return sliders_; }
    [[nodiscard]] bool isAspectRatioLocked() const { return isAspectRatioLocked_; }

private:
    enum Field { x, y, width, height };
    void applyField(Field field, double value);

    ImageEditorView& editorView_;
    std::vector<ImageEditorLayerPropertySlider*> sliders_;
    QToolButton* aspectLock_;
    QDoubleSpinBox* fields_[4];
    QLabel* info_;
    // Lives with the window: not stored in the document or the preferences.
    bool isAspectRatioLocked_ = false;
};

} // namespace nilt
