#pragma once

#include "ui/inspector/ImageEditorInspectorSectionBody.h"

#include <QWidget>

#include <utility>
#include <vector>

class QComboBox;

namespace nilt {

class EditorButtonSurface;
class ImageEditorInspectorValueStepper;
class ImageEditorView;
class ImageEditorViewModel;

// The path properties of a single selected path shape: anchor and subpath
// walking and editing, the component operation, nudges, the selected
// anchor's position, and the path made into a stroke, fill, selection or
// mask. Shown only for one selected path layer with an anchor.
class ImageEditorInspectorPathSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorPathSection(ImageEditorView& view, QWidget* parent = nullptr);

    [[nodiscard]] bool isShownInInspector() const override;
    void refreshFromViewModel() override;

private:
    ImageEditorView& view_;
    EditorButtonSurface* openOrClose_ = nullptr;
    QWidget* componentRow_ = nullptr;
    QComboBox* componentPicker_ = nullptr;
    QWidget* anchorPosition_ = nullptr;
    ImageEditorInspectorValueStepper* anchorX_ = nullptr;
    ImageEditorInspectorValueStepper* anchorY_ = nullptr;
    std::vector<std::pair<EditorButtonSurface*, bool (*)(const ImageEditorViewModel&)>> availability_;
};

} // namespace nilt
