#pragma once

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <initializer_list>
#include <memory>

class QWidget;

namespace nilt {
class ImageEditorCanvasView;
class ImageEditorView;
class ImageEditorViewModel;
struct ImageEditorLayer;
} // namespace nilt

namespace nilt::test {

// Runs a waiting loop until the Properties panel of `view`, shown, has
// opened every section: it opens the lower ones in the idle turns after it
// shows. False when it never did.
bool waitUntilPropertiesOpen(const ImageEditorView& view);

// An editor view over its own view model, with room for the right dock.
// It shows when `open` is called, so a test's fixture can lay out the
// document the view first publishes.
class EditorViewFixture {
public:
    explicit EditorViewFixture(QSizeF canvasSize = QSizeF(400, 300));
    ~EditorViewFixture();
    EditorViewFixture(const EditorViewFixture&) = delete;
    EditorViewFixture& operator=(const EditorViewFixture&) = delete;

    enum class Properties { expanded, asTheyStart };
    // Shows the view and waits for the right dock to mount.
    void open(Properties properties = Properties::expanded, QSize size = QSize(1400, 900));

    // Adds the layer on top and, when asked, makes it the only one selected.
    QUuid addLayer(const ImageEditorLayer& layer, bool select = true);
    // The layer of that id in the current document; null when none is.
    const ImageEditorLayer* findLayer(const QUuid& id) const;
    // A widget of the view by object name; missing ones fail the test.
    template <typename T>
    T* find(const QString& name) const
    {
        T* widget = root()->findChild<T*>(name);
        noteFound(widget != nullptr, name);
        return widget;
    }
    ImageEditorCanvasView& canvas() const;
    QWidget* surface() const;
    // An image point where the canvas shows it, in surface points.
    QPointF at(QPointF imagePoint) const;
    // A mouse event on the surface, as delivered; nothing settles after it.
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF point,
              Qt::KeyboardModifiers modifiers = {}) const;
    // A left-button press at `from`, moves through `through` and a release
    // at the last point, all image points; without moves it is a click.
    void drag(QPointF from, std::initializer_list<QPointF> through, Qt::KeyboardModifiers modifiers = {}) const;

    std::size_t historySize() const;
    QString lastHistoryTitle() const;

    std::shared_ptr<ImageEditorViewModel> viewModel;
    std::unique_ptr<ImageEditorView> view;

private:
    QObject* root() const;
    static void noteFound(bool found, const QString& name);
};

} // namespace nilt::test
