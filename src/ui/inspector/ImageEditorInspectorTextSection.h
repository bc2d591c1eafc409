#pragma once

#include "ui/controls/ImageEditorOptionControls.h"
#include "ui/inspector/ImageEditorInspectorSectionBody.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace nilt {

class EditorButtonSurface;
class ImageEditorInspectorReadGate;
class ImageEditorInspectorValueStepper;
class ImageEditorView;

// The inspector's text section: the text settings for new text, which
// mirror the selected text layer (text, font, size, alignment, case,
// style, spacing, indents, box size), and the box commands of the selected
// text layers. Settings are written at once and change no layer.
class ImageEditorInspectorTextSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorTextSection(ImageEditorView& view, QWidget* parent = nullptr);

    void refreshFromViewModel() override;
    [[nodiscard]] QLineEdit* textField() const { return textField_; }

private:
    ImageEditorView& view_;
    QLineEdit* textField_;
    // Each control's refresh, run under a blocker by the control itself.
    std::vector<std::function<void()>> refreshes_;
    ImageEditorOptionControlUpdates fontPickerUpdates_;
    // The section reads the text settings and the selected layers alone:
    // other writes leave it.
    ImageEditorInspectorReadGate* gate_;
    std::function<bool()> layerReadsChanged_;
};

} // namespace nilt
