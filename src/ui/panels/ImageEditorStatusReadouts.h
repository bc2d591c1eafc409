#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace nilt {

class ImageEditorView;

// The row of the status bar: a busy bar while long work runs, the status
// line, truncated at its end, then at the trailing edge the pointer
// coordinates, the canvas size and the zoom.
class ImageEditorStatusReadouts : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorStatusReadouts(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();
    [[nodiscard]] QLabel* statusLabel() const { return status_; }
    [[nodiscard]] QLabel* pointerLabel() const { return pointer_; }
    [[nodiscard]] QLabel* canvasSizeLabel() const { return canvasSize_; }
    [[nodiscard]] QLabel* zoomLabel() const { return zoom_; }
    [[nodiscard]] QProgressBar* busyIndicator() const { return busy_; }

private:
    ImageEditorView& editorView_;
    QProgressBar* busy_;
    QLabel* status_;
    QLabel* pointer_;
    QLabel* canvasSize_;
    QLabel* zoom_;
};

} // namespace nilt
