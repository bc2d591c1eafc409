#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace nilt {

class ImageEditorColorWellControl;
class ImageEditorViewModel;

// The Fill sheet: what a selection fill puts into the selection and how it
// blends. Every control is bound to the view model's selection fill
// settings; Fill runs the fill with them and closes the sheet.
class ImageEditorSelectionFillPanel : public QWidget {
public:
    ImageEditorSelectionFillPanel(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();

private:
    ImageEditorViewModel& viewModel_;
    QComboBox* contents_;
    QWidget* customColorRow_;
    ImageEditorColorWellControl* customColor_;
    QWidget* patternControls_;
    QComboBox* patternKind_;
    ImageEditorColorWellControl* patternColor_;
    QSlider* patternOpacity_;
    QLabel* patternOpacityValue_;
    QSlider* patternScale_;
    QLabel* patternScaleValue_;
    QDoubleSpinBox* offsetX_;
    QDoubleSpinBox* offsetY_;
    QCheckBox* alignsWithCanvas_;
    QCheckBox* colorAdaptation_;
    QWidget* historyRow_;
    QLabel* historySource_;
    QComboBox* blendMode_;
    QSlider* opacity_;
    QLabel* opacityValue_;
    QCheckBox* preservesTransparency_;
    QPushButton* fill_;
};

// The column of a selection sheet (Fill, Color Range) with its header row
// added: the bold title at the left; the caller adds the close button.
struct ImageEditorSelectionSheetColumn {
    QVBoxLayout* column;
    QHBoxLayout* header;
};
ImageEditorSelectionSheetColumn selectionSheetColumn(QWidget* sheet, const QString& title);

} // namespace nilt
