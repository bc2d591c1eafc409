#pragma once

#include "document/filters/ImageEditorFilter.h"

#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QSlider;

namespace nilt {

class ImageEditorFilterPickerHost;
class ImageEditorTypedValueField;
class ImageEditorView;

// The filter section of the right dock: the filter pop-up, the chosen
// filter's main parameter (two sliders for offset and liquify push) and
// Apply, New Filter Layer and Add Smart Filter. It keeps no state: every
// control reads and writes the view model's filter controls.
class ImageEditorQuickFilterPanel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorQuickFilterPanel(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();

private:
    void rebuildRows(ImageEditorFilter filter);

    struct RowControls {
        QSlider* slider = nullptr;
        ImageEditorTypedValueField* value = nullptr;
    };

    ImageEditorView& editorView_;
    ImageEditorFilterPickerHost* picker_;
    QWidget* parameters_;
    QHBoxLayout* parameterLayout_;
    std::optional<ImageEditorFilter> builtFilter_;
    std::vector<RowControls> rowControls_;
    QPushButton* smartFilterAdd_;
};

} // namespace nilt
