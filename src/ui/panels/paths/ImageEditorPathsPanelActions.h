#pragma once

#include <QWidget>

class QToolButton;

namespace nilt {

class ImageEditorView;

// The commands of the selected saved path under the paths list: make it a
// selection, fill or stroke it into the selected pixel layer, copy it, and
// paste a copied path into this document.
class ImageEditorPathsPanelActions : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorPathsPanelActions(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Enables each button by its command's own availability.
    void refresh();

private:
    ImageEditorView& editorView_;
    QToolButton* selection_;
    QToolButton* fill_;
    QToolButton* stroke_;
    QToolButton* copy_;
    QToolButton* paste_;
};

} // namespace nilt
