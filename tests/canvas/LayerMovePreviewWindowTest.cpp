// Through a whole editor window: a move drag of a layer on a canvas drawn
// small, whose picture is laid from parts made once on a worker.
#include "canvas/LargeWriteWindowFixture.h"
#include "canvas/SquaresWindowFixture.h"

#include "canvas/ImageEditorLayerMovePreview.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/canvas/ImageEditorCanvasBaseLayers.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/panels/layers/ImageEditorLayerAdvancedControls.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"
#include "input/ImageEditorLayerRowDropPolicy.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

// The red is dragged under the green.
const QRectF redFrame = test::SquaresWindowFixture::redStart;
const QPointF dragBy(1000, 100);

class LayerMovePreviewWindow : public ::testing::Test, public test::SquaresWindowFixture {
protected:
    void drag(QEvent::Type type, QPointF canvasPoint) const
    {
        dragEvent(type, at(canvasPoint.x(), canvasPoint.y()));
        settle();
    }
};

TEST_F(LayerMovePreviewWindow, ADragShowsTheLayerMovingWithoutCompositingTheCanvasAndLandsItWhereDropped)
{
    const QPointF pressed(400, 420); // in the red, off its centre's marker
    const QPointF oldOnly(300, 300);
    const QPointF newOnly = redFrame.bottomRight() + dragBy - QPointF(60, 60);
    ASSERT_TRUE(showsRedAt(oldOnly));
    ASSERT_FALSE(showsRedAt(newOnly));
    const std::size_t undoSteps = model().undoStack.size();

    drag(QEvent::MouseButtonPress, pressed);
    drag(QEvent::MouseMove, pressed + dragBy / 2);
    // The parts land from a worker; until then the frame alone follows.
    ASSERT_TRUE(waitUntil([&] { return showsRedAt(pressed + dragBy / 2 + QPointF(200, 200)); }));

    // From here on, no step of the drag composites the canvas.
    const std::int64_t composites = wholeCanvasCompositesMade();
    for (int step = 1; step <= 8; ++step)
        drag(QEvent::MouseMove, pressed + dragBy / 2 + dragBy / 2 * (step / 8.0));
    const QImage midDrag = surface()->grab().toImage();
    EXPECT_EQ(wholeCanvasCompositesMade(), composites);
    EXPECT_TRUE(isRed(shownAt(midDrag, newOnly)));
    EXPECT_FALSE(isRed(shownAt(midDrag, oldOnly)));
    // The layer above stays above: the red passes under the green.
    const QColor over = shownAt(midDrag, QPointF(1650, 400));
    EXPECT_TRUE(over.green() > 200 && over.red() < 60) << over.name().toStdString();
    EXPECT_EQ(redFrameNow(), redFrame);

    drag(QEvent::MouseButtonRelease, pressed + dragBy);
    EXPECT_EQ(redFrameNow(), redFrame.translated(dragBy));
    EXPECT_EQ(model().undoStack.size(), undoSteps + 1);
    // The drag's last picture stands until the composite lands, and then
    // the composite shows the same.
    EXPECT_TRUE(showsRedAt(newOnly));
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    const QImage landed = surface()->grab().toImage();
    EXPECT_TRUE(isRed(shownAt(landed, newOnly)));
    EXPECT_FALSE(isRed(shownAt(landed, oldOnly)));

    model().undo();
    settle();
    EXPECT_EQ(redFrameNow(), redFrame);
    EXPECT_TRUE(showsRedAt(oldOnly));
    EXPECT_FALSE(showsRedAt(newOnly));
}

