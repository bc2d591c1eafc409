// A new user's first strokes through a real editor window: a brush drag
// paints the foreground along its path and Ctrl+Z takes the whole stroke
// back; a marquee selection keeps later paint inside it; the press that
// starts a stroke repaints only the canvas near it.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/controls/ImageEditorToolHintOverlay.h"
#include "ui/panels/ImageEditorStatusReadouts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace nilt {
namespace {

using test::PaintRecorder;
using test::settle;

// One editor window whose selected layer is a white 400 × 300 pixel layer.
struct WindowFixture : test::EditorWindowFixture {
    // The new layer goes in last and becomes the whole selection, so strokes land on it and
    // `pixel` finds it at the back.
    WindowFixture() : EditorWindowFixture(docked())
    {
        QImage bitmap(400, 300, workingFormat);
        bitmap.fill(Qt::white);
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(400, 300));
        layer.image = PlatformImage(QSizeF(400, 300), bitmap);
        model().document.modify([&](ImageEditorDocument& document) {
            document.layers.push_back(layer);
            document.selectedLayerID = layer.id;
            document.selectedLayerIDs = {layer.id};
        });
        // Tests count steps from zero, so anything recorded up to here is dropped; one finished
        // stroke then reads as a size of 1.
        model().undoStack.clear();
        model().colors.foregroundColor = RGBAColor{0, 0, 1, 1};
        // The probes beside the path sit 20 pixels above and below it, out of reach of a 12 pixel
        // brush; a much larger size would need them moved.
        model().brush.brushSize = 12;
        settle();
        surface()->setFocus();
        settle();
    }
    QColor pixel(int x, int y) const { return model().document.get().layers.back().image.bitmap.pixelColor(x, y); }
    void use(ImageEditorTool tool) const
    {
        model().tool.selectedTool = tool;
        settle();
    }
    void drag(QPointF from, QPointF to, int steps = 8) const
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(from.x(), from.y()));
        for (int i = 1; i <= steps; ++i) {
            // `double(i)` keeps the division from truncating to 0 before the last step. From x 50
            // to 350 in 8 steps the points lie 37.5 apart: 87.5, 125 and so on to 350, where the
            // release follows.
            const QPointF point = from + (to - from) * (double(i) / steps);
            // As in a real Qt drag, a move names no button as its cause but reports the left one
            // as held.
            mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at(point.x(), point.y()));
        }
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(to.x(), to.y()));
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const { type(key, modifiers); }
};

const QColor blue(0, 0, 255);
const QColor white(255, 255, 255);

TEST(PaintAndSelectWindow, ABrushDragPaintsItsPathAndCtrlZTakesTheWholeStrokeBack)
{
    WindowFixture f;
    f.use(ImageEditorTool::brush);
    const QImage before = f.model().document.get().layers.back().image.bitmap;
    f.drag({50, 100}, {350, 100});
    // The press, eight moves and release must make a single step, or one Ctrl+Z could not take the
    // stroke back.
    ASSERT_EQ(f.model().undoStack.size(), 1u);
    for (const int x : {60, 150, 250, 340})
        EXPECT_EQ(f.pixel(x, 100), blue) << "on the path at x " << x;
    for (const QPoint off : {QPoint(150, 80), QPoint(150, 120), QPoint(20, 100), QPoint(380, 100)})
        EXPECT_EQ(f.pixel(off.x(), off.y()), white) << "off the path at " << off.x() << ", " << off.y();

    f.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.model().undoStack.size(), 0u);
    // Comparing the whole bitmap also catches a leftover pixel that none of the probes above would
    // touch.
    EXPECT_EQ(f.model().document.get().layers.back().image.bitmap, before);
}

TEST(PaintAndSelectWindow, AfterAMarqueeDragPaintStaysInsideTheSelection)
{
    WindowFixture f;
    f.use(ImageEditorTool::marquee);
    // Selects x 100 to 200 and y 50 to 150, so the stroke along y 100 enters and leaves through
    // the sides.
    f.drag({100, 50}, {200, 150}, 2);
    ASSERT_TRUE(f.model().document.get().selection);

    f.use(ImageEditorTool::brush);
    f.drag({50, 100}, {350, 100});
    // 110 and 190 lie 10 pixels inside the selection's sides, 90 and 210 as far outside, all on
    // the stroke's path.
    EXPECT_EQ(f.pixel(110, 100), blue);
    EXPECT_EQ(f.pixel(190, 100), blue);
    for (const int x : {60, 90, 210, 340})
        EXPECT_EQ(f.pixel(x, 100), white) << "outside the selection at x " << x;
}

TEST(PaintAndSelectWindow, ThePressThatStartsAStrokeRepaintsOnlyTheCanvasNearIt)
{
    WindowFixture f;
    f.use(ImageEditorTool::brush);
    // The pointer arrives before the recorder exists, so repaints made by its arrival are not
    // counted against the press.
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, f.at(100, 100));
    PaintRecorder recorder;
    f.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, f.at(100, 100));
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, f.at(110, 100));

    // The status bar's pointer readout follows the pointer, and the hint
    // card floats over the canvas: both may repaint with it.
    const QWidget* readouts = f.window->findChild<ImageEditorStatusReadouts*>();
    ASSERT_NE(readouts, nullptr);
    const QWidget* statusBar = readouts->parentWidget();
    // Both points share a height, so the bare rectangle is flat and `QRectF::intersects` would be
    // false for every paint; the margin of 40 gives it an area.
    const QRectF near = QRectF(f.at(100, 100), f.at(110, 100)).normalized().adjusted(-40, -40, 40, 40);
    for (const PaintRecorder::Paint& paint : recorder.paints) {
        if (paint.widget == f.surface()) {
            EXPECT_TRUE(QRectF(paint.rect).intersects(near));
            // Touching the area is not enough, since a repaint of the whole surface does too; the
            // size limit of an eighth rules that out.
            EXPECT_LT(paint.rect.width() * paint.rect.height(), f.surface()->width() * f.surface()->height() / 8)
                << "the whole canvas repainted";
        } else if (paint.widget != readouts && paint.widget != statusBar && !readouts->isAncestorOf(paint.widget)
                   && !qobject_cast<ImageEditorToolHintOverlay*>(paint.widget)) {
            ADD_FAILURE() << "repainted " << paint.widget->metaObject()->className();
        }
    }
    f.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, f.at(110, 100));
    EXPECT_EQ(f.model().undoStack.size(), 1u);
}

} // namespace
} // namespace nilt
