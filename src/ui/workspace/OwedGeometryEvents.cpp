#include "ui/workspace/OwedGeometryEvents.h"

#include <QCoreApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWidget>

namespace nilt {

bool OwedGeometryEvents::owes(const QWidget& widget)
{
    return widget.testAttribute(Qt::WA_PendingMoveEvent) || widget.testAttribute(Qt::WA_PendingResizeEvent);
}

void OwedGeometryEvents::send(QWidget& widget)
{
    const bool quiets = !widget.testAttribute(Qt::WA_UpdatesDisabled);
    if (quiets)
        widget.setAttribute(Qt::WA_UpdatesDisabled);
    if (widget.testAttribute(Qt::WA_PendingMoveEvent)) {
        QMoveEvent moved(widget.geometry().topLeft(), widget.geometry().topLeft());
        QCoreApplication::sendEvent(&widget, &moved);
        widget.setAttribute(Qt::WA_PendingMoveEvent, false);
    }
    if (widget.testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resized(widget.size(), QSize());
        QCoreApplication::sendEvent(&widget, &resized);
        widget.setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    if (quiets)
        widget.setAttribute(Qt::WA_UpdatesDisabled, false);
}

void OwedGeometryEvents::sendWithin(QWidget& root)
{
    // Parents first, as a grab sends them: a parent's resize lays out its
    // children before they are sent their own.
    if (owes(root))
        send(root);
    // By index, as Qt's own walk does: a resize may make or remove children.
    for (qsizetype i = 0; i < root.children().size(); ++i) {
        if (QObject* child = root.children().at(i); child->isWidgetType())
            sendWithin(*static_cast<QWidget*>(child));
    }
}

} // namespace nilt
