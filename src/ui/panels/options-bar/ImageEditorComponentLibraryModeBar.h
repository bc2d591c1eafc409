#pragma once

#include "ui/controls/ImageEditorOptionControls.h"

#include <QWidget>

class QLabel;

namespace nilt {

class ImageEditorView;

// The component library's row in the options bar, shown instead of the tool
// options while the left sidebar shows the components tab: the mode label,
// the hint or the selected component's kind, and undo and redo.
class ImageEditorComponentLibraryModeBar : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorComponentLibraryModeBar(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();

private:
    ImageEditorView& editorView_;
    QLabel* modeLabel_;
    QLabel* subtitle_;
    QWidget* divider_;
    QLabel* kindTitle_;
    ImageEditorOptionControlUpdates updates_;
};

} // namespace nilt
