/*
 * Shows an editor view over a small document and lets tests work its canvas with mouse and help
 * events sent straight to the surface. Tests turn document points into view points with viewPoint,
 * which settles published changes before it reads the displayed rectangle, and pass the result to
 * press, move, release or drag. Of the mouse helpers, drag alone settles afterwards; after single
 * events the caller has to.
 */
#pragma once

#include "support/CanvasViewHarness.h"

#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace nilt::test {

// An editor view over a 400 × 300 white document, its canvas column shown,
// presses sent to the canvas surface at document points.
class CanvasHandlesFixture {
public:
    CanvasHandlesFixture()
        : fixture(QStringLiteral("handles.png"), 400, 300),
          harness(fixture, CanvasViewHarness::TransformControls::shown)
    {}

    ImageEditorViewModel& viewModel() { return fixture.model(); }
    const ImageEditorViewState& state() { return harness.editorView.state(); }
    QWidget* surface() { return harness.surface(); }

    [[nodiscard]] QPointF viewPoint(QPointF documentPoint)
    {
        settlePublishedChanges();
        return ImageEditorCanvasGeometry::viewPoint(documentPoint, harness.canvas.displayedCanvasRect(),
                                                    viewModel().document.get().canvasSize);
    }
    // The way back from viewPoint, but it does not settle first: it uses the canvas rectangle as
    // it stands.
    [[nodiscard]] QPointF documentPoint(QPointF viewPoint)
    {
        return ImageEditorCanvasGeometry::imagePoint(viewPoint, harness.canvas.displayedCanvasRect(),
                                                     viewModel().document.get().canvasSize);
    }

    // Mouse events in view points of the surface.
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        // The left button is named as the cause of every event, while `buttons` holds what is
        // still down afterwards, hence none on release. Sending is synchronous, so the handlers
        // have run when this returns.
        QMouseEvent event(type, at, surface()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface(), &event);
    }
    void press(QPointF at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void move(QPointF at) { send(QEvent::MouseMove, at, Qt::LeftButton); }
    void release(QPointF at) { send(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    // Follows Qt's sequence, in which the double-click event takes the place of the second press.
    void doubleClick(QPointF at)
    {
        press(at);
        release(at);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        release(at);
    }
    // Press, moves in `steps` and release, all in view points.
    void drag(QPointF from, QPointF to, int steps = 4)
    {
        press(from);
        // With 4 steps from x 0 to 40 the moves land on 10, 20, 30 and 40, so the last move is
        // already at the release point. With 0 steps no move is sent.
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (double(i) / steps));
        release(to);
        settlePublishedChanges();
    }

    [[nodiscard]] const ImageEditorLayer& layer(const QUuid& id)
    {
        const auto& layers = viewModel().document.get().layers;
        // The id must belong to a layer of the document, since the search result is dereferenced
        // unchecked.
        return *std::ranges::find(layers, id, &ImageEditorLayer::id);
    }

    // Declared before the harness, which is built from it and so must also be destroyed first.
    ViewModelFixture fixture;
    CanvasViewHarness harness;
};

// The tooltip the canvas shows for a hover at a view point.
inline QString canvasToolTip(CanvasHandlesFixture& f, QPointF at)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, at.toPoint(), f.surface()->mapToGlobal(at.toPoint()));
    QApplication::sendEvent(f.surface(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace nilt::test
