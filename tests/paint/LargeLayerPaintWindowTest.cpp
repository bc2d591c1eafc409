// Through a whole editor window over a canvas larger than a frame's work: a
// click of the paint bucket floods and copies the layer on a worker, and a
// gradient drag paints its copy there, and a wide retouch, healing, clone
// stamp or history brush drag works on its part of the layer there, the
// window answering meanwhile; each lands as one step, and an edit made
// before it lands drops it.
#include "canvas/LargeWriteWindowFixture.h"

#include "document/ImageEditorRetainedMemory.h"
#include "editor/paint/ImageEditorHealingBrushMode.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"
#include "selection/ImageEditorHistoryFill.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QLinearGradient>
#include <QPainter>
#include <QThread>

#include <utility>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class PaintOnALargeLayer : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    PaintOnALargeLayer()
    {
        model().tool.selectedTool = ImageEditorTool::paintBucket;
        model().colors.foregroundColor = RGBAColor{0, 1, 0, 1};
        settle();
    }
    void clickCanvas(QPointF point) const
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(point.x(), point.y()));
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(point.x(), point.y()));
    }
    QColor topPixel(int x, int y) const { return model().document.get().layers[1].image.bitmap.pixelColor(x, y); }
    const QImage& topPixels() const { return model().document.get().layers[1].image.bitmap; }
    void dragCanvas(QPointF from, QPointF to) const
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(from.x(), from.y()));
        for (int i = 1; i <= 8; ++i) {
            const QPointF step = from + (to - from) * (i / 8.0);
            mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at(step.x(), step.y()));
        }
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(to.x(), to.y()));
    }
    // A drag that was worked on a worker and landed as `worked`, undone and
    // made again at once, as without a window: the same pixels in one step.
    void expectTheDragAtOnceGives(QPointF from, QPointF to, const QImage& worked, const QImage& before,
                                  std::size_t steps)
    {
        model().undo();
        settle();
        EXPECT_EQ(topPixels(), before);
        {
            ImageEditorBackgroundWork::ForegroundScope atOnce(model());
            dragCanvas(from, to);
        }
        EXPECT_EQ(model().undoStack.size(), steps + 1);
        EXPECT_EQ(topPixels(), worked);
    }
};

TEST_F(PaintOnALargeLayer, AClickFillsOnAWorkerAndLandsAsOneStep)
{
    const std::size_t steps = model().undoStack.size();
    holdDocumentWork();
    clickCanvas(QPointF(side * 0.4, side * 0.6));
    settle();
    // Nothing was filled on the window's thread: the layer is as it was
    // while the work waits, and the status line says what runs.
    EXPECT_EQ(topPixel(side / 2, side / 2), QColor(Qt::red));
    EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(model()));
    EXPECT_EQ(model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.paintBucketRunning")));
    letDocumentWorkGo();
    ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));
    EXPECT_EQ(topPixel(0, 0), QColor(Qt::green));
    EXPECT_EQ(topPixel(side - 1, side - 1), QColor(Qt::green));
    EXPECT_EQ(model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.paintBucketFilled")));

    // The undo gives the layer back from a worker too.
    model().undo();
    ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
    EXPECT_EQ(topPixel(side / 2, side / 2), QColor(Qt::red));
}

TEST_F(PaintOnALargeLayer, AGradientDragPaintsOnAWorkerAndLandsAsOneStep)
{
    model().tool.selectedTool = ImageEditorTool::gradient;
    model().colors.backgroundColor = RGBAColor{0, 0, 1, 1};
    settle();
    const std::size_t steps = model().undoStack.size();
    holdDocumentWork();
    const QPointF from = at(side * 0.25, side * 0.5);
    const QPointF to = at(side * 0.75, side * 0.5);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    settle();
    EXPECT_EQ(topPixel(side / 2, side / 2), QColor(Qt::red));
    EXPECT_EQ(model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.gradientRunning")));
    letDocumentWorkGo();
    ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));
    // Past its ends the gradient keeps its end colours.
    EXPECT_EQ(topPixel(10, 10), QColor(Qt::green));
    EXPECT_EQ(topPixel(side - 10, 10), QColor(Qt::blue));
    EXPECT_EQ(model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.gradientApplied")));
}

