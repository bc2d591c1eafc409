#pragma once

#include "ui/inspector/sections/ImageEditorInspectorSectionContent.h"

#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace nilt {

class EditorButtonSurface;
class ImageEditorInspectorValueStepper;
class ImageEditorView;

// The document size block with the guides block below it: image and canvas
// target sizes stepped in the view model and applied by their buttons, the
// canvas anchor, the view aids' check boxes, the centre guide buttons and
// the guide count with its clear button.
class ImageEditorInspectorDocumentSizeBlock : public QWidget {
    Q_OBJECT
public:
    enum Target { imageWidth, imageHeight, canvasWidth, canvasHeight };

    explicit ImageEditorInspectorDocumentSizeBlock(ImageEditorView& view, QWidget* parent = nullptr);

    void refreshFromViewModel();
    [[nodiscard]] ImageEditorInspectorValueStepper* stepper(Target target) const { return steppers_[target]; }
    [[nodiscard]] QComboBox* anchorPicker() const { return anchorPicker_; }

private:
    ImageEditorView& view_;
    std::array<ImageEditorInspectorValueStepper*, 4> steppers_{};
    QComboBox* anchorPicker_;
    std::vector<ImageEditorInspectorToggleBinding> toggleBindings_;
    std::vector<QCheckBox*> toggles_;
    QLabel* guideSummary_;
    EditorButtonSurface* clearGuides_;
};

} // namespace nilt