// The composite that takes the drag's picture's place comes with the
// canvas's halvings of it, made on the worker: the window halves nothing
// after the release, and draws what its own halvings would have shown.
TEST_F(LayerMovePreviewWindow, TheCompositeLandingAfterADragIsDrawnFromHalvingsMadeWithIt)
{
    auto* look = canvas().layerStack().find<ImageEditorCanvasDocumentImageLayer>();
    ASSERT_NE(look, nullptr);
    const QPointF pressed(400, 420);
    drag(QEvent::MouseButtonPress, pressed);
    drag(QEvent::MouseMove, pressed + dragBy / 2);
    ASSERT_TRUE(waitUntil([&] { return showsRedAt(pressed + dragBy / 2 + QPointF(200, 200)); }));
    drag(QEvent::MouseMove, pressed + dragBy);
    (void)surface()->grab();

    const qint64 made = look->cache().pixelsMade();
    drag(QEvent::MouseButtonRelease, pressed + dragBy);
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    const QImage landed = surface()->grab().toImage();
    EXPECT_EQ(look->cache().pixelsMade(), made);
    EXPECT_TRUE(isRed(shownAt(landed, redFrame.bottomRight() + dragBy - QPointF(60, 60))));

    const ImageEditorCanvasOverlayContext context = canvas().overlayContext();
    const auto drawn = [&](ImageEditorCanvasDocumentImageLayer& layer) {
        QImage image(surface()->size() * surface()->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(surface()->devicePixelRatioF());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        layer.paint(painter, context);
        return image;
    };
    ImageEditorCanvasDocumentImageLayer fresh;
    EXPECT_EQ(drawn(*look), drawn(fresh));
}

// Seen one pixel a pixel, the drag's steps lay the parts where the view
// shows, compositing nothing.
TEST_F(LayerMovePreviewWindow, AtActualPixelsADragCompositesNothingPerStep)
{
    zoomToActualPixels(model());
    settle();
    const QPointF pressed(700, 700); // in the red, within the view
    const QPointF newOnly(900, 800);
    ASSERT_FALSE(showsRedAt(newOnly));
    drag(QEvent::MouseButtonPress, pressed);
    drag(QEvent::MouseMove, pressed + QPointF(100, 50));
    ASSERT_TRUE(waitUntil([&] { return showsRedAt(QPointF(850, 780)); }));

    const std::int64_t composites = wholeCanvasCompositesMade();
    for (int step = 1; step <= 4; ++step)
        drag(QEvent::MouseMove, pressed + QPointF(100, 50) + QPointF(25, 12.5) * step);
    EXPECT_EQ(wholeCanvasCompositesMade(), composites);
    EXPECT_TRUE(showsRedAt(newOnly));
    EXPECT_FALSE(showsRedAt(QPointF(600, 600)));
    drag(QEvent::MouseButtonRelease, pressed + QPointF(200, 100));
    EXPECT_EQ(redFrameNow(), redFrame.translated(200, 100));
    EXPECT_TRUE(showsRedAt(newOnly));
}

// Seen one pixel a pixel too, a step draws the canvas again where the layer
// was and is alone, into one of two pictures kept for the drag; the release
// composites nothing on the main thread: the last picture stands until the
// composite, and its screen copy, made on a worker, land.
TEST_F(LayerMovePreviewWindow, AtActualPixelsStepsDrawWhatChangedAndTheReleaseLeavesTheCompositeToAWorker)
{
    zoomToActualPixels(model());
    settle();
    auto* look = canvas().layerStack().find<ImageEditorCanvasDocumentImageLayer>();
    ASSERT_NE(look, nullptr);
    const QPointF pressed(700, 700);
    const QPointF travelled(200, 100);
    // Within the view: the red's new lower right part, and just past it.
    const QPointF newOnly(900, 800);
    const QPointF pastIt(1000, 800);
    drag(QEvent::MouseButtonPress, pressed);
    drag(QEvent::MouseMove, pressed + QPointF(100, 50));
    ASSERT_TRUE(waitUntil([&] { return showsRedAt(QPointF(850, 780)); }));

    const QSize view = surface()->size() * surface()->devicePixelRatioF();
    std::set<const uchar*> pictures;
    for (int step = 1; step <= 4; ++step) {
        const qint64 drawn = look->bufferPixelsDrawn();
        const qint64 grey = look->backdropPixelsFilled();
        drag(QEvent::MouseMove, pressed + QPointF(100, 50) + QPointF(25, 12.5) * step);
        (void)surface()->grab();
        // The red square where it was and is, and the smoothing's reach.
        const qint64 stepDrew = look->bufferPixelsDrawn() - drawn;
        EXPECT_GT(stepDrew, 0) << step;
        EXPECT_LT(stepDrew, qint64(view.width()) * view.height() / 2) << step;
        // Deep inside the canvas, which fills the view: no workspace grey
        // under the checkerboard.
        EXPECT_EQ(look->backdropPixelsFilled(), grey) << step;
        pictures.insert(layerMovePreviewImage(model(), 0)->bitmap.constBits());
    }
    EXPECT_LE(pictures.size(), 2u);
    EXPECT_TRUE(showsRedAt(newOnly));

    const std::int64_t composites = wholeCanvasCompositesMade();
    const qint64 made = look->cache().pixelsMade();
    // Sent alone: the composite may land in the next turn.
    const QPointF released = at(pressed.x() + travelled.x(), pressed.y() + travelled.y());
    QMouseEvent release(QEvent::MouseButtonRelease, released, surface()->mapToGlobal(released), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface(), &release);
    EXPECT_EQ(redFrameNow(), redFrame.translated(travelled));
    EXPECT_FALSE(model().cachedCurrentImage.has_value());
    EXPECT_TRUE(showsRedAt(newOnly));
    EXPECT_FALSE(showsRedAt(pastIt));
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    const QImage landed = surface()->grab().toImage();
    EXPECT_EQ(wholeCanvasCompositesMade(), composites + 1);
    EXPECT_EQ(look->cache().pixelsMade(), made);
    EXPECT_TRUE(isRed(shownAt(landed, newOnly)));
    EXPECT_FALSE(isRed(shownAt(landed, pastIt)));
}

// With the navigator open, its reduced picture after a full-size drag's
// release is laid of the drag's parts at that size, or, when they have not
// landed, the one it drew stands until the composite made on a worker
// lands: the release composites nothing on the main thread for it.
TEST_F(LayerMovePreviewWindow, AtActualPixelsTheNavigatorAfterTheReleaseCompositesNothing)
{
    view().updateState([](ImageEditorViewState& state) { state.isNavigatorDockExpanded = true; });
    QWidget* navigator = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        navigator = window->findChild<QWidget*>(QStringLiteral("image-editor-navigator-preview"));
        return navigator && navigator->isVisible();
    }));
    zoomToActualPixels(model());
    settle();
    QThreadPool& workers = ImageEditorWorkerPools::fileReads();
    QSemaphore held;
    const auto holdWorkers = [&] {
        for (int i = 0; i < workers.maxThreadCount(); ++i)
            workers.start([&held] { held.acquire(); });
    };
    const auto send = [&](QEvent::Type type, QPointF point) {
        const QPointF where = at(point.x(), point.y());
        const bool moves = type == QEvent::MouseMove;
        QMouseEvent event(type, where, surface()->mapToGlobal(where), moves ? Qt::NoButton : Qt::LeftButton,
                          moves ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface(), &event);
    };
    const QPointF pressed(700, 700);
    for (const bool navigatorPartsLand : {true, false}) {
        SCOPED_TRACE(navigatorPartsLand ? "the navigator's parts landed" : "the navigator's parts not landed");
        drag(QEvent::MouseButtonPress, pressed);
        send(QEvent::MouseMove, pressed + QPointF(100, 50));
        ASSERT_TRUE(waitUntil([&] { return showsRedAt(QPointF(850, 780)); }));
        if (!navigatorPartsLand)
            holdWorkers();
        (void)navigator->grab();
        if (navigatorPartsLand) {
            workers.waitForDone();
            settle();
            holdWorkers();
        }
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        // The canvas draws the last step before the release, the navigator
        // not: it drew the drag at an earlier offset.
        send(QEvent::MouseMove, pressed + QPointF(190, 110));
        (void)surface()->grab();
        send(QEvent::MouseButtonRelease, pressed + QPointF(190, 110));
        EXPECT_EQ(redFrameNow(), redFrame.translated(190, 110));
        EXPECT_FALSE(model().cachedCurrentImage.has_value());
        settle();
        const QImage released = navigator->grab().toImage();
        (void)surface()->grab();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        EXPECT_FALSE(model().cachedCurrentImage.has_value());
        EXPECT_FALSE(released.isNull());
        held.release(workers.maxThreadCount());
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        model().undo();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
    }
}

