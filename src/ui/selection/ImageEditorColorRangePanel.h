#pragma once

#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QSlider;
class QToolButton;

namespace nilt {

class ImageEditorColorWellControl;
class ImageEditorViewModel;

// The Color Range sheet: the composite to sample from, the selection it
// would make, the include and exclude colours, fuzziness and inversion. It
// keeps no state of its own; every control reads and writes the view model.
class ImageEditorColorRangePanel : public QWidget {
public:
    ImageEditorColorRangePanel(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);

    // Redraws from the view model's colour range state.
    void refresh();

private:
    ImageEditorViewModel& viewModel_;
    QLabel* sourcePreview_;
    QLabel* selectionPreview_;
    ImageEditorColorWellControl* colorWell_;
    std::vector<QToolButton*> modeButtons_;
    QLabel* sampleCount_;
    QHBoxLayout* swatches_;
    QSlider* fuzziness_;
    QLabel* fuzzinessValue_;
    QCheckBox* invert_;
};

// Makes the Color Range and Fill sheets show their panels.
void registerSelectionSheetContents();

} // namespace nilt
