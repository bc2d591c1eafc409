/*
 * Hands keyboard focus back to an editor window once a file dialog is gone. restoreFocus makes one
 * attempt at once and then passes the window to retry, which queues further attempts on the event
 * loop. Each attempt asks canTakeFocus first, then raises, activates and focuses the window.
 */
#include "ui/import/ImageEditorFilePanelKeyboardFocusRestorer.h"

#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace nilt::ImageEditorFilePanelKeyboardFocusRestorer {
namespace {

bool canTakeFocus(const QWidget* window)
{
    return window && window->isVisible() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void bringBack(QWidget* window)
{
    window->raise();
    window->activateWindow();
    focusEditor(window);
}

// Each turn queues the next, so remaining = 2 gives two further attempts and then stops, whether
// or not an earlier one worked. The QPointer turns null if the window is destroyed in between, and
// canTakeFocus then refuses.
void retry(QPointer<QWidget> window, int remaining)
{
    QTimer::singleShot(0, qApp, [window, remaining] {
        if (canTakeFocus(window))
            bringBack(window);
        if (remaining > 1)
            retry(window, remaining - 1);
    });
}

} // namespace

ImageEditorView* shortcutResponderView(QWidget* root)
{
    if (!root)
        return nullptr;
    if (auto* view = qobject_cast<ImageEditorView*>(root))
        return view;
    for (QObject* child : root->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            // Another top-level window (a panel, a sheet) is not part of this tree.
            if (widget->isWindow())
                continue;
            if (ImageEditorView* view = shortcutResponderView(widget))
                return view;
        }
    }
    return nullptr;
}

bool focusEditor(QWidget* window)
{
    if (!window)
        return false;
    QWidget* target = shortcutResponderView(window);
    if (!target)
        target = window;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

void restoreFocus(const QPointer<QWidget>& window)
{
    if (canTakeFocus(window))
        bringBack(window);
    retry(window, 2);
}

} // namespace nilt::ImageEditorFilePanelKeyboardFocusRestorer
