#pragma once

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace nilt {
class ImageEditorCanvasView;
class ImageEditorView;
class ImageEditorViewModel;
class NiltEditorWindow;
} // namespace nilt

namespace nilt::test {

// One editor window on its starter document (a locked background and the
// selected, empty edit layer), shown and active, kept alive when closed.
// A test's own fixture derives from it and adds its document after.
class EditorWindowFixture {
public:
    // What holds the keys once the window is up.
    enum class Focus { editor, canvas, nothing };
    struct Options {
        // Left empty, the window keeps the size it opens at.
        QSize size = {};
        // The right dock mounts a turn after the window shows; tests that
        // reach its panels wait for it.
        bool waitForRightDock = false;
        Focus focus = Focus::editor;
    };
    // The panels' room: a window large enough for the right dock, whose
    // canvas holds the keys.
    static Options docked() { return {.size = QSize(1400, 900), .waitForRightDock = true, .focus = Focus::canvas}; }

    EditorWindowFixture();
    explicit EditorWindowFixture(Options options);
    ~EditorWindowFixture();
    EditorWindowFixture(const EditorWindowFixture&) = delete;
    EditorWindowFixture& operator=(const EditorWindowFixture&) = delete;

    ImageEditorView& view() const;
    ImageEditorViewModel& model() const;
    ImageEditorCanvasView& canvas() const;
    QWidget* surface() const;
    // The window holds one action per command, whichever menu lists it.
    QAction* menuItem(const char* name) const;

    // A key as the user types it: to whatever has the keys.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    // An image point where the canvas shows it, in surface points.
    QPointF at(double x, double y) const;
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF point,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;

    // Menus as a user opens them: a click on the menu bar, then the Right
    // key on a submenu's row; each waits until the menu shows.
    QMenu* openMenu(const char* titleKey) const;
    QMenu* openSubmenu(QMenu* parent, const char* submenuID) const;
    // Closes the open menus, innermost first.
    static void closeMenus();

    std::unique_ptr<NiltEditorWindow> window;
};

// Every paint any widget receives while it is installed.
class PaintRecorder : public QObject {
public:
    struct Paint {
        QWidget* widget;
        QRect rect;
    };
    std::vector<Paint> paints;

    PaintRecorder();
    ~PaintRecorder() override;
    bool eventFilter(QObject* object, QEvent* event) override;
};

} // namespace nilt::test
