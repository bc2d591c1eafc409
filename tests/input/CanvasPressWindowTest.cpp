/*
 * Drives a complete editor window with synthetic mouse, wheel, pinch, key and drop events and
 * checks what reaches the document. A press is given a route, which decides whether a tool capture
 * or the general drag gesture handles the moves that follow. While the button is down, progress
 * lives in the view state and live previews; the document and its history change on release. Tests
 * therefore press, move and release in that order, let the event loop settle, and then read the
 * result. Coordinates are given in canvas pixels and mapped to view points at the moment of use.
 */
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using Route = ImageEditorCanvasPressRoute;
using test::settle;

// A whole editor window on a 400 × 300 canvas with a transparent pixel
// layer selected over the background, driven as a user drives it.
class CanvasPressWindowTest : public ::testing::Test {
protected:
    CanvasPressWindowTest()
    {
        ImageEditorLayer paint = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(400, 300));
        // The id is read before the layer is moved into the document below, since the local layer
        // must not be relied on after that.
        paintID = paint.id;
        viewModel->document.modify([&](ImageEditorDocument& document) {
            document.areTransformControlsVisible = false;
            document.areRulersVisible = false;
            document.layers.push_back(std::move(paint));
            // The single selected id and the set of selected ids are separate fields and have to
            // be set together to agree.
            document.selectedLayerID = paintID;
            document.selectedLayerIDs = {paintID};
        });
        view->resize(1400, 900);
        view->show();
        settle();
        // The right dock mounts a moment after the view shows and narrows the
        // canvas; points are mapped through the canvas rect after that.
        EXPECT_TRUE(test::waitUntil([this] { return test::isRightDockBuilt(view); }));
        settle();
    }

    // Looked up through the root layout on each call and not stored, so the helpers hold no
    // pointer of their own into the view.
    ImageEditorCanvasView& canvas() { return *view->rootLayout()->canvasView(); }
    QWidget* surface() { return canvas().surface(); }
    QSizeF viewSize() { return canvas().viewSize(); }
    // The view point over a canvas pixel.
    QPointF at(double x, double y)
    {
        return mapPointThroughCanvasRect(*viewModel, ImageEditorCanvasGeometry::viewPoint, {x, y}, viewSize());
    }
    QPointF imageAt(QPointF viewPoint)
    {
        return mapPointThroughCanvasRect(*viewModel, ImageEditorCanvasGeometry::imagePoint, viewPoint, viewSize());
    }
    // The event is sent straight to the surface and handled before this returns. Qt tells apart
    // the button that caused an event from the buttons held after it: a press names the left
    // button in both, a move only as held, and a release only as the cause.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF point,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, point, surface()->mapToGlobal(point), button, buttons, modifiers);
        QApplication::sendEvent(surface(), &event);
    }
    void press(QPointF point) { mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, point); }
    void move(QPointF point) { mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, point); }
    void release(QPointF point) { mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, point); }
    // Settles after the change so that updates queued by the tool switch have run before the next
    // press.
    void selectTool(ImageEditorTool tool)
    {
        viewModel->tool.selectedTool = tool;
        settle();
    }
    // The paint layer must still be in the document, as the search result is dereferenced
    // directly. Call it again after an edit instead of keeping the reference, which points into
    // the document's layer list.
    const ImageEditorLayer& paintLayer()
    {
        return *std::ranges::find(viewModel->document.get().layers, paintID, &ImageEditorLayer::id);
    }
    std::size_t historyCount() { return viewModel->document.get().history.size(); }

    // Declared before view, whose initializer uses it; the view is also destroyed first as a
    // result.
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(400, 300));
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());
    QUuid paintID;
};

