/*
 * Opens a whole editor window and works it as a user would, with keys, mouse events and menu
 * clicks. The constructor shows and activates the window, waits for the dock if asked, and only
 * then places the focus that later keys go to. Input helpers run the event loop before returning,
 * so a test can check the result at once. PaintRecorder stands apart and logs widget paints
 * application-wide.
 */
#include "support/EditorWindowFixture.h"

#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt::test {

EditorWindowFixture::EditorWindowFixture() : EditorWindowFixture(Options{}) {}

EditorWindowFixture::EditorWindowFixture(Options options) : window(std::make_unique<NiltEditorWindow>(testDefaults()))
{
    // The unique_ptr owns the window; deletion on close would free it a second time.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // A default QSize is -1 by -1 and so empty; a size with either side zero or less is ignored
    // too.
    if (!options.size.isEmpty())
        window->resize(options.size);
    window->show();
    window->activateWindow();
    // Keyboard focus takes effect only in the active window, so this comes before any setFocus.
    EXPECT_TRUE(waitUntil([this] { return QApplication::activeWindow() == window.get(); }));
    if (options.waitForRightDock) {
        EXPECT_TRUE(waitUntil([this] { return test::isRightDockBuilt(view()); }));
    }
    settle();
    if (options.focus == Focus::editor)
        view().setFocus();
    else if (options.focus == Focus::canvas)
        surface()->setFocus();
    settle();
}

EditorWindowFixture::~EditorWindowFixture() = default;

ImageEditorView& EditorWindowFixture::view() const { return *window->workspace().editorView(); }

ImageEditorViewModel& EditorWindowFixture::model() const { return window->viewModel(); }

ImageEditorCanvasView& EditorWindowFixture::canvas() const { return *view().rootLayout()->canvasView(); }

QWidget* EditorWindowFixture::surface() const { return canvas().surface(); }

QAction* EditorWindowFixture::menuItem(const char* name) const
{
    return window->findChild<QAction*>(QString::fromLatin1(name));
}

void EditorWindowFixture::type(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    // With no focused widget the key goes to the window itself.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyClick(target, key, modifiers);
    settle();
}

QPointF EditorWindowFixture::at(double x, double y) const
{
    return mapPointThroughCanvasRect(model(), ImageEditorCanvasGeometry::viewPoint, {x, y}, canvas().viewSize());
}

void EditorWindowFixture::mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF point,
                                Qt::KeyboardModifiers modifiers) const
{
    QMouseEvent event(type, point, surface()->mapToGlobal(point), button, buttons, modifiers);
    QApplication::sendEvent(surface(), &event);
    settle();
}

QMenu* EditorWindowFixture::openMenu(const char* titleKey) const
{
    QMenu* top = window->findChild<QMenu*>(QString::fromLatin1(titleKey));
    EXPECT_NE(top, nullptr) << titleKey;
    if (!top)
        return nullptr;
    QMenuBar* bar = window->menuBar();
    // The bar draws its titles itself, so the click aims at the centre of the title's rectangle
    // within it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
    EXPECT_TRUE(waitUntil([top] { return top->isVisible(); })) << titleKey;
    return top;
}

QMenu* EditorWindowFixture::openSubmenu(QMenu* parent, const char* submenuID) const
{
    // The row the open menu shows now: each opening fills new submenus.
    QMenu* sub = nullptr;
    for (QAction* row : parent->actions()) {
        if (row->menu() && row->menu()->objectName() == QLatin1String(submenuID))
            sub = row->menu();
    }
    EXPECT_NE(sub, nullptr) << submenuID;
    if (!sub)
        return nullptr;
    // The Right key acts on the active row, so the submenu's row is made active first.
    parent->setActiveAction(sub->menuAction());
    QTest::keyClick(parent, Qt::Key_Right);
    // Turns null if the menu is deleted while the loop runs, so the wait fails instead of reading
    // freed memory.
    QPointer<QMenu> shown(sub);
    EXPECT_TRUE(waitUntil([shown] { return shown && shown->isVisible(); })) << submenuID;
    return sub;
}

void EditorWindowFixture::closeMenus()
{
    // Each round closes the innermost popup, so a menu with one submenu takes two. The limit of
    // four keeps a popup that stays open from looping forever.
    for (int open = 0; open < 4 && QApplication::activePopupWidget(); ++open) {
        QApplication::activePopupWidget()->close();
        settle();
    }
}

PaintRecorder::PaintRecorder() { qApp->installEventFilter(this); }

PaintRecorder::~PaintRecorder() { qApp->removeEventFilter(this); }

bool PaintRecorder::eventFilter(QObject* object, QEvent* event)
{
    // An application-wide filter also sees objects that are not widgets, hence the check before
    // the cast. The recorded pointer is not owned and may outlive its widget.
    if (event->type() == QEvent::Paint && object->isWidgetType())
        paints.push_back({static_cast<QWidget*>(object), static_cast<QPaintEvent*>(event)->rect()});
    // False passes the event on, so the widget still paints.
    return false;
}

} // namespace nilt::test