// A drag of a large layer released before its parts land (the workers that
// make them busy) composites nothing on the main thread either: the
// composite it began with stands until the new one lands.
TEST_F(LayerMovePreviewWindow, ADragReleasedBeforeItsPartsLandLeavesTheCompositeToAWorker)
{
    auto* look = canvas().layerStack().find<ImageEditorCanvasDocumentImageLayer>();
    ASSERT_NE(look, nullptr);
    model().document.modify([](ImageEditorDocument& document) {
        document.selectedLayerID = document.layers[0].id;
        document.selectedLayerIDs = {document.layers[0].id};
    });
    settle();
    const QPointF pressed(1200, 1200); // the white background alone
    const QPointF dragBy(300, 200);
    QSemaphore held;
    QThreadPool& workers = ImageEditorWorkerPools::fileReads();
    for (int i = 0; i < workers.maxThreadCount(); ++i)
        workers.start([&held] { held.acquire(); });
    drag(QEvent::MouseButtonPress, pressed);
    drag(QEvent::MouseMove, pressed + dragBy / 2);
    drag(QEvent::MouseMove, pressed + dragBy);
    (void)surface()->grab();

    const std::int64_t composites = wholeCanvasCompositesMade();
    const qint64 made = look->cache().pixelsMade();
    drag(QEvent::MouseButtonRelease, pressed + dragBy);
    EXPECT_EQ(model().document.get().layers[0].frame.topLeft(), dragBy);
    EXPECT_FALSE(model().cachedCurrentImage.has_value());
    (void)surface()->grab();
    EXPECT_EQ(wholeCanvasCompositesMade(), composites);
    held.release(workers.maxThreadCount());
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    const QImage landed = surface()->grab().toImage();
    EXPECT_EQ(look->cache().pixelsMade(), made);
    // The background moved off the canvas's top left corner, which shows
    // the checkerboard there now.
    EXPECT_NE(shownAt(landed, QPointF(100, 100)), QColor(Qt::white));
    EXPECT_EQ(shownAt(landed, QPointF(1400, 1400)), QColor(Qt::white));
}

