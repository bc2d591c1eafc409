// The overlays on a live canvas: drawn, hit and driven through the pointer.
#include "OverlaysTestSupport.h"
#include "support/CanvasViewHarness.h"
#include "support/EventLoopSupport.h"

#include "canvas/ImageEditorRotationHandleHitRegion.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "platform/L10n.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/canvas/ImageEditorZoomBar.h"
#include "ui/canvas/overlays/ImageEditorCanvasTextOverlays.h"
#include "ui/canvas/overlays/ImageEditorTransformBoxOverlay.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Drives the transform box, rotation knob and text overlays through a live canvas, with real Qt
// events sent to its surface. The constructor gives the selected layer a known frame and settles,
// and the tests then take their pointer targets from the current overlay context, so they don't
// depend on the zoom. Pointer tests go through send(), which settles after every event, and then
// read the view state and the document. Text editor tests set the editing origin in the view
// state, repaint, and type into the child field they find on the surface.
class CanvasOverlaysWidgetTest : public ::testing::Test {
protected:
    CanvasOverlaysWidgetTest()
    {
        fixture.setSelectedFrame(QRectF(100, 100, 400, 200));
        settle();
    }

    static void settle() { test::OverlaysFixture::settle(); }
    QWidget* surface() { return harness.surface(); }
    ImageEditorCanvasOverlayContext context() { return canvas.overlayContext(); }
    // The constructor's layer frame in view points. It is mapped again on every call, so it
    // follows the current zoom and scroll, but the rectangle is fixed and stops matching once a
    // test moves or resizes the layer.
    QRectF screenBox() { return context().viewRect(QRectF(100, 100, 400, 200)); }

    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        // Qt reports no changed button for a move; the held ones travel in the buttons argument.
        // For the same reason a release is sent with no buttons, since the released one is already
        // up.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, surface()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface(), &event);
        settle();
    }
    QImage frame() { return harness.frame(); }

    test::OverlaysFixture fixture;
    // Built from the fixture, so it must stay declared after it: members are constructed in
    // declaration order and destroyed in reverse. The two references below point into the harness
    // and depend on the same order.
    test::CanvasViewHarness harness{fixture, test::CanvasViewHarness::TransformControls::shown};
    ImageEditorView& editorView = harness.editorView;
    ImageEditorCanvasView& canvas = harness.canvas;
};

TEST_F(CanvasOverlaysWidgetTest, TheKnobIsDrawnAboveTheBoxAndRotatesTheLayerByDrag)
{
    ImageEditorViewModel& vm = fixture.model();
    const QRectF box = screenBox();
    const QPointF knob = ImageEditorRotationHandleHitRegion::handleCenter(box);
    // The knob's accent rim, over the white document.
    const QRgb rim = frame().pixel((knob + QPointF(-8, 0)).toPoint());
    // On the white page red and blue are equal, so a lead of more than 40 for blue can only come
    // from the rim.
    EXPECT_GT(qBlue(rim), qRed(rim) + 40);
    EXPECT_EQ(canvas.layerStack().find<ImageEditorTransformBoxOverlay>()->helpTextAt(knob, context()),
              L10n::string(QStringLiteral("imageEditor.action.layerRotateHandle")));

    // Taken before the press, so that the check after landing counts whatever the whole gesture
    // added.
    const std::size_t entries = vm.document.get().history.size();
    send(QEvent::MouseButtonPress, knob, Qt::LeftButton);
    EXPECT_TRUE(editorView.state().isRotatingLayer);
    // A quarter turn clockwise about the box's centre.
    const QPointF center = box.center();
    // The knob stands straight above the centre. This point lies the same distance straight to its
    // right, which on a y-down view is 90° clockwise.
    send(QEvent::MouseMove, center + QPointF(center.y() - knob.y(), 0), Qt::LeftButton);
    EXPECT_NEAR(vm.liveEdit.rotatingPreviewDegrees.get().value_or(0), 90, 1e-6);
    send(QEvent::MouseButtonRelease, center + QPointF(center.y() - knob.y(), 0), Qt::NoButton);

    EXPECT_FALSE(editorView.state().isRotatingLayer);
    // The layer, drawn scaled into the box, is turned on a worker and lands.
    ASSERT_TRUE(test::waitUntil([&] { return !isLayerTurnBeingMade(vm); }));
    // Press, move and release together leave a single history entry. It is checked only after the
    // wait, because the turned layer lands after the release.
    EXPECT_EQ(vm.document.get().history.size(), entries + 1);
    const QRectF rotated = fixture.layer(fixture.selectedID()).frame;
    // The 400 x 200 frame swaps its sides to 200 x 400 and keeps its centre: x was 100 + 400 / 2 =
    // 300 and still is.
    EXPECT_NEAR(rotated.width(), 200, 1e-6);
    EXPECT_NEAR(rotated.height(), 400, 1e-6);
    EXPECT_NEAR(rotated.center().x(), 300, 1e-6);
}

