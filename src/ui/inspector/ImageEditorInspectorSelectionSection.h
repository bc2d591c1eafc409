#pragma once

#include "ui/inspector/ImageEditorInspectorSectionBody.h"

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
    // Shows or hides a widget of the commands block; the block stays hidden
    // until showBlockAgain once a widget of it is shown.
    void showInBlock(QWidget& widget, bool shown);
    void showBlockAgain();

    ImageEditorView& view_;
    // The command rows and the modify amount: Qt lays out every layout above
    // a widget it shows in a shown window, the panel's column and the dock's
    // among them, so a selection that came or went, showing a dozen buttons
    // one by one, laid the panel out a dozen times in one turn. The block is
    // hidden while they show, and laid out once as it shows again.
    QWidget* commandsBlock_;
    bool isBlockHeld_ = false;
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
