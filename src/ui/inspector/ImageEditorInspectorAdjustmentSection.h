#pragma once

#include "document/ImageEditorAdjustment.h"
#include "ui/inspector/ImageEditorInspectorSectionBody.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace nilt {

class ImageEditorInspectorDocumentSizeBlock;
class ImageEditorInspectorReadGate;
class ImageEditorInspectorStepSlider;
class ImageEditorInspectorTransformBlock;
class ImageEditorView;

// The inspector's fifth section: the transform rows while the selected
// layers have transform bounds, the document size and guides blocks, then
// the adjustment picker with the chosen kind's editor. The picker and the
// editors edit the view model's adjustment controls only: no document, no
// undo step.
class ImageEditorInspectorAdjustmentSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorAdjustmentSection(ImageEditorView& view, QWidget* parent = nullptr);

    void refreshFromViewModel() override;
    [[nodiscard]] ImageEditorInspectorTransformBlock* transformBlock() const { return transform_; }
    [[nodiscard]] ImageEditorInspectorDocumentSizeBlock* documentSizeBlock() const { return documentSize_; }
    [[nodiscard]] QComboBox* adjustmentPicker() const { return picker_; }
    [[nodiscard]] ImageEditorInspectorStepSlider* amountSlider() const { return amountSlider_; }
    [[nodiscard]] ImageEditorInspectorStepSlider* posterizeSlider() const { return posterizeSlider_; }
    // The editor widget shown for a kind with an editor of its own, nullptr
    // while it has none.
    [[nodiscard]] QWidget* editorFor(ImageEditorAdjustment adjustment);
    // Makes the next kind's editor not made yet, hidden and polished, in an
    // idle turn ahead of its first showing: made as the kind was first
    // picked, its widgets, their polish and its layout were in the turn that
    // reveals the section (Levels from the menu, on a large document some
    // 1.5 ms of a 10 ms turn). False when every editor is made.
    bool makeNextEditorAhead();
    [[nodiscard]] bool hasEditorsToMake() const;
    // The editors made so far, ahead or on first use, for tests.
    [[nodiscard]] int editorsMade() const { return editorsMade_; }

    // Which kinds the amount slider edits, and which bring an editor.
    [[nodiscard]] static bool usesAmountSlider(ImageEditorAdjustment adjustment);

private:
    void showEditor(ImageEditorAdjustment adjustment);

    ImageEditorView& view_;
    ImageEditorInspectorTransformBlock* transform_;
    ImageEditorInspectorDocumentSizeBlock* documentSize_;
    QComboBox* picker_;
    ImageEditorInspectorStepSlider* amountSlider_;
    QWidget* posterizeEditor_;
    QLabel* posterizeValue_;
    ImageEditorInspectorStepSlider* posterizeSlider_;
    QVBoxLayout* editorColumn_;
    // Built once per kind on first use and kept, so a refresh never rebuilds
    // a row the user is working in.
    std::map<ImageEditorAdjustment, QWidget*> editors_;
    int editorsMade_ = 0;
    // The rows read the selected layers and the box around them, the
    // document's guides, the adjustment controls, the live transform and the
    // size fields' readouts alone.
    ImageEditorInspectorReadGate* gate_;
    std::function<bool()> documentReadsChanged_;
    struct OtherReads;
    std::shared_ptr<OtherReads> shownOtherReads_;
};

} // namespace nilt