// A layer drawn scaled, its pixels resampled into a frame of another size
// that lies between pixels (as a scale drag leaves it), is drawn once for
// the drag and carried with it as a plain layer is: the window's thread
// composites nothing from the press to the composite that lands after the
// release, the navigator open or not, and what lands is the document's
// composite.
TEST_F(LayerMovePreviewWindow, ADragOfALayerDrawnScaledCompositesNothingHereAndLandsTheDocumentsComposite)
{
    const QRectF scaledFrame(256.5, 256.25, 700, 600);
    model().document.modify([&](ImageEditorDocument& document) {
        document.layers.edit(*document.layers.indexOf(redID)).frame = scaledFrame;
    });
    settle();
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    const QPointF pressed(500, 500);
    const QPointF travelled(900, 400);
    const QPointF oldOnly(300, 300);
    const QPointF newOnly = scaledFrame.bottomRight() + travelled - QPointF(60, 60);
    for (const bool navigatorOpen : {false, true}) {
        SCOPED_TRACE(navigatorOpen ? "the navigator open" : "the navigator closed");
        QWidget* navigator = nullptr;
        if (navigatorOpen) {
            view().updateState([](ImageEditorViewState& state) { state.isNavigatorDockExpanded = true; });
            ASSERT_TRUE(waitUntil([&] {
                navigator = window->findChild<QWidget*>(QStringLiteral("image-editor-navigator-preview"));
                return navigator && navigator->isVisible() && model().cachedCurrentImage.has_value();
            }));
            settle();
        }
        ASSERT_TRUE(showsRedAt(oldOnly));
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        drag(QEvent::MouseButtonPress, pressed);
        for (int step = 1; step <= 6; ++step) {
            drag(QEvent::MouseMove, pressed + travelled * (step / 6.0));
            (void)surface()->grab();
            if (navigator)
                (void)navigator->grab();
        }
        // The parts land from a worker; the drag shows the layer moved then.
        ASSERT_TRUE(waitUntil([&] { return showsRedAt(newOnly); }));
        EXPECT_FALSE(showsRedAt(oldOnly));
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);

        drag(QEvent::MouseButtonRelease, pressed + travelled);
        EXPECT_EQ(redFrameNow(), scaledFrame.translated(travelled));
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        (void)surface()->grab();
        if (navigator)
            (void)navigator->grab();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        EXPECT_TRUE(showsRedAt(newOnly));
        EXPECT_FALSE(showsRedAt(oldOnly));
        EXPECT_EQ(model().currentImage().bitmap, renderedImage(model().document.get()).bitmap);

        model().undo();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        EXPECT_EQ(redFrameNow(), scaledFrame);
    }
}

