// Through a whole editor window: a move drag of a layer on a canvas drawn
// small, whose picture is laid from parts made once on a worker.
#include "canvas/SquaresWindowFixture.h"

#include "canvas/ImageEditorZoomOperations.h"
#include "editor/ImageEditorViewModel.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/canvas/ImageEditorCanvasBaseLayers.h"
#include "ui/canvas/ImageEditorCanvasView.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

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
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        mouse(type, button, buttons, at(canvasPoint.x(), canvasPoint.y()));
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

} // namespace
} // namespace nilt
