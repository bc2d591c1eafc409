#pragma once

#include <QPointer>
#include <QWidget>

#include <map>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;

namespace nilt {

class ImageEditorViewModel;

// The export sheet: every option of the window's export settings, written
// straight back into them, and the buttons that start the save flows. It
// keeps no state of its own and follows every published change.
class ImageEditorExportPanel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorExportPanel(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();

private:
    QWidget* row(const QString& titleKey, QWidget* content, QLabel** label = nullptr);

    ImageEditorViewModel& viewModel_;
    QComboBox* format_ = nullptr;
    QButtonGroup* scopes_ = nullptr;
    QWidget* sliceRow_ = nullptr;
    QComboBox* slice_ = nullptr;
    QWidget* conflictRow_ = nullptr;
    QComboBox* conflict_ = nullptr;
    QComboBox* naming_ = nullptr;
    QWidget* scaleRow_ = nullptr;
    QLabel* scaleLabel_ = nullptr;
    QDoubleSpinBox* scale_ = nullptr;
    QWidget* batchRow_ = nullptr;
    std::map<double, QCheckBox*> batch_;
    QWidget* qualityRow_ = nullptr;
    QSlider* quality_ = nullptr;
    QLabel* qualityValue_ = nullptr;
    QLabel* outputSize_ = nullptr;
    QPushButton* selectedSlicePresets_ = nullptr;
    QPushButton* allSlices_ = nullptr;
    bool refreshing_ = false;
};

// Registers the export and preview sheets' contents and the window layer's
// export panels (file dialogs, page setup, print).
void registerExportSheetContents();

} // namespace nilt