TEST_F(CanvasPressWindowTest, ABrushDragIsCapturedAndPaintsOnceOnRelease)
{
    selectTool(ImageEditorTool::brush);
    // The run shares one preference store, where other tests leave the brush
    // at other sizes.
    viewModel->brush.brushSize = 18;
    // The hooks append to this list as the events are handled, so the order of the calls is
    // checked as well as their number.
    std::vector<std::string> order;
    canvas().inputHooks().toolDragBegan = [&](const auto&) { order.push_back("began"); };
    canvas().inputHooks().toolDragChanged = [&](const auto&) { order.push_back("changed"); };
    canvas().inputHooks().toolDragEnded = [&](const auto&) { order.push_back("ended"); };
    const std::size_t entries = historyCount();
    press(at(100, 100));
    EXPECT_EQ(canvas().pressRoute(), Route::primaryToolCapture);
    // Two moves make the two expected \"changed\" entries; the release at the last point adds only
    // \"ended\".
    move(at(150, 100));
    move(at(200, 100));
    EXPECT_EQ(historyCount(), entries) << "nothing is committed while the pointer is down";
    EXPECT_EQ(paintLayer().image.bitmap.pixelColor(150, 100).alpha(), 0);
    release(at(200, 100));
    settle();
    EXPECT_EQ(order, (std::vector<std::string>{"began", "changed", "changed", "ended"}));
    EXPECT_EQ(canvas().pressRoute(), Route::none);
    EXPECT_EQ(historyCount(), entries + 1) << "one stroke, one history entry";
    // With a brush 18 pixels wide the stroke along y = 100 reaches about 9 pixels to each side.
    // (150, 100) is on the line and nearly opaque, while (150, 150) is 50 pixels off and stays
    // clear.
    EXPECT_GT(paintLayer().image.bitmap.pixelColor(150, 100).alpha(), 200);
    EXPECT_EQ(paintLayer().image.bitmap.pixelColor(150, 150).alpha(), 0);
    // Committing is not enough: the capture and its collected samples must be gone too, or the
    // next press would start from leftovers.
    EXPECT_FALSE(viewModel->canvasPointerCaptureState->isCapturingPointer());
    EXPECT_TRUE(view->state().brushStrokeSamples.empty());
}

TEST_F(CanvasPressWindowTest, PressesTheCaptureDoesNotTakeGoToTheCanvasDragGesture)
{
    // Each press is released inside the loop, so the next tool starts with no route held over from
    // the one before.
    for (const ImageEditorTool tool : {ImageEditorTool::lasso, ImageEditorTool::hand, ImageEditorTool::crop}) {
        selectTool(tool);
        press(at(100, 100));
        EXPECT_EQ(canvas().pressRoute(), Route::canvasDrag) << toString(tool).toStdString();
        release(at(120, 100));
    }
    // The space bar hands a brush press to the drag gesture, which pans.
    selectTool(ImageEditorTool::brush);
    // Panning is switched on through the view and not by a key event, and it has to be switched
    // off again before the off-canvas press, which would otherwise take the drag route for the
    // wrong reason.
    view->setSpacebarPanning(true);
    press(at(100, 100));
    EXPECT_EQ(canvas().pressRoute(), Route::canvasDrag);
    release(at(100, 100));
    view->setSpacebarPanning(false);
    // Off the canvas a brush press is not captured either.
    press(QPointF(5, 5));
    EXPECT_EQ(canvas().pressRoute(), Route::canvasDrag);
    release(QPointF(5, 5));
}

TEST_F(CanvasPressWindowTest, AMarqueeDragMakesOneSelection)
{
    selectTool(ImageEditorTool::marquee);
    press(at(20, 30));
    EXPECT_EQ(canvas().pressRoute(), Route::rangeToolCapture);
    move(at(60, 50));
    // The drag end is kept in canvas pixels, not view points, so it compares directly with the
    // numbers given to at.
    EXPECT_EQ(view->state().dragEnd, QPointF(60, 50));
    release(at(60, 50));
    settle();
    const std::optional<ImageEditorSelection> selection = viewModel->document.get().selection;
    ASSERT_TRUE(selection);
    // From (20, 30) to (60, 50) is 40 wide and 20 high.
    EXPECT_EQ(selection->polygonBounds(), QRectF(20, 30, 40, 20));
    EXPECT_FALSE(view->state().dragStart);
}

