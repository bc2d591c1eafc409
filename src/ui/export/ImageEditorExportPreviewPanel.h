#pragma once

#include "export/ImageEditorPreviewInteraction.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace nilt {

class ImageEditorViewModel;
class ImageEditorPreviewImageStage;

// The export preview sheet: the canvas image over a backdrop at a zoom,
// the colour under the pointer, up to four pinned samples and the
// measurement between two of them.
class ImageEditorExportPreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorExportPreviewPanel(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);

    [[nodiscard]] ImageEditorPreviewInteraction& interaction() { return interaction_; }
    [[nodiscard]] ImageEditorPreviewImageStage* stage() const { return stage_; }
    // Redraws everything from the view model and the panel's state.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildPinnedSamples();

    ImageEditorViewModel& viewModel_;
    ImageEditorPreviewInteraction interaction_;
    QButtonGroup* backdrops_ = nullptr;
    QButtonGroup* zooms_ = nullptr;
    QScrollArea* imageArea_ = nullptr;
    ImageEditorPreviewImageStage* stage_ = nullptr;
    QLabel* dimensions_ = nullptr;
    QComboBox* sampleSize_ = nullptr;
    QComboBox* readoutMode_ = nullptr;
    QLabel* swatch_ = nullptr;
    QLabel* readout_ = nullptr;
    QLabel* pinIcon_ = nullptr;
    QToolButton* copyLatest_ = nullptr;
    QToolButton* clearPinned_ = nullptr;
    QWidget* pinnedDivider_ = nullptr;
    QWidget* pinnedSection_ = nullptr;
    QVBoxLayout* pinnedLayout_ = nullptr;
    std::optional<ImageEditorPreviewZoomMode> lastZoom_;
    QString pinnedSignature_;
};

} // namespace nilt
