#pragma once

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace nilt {

class ImageEditorLayerFilterBar;
class ImageEditorLayerPropertySlider;
class ImageEditorView;

// The collapsible blend mode, opacity, fill, blend-if and mask controls at
// the foot of the Layers tab, with the panel's filter bar. Every value and
// enablement is read from the view model on each refresh; one slider drag
// is one undo step.
class ImageEditorLayerAdvancedControls : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorLayerAdvancedControls(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Brings the controls in step with the view model and the panel state.
    void refresh();

    [[nodiscard]] QPushButton* header() const { return header_; }
    [[nodiscard]] QScrollArea* viewport() const { return viewport_; }
    // The controls inside the viewport exist once it has first opened; until
    // then the picker and the filter bar are null and there are no sliders.
    [[nodiscard]] QComboBox* blendModePicker() const { return blendMode_; }
    [[nodiscard]] const std::vector<ImageEditorLayerPropertySlider*>& sliders() const { return sliders_; }
    [[nodiscard]] ImageEditorLayerFilterBar* filterBar() const { return filterBar_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void makeContent();
    void refreshBlendModes();

    ImageEditorView& editorView_;
    QPushButton* header_;
    QLabel* chevron_;
    QScrollArea* viewport_;
    QComboBox* blendMode_ = nullptr;
    QLabel* opacityValue_ = nullptr;
    QLabel* fillValue_ = nullptr;
    QLabel* sourceRange_ = nullptr;
    QLabel* underlyingRange_ = nullptr;
    QLabel* densityValue_ = nullptr;
    QLabel* featherValue_ = nullptr;
    QWidget* maskControls_ = nullptr;
    std::vector<ImageEditorLayerPropertySlider*> sliders_;
    ImageEditorLayerFilterBar* filterBar_ = nullptr;
};

} // namespace nilt