TEST_F(PaintOnALargeLayer, AGradientOnTheMaskPaintsOnAWorkerAndLandsAsOneStep)
{
    model().document.modify([](ImageEditorDocument& document) {
        QImage revealed(side, side, workingFormat);
        revealed.fill(Qt::white);
        document.layers.edit(1).setMask(PlatformImage(std::move(revealed)));
    });
    model().readouts.isEditingLayerMask = true;
    model().tool.selectedTool = ImageEditorTool::gradient;
    model().brush.opacity = 1.0;
    settle();
    const auto mask = [&] { return model().document.get().layers[1].mask->bitmap; };
    const QImage unpainted = mask();
    const qint64 pixels = model().document.get().layers[1].image.bitmap.cacheKey();
    const std::size_t steps = model().undoStack.size();
    holdDocumentWork();
    const QPointF from = at(side * 0.25, side * 0.5);
    const QPointF to = at(side * 0.75, side * 0.6);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    const ImageEditorViewState& drag = window->workspace().editorView()->state();
    ASSERT_TRUE(drag.dragStart && drag.dragEnd);
    const QPointF start = *drag.dragStart;
    const QPointF end = *drag.dragEnd;
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    settle();
    // Not a pixel of the mask was drawn on the window's thread.
    EXPECT_EQ(mask().cacheKey(), unpainted.cacheKey());
    EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(model()));
    EXPECT_EQ(model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.gradientRunning")));
    letDocumentWorkGo();
    ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));

    // The mask a gradient from white to clear drawn straight over it makes.
    QImage expected(side, side, workingFormat);
    {
        QPainter painter(&expected);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        QLinearGradient gradient(start, end);
        gradient.setColorAt(0, QColor(255, 255, 255, 255));
        gradient.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(expected.rect(), gradient);
    }
    EXPECT_TRUE(mask() == expected);
    EXPECT_EQ(model().document.get().layers[1].image.bitmap.cacheKey(), pixels);
    EXPECT_EQ(model().document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.layerMaskGradient")));
    EXPECT_EQ(model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.gradientApplied")));

    model().undo();
    settle();
    EXPECT_TRUE(mask() == unpainted);
}

TEST_F(PaintOnALargeLayer, AWideRetouchDragWorksOnAWorkerAndLandsAsOneStepAsItWouldAtOnce)
{
    model().document.modify([](ImageEditorDocument& document) {
        QImage pixels = document.layers[1].image.bitmap;
        QPainter painter(&pixels);
        for (int x = 0; x < side; x += 40)
            painter.fillRect(QRect(x, 0, 20, side), Qt::yellow);
        painter.fillRect(QRect(side / 2, side / 2 - 30, 60, 60), Qt::black);
        painter.end();
        document.layers.edit(1).image = PlatformImage(std::move(pixels));
    });
    model().brush.brushSize = 200;
    model().colors.healingBrushMode = ImageEditorHealingBrushMode::spot;
    // The healing brush's and the clone stamp's parts reach past a few
    // megabytes (the source's besides the stroke's): they are copied where
    // the kernel runs. The blur's, a few, is copied as it starts.
    struct Case {
        const char* name;
        ImageEditorTool tool;
        const char* appliedKey;
        bool readsItsPartOnTheWorker;
    } cases[] = {
        {"blur", ImageEditorTool::blur, "imageEditor.status.blurApplied", false},
        {"spot healing", ImageEditorTool::healingBrush, "imageEditor.status.spotHealingApplied", true},
        {"clone stamp", ImageEditorTool::cloneStamp, "imageEditor.status.cloneStamped", true},
    };
    const QPointF from(side * 0.3, side * 0.5);
    const QPointF to(side * 0.6, side * 0.52);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().tool.selectedTool = c.tool;
        settle();
        if (c.tool == ImageEditorTool::cloneStamp) {
            const QPointF source = at(side * 0.2, side * 0.3);
            mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, source, Qt::AltModifier);
            mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, source, Qt::AltModifier);
            settle();
        }
        // The last case's undo and the source's click may still be checked
        // or let go of beside the document.
        settleWorkers();
        const QImage before = topPixels().copy();
        const uchar* bytes = std::as_const(topPixels()).constBits();
        const std::size_t steps = model().undoStack.size();
        holdDocumentWork();
        dragCanvas(from, to);
        settle();
        // Nothing was worked on the window's thread while the work waits,
        // nor copied there for it where the work shares the layer's bitmap
        // and reads its part where it runs.
        EXPECT_EQ(topPixels(), before);
        if (c.readsItsPartOnTheWorker) {
            EXPECT_FALSE(topPixels().isDetached());
        }
        EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(model()));
        EXPECT_EQ(model().workspace.statusText.get(),
                  L10n::string(QStringLiteral("imageEditor.status.retouchRunning")));
        letDocumentWorkGoBesideNothing();
        ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));
        const QImage worked = topPixels();
        // Let go of before the stroke landed: written in place.
        EXPECT_EQ(std::as_const(topPixels()).constBits(), bytes);
        EXPECT_NE(worked, before);
        EXPECT_EQ(model().workspace.statusText.get(), L10n::string(QString::fromLatin1(c.appliedKey)));

        expectTheDragAtOnceGives(from, to, worked, before, steps);
        model().undo();
        settle();
    }
}

