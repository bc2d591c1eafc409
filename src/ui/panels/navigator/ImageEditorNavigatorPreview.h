#pragma once

#include <QImage>
#include <QWidget>

namespace nilt {

class ImageEditorView;

// A thumbnail of what the canvas shows with the visible part outlined; a
// click or drag centres the view on the point under the pointer.
class ImageEditorNavigatorPreview : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorNavigatorPreview(ImageEditorView& editorView, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void centreOn(QPointF previewPoint);

    ImageEditorView& editorView_;
    // The picture drawn last, at the preview's size: drawn again while the
    // composite is being made on a worker. A share of the composite would
    // make its next write in place copy it.
    QImage shown_;
};

} // namespace nilt
