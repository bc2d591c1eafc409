#pragma once

#include <QWidget>

#include <functional>

namespace nilt {

// A thin zone above or below a dock list row that takes a dragged row's id
// as plain text with the move action. It tells whether a drag is over it,
// and hands the text on after a hop through the event queue.
class ImageEditorPanelListDropZone : public QWidget {
    Q_OBJECT
public:
    ImageEditorPanelListDropZone(std::function<void(bool)> onTargetChange, std::function<void(const QString&)> onDrop,
                                 QWidget* parent = nullptr);

    void setTargeted(bool targeted);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::function<void(bool)> onTargetChange_;
    std::function<void(const QString&)> onDrop_;
    bool isTargeted_ = false;
};

} // namespace nilt
