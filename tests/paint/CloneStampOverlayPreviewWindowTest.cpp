// Through a whole editor window over a canvas larger than a frame's work:
// the clone stamp's ghost of a layer that covers the canvas is drawn from
// the layer's own pixels, so an undo or redo with the tool in hand makes no
// canvas-sized picture on the window's thread, and the ghost still shows
// the source under the pointer.
#include "canvas/LargeWriteWindowFixture.h"

#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "paint/ImageEditorCloneStampOverlayPreview.h"
#include "platform/LargeImageBuffer.h"

#include <QPainter>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class CloneStampOverlayPreviewWindow : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    // A yellow square painted into the red layer as a step of its own.
    void paintSquare(QRect square) const
    {
        model().recordUndoStep();
        model().document.modify([square](ImageEditorDocument& document) {
            QImage pixels = document.layers[1].image.bitmap.copy();
            QPainter painter(&pixels);
            painter.fillRect(square, Qt::yellow);
            painter.end();
            document.layers.edit(1).image.bitmap = std::move(pixels);
        });
        settle();
    }
    // An undo or redo typed beside a reading still under way lands once it
    // ends.
    bool isIdle() const { return !ImageEditorBackgroundWork::isRunning(model()) && !isWaitingForLayerTurn(model()); }
    // The clone stamp in hand, its source Alt-clicked in the yellow square
    // and the pointer at the canvas's centre, where the ghost shows it.
    void cloneFromTheSquare(const QRect& square)
    {
        paintSquare(square);
        model().tool.selectedTool = ImageEditorTool::cloneStamp;
        model().colors.cloneStampOverlayOpacityPercent = 50;
        settle();
        const QPointF source = QRectF(square).center();
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(source.x(), source.y()), Qt::AltModifier);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(source.x(), source.y()), Qt::AltModifier);
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at(hover.x(), hover.y()));
        settle();
    }
    static inline const QPointF hover{side / 2.0, side / 2.0};
    // The ghost of the yellow square over the red layer: half yellow.
    bool showsGhostAt(QPointF canvasPoint) const
    {
        const QColor shown = shownAt(surface()->grab().toImage(), canvasPoint);
        return shown.red() > 200 && shown.green() > 60 && shown.green() < 200;
    }
};

TEST_F(CloneStampOverlayPreviewWindow, UndoAndRedoWithTheToolInHandMakeNoCanvasSizedPictureAndKeepTheGhost)
{
    const QRect square(100, 100, 60, 60);
    cloneFromTheSquare(square);
    ASSERT_TRUE(showsGhostAt(hover));

    // A step to undo and redo: the square moved over.
    paintSquare(square.translated(600, 0));
    ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
    const std::int64_t madeOnMain = largeBufferBytesMadeOnMainThread();
    for (const Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        type(Qt::Key_Z, keys);
        ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
        settle();
        EXPECT_TRUE(showsGhostAt(hover));
    }
    EXPECT_EQ(model().redoStack.size(), 0u);
    EXPECT_EQ(largeBufferBytesMadeOnMainThread() - madeOnMain, 0);
    EXPECT_FALSE(model().cachedCloneStampOverlaySource.has_value()) << "no share of the layer is kept past the redraw";

    // The ghost's picture is the layer's own bitmap: nothing was copied.
    const ImageEditorLayer& layer = model().document.get().layers[1];
    const std::optional<PlatformImage> source = cloneStampOverlaySourceImage(model(), layer);
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(source->bitmap.cacheKey(), layer.image.bitmap.cacheKey());
}

TEST_F(CloneStampOverlayPreviewWindow, AComposedSourceIsMadeOnAWorkerAfterAnUndoAndTheGhostShowsAsItLands)
{
    model().colors.cloneStampSampleSource = ImageEditorCloneSampleSource::allVisible;
    const QRect square(100, 100, 60, 60);
    cloneFromTheSquare(square);
    ASSERT_TRUE(waitUntil([&] { return model().cachedCloneStampOverlaySource.has_value(); }));
    settle();
    ASSERT_TRUE(showsGhostAt(hover));

    paintSquare(square.translated(600, 0));
    ASSERT_TRUE(waitUntil([&] { return isIdle() && model().cachedCurrentImage.has_value(); }));
    holdWorkers();
    const std::int64_t madeOnMain = largeBufferBytesMadeOnMainThread();
    type(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
    settle();
    EXPECT_FALSE(model().cachedCloneStampOverlaySource.has_value());
    EXPECT_FALSE(showsGhostAt(hover)) << "no ghost until its picture lands";
    letWorkersGo();
    ASSERT_TRUE(waitUntil([&] { return model().cachedCloneStampOverlaySource.has_value(); }));
    settle();
    EXPECT_TRUE(showsGhostAt(hover));
    EXPECT_EQ(largeBufferBytesMadeOnMainThread() - madeOnMain, 0);
    // What landed is the composite of the layers, as made in place.
    EXPECT_EQ(model().cachedCloneStampOverlaySource->image.bitmap, model().currentImage().bitmap);
}

} // namespace
} // namespace nilt