// A write that changes most of a large canvas (the layers panel's eye, a
// blend mode, their undo and redo) composites nothing on the main thread:
// the picture it replaced stands until the composite, made on a worker,
// lands, and a later write supersedes an earlier one still being made.
class LargeWriteWindow : public ::testing::Test, public test::LargeWriteWindowFixture {};

TEST_F(LargeWriteWindow, TheWriteLeavesThePictureStandingUntilItsCompositeLandsFromAWorker)
{
    // Blue under red; multiplied, red over blue is black.
    const QColor black(Qt::black);
    struct Case {
        const char* name;
        std::function<void(LargeWriteWindow&)> write;
        QColor shows;
    };
    const std::vector<Case> cases = {
        {"eye", [](LargeWriteWindow& w) { w.clickEye(); }, Qt::blue},
        {"eye undone", [](LargeWriteWindow& w) { w.model().undo(); }, Qt::red},
        {"eye redone", [](LargeWriteWindow& w) { w.model().redo(); }, Qt::blue},
        {"eye again", [](LargeWriteWindow& w) { w.clickEye(); }, Qt::red},
        {"blend mode", [](LargeWriteWindow& w) { w.pickMultiply(); }, black},
        {"blend mode undone", [](LargeWriteWindow& w) { w.model().undo(); }, Qt::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A composite still being made as the workers are held (the
        // window's first, on a loaded machine) would count as the write's.
        settleWorkers();
        const QColor before = shownNow();
        holdWorkers();
        const std::int64_t composites = wholeCanvasCompositesMade();
        const std::int64_t pixels = inPlaceRegionPixelsMade();
        c.write(*this);
        settle();
        EXPECT_EQ(shownNow(), before);
        EXPECT_EQ(wholeCanvasCompositesMade(), composites);
        EXPECT_EQ(inPlaceRegionPixelsMade(), pixels);
        EXPECT_FALSE(model().cachedCurrentImage.has_value());
        letWorkersGo();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        EXPECT_EQ(shownNow(), c.shows);
        EXPECT_EQ(compositeNow(), c.shows);
    }
}

// The undo and redo of a drag of a large layer, soon after its release, move
// it back and forth over most of the canvas: neither composites it on the
// main thread, the picture standing until the worker's composite lands.
TEST_F(LargeWriteWindow, TheUndoAndRedoOfALargeDragLeaveThePictureStanding)
{
    const QPointF pressed(side / 3.0, side / 3.0);
    const QPointF by(side / 4.0, side / 8.0);
    const auto drag = [&](QEvent::Type type, QPointF point) {
        dragEvent(type, at(point.x(), point.y()));
        settle();
    };
    drag(QEvent::MouseButtonPress, pressed);
    for (int step = 1; step <= 4; ++step)
        drag(QEvent::MouseMove, pressed + by * (step / 4.0));
    drag(QEvent::MouseButtonRelease, pressed + by);
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    const QPointF uncovered(side / 8.0, side / 8.0);
    ASSERT_EQ(shownAt(surface()->grab().toImage(), uncovered), QColor(Qt::blue));

    for (const auto& [name, write, shows] : {std::tuple("undo", &ImageEditorViewModel::undo, QColor(Qt::red)),
                                             std::tuple("redo", &ImageEditorViewModel::redo, QColor(Qt::blue))}) {
        SCOPED_TRACE(name);
        const QColor before = shownAt(surface()->grab().toImage(), uncovered);
        holdWorkers();
        const std::int64_t composites = wholeCanvasCompositesMade();
        (model().*write)();
        settle();
        EXPECT_EQ(shownAt(surface()->grab().toImage(), uncovered), before);
        EXPECT_EQ(wholeCanvasCompositesMade(), composites);
        letWorkersGo();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        EXPECT_EQ(shownAt(surface()->grab().toImage(), uncovered), shows);
    }
}

// A drag begun while the undo's composite is still being made, its press
// and its steps drawn before that composite or the drag's parts land: the
// picture standing shows meanwhile, nothing is composited whole on the main
// thread, and once the workers land theirs the drop shows where it went.
TEST_F(LargeWriteWindow, ADragBegunWhileTheUndosCompositeIsComingCompositesNothingHere)
{
    const QPointF pressed(side / 3.0, side / 3.0);
    const QPointF by(side / 4.0, side / 8.0);
    const auto drag = [&](QEvent::Type type, QPointF point) {
        dragEvent(type, at(point.x(), point.y()));
        settle();
        (void)surface()->grab();
    };
    drag(QEvent::MouseButtonPress, pressed);
    for (int step = 1; step <= 4; ++step)
        drag(QEvent::MouseMove, pressed + by * (step / 4.0));
    drag(QEvent::MouseButtonRelease, pressed + by);
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    const QPointF uncovered(side / 8.0, side / 8.0);
    ASSERT_EQ(shownAt(surface()->grab().toImage(), uncovered), QColor(Qt::blue));

    holdWorkers();
    const std::int64_t composites = wholeCanvasCompositesMade();
    model().undo();
    drag(QEvent::MouseButtonPress, pressed);
    EXPECT_EQ(wholeCanvasCompositesMade(), composites);
    for (int step = 1; step <= 4; ++step)
        drag(QEvent::MouseMove, pressed + by * (step / 4.0));
    EXPECT_EQ(wholeCanvasCompositesMade(), composites);
    EXPECT_EQ(shownAt(surface()->grab().toImage(), uncovered), QColor(Qt::blue));
    letWorkersGo();
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    EXPECT_EQ(model().currentImage().bitmap.pixelColor(side / 8, side / 8), QColor(Qt::red));
    drag(QEvent::MouseButtonRelease, pressed + by);
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    EXPECT_EQ(shownAt(surface()->grab().toImage(), uncovered), QColor(Qt::blue));
    EXPECT_EQ(compositeNow(), QColor(Qt::red));
}

// Writes made while a composite is being made: the picture stands for each,
// only the last one's composite is made, and it lands.
TEST_F(LargeWriteWindow, ALaterWriteSupersedesTheCompositeBeingMade)
{
    holdWorkers();
    pickMultiply();
    clickEye();
    model().undo();
    settle();
    EXPECT_EQ(shownNow(), QColor(Qt::red));
    const std::int64_t composites = wholeCanvasCompositesMade();
    letWorkersGo();
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    EXPECT_EQ(wholeCanvasCompositesMade(), composites + 1);
    EXPECT_EQ(shownNow(), QColor(Qt::black));
    EXPECT_EQ(compositeNow(), QColor(Qt::black));
}

// A write over a small part of the canvas is still made in its own turn,
// there alone.
TEST_F(LargeWriteWindow, ASmallWriteIsCompositedInItsTurn)
{
    model().document.modify(
        [](ImageEditorDocument& document) { document.layers.assign(1, filledLayer("small red", 256, Qt::red)); });
    settle();
    (void)model().currentImage();
    // Counted on this thread alone: a worker's composite of the write above
    // may still land meanwhile, and is not this write's.
    const std::int64_t composites = wholeCanvasCompositesMadeHere();
    model().document.modify([](ImageEditorDocument& document) { document.layers.edit(1).isVisible = false; });
    EXPECT_TRUE(model().cachedCurrentImage.has_value());
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
    EXPECT_EQ(model().currentImage().bitmap.pixelColor(100, 100), QColor(Qt::blue));
}

} // namespace
} // namespace nilt
