/*
 * Drives the editor's canvas with synthetic input and checks what comes out: the cursor installed
 * on the surface, pixels of a rendered frame, and the view model's selection, document and
 * history. The fixture owns a white document and the harness that shows it, and converts image
 * pixels to surface points through the displayed canvas rectangle. Simulated mouse events go
 * straight to the surface through one helper, which then lets published changes settle, so the
 * next expectation sees their effect. A test that changes the model and reads the cursor without a
 * mouse event in between must settle by itself.
 */
#include "support/CanvasViewHarness.h"

#include "canvas/ImageEditorColorSamplerMarkerContent.h"
#include "editor/ImageEditorViewModel.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorKeyboardShortcutMonitor.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

using Kind = ImageEditorCanvasCursorChoice::Kind;

// A 400 x 300 document in a canvas column of 1000 x 700 points.
class CanvasCursorWindow : public ::testing::Test {
protected:
    // The harness takes the transform controls when it is built, so a test that needs them shown
    // uses a derived fixture that passes another value here.
    explicit CanvasCursorWindow(
        test::CanvasViewHarness::TransformControls controls = test::CanvasViewHarness::TransformControls::hidden)
        : fixture(QStringLiteral("canvas.png"), 400, 300, Qt::white),
          harness(fixture, controls)
    {}

    ImageEditorViewModel& viewModel() { return *fixture.viewModel; }
    QWidget* surface() { return harness.surface(); }
    QRectF canvasRect() { return harness.canvas.displayedCanvasRect(); }
    // Scales by the displayed size over the document's 400 by 300 pixels. With a canvas shown 800
    // points wide and 600 high, image point (100, 100) lies 200 points right of and 200 below the
    // canvas corner.
    QPointF viewPoint(QPointF imagePoint)
    {
        const QRectF rect = canvasRect();
        return rect.topLeft() + QPointF(imagePoint.x() * rect.width() / 400, imagePoint.y() * rect.height() / 300);
    }
    // The position is in the surface's own coordinates; the global one is derived from it so that
    // the two agree. Delivery is synchronous, and settling afterwards lets the changes it
    // published take effect before the caller looks.
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, surface()->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(surface(), &event);
        test::settlePublishedChanges();
    }
    void hover(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at, modifiers);
    }
    void click(QPointF at)
    {
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        // Qt reports the buttons still down after the event, so a release names the left button as
        // its cause but lists none as held.
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    }
    // Empty when no cursor choice is installed, so comparing it with a kind fails cleanly instead
    // of dereferencing nothing.
    std::optional<Kind> installedKind()
    {
        const auto& choice = harness.canvas.installedCursorChoice();
        return choice ? std::optional(choice->kind) : std::nullopt;
    }

    // Must stay above the harness, which is constructed from it and, by reverse order of
    // destruction, is gone before it.
    test::ViewModelFixture fixture;
    test::CanvasViewHarness harness;
};

TEST_F(CanvasCursorWindow, ChoosingAToolChangesTheCursorUnderThePointerOnce)
{
    selectTool(viewModel(), ImageEditorTool::hand);
    hover(canvasRect().center());
    EXPECT_EQ(surface()->cursor().shape(), Qt::OpenHandCursor);

    // No mouse event follows the tool change: the cursor has to change under a pointer at rest.
    selectTool(viewModel(), ImageEditorTool::brush);
    test::settlePublishedChanges();
    EXPECT_EQ(installedKind(), Kind::brush);
    EXPECT_EQ(surface()->cursor().shape(), Qt::BitmapCursor);
    // The cache key identifies the pixmap's content, so an equal key later means the same image
    // and a different one means it was replaced.
    const qint64 brushImage = surface()->cursor().pixmap().cacheKey();

    // Moving over the canvas with an unchanged decision keeps the cursor.
    const int installs = harness.canvas.cursorInstallCount();
    hover(canvasRect().center() + QPointF(5, 5));
    hover(canvasRect().center() + QPointF(9, 2));
    EXPECT_EQ(harness.canvas.cursorInstallCount(), installs);
    EXPECT_EQ(surface()->cursor().pixmap().cacheKey(), brushImage);

    // A larger brush is a new image; off the canvas the arrow.
    viewModel().brush.brushSize = 40;
    // The new size must reach the cursor without a pointer move, so the change is settled here and
    // not by a hover.
    test::settlePublishedChanges();
    EXPECT_NE(surface()->cursor().pixmap().cacheKey(), brushImage);
    hover(QPointF(5, 5));
    EXPECT_EQ(surface()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CanvasCursorWindow, ABrushLargerThanACursorImageIsACrosshairWithARingOnTheCanvas)
{
    // The size is the brush's for every tool; only the ring's families draw it.
    struct Case {
        ImageEditorTool tool;
        Qt::CursorShape shape;
        bool ring;
    };
    const Case cases[] = {
        {ImageEditorTool::brush, Qt::CrossCursor, true},
        {ImageEditorTool::eraser, Qt::CrossCursor, true},
        {ImageEditorTool::marquee, Qt::CrossCursor, false},
        // Over the locked background, which it cannot move.
        {ImageEditorTool::move, Qt::ForbiddenCursor, false},
    };
    viewModel().brush.brushSize = 250; // about 500 points on screen
    const QPointF center = canvasRect().center();
    // The brush size is a diameter in image pixels. At 800 displayed points for 400 pixels, 250
    // pixels span 500 points, which gives a radius of 250.
    const double radius = 250 * canvasRect().width() / 400 / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.tool).toStdString());
        selectTool(viewModel(), c.tool);
        hover(center);
        EXPECT_EQ(surface()->cursor().shape(), c.shape);
        const QImage shot = harness.frame();
        // The ring's white line on the white document shows its dark halo beside it.
        int darkest = 255;
        for (double dx = -3; dx <= 3; dx += 1)
            darkest = std::min(darkest, qGray(shot.pixel((center + QPointF(radius + dx, 0)).toPoint())));
        // Seven samples, from 3 points inside to 3 outside the expected edge, absorb rounding of
        // the ring's position. A grey below 100 among them counts as the halo; without a ring they
        // stay light.
        EXPECT_EQ(darkest < 100, c.ring) << darkest;
        // Halfway to the edge the document must be pure white, which shows that the ring is an
        // outline and not a filled disc.
        EXPECT_EQ(qGray(shot.pixel((center + QPointF(radius / 2, 0)).toPoint())), 255);
    }
}

