#include "ui/workspace/NiltPanelHost.h"

#include "app/NiltDocumentWindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace nilt::NiltPanelHost {
namespace {

QPointer<QWidget>& lastActivated()
{
    static QPointer<QWidget> window;
    return window;
}

// From a prompt or panel up to the window it belongs to: the first window
// on the way that is no dialog and is shown.
QWidget* hostOf(QWidget* widget)
{
    while (widget) {
        QWidget* top = widget->window();
        if (!qobject_cast<QDialog*>(top) && top->isVisible())
            return top;
        widget = top->parentWidget();
    }
    return nullptr;
}

} // namespace

QWidget* window()
{
    if (QWidget* host = hostOf(QApplication::activeWindow()))
        return host;
    if (QWidget* last = lastActivated(); last && last->isVisible())
        return last;
    for (const NiltDocumentWindowRegistry::LiveEntry& entry : NiltDocumentWindowRegistry::shared().liveEntries()) {
        if (auto* widget = qobject_cast<QWidget*>(entry.window); widget && widget->isVisible())
            return widget;
    }
    return nullptr;
}

void noteActivated(QWidget* editorWindow) { lastActivated() = editorWindow; }

} // namespace nilt::NiltPanelHost