TEST_F(CanvasPressWindowTest, EscapeCancelsAMoveAndTheRestOfTheDragStaysInertUntilRelease)
{
    selectTool(ImageEditorTool::move);
    // With auto-select on, the press could pick a layer by what lies under it; off, it moves the
    // layer already selected.
    viewModel->tool.isMoveToolAutoSelectEnabled = false;
    // Exact pointer travel: the canvas edges would otherwise pull the layer.
    viewModel->document.modify([](ImageEditorDocument& d) { d.isGuideSnappingEnabled = false; });
    test::fillSelectedLayers(*viewModel); // only visible pixels have a box to move
    settle();
    // Counted after the fill and the snapping change, so that only what the drags add is measured.
    const std::size_t entries = historyCount();
    press(at(100, 100));
    EXPECT_EQ(canvas().pressRoute(), Route::objectMoveCapture);
    move(at(110, 100));
    move(at(120, 100));
    ASSERT_TRUE(view->state().isSelectedObjectMoveGestureActive);
    EXPECT_EQ(paintLayer().frame.topLeft(), QPointF(0, 0)) << "the document waits for the release";
    ASSERT_TRUE(viewModel->liveEdit.movingObjectPreviewFrame.get());
    // The pointer went from x = 100 to 120, so the preview box stands at 20 while the document's
    // frame is still at 0.
    EXPECT_EQ(viewModel->liveEdit.movingObjectPreviewFrame.get()->topLeft(), QPointF(20, 0)) << "the box follows";

    // The key goes to the widget that has the focus, as a real key press would, and to the view
    // when no widget has it.
    QTest::keyClick(view->window()->focusWidget() ? view->window()->focusWidget() : view.get(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(view->state().isSelectedObjectMoveGestureActive);
    EXPECT_FALSE(viewModel->liveEdit.isUnderWay(ImageEditorLiveEditState::Gesture::layerMove));
    // The position after the cancel is the base for the checks below: the late move must leave it
    // alone, and the next drag must start from it.
    const QPointF cancelledAt = paintLayer().frame.topLeft();
    // No release has been sent yet, so this move still belongs to the cancelled press.
    move(at(200, 150));
    EXPECT_EQ(paintLayer().frame.topLeft(), cancelledAt) << "the cancelled drag does nothing more";
    release(at(200, 150));
    settle();
    EXPECT_EQ(historyCount(), entries) << "a cancelled move records no history";

    // The next drag moves again, as one history entry.
    press(at(200, 150));
    move(at(210, 150));
    release(at(215, 155));
    settle();
    // The release point counts, not the last move: 215 - 200 = 15 and 155 - 150 = 5, though the
    // move had stopped at (210, 150).
    EXPECT_EQ(paintLayer().frame.topLeft(), cancelledAt + QPointF(15, 5));
    EXPECT_EQ(historyCount(), entries + 1);
}

TEST_F(CanvasPressWindowTest, ControlScrollAndPinchZoomAboutThePointer)
{
    // Chosen away from the canvas centre at (200, 150). Zooming about the centre would shift the
    // pixel under this pointer and fail the checks below.
    const QPointF pointer = at(300, 200);
    const QPointF underPointer = imageAt(pointer);
    const double zoom = viewModel->tool.zoom.get();
    // An angle delta of 120 is one notch of an ordinary mouse wheel in Qt's units. Control makes
    // it zoom.
    QWheelEvent wheel(pointer, surface()->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface(), &wheel);
    settle();
    EXPECT_GT(viewModel->tool.zoom.get(), zoom);
    EXPECT_NEAR(imageAt(pointer).x(), underPointer.x(), 0.01);
    EXPECT_NEAR(imageAt(pointer).y(), underPointer.y(), 0.01);

    const QPointF fingers = at(80, 60);
    const QPointF underFingers = imageAt(fingers);
    const double before = viewModel->tool.zoom.get();
    const auto* device = QPointingDevice::primaryPointingDevice();
    // Sends one step of a two-finger gesture with all steps at the same spot. The value of a zoom
    // step is a relative change, so 0.25 means a factor of 1.25.
    const auto pinch = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, device, 2, fingers, fingers, surface()->mapToGlobal(fingers), value, QPointF());
        QApplication::sendEvent(surface(), &event);
    };
    pinch(Qt::BeginNativeGesture, 0);
    pinch(Qt::ZoomNativeGesture, 0.25);
    pinch(Qt::ZoomNativeGesture, 0.2);
    pinch(Qt::EndNativeGesture, 0);
    settle();
    // The steps multiply: 1.25 × 1.2 = 1.5 times the zoom before. Adding them would give 1.45,
    // which falls outside the tolerance of one percent.
    EXPECT_NEAR(viewModel->tool.zoom.get(), before * 1.25 * 1.2, before * 0.01);
    EXPECT_NEAR(imageAt(fingers).x(), underFingers.x(), 0.01);
    EXPECT_NEAR(imageAt(fingers).y(), underFingers.y(), 0.01);
}

