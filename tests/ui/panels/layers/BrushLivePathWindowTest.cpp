// A brush drag through a real editor window repaints only near the stroke:
// no whole-canvas, ruler or dock repaint per pointer move.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedMemory.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/panels/ImageEditorStatusReadouts.h"
#include "ui/controls/ImageEditorToolHintOverlay.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace nilt {
namespace {

using test::PaintRecorder;
using test::settle;

struct Window : test::EditorWindowFixture {
    Window() : EditorWindowFixture(docked())
    {
        QImage bitmap(800, 600, workingFormat);
        bitmap.fill(Qt::white);
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(800, 600));
        layer.image = PlatformImage(bitmap);
        model().document.modify([&](ImageEditorDocument& document) {
            document.canvasSize = QSizeF(800, 600);
            document.layers.push_back(layer);
            document.selectedLayerID = layer.id;
            document.selectedLayerIDs = {layer.id};
        });
        model().tool.selectedTool = ImageEditorTool::brush;
        model().brush.brushSize = 20;
        settle();
        surface()->setFocus();
        settle();
    }
};

TEST(BrushLivePath, EachMoveRepaintsOnlyTheCanvasNearThePointer)
{
    Window w;
    w.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, w.at(100, 100));
    w.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, w.at(100, 100));
    w.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, w.at(110, 100));
    PaintRecorder recorder;
    for (int i = 2; i <= 10; ++i) {
        const QPointF point = w.at(100 + 10 * i, 100 + 5 * i);
        w.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, point);
    }
    const QRectF stroke = QRectF(w.at(100, 100), w.at(200, 150)).normalized();
    // The status bar's pointer readout follows the pointer by design (its bar
    // paints the background under it), and the hint card floats over the
    // canvas, so it repaints with what lies under it.
    const QWidget* readouts = w.window->findChild<ImageEditorStatusReadouts*>();
    ASSERT_NE(readouts, nullptr);
    const QWidget* statusBar = readouts->parentWidget();
    std::vector<PaintRecorder::Paint> canvasPaints;
    for (const PaintRecorder::Paint& paint : recorder.paints) {
        if (paint.widget == w.surface())
            canvasPaints.push_back(paint);
        else if (paint.widget != readouts && paint.widget != statusBar && !readouts->isAncestorOf(paint.widget)
                 && !qobject_cast<ImageEditorToolHintOverlay*>(paint.widget))
            ADD_FAILURE() << "repainted " << paint.widget->metaObject()->className();
    }
    // One repaint per move at most (moves in one turn may share one).
    ASSERT_FALSE(canvasPaints.empty());
    EXPECT_LE(canvasPaints.size(), 9u);
    for (const PaintRecorder::Paint& paint : canvasPaints) {
        EXPECT_LT(paint.rect.width() * paint.rect.height(), w.surface()->width() * w.surface()->height() / 8);
        EXPECT_TRUE(QRectF(paint.rect).intersects(stroke.adjusted(-40, -40, 40, 40)));
    }
    // The stroke shows while it is drawn, in the foreground colour, and the
    // layer takes it only at the release, as one undo step.
    const QImage shown = w.surface()->grab().toImage();
    const QPoint middle = w.at(150, 125).toPoint();
    EXPECT_LT(QColor(shown.pixel(middle)).lightness(), 60);
    EXPECT_GT(QColor(shown.pixel(w.at(150, 60).toPoint())).lightness(), 200);
    const std::size_t steps = w.model().undoStack.size();
    w.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, w.at(200, 150));
    EXPECT_EQ(w.model().undoStack.size(), steps + 1);
    EXPECT_EQ(w.model().document.get().layers.back().image.bitmap.pixelColor(150, 125), QColor(Qt::black));
}

// Strokes drawn in the window on a layer it made are written into the
// layer's own bitmap: the history keeps the tiles they reached, not a copy
// of the layer (1.9 MB here), and undo and redo by their keys give back
// every pixel. The pixels a stroke replaces are copied on the moves that
// reach them, so its release copies none.
TEST(BrushLivePath, StrokesKeepOnlyTheirTilesAndUndoAndRedoByKeysGiveBackEveryPixel)
{
    Window w;
    const auto layerBitmap = [&] { return w.model().document.get().layers.back().image.bitmap; };
    const QImage original = layerBitmap().copy();
    const std::int64_t heldBefore = retainedBytes();
    const auto drag = [&](QPointF from, QPointF to) {
        w.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, w.at(from.x(), from.y()));
        for (int i = 1; i <= 8; ++i) {
            const QPointF at = from + (to - from) * (i / 8.0);
            w.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, w.at(at.x(), at.y()));
        }
        const std::int64_t copied = ImageEditorBrushStrokeKernel::tilesCopiedWhileWriting();
        w.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, w.at(to.x(), to.y()));
        EXPECT_EQ(ImageEditorBrushStrokeKernel::tilesCopiedWhileWriting(), copied);
        settle();
    };
    drag({100, 100}, {200, 150});
    const QImage afterOne = layerBitmap().copy();
    drag({500, 400}, {600, 420});
    const QImage afterTwo = layerBitmap().copy();
    EXPECT_NE(afterOne, original);
    EXPECT_NE(afterTwo, afterOne);
    // Each stroke reaches a few 64-pixel tiles of 16 KiB.
    EXPECT_LT(retainedBytes() - heldBefore, 300 * 1024);

    w.type(Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(layerBitmap(), afterOne);
    w.type(Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(layerBitmap(), original);
    w.type(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    w.type(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(layerBitmap(), afterTwo);
}

TEST(BrushLivePath, AStrokeWithNoLayerToPaintShowsNoPreview)
{
    Window w;
    w.model().document.modify([](ImageEditorDocument& document) {
        document.selectedLayerIDs.clear();
        document.selectedLayerID.reset();
    });
    settle();
    w.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, w.at(100, 100));
    for (int i = 1; i <= 5; ++i)
        w.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, w.at(100 + 20 * i, 100));
    const QImage shown = w.surface()->grab().toImage();
    EXPECT_GT(QColor(shown.pixel(w.at(160, 100).toPoint())).lightness(), 200);
    w.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, w.at(200, 100));
}

} // namespace
} // namespace nilt
