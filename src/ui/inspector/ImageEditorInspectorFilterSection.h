#pragma once

#include "document/filters/ImageEditorFilter.h"
#include "ui/inspector/ImageEditorInspectorSectionBody.h"
#include "workspace/inspector/ImageEditorFilterParameterRows.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace nilt {

class ImageEditorInspectorReadGate;
class ImageEditorInspectorStepSlider;
class ImageEditorTypedValueField;
class ImageEditorView;

// One slider row of the filter sections: label, slider over steps, value
// text that can be typed into. Refreshing shows the bound value; only a move
// or a typed value by the user writes.
class ImageEditorInspectorFilterSliderRow : public QWidget {
    Q_OBJECT
public:
    ImageEditorInspectorFilterSliderRow(ImageEditorFilterControlsState& controls,
                                        const ImageEditorFilterParameterRows::Row& row, QWidget* parent = nullptr);
    void refreshFromViewModel();
    [[nodiscard]] ImageEditorInspectorStepSlider* slider() const { return slider_; }
    [[nodiscard]] ImageEditorTypedValueField* valueField() const { return value_; }

private:
    ImageEditorFilterControlsState& controls_;
    const ImageEditorFilterParameterRows::Row& row_;
    ImageEditorInspectorStepSlider* slider_;
    ImageEditorTypedValueField* value_;
};

// The pending filter and its parameters: the filter section (divider,
// picker, the median's strength slider and each filter's group) or the
// distortion section (the groups of wave, ripple, pinch, spherize and lens
// correction). Edits go to the view model's filter controls only.
class ImageEditorInspectorFilterSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    enum class Part { filters, distortion };

    // Over the view model's filter controls.
    ImageEditorInspectorFilterSection(ImageEditorView& view, Part part, QWidget* parent = nullptr);
    // Over `controls`, whose owner is the view's view model: the slider rows
    // are those of the table the controls were made from.
    ImageEditorInspectorFilterSection(ImageEditorView& view, Part part, ImageEditorFilterControlsState& controls,
                                      QWidget* parent = nullptr);

    [[nodiscard]] bool isShownInInspector() const override;
    void refreshFromViewModel() override;
    [[nodiscard]] QComboBox* filterPicker() const { return picker_; }

private:
    struct Group {
        // A choice's picker and the case its control holds.
        struct Choice {
            QComboBox* picker;
            std::function<int()> shown;
        };
        // A flag's check box and the slider rows it enables.
        struct Flag {
            QCheckBox* box;
            const Published<bool>* control;
            std::vector<ImageEditorInspectorFilterSliderRow*> governed;
        };
        QWidget* widget = nullptr;
        std::vector<ImageEditorInspectorFilterSliderRow*> rows;
        std::vector<Choice> choices;
        std::vector<Flag> flags;
    };
    void buildGroup(ImageEditorFilter filter);

    ImageEditorView& view_;
    ImageEditorFilterControlsState& controls_;
    Part part_;
    // Built once: the slider rows hold theirs.
    const std::vector<ImageEditorFilterParameterRows::Row> rows_;
    QComboBox* picker_ = nullptr;
    ImageEditorInspectorStepSlider* intensity_ = nullptr;
    std::map<ImageEditorFilter, Group> groups_;
    // The rows read the filter controls and the canvas size alone: each
    // selection change and undo writes the controls, mostly with what they
    // held, so the rows compare what they read.
    ImageEditorInspectorReadGate* gate_;
    struct ShownReads;
    std::shared_ptr<ShownReads> shown_;
};

} // namespace nilt