TEST_F(CanvasPressWindowTest, DroppingAFileOnTheCanvasImportsItWhereItFell)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    QImage image(10, 8, QImage::Format_ARGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(path));
    const std::size_t layers = viewModel->document.get().layers.size();
    // Builds a drop of the given URLs at a view point and returns whether the canvas accepted it.
    const auto drop = [&](const QList<QUrl>& urls, QPointF point) {
        QMimeData data;
        data.setUrls(urls);
        // QApplication delivers drops only from a running drag, so the
        // event goes to the canvas surface as that delivery would hand it.
        QDropEvent event(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Cleared first so that isAccepted below reports the handler's own answer and not the
        // state the event was created with.
        event.ignore();
        // The cast is needed because event is protected in QWidget but public in QObject; the call
        // is virtual and still reaches the surface's own handler.
        static_cast<QObject*>(surface())->event(&event);
        settle();
        return event.isAccepted();
    };
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.com/photo.png"))}, at(100, 100)));
    EXPECT_FALSE(drop({QUrl::fromLocalFile(path)}, QPointF(3, 3))) << "off the canvas";
    // One check covers both refusals: neither the remote URL nor the file dropped beside the
    // canvas added a layer.
    EXPECT_EQ(viewModel->document.get().layers.size(), layers);

    EXPECT_TRUE(drop({QUrl::fromLocalFile(path)}, at(100, 100)));
    const ImageEditorDocument& document = viewModel->document.get();
    ASSERT_EQ(document.layers.size(), layers + 1);
    const auto imported = std::ranges::find(document.layers, QStringLiteral("photo"), &ImageEditorLayer::name);
    ASSERT_NE(imported, document.layers.end());
    // The 10 × 8 image is centred on the drop: 100 - 5 = 95 and 100 - 4 = 96.
    EXPECT_EQ(imported->frame, QRectF(95, 96, 10, 8));
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

TEST_F(CanvasPressWindowTest, ShapeAndTextPressesCommitOnReleaseInsideTheCanvasOnly)
{
    selectTool(ImageEditorTool::rectangle);
    const std::size_t layers = viewModel->document.get().layers.size();
    press(at(40, 40));
    move(at(90, 70));
    release(at(90, 70));
    settle();
    ASSERT_EQ(viewModel->document.get().layers.size(), layers + 1);
    // The drag from (40, 40) to (90, 70) gives a frame 50 wide and 30 high, on the layer added
    // last.
    EXPECT_EQ(viewModel->document.get().layers.back().frame, QRectF(40, 40, 50, 30));

    // Released off the canvas: no shape, and the drag is over all the same.
    press(at(40, 40));
    move(QPointF(2, 2));
    release(QPointF(2, 2));
    settle();
    EXPECT_EQ(viewModel->document.get().layers.size(), layers + 1);
    // Both start points must be cleared even though nothing was made, or the abandoned drag would
    // carry over into the text press below.
    EXPECT_FALSE(view->state().dragStart || view->state().primaryToolViewStart);

    selectTool(ImageEditorTool::text);
    press(at(120, 80));
    release(at(120, 80));
    settle();
    // Press and release at one point set an origin but no frame, and the missing frame is what
    // marks point text here.
    EXPECT_EQ(view->state().canvasTextEditingOrigin, QPointF(120, 80)) << "a click opens point text";
    EXPECT_FALSE(view->state().canvasTextEditingFrame);
    // With the editor open, the text tool's next press is the drag gesture's.
    press(at(200, 80));
    EXPECT_EQ(canvas().pressRoute(), Route::canvasDrag);
    release(at(200, 80));
}

TEST_F(CanvasPressWindowTest, TheComponentsTabTakesNoPaintingPress)
{
    selectTool(ImageEditorTool::brush);
    // The brush stays selected, so the open sidebar tab alone keeps the press from being captured
    // for painting.
    viewModel->workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    settle();
    press(at(100, 100));
    EXPECT_NE(canvas().pressRoute(), Route::primaryToolCapture);
    release(at(100, 100));
}

// The Escape cancel through the keyboard, one step of its order at a time.
TEST_F(CanvasPressWindowTest, EscapeCancelsOneGestureInItsFixedOrder)
{
    const auto escape = [&] {
        QTest::keyClick(view->window()->focusWidget() ? view->window()->focusWidget() : view.get(), Qt::Key_Escape);
        settle();
    };
    // A box selection goes first and alone: the pixel move behind it stays.
    view->updateState([](ImageEditorViewState& state) {
        state.objectSelectionBoxDrag = ImageEditorObjectSelectionBoxDrag{};
        state.isGradientOverlayAxisDragActive = true;
    });
    escape();
    EXPECT_FALSE(view->state().objectSelectionBoxDrag);
    EXPECT_TRUE(view->state().isGradientOverlayAxisDragActive) << "one gesture per Escape";
    EXPECT_EQ(surface()->cursor().shape(), Qt::ArrowCursor);
    // Cleared by hand because the single Escape left it set, and the patch step below needs a
    // state with no other gesture in it.
    view->updateState([](ImageEditorViewState& state) { state.isGradientOverlayAxisDragActive = false; });

    // A patch drag is blocked until its release.
    selectTool(ImageEditorTool::patchTool);
    view->updateState([](ImageEditorViewState& state) {
        state.dragStart = QPointF(5, 5);
        state.dragPoints = {{5, 5}, {9, 9}};
    });
    escape();
    // Escape clears the drag's points but sets a block flag, so moves that arrive while the button
    // is still down cannot start the patch again.
    EXPECT_TRUE(view->state().isPatchGestureBlocked);
    EXPECT_FALSE(view->state().dragStart);
    EXPECT_TRUE(view->state().dragPoints.empty());

    // Nothing under way, a top-level layer selected: Escape is not used here.
    selectTool(ImageEditorTool::move);
    // The flag is lifted here because no release was sent to end the patch drag. With it gone
    // nothing is left to cancel, and the false below says that the call found no use for Escape.
    view->updateState([](ImageEditorViewState& state) { state.isPatchGestureBlocked = false; });
    EXPECT_FALSE(view->cancelSelectedObject());
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

TEST_F(CanvasPressWindowTest, AGradientDragFillsTheLayerOnReleaseAlongTheDrag)
{
    selectTool(ImageEditorTool::gradient);
    // Both ends are set explicitly, as the checks below rest on black at the start and white at
    // the end.
    viewModel->colors.foregroundColor = RGBAColor::black();
    viewModel->colors.backgroundColor = RGBAColor::white();
    const std::size_t entries = historyCount();
    press(at(100, 100));
    EXPECT_EQ(canvas().pressRoute(), Route::rangeToolCapture);
    move(at(300, 100));
    EXPECT_EQ(historyCount(), entries);
    release(at(300, 100));
    settle();
    EXPECT_EQ(historyCount(), entries + 1);
    const QImage& bitmap = paintLayer().image.bitmap;
    // The sampled rows 10, 280 and 150 all differ from the drag's row 100: only the position along
    // the horizontal drag decides the colour. Outside the span from 100 to 300 the end colours
    // simply continue.
    EXPECT_LT(qGray(bitmap.pixel(50, 10)), 10) << "before the start: the start colour";
    EXPECT_GT(qGray(bitmap.pixel(350, 280)), 245) << "past the end: the end colour";
    // x = 200 is halfway between 100 and 300, so the grey is near the middle of the range. The
    // tolerance of 12 leaves room for how the blend is rounded.
    EXPECT_NEAR(qGray(bitmap.pixel(200, 150)), 128, 12);
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

TEST_F(CanvasPressWindowTest, WithAutoSelectADragOnAnotherLayerPicksAndMovesIt)
{
    // The sticker is added on top but not selected; the paint layer keeps the selection until the
    // press picks another.
    ImageEditorLayer sticker = ImageEditorLayer::make(QStringLiteral("Sticker"), QSizeF(40, 40));
    // Filled with an opaque colour so that the press lands on visible pixels of this layer.
    QImage opaque(40, 40, workingFormat);
    opaque.fill(Qt::red);
    sticker.image = PlatformImage(QSizeF(40, 40), opaque);
    sticker.frame = QRectF(300, 200, 40, 40);
    const QUuid stickerID = sticker.id;
    viewModel->document.modify([&](ImageEditorDocument& document) { document.layers.push_back(std::move(sticker)); });
    selectTool(ImageEditorTool::move);
    ASSERT_TRUE(viewModel->tool.isMoveToolAutoSelectEnabled.get());

    // (320, 220) is the middle of the sticker's frame, which spans 300 to 340 and 200 to 240.
    press(at(320, 220));
    EXPECT_EQ(canvas().pressRoute(), Route::objectMoveCapture);
    move(at(330, 220));
    release(at(340, 230));
    settle();
    const ImageEditorDocument& document = viewModel->document.get();
    EXPECT_EQ(document.selectedLayerIDs, std::set<QUuid>{stickerID});
    const auto moved = std::ranges::find(document.layers, stickerID, &ImageEditorLayer::id);
    // The drag covers (20, 10) from press to release, so the corner goes from (300, 200) to (320,
    // 210).
    EXPECT_EQ(moved->frame.topLeft(), QPointF(320, 210));
    EXPECT_EQ(paintLayer().frame.topLeft(), QPointF(0, 0)) << "the layer selected before stays put";
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

TEST_F(CanvasPressWindowTest, TheViewMapsThroughTheCanvasRectOfTheMoment)
{
    const QSizeF size = viewSize();
    const QPointF before = view->mapPointThroughCanvasRect(ImageEditorCanvasGeometry::viewPoint, {10, 10}, size);
    // Zoom and offset are changed on the view model with no settling in between, so the next
    // mapping has to read them directly.
    viewModel->tool.zoom = viewModel->tool.zoom.get() * 2;
    viewModel->tool.canvasOffset = QSizeF(30, -20);
    // The expected rect is worked out apart from the view, from the same zoom and offset, so the
    // comparison does not lean on the method under test.
    const QRectF rect = ImageEditorCanvasGeometry::canvasRect({400, 300}, size, viewModel->tool.zoom.get(), {30, -20});
    const QPointF after = view->mapPointThroughCanvasRect(ImageEditorCanvasGeometry::viewPoint, {10, 10}, size);
    EXPECT_NE(after, before) << "nothing is cached between calls";
    EXPECT_EQ(after, ImageEditorCanvasGeometry::viewPoint({10, 10}, rect, {400, 300}));
    const QPointF offCanvas =
        view->mapPointThroughCanvasRect(ImageEditorCanvasGeometry::imagePoint, rect.topLeft() - QPointF(50, 50), size);
    EXPECT_LT(offCanvas.x(), 0) << "handle drags keep points off the canvas";
    // The same off-canvas point through the clamping function lands on the nearest canvas corner,
    // so the choice of mapping function decides whether a point may leave the canvas.
    EXPECT_EQ(view->mapPointThroughCanvasRect(ImageEditorCanvasGeometry::clampedImagePoint,
                                              rect.topLeft() - QPointF(50, 50), size),
              QPointF(0, 0));
    // The rect is given with negative sizes, as when dragged up and to the left. It covers 20 to
    // 40 on both axes, so it maps like (20, 20, 20, 20) and comes out with a positive width.
    const QRectF mapped = view->mapRectThroughCanvasRect(QRectF(40, 40, -20, -20), size);
    EXPECT_GT(mapped.width(), 0);
    EXPECT_EQ(mapped, ImageEditorCanvasGeometry::viewRect(QRectF(20, 20, 20, 20), rect, {400, 300}));
}

} // namespace
} // namespace nilt
