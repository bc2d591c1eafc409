#include "ui/workspace/ImageEditorBusyInputGuard.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace nilt {
namespace {

bool editsWhenDelivered(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

ImageEditorBusyInputGuard::ImageEditorBusyInputGuard(ImageEditorView& view) : QObject(&view), view_(view)
{
    // On the application: a press reaches the widget under the pointer, a
    // key the focus widget, and either may be any widget of the view.
    qApp->installEventFilter(this);
}

bool ImageEditorBusyInputGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!editsWhenDelivered(event->type()) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != &view_ && !view_.isAncestorOf(widget))
        return false;
    if (!ImageEditorBackgroundWork::refuseWhileRunning(view_.viewModel()))
        return false;
    event->accept();
    return true;
}

} // namespace nilt
