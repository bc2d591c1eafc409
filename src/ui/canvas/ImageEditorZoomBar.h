#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace nilt {

class EditorButtonSurface;
class ImageEditorCropOptionsBar;
class ImageEditorView;

// The 42-point row over the top of the canvas column: the document's name,
// the crop options while a crop is pending, and the zoom controls (zoom out,
// a logarithmic slider from 8 % to 800 %, the percent, zoom in and fit).
// None of its zoom controls takes keyboard focus.
class ImageEditorZoomBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 42;
    // The slider's steps between its ends.
    static constexpr int sliderSteps = 1000;

    explicit ImageEditorZoomBar(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Re-reads the view model and the view state.
    void sync();

    [[nodiscard]] QWidget* documentNameLabel() const;
    // The document name as the label draws it at its current width.
    [[nodiscard]] QString shownDocumentName() const;
    [[nodiscard]] QWidget* cropOptionsContainer() const { return cropContainer_; }
    [[nodiscard]] ImageEditorCropOptionsBar* cropOptionsBar() const { return cropBar_; }
    [[nodiscard]] QSlider* slider() const { return slider_; }
    [[nodiscard]] QLabel* percentLabel() const { return percentLabel_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class NameLabel;

    // A pending crop's fields stay whole in a narrow view: the zoom slider,
    // the percentage, the zoom buttons and the document's name give way to
    // them, in that order.
    void fitRow();

    ImageEditorView& editorView_;
    NameLabel* nameLabel_ = nullptr;
    QWidget* cropContainer_ = nullptr;
    ImageEditorCropOptionsBar* cropBar_ = nullptr;
    EditorButtonSurface* zoomOutButton_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* percentLabel_ = nullptr;
    EditorButtonSurface* zoomInButton_ = nullptr;
    EditorButtonSurface* fitButton_ = nullptr;
};

} // namespace nilt
