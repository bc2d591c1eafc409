#pragma once

#include "ui/inspector/ImageEditorInspectorSectionContent.h"

#include <QWidget>

#include <array>

class QCheckBox;

namespace nilt {

class ImageEditorInspectorValueStepper;
class ImageEditorView;

// The shape and layout section: the corner radii and smoothing of one
// selected rectangle shape. Every click is one committed edit; the section
// holds nothing but its widgets.
class ImageEditorInspectorShapeSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorShapeSection(ImageEditorView& view, QWidget* parent = nullptr);

    void refreshFromViewModel() override;

private:
    ImageEditorView& view_;
    QWidget* cornerGroup_;
    QCheckBox* independent_;
    ImageEditorInspectorValueStepper* smoothing_;
    ImageEditorInspectorValueStepper* radius_;
    std::array<ImageEditorInspectorValueStepper*, 4> corners_{};
};

} // namespace nilt