TEST_F(CanvasOverlaysWidgetTest, AKnobPressWhileSpacePansStartsNothing)
{
    // Sets the panning flag directly instead of sending a space key, so only the canvas's reaction
    // to the flag is tested.
    editorView.updateState([](ImageEditorViewState& s) { s.isSpacebarPanning = true; });
    const std::size_t undoDepth = fixture.model().undoStack.size();
    const QPointF knob = ImageEditorRotationHandleHitRegion::handleCenter(screenBox());
    send(QEvent::MouseButtonPress, knob, Qt::LeftButton);
    send(QEvent::MouseMove, knob + QPointF(60, 40), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, knob + QPointF(60, 40), Qt::NoButton);
    EXPECT_FALSE(editorView.state().isRotatingLayer);
    // No undo step may be left behind either, even though the pointer travelled 60 by 40 points
    // from the knob.
    EXPECT_EQ(fixture.model().undoStack.size(), undoDepth);
    EXPECT_FALSE(fixture.model().liveEdit.rotatingPreviewDegrees.get());
}

TEST_F(CanvasOverlaysWidgetTest, ACornerHandleDragResizesInOneStep)
{
    const QRectF box = screenBox();
    const std::size_t entries = fixture.model().document.get().history.size();
    send(QEvent::MouseButtonPress, box.bottomRight(), Qt::LeftButton);
    EXPECT_EQ(editorView.state().activeResizeHandle, ImageEditorLayerResizeHandle::bottomRight);
    // The corner starts at (500, 300) in image pixels and goes to (600, 400). The target is mapped
    // to view points because events are sent in those.
    const QPointF end = context().viewPoint(QPointF(600, 400));
    send(QEvent::MouseMove, end, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
    EXPECT_FALSE(editorView.state().activeResizeHandle);
    const QRectF resized = fixture.layer(fixture.selectedID()).frame;
    // 400 x 200 becomes 500 x 300 with the left edge still at 100, so a plain corner drag is free
    // to change the 2:1 proportions.
    EXPECT_NEAR(resized.right(), 600, 1e-6);
    EXPECT_NEAR(resized.bottom(), 400, 1e-6);
    EXPECT_NEAR(resized.left(), 100, 1e-6);
    EXPECT_EQ(fixture.model().document.get().history.size(), entries + 1);
}

TEST_F(CanvasOverlaysWidgetTest, TheTextEditorOpensAtTheOriginAndCommitsANewLayer)
{
    ImageEditorViewModel& vm = fixture.model();
    const std::size_t layers = vm.document.get().layers.size();
    editorView.updateState([](ImageEditorViewState& s) {
        // The origin is in image pixels; it is what opens the editor, and an empty one means that
        // no text is being edited.
        s.canvasTextEditingOrigin = QPointF(200, 150);
        s.isCanvasTextEditorFocused = true;
    });
    canvas.repaint();
    settle();
    auto* field = surface()->findChild<QPlainTextEdit*>(QStringLiteral("image-editor-canvas-text-editor"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->isVisible());
    const QPointF origin = context().viewPoint(QPointF(200, 150));
    // Widgets sit on whole pixels, so the mapped origin is rounded before the two are compared.
    EXPECT_EQ(field->mapTo(surface(), QPoint(0, 0)), origin.toPoint());

    QTest::keyClicks(field, QStringLiteral("Hello"));
    EXPECT_EQ(vm.textTool.textValue.get(), QStringLiteral("Hello"));
    // Return with the Control modifier commits the text; Return alone is ordinary input for a
    // multi-line field.
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    settle();

    ASSERT_EQ(vm.document.get().layers.size(), layers + 1);
    const ImageEditorLayer& added = vm.document.get().layers.back();
    EXPECT_EQ(added.textContent()->text, QStringLiteral("Hello"));
    EXPECT_EQ(added.frame.topLeft(), QPointF(200, 150));
    EXPECT_FALSE(editorView.state().canvasTextEditingOrigin);
    canvas.repaint();
    settle();
    // The pointer found earlier is used again here, so closing the editor must hide the field and
    // not delete it. The repaint and settle come first so that the closed state has reached the
    // widget.
    EXPECT_FALSE(field->isVisible());
}

TEST_F(CanvasOverlaysWidgetTest, EscapeInTheTextEditorClosesItWithoutALayer)
{
    ImageEditorViewModel& vm = fixture.model();
    const std::size_t layers = vm.document.get().layers.size();
    // The focus flag is left unset; the key events below are sent straight to the field.
    editorView.updateState([](ImageEditorViewState& s) { s.canvasTextEditingOrigin = QPointF(10, 10); });
    canvas.repaint();
    settle();
    auto* field = surface()->findChild<QPlainTextEdit*>(QStringLiteral("image-editor-canvas-text-editor"));
    ASSERT_TRUE(field);
    QTest::keyClicks(field, QStringLiteral("Draft"));
    QTest::keyClick(field, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(editorView.state().canvasTextEditingOrigin);
    EXPECT_EQ(vm.document.get().layers.size(), layers);
    // Escape drops the layer but not the typed words, which stay in the text tool.
    EXPECT_EQ(vm.textTool.textValue.get(), QStringLiteral("Draft"));
}

TEST_F(CanvasOverlaysWidgetTest, TheOverflowMarkerSitsInsideTheBoxCorner)
{
    // Fifteen lines in a box 40 pixels high, far more than fit. The layer is 8 pixels larger than
    // the box each way, 308 x 48 against 300 x 40.
    ImageEditorTextContent content;
    content.text = QStringLiteral("A\nB\nC\nD\nE\nF\nG\nH\nI\nJ\nK\nL\nM\nN\nO");
    content.boxWidth = 300;
    content.boxHeight = 40;
    ImageEditorLayer text = ImageEditorLayer::textLayer(QStringLiteral("Text"), content, QSizeF(308, 48));
    text.frame = QRectF(100, 100, 308, 48);
    fixture.addSelectedLayer(text);
    settle();
    const auto* marker = canvas.layerStack().find<ImageEditorTextOverflowMarkerOverlay>();
    const std::optional<QPointF> center = marker->markerCenter(context());
    ASSERT_TRUE(center);
    const QRectF box = context().viewRect(QRectF(100, 100, 308, 48));
    // The inset is taken after mapping to the view, so it stays 8 points at any zoom.
    EXPECT_EQ(*center, box.bottomRight() - QPointF(8, 8));
    // The marker's dark square shows there.
    EXPECT_LT(qGray(frame().pixel((*center + QPointF(-3.5, 3)).toPoint())), 90);
}

} // namespace
} // namespace nilt
