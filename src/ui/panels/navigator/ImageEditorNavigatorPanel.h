#pragma once

#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace nilt {

class ImageEditorHistogramSection;
class ImageEditorNavigatorPreview;
class ImageEditorView;

// The navigator section: the preview, the histogram, the Info lines and the
// colour sampler controls with one line per sampler.
class ImageEditorNavigatorPanel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorNavigatorPanel(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Reads every line again; the histogram comes from the caches.
    void refresh();
    // Only the line that follows the pointer, for a move to another pixel.
    void refreshPointerReadout();

private:
    ImageEditorView& editorView_;
    ImageEditorNavigatorPreview* preview_;
    ImageEditorHistogramSection* histogram_;
    std::vector<QLabel*> infoLines_;
    std::vector<QToolButton*> modeButtons_;
    std::vector<QToolButton*> sourceButtons_;
    std::vector<QToolButton*> sizeButtons_;
    QToolButton* clearButton_;
    QCheckBox* ignoresAdjustments_;
    QVBoxLayout* samplerLines_;
    QLabel* noSamplers_;
};

} // namespace nilt