TEST_F(CanvasCursorWindow, CapsLockTurnsThePaintingCursorsIntoThePreciseCrosshair)
{
    selectTool(viewModel(), ImageEditorTool::brush);
    // One call is a full press and release given to the keyboard monitor, so the first call turns
    // the lock on and the second turns it off.
    const auto capsLock = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
        harness.editorView.keyboardMonitor()->handleKeyEvent(&press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
        harness.editorView.keyboardMonitor()->handleKeyEvent(&release);
        test::settlePublishedChanges();
    };
    hover(canvasRect().center());
    EXPECT_EQ(installedKind(), Kind::brush);
    capsLock();
    EXPECT_TRUE(harness.editorView.state().isCapsLockOn);
    hover(canvasRect().center() + QPointF(4, 4));
    EXPECT_EQ(installedKind(), Kind::crosshair) << "a pointer move, which carries no lock, keeps it";
    capsLock();
    hover(canvasRect().center());
    EXPECT_EQ(installedKind(), Kind::brush);
}

// The test framework builds a fixture with its default constructor, so the choice to show the
// transform controls needs a class of its own.
class CanvasCursorWindowWithBox : public CanvasCursorWindow {
protected:
    CanvasCursorWindowWithBox() : CanvasCursorWindow(test::CanvasViewHarness::TransformControls::shown) {}
};

TEST_F(CanvasCursorWindowWithBox, HoveringATransformHandleShowsTheResizeCursor)
{
    test::fillSelectedLayers(viewModel());
    selectTool(viewModel(), ImageEditorTool::move);
    hover(canvasRect().center());
    EXPECT_NE(surface()->cursor().shape(), Qt::SizeFDiagCursor);
    // Two points outside the corner in both directions still has to hit the handle, so its target
    // reaches beyond the canvas edge.
    hover(canvasRect().bottomRight() + QPointF(2, 2));
    const Qt::CursorShape shape = surface()->cursor().shape();
    // Either the system's diagonal shape or a drawn bitmap is accepted for the corner, whereas the
    // edge handle below must give the system's vertical shape.
    EXPECT_TRUE(shape == Qt::SizeFDiagCursor || shape == Qt::BitmapCursor) << shape;
    EXPECT_NE(shape, Qt::ArrowCursor);
    // Half the height below the centre is the middle of the bottom edge.
    hover(canvasRect().center() + QPointF(0, canvasRect().height() / 2));
    EXPECT_EQ(surface()->cursor().shape(), Qt::SizeVerCursor);
}

