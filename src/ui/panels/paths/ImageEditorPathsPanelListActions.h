#pragma once

#include <QWidget>

class QToolButton;

namespace nilt {

class ImageEditorView;

// The selected saved path's place in the list: duplicate it, or move it to
// the top, up, down or to the bottom.
class ImageEditorPathsPanelListActions : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorPathsPanelListActions(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();

private:
    ImageEditorView& editorView_;
    QToolButton* duplicate_;
    QToolButton* toTop_;
    QToolButton* up_;
    QToolButton* down_;
    QToolButton* toBottom_;
};

} // namespace nilt
