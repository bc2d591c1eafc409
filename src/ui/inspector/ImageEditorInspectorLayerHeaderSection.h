#pragma once

#include "ui/inspector/ImageEditorInspectorSectionBody.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;

namespace nilt {

class EditorButtonSurface;
class ImageEditorFigmaSourceSection;
class ImageEditorFigmaVariablesSection;
class ImageEditorInspectorReadGate;
class ImageEditorLayerPropertySlider;
class ImageEditorView;

// The inspector's first section: the layer name field with its Rename
// button, and below it the active layer's blending and mask sliders.
class ImageEditorInspectorLayerHeaderSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorLayerHeaderSection(ImageEditorView& view, QWidget* parent = nullptr);

    void refreshFromViewModel() override;

    [[nodiscard]] QLineEdit* nameField() const { return nameField_; }
    [[nodiscard]] EditorButtonSurface* renameButton() const { return renameButton_; }
    [[nodiscard]] const std::vector<ImageEditorLayerPropertySlider*>& sliders() const { return sliders_; }

private:
    void showDraft();

    ImageEditorView& view_;
    QLineEdit* nameField_;
    EditorButtonSurface* renameButton_;
    std::vector<ImageEditorLayerPropertySlider*> sliders_;
    ImageEditorFigmaVariablesSection* figmaVariables_;
    ImageEditorFigmaSourceSection* figmaSource_;
    // The rows read the selected layers and the name draft alone.
    ImageEditorInspectorReadGate* gate_;
    std::function<bool()> layerReadsChanged_;
    QString shownDraft_;
};

} // namespace nilt
