// Selected-pixel commands as a user reaches them in an editor window: the
// keys, the Edit menu and a move-tool drag on the canvas.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/L10n.h"
#include "selection/ImageEditorPixelSelectionMoves.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// A shown editor window over a white background with a Paint layer on top:
// red on the left half, blue on the right; Paint is selected.
struct PixelWindow : test::EditorWindowFixture {
    // The base fixture is constructed first, so the window already exists when this directory is
    // created. On teardown the directory is removed before the base class is destroyed.
    QTemporaryDir runtime;

    PixelWindow() : EditorWindowFixture({.size = QSize(1400, 900), .waitForRightDock = true, .focus = Focus::nothing})
    {
        // Only code that reads the variable from here on sees the temporary directory, because the
        // base fixture has already run.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        ImageEditorDocument document = model().document.get();
        const QSize size = document.canvasSize.toSize();
        QImage bitmap(size, workingFormat);
        bitmap.fill(Qt::red);
        // The rectangle starts at half width yet is a full width wide, so the painter clips it at
        // the right edge. The temporary painter ends with the statement, which finishes the
        // drawing before the bitmap is read.
        QPainter(&bitmap).fillRect(QRect(size.width() / 2, 0, size.width(), size.height()), Qt::blue);
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(size));
        layer.image = PlatformImage(bitmap);
        // Keeps just the bottom layer, so Paint always lands at index 1; the tests below rely on
        // that when they read layers[1].
        document.layers.resize(1);
        document.layers.push_back(layer);
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
        model().document = std::move(document);
        view().setFocus();
        settle();
    }
    // Runs before the members are destroyed, so the variable is gone before the directory it names
    // is deleted.
    ~PixelWindow() { qunsetenv("XDG_RUNTIME_DIR"); }

    const ImageEditorDocument& document() const { return model().document.get(); }
    QSizeF canvasSize() const { return document().canvasSize; }
    // Changes a copy of the document and assigns it back whole, as the tests do for their own
    // edits, then settles so the window has caught up before input is sent.
    void select(const QRectF& rect)
    {
        ImageEditorDocument changed = document();
        changed.selection = ImageEditorSelection::fromRect(rect);
        model().document = std::move(changed);
        settle();
    }
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers) const
    {
        // Keys go to the widget that holds focus, as real typing would; the window takes them when
        // nothing has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, modifiers);
        settle();
    }
    // Takes a point in canvas coordinates and subtracts the layer's origin to index its bitmap.
    // This assumes one bitmap pixel per canvas unit, and the point must lie inside the layer's
    // frame. For a layer at (200, 20), canvas point (205, 25) reads pixel (5, 5).
    QColor pixel(const ImageEditorLayer& layer, QPointF canvasPoint) const
    {
        const QPointF local = canvasPoint - layer.frame.topLeft();
        return layer.image.bitmap.pixelColor(int(local.x()), int(local.y()));
    }

    ImageEditorCanvasView& canvas() const { return *view().rootLayout()->canvasView(); }
    // Maps through the rectangle the canvas is displayed in, so tests can name canvas points
    // whatever the zoom or window layout.
    QPointF at(QPointF canvasPoint) const
    {
        return ImageEditorCanvasGeometry::viewPoint(canvasPoint, canvas().displayedCanvasRect(), canvasSize());
    }
    // The button argument is the one that changed and buttons is the set held afterwards. A move
    // therefore passes no button with left held, and a release passes left with none held.
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF point) const
    {
        QWidget* surface = canvas().surface();
        QMouseEvent event(type, point, surface->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    }
    void drag(QPointF from, QPointF to) const
    {
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(from));
        // Four evenly spaced moves, the last exactly on the end point. From y 250 to 400 they fall
        // at 287.5, 325, 362.5 and 400.
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at(from + (to - from) * step / 4.0));
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(to));
        settle();
    }
};

