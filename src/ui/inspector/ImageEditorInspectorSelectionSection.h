#pragma once

#include "ui/inspector/ImageEditorInspectorSectionContent.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;

namespace nilt {

class EditorButtonSurface;
class ImageEditorInspectorReadGate;
class ImageEditorInspectorStepSlider;
class ImageEditorView;
class ImageEditorViewModel;

// The inspector's selection and fill section: the adjustment commands, the
// selection commands with the modify amount, fills and strokes on the
// selection, the selection state commands, then the three fill editors.
// Each button runs one view-model operation, which records its own step.
class ImageEditorInspectorSelectionSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorSelectionSection(ImageEditorView& view, QWidget* parent = nullptr);

    void refreshFromViewModel() override;
    // The command button titled by `key`, shown or not.
    [[nodiscard]] EditorButtonSurface* button(const QString& key) const;
    [[nodiscard]] ImageEditorInspectorStepSlider* modifyAmountSlider() const { return modifyAmount_; }

private:
    struct Command {
        EditorButtonSurface* button;
        // Whether it shows / may be pressed now; empty means always.
        std::function<bool(ImageEditorViewModel&)> isShown;
        std::function<bool(ImageEditorViewModel&)> isEnabled;
        // Whether the answer reads the selected layers' pixels.
        bool readsPixels = false;
    };
    struct ShownReads;

    void refreshCommands(bool pixelReadersOnly);

    ImageEditorView& view_;
    std::vector<Command> commands_;
    QWidget* modifyAmountRow_;
    ImageEditorInspectorStepSlider* modifyAmount_;
    QLabel* modifyAmountValue_;
    std::vector<QWidget*> fillEditors_;
    // The section reads the selection, the selected layers and their
    // pixels, and the selection and colour settings: other writes leave it,
    // and a write of the pixels alone asks only the rows that read them.
    ImageEditorInspectorReadGate* gate_;
    std::shared_ptr<ShownReads> shown_;
};

} // namespace nilt
