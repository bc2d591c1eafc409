#pragma once

#include <QWidget>

class QLabel;

namespace nilt {

class ImageEditorView;

// The row of the status bar: the status line for now; the pointer, size
// and colour readouts join it.
class ImageEditorStatusReadouts : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorStatusReadouts(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();
    [[nodiscard]] QLabel* statusLabel() const { return status_; }

private:
    ImageEditorView& editorView_;
    QLabel* status_;
};

} // namespace nilt
