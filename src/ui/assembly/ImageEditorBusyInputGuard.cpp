#include "ui/assembly/ImageEditorBusyInputGuard.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "ui/controls/ImageEditorColorPanel.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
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
    if (!belongsToView(static_cast<QWidget*>(watched)))
        return false;
    if (!ImageEditorBackgroundWork::refuseWhileRunning(view_.viewModel()))
        return false;
    event->accept();
    return true;
}

bool ImageEditorBusyInputGuard::belongsToView(const QWidget* widget) const
{
    const QWidget* editorWindow = view_.window();
    for (const QWidget* at = widget; at;) {
        if (at == &view_ || view_.isAncestorOf(at))
            return true;
        const QWidget* top = at->window();
        // The editor window's own bars and menus refuse what would edit
        // themselves, and let the Window menu's commands run.
        if (top == editorWindow)
            return false;
        // A sheet or alert on the editor window edits its document as the
        // view does: run while the work runs, its edit would land beside it,
        // and the finished work would be thrown away.
        const QWidget* parent = top->parentWidget();
        if (parent == editorWindow && qobject_cast<const QDialog*>(top))
            return true;
        // A menu the view popped up, or a window opened from one; the
        // application's colour panel picks for the well it serves.
        at = parent;
        if (!at && ImageEditorColorPanel::shared().isDialogMade() && top == ImageEditorColorPanel::shared().dialog())
            at = ImageEditorColorWellControl::activeColorPanelControl();
    }
    return false;
}

} // namespace nilt
