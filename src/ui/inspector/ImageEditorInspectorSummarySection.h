#pragma once

#include "ui/inspector/ImageEditorInspectorSectionBody.h"

#include <QWidget>

namespace nilt {

class ImageEditorInspectorElidedLabel;
class ImageEditorView;

// The inspector's layer value summary section: the selected layer's scale
// and rotate rows and its one-line summary, between two dividers.
class ImageEditorInspectorSummarySection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorSummarySection(ImageEditorView& view, QWidget* parent = nullptr);

    void refreshFromViewModel() override;
    [[nodiscard]] ImageEditorInspectorElidedLabel* summaryLabel() const { return summary_; }

private:
    ImageEditorView& view_;
    ImageEditorInspectorElidedLabel* summary_;
};

} // namespace nilt