TEST_F(PaintOnALargeLayer, AWideHistoryBrushDragWorksOnAWorkerAndLandsAsOneStepAsItWouldAtOnce)
{
    model().appendHistoryEntry(QStringLiteral("Red"));
    setHistoryFillSourceEntry(model(), model().document.get().history.back().id);
    model().recordUndoStep();
    model().document.modify([](ImageEditorDocument& document) {
        QImage pixels = document.layers[1].image.bitmap.copy();
        pixels.fill(Qt::yellow);
        document.layers.edit(1).image = PlatformImage(std::move(pixels));
    });
    model().appendHistoryEntry(QStringLiteral("Yellow"));
    model().tool.selectedTool = ImageEditorTool::historyBrush;
    model().brush.brushSize = 200;
    settle();
    const QImage before = topPixels();
    const std::size_t steps = model().undoStack.size();
    const QPointF from(side * 0.3, side * 0.5);
    const QPointF to(side * 0.6, side * 0.52);
    holdDocumentWork();
    dragCanvas(from, to);
    settle();
    // Nothing was painted back on the window's thread while the work waits.
    EXPECT_EQ(topPixels(), before);
    EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(model()));
    EXPECT_EQ(model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.retouchRunning")));
    letDocumentWorkGo();
    ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));
    const QImage worked = topPixels();
    EXPECT_EQ(topPixel(int(side * 0.45), int(side * 0.51)), QColor(Qt::red));
    EXPECT_EQ(topPixel(int(side * 0.45), int(side * 0.8)), QColor(Qt::yellow));
    EXPECT_EQ(model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.historyBrushApplied")));

    expectTheDragAtOnceGives(from, to, worked, before, steps);
}

TEST_F(PaintOnALargeLayer, APressWhileAStrokeIsWorkedLandsItFirstAndPaintsTheNextStroke)
{
    model().document.modify([](ImageEditorDocument& document) {
        QImage pixels = document.layers[1].image.bitmap;
        QPainter painter(&pixels);
        for (int y = 0; y < side; y += 40)
            painter.fillRect(QRect(0, y, side, 20), Qt::yellow);
        painter.end();
        document.layers.edit(1).image = PlatformImage(std::move(pixels));
    });
    model().tool.selectedTool = ImageEditorTool::blur;
    model().brush.brushSize = 200;
    settle();
    const std::size_t steps = model().undoStack.size();
    holdDocumentWork();
    dragCanvas(QPointF(side * 0.2, side * 0.3), QPointF(side * 0.6, side * 0.3));
    settle();
    ASSERT_TRUE(ImageEditorBackgroundWork::isRunning(model()));
    // The next stroke's press is not refused: the first stroke lands first.
    dragCanvas(QPointF(side * 0.2, side * 0.7), QPointF(side * 0.6, side * 0.7));
    EXPECT_EQ(model().undoStack.size(), steps + 1);
    letDocumentWorkGo();
    ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 2; }));
    EXPECT_EQ(model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.blurApplied")));
}

