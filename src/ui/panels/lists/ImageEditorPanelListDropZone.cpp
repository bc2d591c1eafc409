#include "ui/panels/lists/ImageEditorPanelListDropZone.h"

#include "workspace/ImageEditorTheme.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace nilt {

ImageEditorPanelListDropZone::ImageEditorPanelListDropZone(std::function<void(bool)> onTargetChange,
                                                           std::function<void(const QString&)> onDrop, QWidget* parent)
    : QWidget(parent),
      onTargetChange_(std::move(onTargetChange)),
      onDrop_(std::move(onDrop))
{
    setAcceptDrops(true);
    setFixedHeight(6);
}

void ImageEditorPanelListDropZone::setTargeted(bool targeted)
{
    if (targeted == isTargeted_)
        return;
    isTargeted_ = targeted;
    update();
}

void ImageEditorPanelListDropZone::paintEvent(QPaintEvent*)
{
    if (!isTargeted_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath zone;
    zone.addRoundedRect(QRectF(rect()), 3, 3);
    painter.fillPath(zone, ImageEditorTheme::qColor(ImageEditorTheme::accent()));
}

void ImageEditorPanelListDropZone::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasText())
        return; // refused: an image drag lights nothing up
    event->setDropAction(Qt::MoveAction);
    event->accept();
    onTargetChange_(true);
}

void ImageEditorPanelListDropZone::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
    onTargetChange_(true);
}

void ImageEditorPanelListDropZone::dragLeaveEvent(QDragLeaveEvent*) { onTargetChange_(false); }

void ImageEditorPanelListDropZone::dropEvent(QDropEvent* event)
{
    // Every drop ends the highlight, also one that carries nothing to use.
    if (!event->mimeData()->hasText()) {
        onTargetChange_(false);
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const QString text = event->mimeData()->text();
    // The list rebuilds its rows (this zone among them) while handling the
    // drop, so the drag machinery must be done with the zone first; the
    // call does not hang on the zone, which may be gone by then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [text, onTargetChange = onTargetChange_, onDrop = onDrop_] {
            onTargetChange(false);
            onDrop(text);
        },
        Qt::QueuedConnection);
}

} // namespace nilt
