#pragma once

#include "ui/inspector/ImageEditorInspectorSectionBody.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;

namespace nilt {

class EditorButtonSurface;
class ImageEditorInspectorValueStepper;
class ImageEditorViewModel;

// A row of exclusive buttons, one per case, named "<identifier>-<case>";
// a click on another case than the shown one asks for it.
class ImageEditorInspectorSegmentedPicker : public QWidget {
    Q_OBJECT
public:
    ImageEditorInspectorSegmentedPicker(const QString& identifier, const std::vector<std::pair<int, QString>>& cases,
                                        QWidget* parent = nullptr);
    void setShownCase(int value);
    [[nodiscard]] int shownCase() const;
    [[nodiscard]] QAbstractButton* button(int value) const;

signals:
    void caseRequested(int value);

private:
    QButtonGroup* group_;
};

// The selected stack group's auto layout: axis, wrapping, alignments,
// sizing, spacing, paddings and the reflow. It holds nothing: every
// control shows the view model's value and every change goes through the
// stack layout operations.
class ImageEditorStackLayoutControls : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorStackLayoutControls(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);
    void refreshFromViewModel() override;

private:
    ImageEditorViewModel& viewModel_;
    ImageEditorInspectorSegmentedPicker* axis_;
    ImageEditorInspectorSegmentedPicker* wrap_;
    QWidget* crossTrackRow_;
    QComboBox* crossTrack_;
    QComboBox* primaryAlignment_;
    QComboBox* crossAlignment_;
    QComboBox* primarySizing_;
    QComboBox* crossSizing_;
    ImageEditorInspectorValueStepper* spacing_;
    ImageEditorInspectorValueStepper* counterSpacing_;
    ImageEditorInspectorValueStepper* paddingTop_;
    ImageEditorInspectorValueStepper* paddingRight_;
    ImageEditorInspectorValueStepper* paddingBottom_;
    ImageEditorInspectorValueStepper* paddingLeft_;
    EditorButtonSurface* reflow_;
};

// The selected layer's sizing as a child of its parent's auto layout.
class ImageEditorStackChildLayoutControls : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorStackChildLayoutControls(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);
    void refreshFromViewModel() override;

private:
    ImageEditorViewModel& viewModel_;
    QComboBox* primarySizing_;
    QComboBox* crossSizing_;
};

} // namespace nilt