TEST_F(CanvasCursorWindow, AColourSamplerMarkerShowsItsColourNumberAndReadout)
{
    ImageEditorColorSamplerPoint sample;
    sample.point = QPointF(100, 100);
    sample.color = RGBAColor{0, 1, 0, 1};
    viewModel().colors.colorSamplerPoints = std::vector{sample};
    const QImage shot = harness.frame();
    // The samples below are taken 6 points beside this centre, so they read the disc and not the
    // white number drawn on it.
    const QPointF center = viewPoint(sample.point);
    // The disc is the colour at 92 % over the white document, the number white.
    const QRgb disc = shot.pixel((center + QPointF(6, 0)).toPoint());
    // Pure green at 92 % over white leaves about 0.08 × 255 = 20 of red, while green stays near
    // 255.
    EXPECT_LT(qRed(disc), 40);
    EXPECT_GT(qGreen(disc), 230);
    // The readout's dark box sits 54 points right of and 14 above the marker.
    const QRgb label =
        shot.pixel((center + ImageEditorColorSamplerMarkerContent::labelOffset + QPointF(0, 6)).toPoint());
    EXPECT_LT(qGray(label), 110);

    // Pressed for removal: the disc fades to 52 %.
    harness.editorView.updateState(
        [&](ImageEditorViewState& state) { state.pendingColorSamplerRemovalID = sample.id; });
    const QRgb faded = harness.frame().pixel((center + QPointF(6, 0)).toPoint());
    // At 52 % the white beneath adds about 0.48 × 255 = 122 of red, well above the 20 of the
    // unfaded disc.
    EXPECT_GT(qRed(faded), 100);
}

TEST_F(CanvasCursorWindow, AClickOnOverlappingSlicesAndHotspotsSelectsTheOneADragWouldMove)
{
    const QUuid slice = QUuid::createUuid();
    const QUuid hotspot = QUuid::createUuid();
    fixture.editDocument([&](ImageEditorDocument& document) {
        document.slices = {ImageEditorSlice(slice, QStringLiteral("s"), QRectF(0, 0, 200, 200), std::nullopt)};
        document.hotspots = {ImageEditorHotspot{hotspot, QStringLiteral("h"), QRectF(50, 50, 50, 50), {}}};
    });
    selectTool(viewModel(), ImageEditorTool::move);
    test::settlePublishedChanges();
    // Image point (60, 60) lies in both the slice, 0 to 200, and the hotspot, 50 to 100; the
    // hotspot must win.
    click(viewPoint(QPointF(60, 60)));
    EXPECT_EQ(viewModel().workspace.selectedHotspotID.get(), hotspot);
    // Image point (20, 20) lies in the slice alone, so this click has to drop the hotspot
    // selection as well as choose the slice.
    click(viewPoint(QPointF(20, 20)));
    EXPECT_FALSE(viewModel().workspace.selectedHotspotID.get());
    EXPECT_EQ(viewModel().documentLevel.exportSettings.get().sliceID, slice);
}

TEST_F(CanvasCursorWindow, ASliceDraggedOnTheEditorViewMovesAsOneUndoStep)
{
    const QUuid slice = QUuid::createUuid();
    fixture.editDocument([&](ImageEditorDocument& document) {
        document.slices = {ImageEditorSlice(slice, QStringLiteral("s"), QRectF(10, 10, 50, 50), std::nullopt)};
    });
    // A copy taken before the drag, kept to compare the history length and the slices afterwards.
    const ImageEditorDocument before = viewModel().document.get();
    ImageEditorView& view = harness.editorView;
    ASSERT_TRUE(view.beginDeliveryObjectDrag(QPointF(20, 20)));
    const double pointsPerPixel = canvasRect().width() / 400;
    // Each update passes the whole distance from the start, not an increment. The last is 5 × 10 =
    // 50 image pixels, so the frame moves from 10 to 60; adding up the steps would give 160.
    for (int step = 1; step <= 5; ++step)
        view.updateDeliveryObjectDrag(QSizeF(step * 10 * pointsPerPixel, 0), harness.canvas.viewSize());
    // While dragging, the overlay follows the preview; the document waits.
    EXPECT_EQ(view.state().deliveryDrag->previewFrame.x(), 60);
    EXPECT_EQ(viewModel().document.get().slices[0].frame.x(), 10);
    const QImage shot = harness.frame();
    // The previewed frame starts at x = 60, where the original one ended, so a tint just right of
    // this point can come from the preview and not from the old place.
    const QPointF edge = viewPoint(QPointF(60, 40));
    EXPECT_NE(shot.pixel(edge.toPoint() + QPoint(1, 0)), qRgb(255, 255, 255)); // the cyan tint
    view.finishDeliveryObjectDrag();
    EXPECT_EQ(viewModel().document.get().slices[0].frame.x(), 60);
    // Five updates and one finish must add a single history entry, so that one undo brings the old
    // slices back.
    EXPECT_EQ(viewModel().document.get().history.size(), before.history.size() + 1);
    viewModel().undo();
    EXPECT_EQ(viewModel().document.get().slices, before.slices);
}

} // namespace
} // namespace nilt