TEST(SelectedPixelsWindow, CtrlJCopiesAndCtrlShiftJCutsTheSelectedPixelsToNewLayers)
{
    PixelWindow w;
    const double half = w.canvasSize().width() / 2;
    // Twenty pixels wide and centred on the colour border, so the selection takes in ten red and
    // ten blue columns.
    w.select(QRectF(half - 10, 20, 20, 10));
    const std::size_t undo = w.model().undoStack.size();
    w.type(Qt::Key_J, Qt::ControlModifier);
    ASSERT_EQ(w.document().layers.size(), 3u);
    // Held by value because the document is replaced later in the test.
    const ImageEditorLayer copy = w.document().layers.back();
    // The new layer is cropped to the selection instead of spanning the canvas.
    EXPECT_EQ(copy.frame, QRectF(half - 10, 20, 20, 10));
    EXPECT_EQ(w.model().undoStack.size(), undo + 1);

    // Back to Paint for the cut.
    ImageEditorDocument changed = w.document();
    // Only the layer choice changes here; the cut still depends on the pixel selection that the
    // copy left in place.
    changed.selectedLayerID = changed.layers[1].id;
    changed.selectedLayerIDs = {changed.layers[1].id};
    w.model().document = std::move(changed);
    w.type(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(w.document().layers.size(), 4u);
    // The cut goes directly above Paint, at index 2, which pushes the earlier copy up to index 3.
    EXPECT_EQ(w.document().layers[2].name,
              L10n::format(QStringLiteral("imageEditor.layer.selectionCutName"), QStringLiteral("Paint")));
    EXPECT_EQ(w.pixel(w.document().layers[1], QPointF(half - 5, 25)).alpha(), 0);
    // One step for the copy and one for the cut; the direct document assignment between them adds
    // none.
    EXPECT_EQ(w.model().undoStack.size(), undo + 2);
}

TEST(SelectedPixelsWindow, CtrlCAndCtrlVRoundTripTheSelectedPixelsAsANewLayer)
{
    PixelWindow w;
    w.select(QRectF(5, 5, 12, 8));
    w.type(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.selectionCopiedToClipboard")));
    w.type(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(w.document().layers.size(), 3u);
    // Paste puts the image in the middle of the canvas at its own size.
    const ImageEditorLayer& pasted = w.document().layers.back();
    const QRectF centred((w.canvasSize().width() - 12) / 2, (w.canvasSize().height() - 8) / 2, 12, 8);
    EXPECT_EQ(pasted.frame, centred);
    EXPECT_EQ(w.pixel(pasted, centred.topLeft() + QPointF(1, 1)), QColor(Qt::red));
}

TEST(SelectedPixelsWindow, AMoveToolDragInsideTheSelectionMovesThePixelsAsOneStep)
{
    PixelWindow w;
    w.model().tool.selectedTool = ImageEditorTool::move;
    // Away from the layer's edges, where the transform box's handles sit.
    w.select(QRectF(200, 200, 100, 100));
    settle();
    const std::size_t undo = w.model().undoStack.size();
    // Checks that the press point counts as a pixel move before dragging, so a failure here is
    // told apart from one in the drag itself.
    ASSERT_TRUE(canMoveSelectedPixelsAt(w.model(), QPointF(250, 250)));
    w.drag(QPointF(250, 250), QPointF(250, 400));
    const ImageEditorLayer& paint = w.document().layers[1];
    // An unchanged frame shows that pixels moved within the layer, not the layer itself.
    EXPECT_EQ(paint.frame, QRectF(QPointF(0, 0), w.canvasSize()));
    EXPECT_EQ(w.pixel(paint, QPointF(250, 250)).alpha(), 0);
    EXPECT_EQ(w.pixel(paint, QPointF(250, 400)), QColor(Qt::red));
    // The outline travels with the pixels: its first corner (200, 200) plus the drag of (0, 150)
    // gives (200, 350).
    EXPECT_EQ(w.document().selection->points.front(), QPointF(200, 350));
    // The several mouse moves of one drag add up to a single undo step.
    EXPECT_EQ(w.model().undoStack.size(), undo + 1);
    w.type(Qt::Key_Z, Qt::ControlModifier);
    // The layer is looked up again because undo changes the document that the earlier reference
    // points into.
    EXPECT_EQ(w.pixel(w.document().layers[1], QPointF(250, 250)), QColor(Qt::red));
}

TEST(SelectedPixelsWindow, TheEditMenusContentAwareFillFillsAHoleFromItsNeighbours)
{
    PixelWindow w;
    ImageEditorDocument changed = w.document();
    QImage bitmap = changed.layers[1].image.bitmap.copy();
    // The green square matches the selection made below exactly, so all the pixels around the hole
    // are red and red is the expected fill.
    QPainter(&bitmap).fillRect(QRect(20, 20, 6, 6), Qt::green);
    changed.layers.edit(1).image = PlatformImage(bitmap);
    w.model().document = std::move(changed);
    w.select(QRectF(20, 20, 6, 6));
    auto* edit = w.window->findChild<QMenu*>(QStringLiteral("shell.menu.edit"));
    ASSERT_NE(edit, nullptr);
    // Announces the menu as opening without popping it up, so handlers of that signal run before
    // the action's enabled state is checked. The matching aboutToHide follows the trigger.
    emit edit->aboutToShow();
    QAction* fill = w.window->findChild<QAction*>(QStringLiteral("imageEditor.action.contentAwareFillSelection"));
    ASSERT_NE(fill, nullptr);
    ASSERT_TRUE(fill->isEnabled());
    fill->trigger();
    emit edit->aboutToHide();
    settle();
    EXPECT_EQ(w.pixel(w.document().layers[1], QPointF(22, 22)), QColor(Qt::red));
    EXPECT_EQ(w.model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.selectionContentAwareFilled")));
}

TEST(SelectedPixelsWindow, APatchToolDragRepairsTheSelectionFromWhereItIsDragged)
{
    PixelWindow w;
    w.model().tool.selectedTool = ImageEditorTool::patchTool;
    // In this mode the selection is the area to repair, and the drag picks where the replacement
    // pixels come from.
    w.model().selectionSettings.patchMode = ImageEditorPatchMode::source;
    const double right = w.canvasSize().width() - 30;
    w.select(QRectF(right, 10, 10, 10)); // blue
    const std::size_t undo = w.model().undoStack.size();
    // The drag starts at the selection's centre, so its end at (25, 15) puts the sampled square at
    // x 20 to 30, y 10 to 20, well inside the red half.
    w.drag(QPointF(right + 5, 15), QPointF(25, 15)); // red on the left
    EXPECT_EQ(w.pixel(w.document().layers[1], QPointF(right + 5, 15)), QColor(Qt::red));
    EXPECT_EQ(w.model().undoStack.size(), undo + 1);
}

} // namespace
} // namespace nilt
