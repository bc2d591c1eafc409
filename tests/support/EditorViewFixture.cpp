/*
 * Drives an editor view over its own view model with made-up mouse events and reads the outcome
 * back from the view model's document. The view stays hidden until open sizes and shows it; image
 * points are mapped through the canvas rectangle as displayed, so they hold for the layout at that
 * moment. addLayer and drag let the event loop settle before they return, while send does not.
 */
#include "support/EditorViewFixture.h"

#include "support/EventLoopSupport.h"
#include "support/IdleLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace nilt::test {

EditorViewFixture::EditorViewFixture(QSizeF canvasSize)
    : viewModel(makeViewModel(canvasSize)),
      view(std::make_unique<ImageEditorView>(viewModel, testDefaults()))
{}

// Defined here because the header only forward-declares ImageEditorView, and unique_ptr needs the
// complete type to delete it.
EditorViewFixture::~EditorViewFixture() = default;

void EditorViewFixture::open(Properties properties, QSize size)
{
    view->resize(size);
    view->show();
    view->activateWindow();
    settle();
    EXPECT_TRUE(waitUntil([this] { return test::isRightDockBuilt(view); }));
    // The dock is mounted by now, so the settle below carries the new state to it before the wait
    // for its sections starts.
    if (properties == Properties::expanded)
        view->updateState([](ImageEditorViewState& state) { state.isPropertiesDockExpanded = true; });
    settle();
    if (properties == Properties::expanded) {
        EXPECT_TRUE(waitUntilPropertiesOpen(*view));
    }
}

bool waitUntilPropertiesOpen(const ImageEditorView& view)
{
    // The dock is looked up afresh on each check, and a missing one counts as not open yet.
    return waitIdleUntil([&view] {
        const ImageEditorRightDockColumn* dock = view.rootLayout()->rightDockColumn();
        return dock && dock->propertiesInspector()->sectionsToOpen() == 0;
    });
}

QUuid EditorViewFixture::addLayer(const ImageEditorLayer& layer, bool select)
{
    // A copy is edited and assigned back once, so the layer and its selection arrive in a single
    // write. No history entry is added here.
    ImageEditorDocument document = viewModel->document.get();
    document.layers.push_back(layer);
    if (select) {
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
    }
    viewModel->document = std::move(document);
    settle();
    return layer.id;
}

const ImageEditorLayer* EditorViewFixture::findLayer(const QUuid& id) const
{
    // The result points into the document's own layers, so look it up again after any write to the
    // document.
    for (const ImageEditorLayer& layer : viewModel->document.get().layers) {
        if (layer.id == id)
            return &layer;
    }
    return nullptr;
}

ImageEditorCanvasView& EditorViewFixture::canvas() const { return *view->rootLayout()->canvasView(); }

QWidget* EditorViewFixture::surface() const { return canvas().surface(); }

QPointF EditorViewFixture::at(QPointF imagePoint) const
{
    return ImageEditorCanvasGeometry::viewPoint(imagePoint, canvas().displayedCanvasRect(),
                                                viewModel->document.get().canvasSize);
}

void EditorViewFixture::send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF point,
                             Qt::KeyboardModifiers modifiers) const
{
    QMouseEvent event(type, point, surface()->mapToGlobal(point), button, buttons, modifiers);
    QApplication::sendEvent(surface(), &event);
}

void EditorViewFixture::drag(QPointF from, std::initializer_list<QPointF> through,
                             Qt::KeyboardModifiers modifiers) const
{
    // Holds the latest surface point, so the release lands where the last move ended, or on the
    // press when there are no moves. Two points in `through` give four events: press, move, move,
    // release. Each point is mapped just before it is sent.
    QPointF last = at(from);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, last, modifiers);
    for (const QPointF point : through) {
        last = at(point);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, last, modifiers);
    }
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, last, modifiers);
    settle();
}

std::size_t EditorViewFixture::historySize() const { return viewModel->document.get().history.size(); }

// Needs a history with at least one entry, as back() on an empty one is undefined.
QString EditorViewFixture::lastHistoryTitle() const { return viewModel->document.get().history.back().title; }

QObject* EditorViewFixture::root() const { return view.get(); }

void EditorViewFixture::noteFound(bool found, const QString& name) { EXPECT_TRUE(found) << name.toStdString(); }

} // namespace nilt::test