// A gradient over the whole layer, its undo and redo, and a second one over
// it: the history moves the versions of the layers they replaced onto the
// gradients' bitmaps without a turn copying a layer's worth of their tiles
// (the landing of the second copied the first layer whole, once the
// history alone held it), and each step gives back its pixels.
TEST_F(PaintOnALargeLayer, GradientsOverTheWholeLayerCopyNoLayersWorthOfTilesInATurn)
{
    model().tool.selectedTool = ImageEditorTool::gradient;
    model().colors.backgroundColor = RGBAColor{0, 0, 1, 1};
    settle();
    std::int64_t copiedAtMost = 0;
    std::int64_t copied = retainedTileBytes();
    // Each turn of the event loop alone, counting what it copied.
    const auto turns = [&](int count) {
        for (int i = 0; i < count; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const std::int64_t now = retainedTileBytes();
            copiedAtMost = std::max(copiedAtMost, now - std::exchange(copied, now));
        }
    };
    // The turns until what a worker makes (a gradient, a whole layer given
    // back by an undo or a redo) has landed, and a hundred after.
    const auto landed = [&](const auto& hasLanded) {
        for (int i = 0; i < 20000 && !hasLanded(); ++i) {
            turns(1);
            QThread::msleep(1);
        }
        turns(100);
        return hasLanded();
    };
    const auto workLanded = [&] { return !ImageEditorBackgroundWork::isRunning(model()); };
    const auto drag = [&](QPointF from, QPointF to) {
        const std::size_t steps = model().undoStack.size();
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
        ASSERT_TRUE(landed([&] { return model().undoStack.size() == steps + 1 && workLanded(); }));
    };
    const std::int64_t layerBytes = std::int64_t(side) * side * 4;
    drag(at(side * 0.25, side * 0.5), at(side * 0.75, side * 0.5));
    const QImage first = model().document.get().layers[1].image.bitmap.copy();
    model().undo();
    ASSERT_TRUE(landed(workLanded));
    EXPECT_EQ(topPixel(side / 2, side / 2), QColor(Qt::red));
    model().redo();
    ASSERT_TRUE(landed(workLanded));
    EXPECT_EQ(model().document.get().layers[1].image.bitmap, first);
    drag(at(side * 0.5, side * 0.2), at(side * 0.5, side * 0.8));
    const QImage second = model().document.get().layers[1].image.bitmap.copy();
    EXPECT_NE(second, first);
    EXPECT_LT(copiedAtMost, layerBytes / 2);

    model().undo();
    ASSERT_TRUE(landed(workLanded));
    EXPECT_EQ(model().document.get().layers[1].image.bitmap, first);
    model().undo();
    ASSERT_TRUE(landed(workLanded));
    EXPECT_EQ(topPixel(side / 2, side / 2), QColor(Qt::red));
    EXPECT_EQ(topPixel(0, side - 1), QColor(Qt::red));
    model().redo();
    ASSERT_TRUE(landed(workLanded));
    model().redo();
    ASSERT_TRUE(landed(workLanded));
    EXPECT_EQ(model().document.get().layers[1].image.bitmap, second);
}

TEST_F(PaintOnALargeLayer, AFillThatFindsTheDocumentChangedIsDropped)
{
    const std::size_t steps = model().undoStack.size();
    holdDocumentWork();
    clickCanvas(QPointF(side * 0.4, side * 0.6));
    settle();
    model().document.modify([](ImageEditorDocument& document) { document.layers.edit(1).opacity = 0.5; });
    letDocumentWorkGo();
    ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
    settle();
    EXPECT_EQ(model().undoStack.size(), steps);
    EXPECT_EQ(topPixel(side / 2, side / 2), QColor(Qt::red));
}

} // namespace
} // namespace nilt
