// Through a whole editor window: a brush stroke on the selected layer's mask,
// or in Quick Mask, released while a turn of that layer by its knob is still
// having its pixels made on a worker, does not wait for them in its release.
// It lands right after the turn, as a step of its own.
#include "canvas/SquaresWindowFixture.h"

#include "document/ImageEditorSelection.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "editor/work/ImageEditorWorkerPools.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <utility>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

const QRectF redStart = test::SquaresWindowFixture::redStart;

class MaskStrokeBesideATurn : public ::testing::Test, public test::SquaresWindowFixture {
protected:
    MaskStrokeBesideATurn()
    {
        model().document.modify([](ImageEditorDocument& document) { document.areTransformControlsVisible = true; });
        settle();
    }

    ImageEditorLayer redLayerNow() const
    {
        const ImageEditorDocumentLayers& layers = model().document.get().layers;
        return layers[*layers.indexOf(redID)];
    }

    // An eighth of a turn by the knob, released without a turn of the event
    // loop after it.
    void turnAndRelease() const
    {
        model().tool.selectedTool = ImageEditorTool::move;
        settle();
        dragEvent(QEvent::MouseButtonPress, knobTurnedAbout(redStart, 0));
        for (int step = 1; step <= 8; ++step)
            dragEvent(QEvent::MouseMove, knobTurnedAbout(redStart, step / 8.0));
        dragEvent(QEvent::MouseButtonRelease, knobTurnedAbout(redStart, 1));
    }

    // A brush stroke across the red square's middle, 60 points wide.
    void strokeAcross() const
    {
        model().brush.brushSize = 60;
        brushStrokeAcross(QPointF(380, 512), QPointF(640, 512));
    }

    // A white mask linked to the red square.
    void giveTheRedSquareAMask() const
    {
        model().document.modify([&](ImageEditorDocument& document) {
            QImage grey(redStart.size().toSize(), workingFormat);
            grey.fill(Qt::white);
            document.layers.edit(*document.layers.indexOf(redID)).setMask(PlatformImage(std::move(grey)));
        });
    }

    // Whether the red square's mask hides its middle, where the stroke
    // crosses it (a turn about that middle leaves it there).
    bool maskHidesTheMiddle() const
    {
        const ImageEditorLayer red = redLayerNow();
        if (!red.mask || red.mask->bitmap.size() != red.image.bitmap.size())
            return false;
        const QPointF middle =
            (redStart.center() - red.frame.topLeft()) * (red.mask->bitmap.width() / red.frame.width());
        return qAlpha(red.mask->bitmap.pixel(middle.toPoint())) < 64;
    }

    // The document work pool (a turn's worker) held until let go.
    struct HeldDocumentWork {
        QThreadPool& pool = ImageEditorWorkerPools::documentWork();
        QSemaphore semaphore;
        int threads = pool.maxThreadCount();
        HeldDocumentWork()
        {
            for (int i = 0; i < threads; ++i)
                pool.start([this] { semaphore.acquire(); });
        }
        ~HeldDocumentWork() { letGo(); }
        void letGo()
        {
            semaphore.release(std::exchange(threads, 0));
            pool.waitForDone();
        }
        HeldDocumentWork(const HeldDocumentWork&) = delete;
        HeldDocumentWork& operator=(const HeldDocumentWork&) = delete;
    };
};

TEST_F(MaskStrokeBesideATurn, LandsAfterTheTurnWithoutWaitingForIt)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> enter;
        // Whether what the stroke paints is the same in both documents.
        std::function<bool(const ImageEditorDocument&, const ImageEditorDocument&)> samePaint;
    };
    const Case cases[] = {
        {"the layer's mask", [&] { giveTheRedSquareAMask(); }, [&] { model().readouts.isEditingLayerMask = true; },
         [&](const ImageEditorDocument& a, const ImageEditorDocument& b) {
             return a.layers[*a.layers.indexOf(redID)].mask->bitmap == b.layers[*b.layers.indexOf(redID)].mask->bitmap;
         }},
        {"Quick Mask",
         [&] {
             model().document.modify([](ImageEditorDocument& document) {
                 document.selection = ImageEditorSelection::fromRect(QRectF(0, 0, canvasSide, canvasSide / 2));
             });
         },
         [&] { model().selectionSettings.isQuickMaskMode = true; },
         [](const ImageEditorDocument& a, const ImageEditorDocument& b) { return a.selection == b.selection; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        settle();
        const std::size_t undoSteps = model().undoStack.size();
        const std::size_t historyEntries = model().document.get().history.size();
        const QRectF frameBefore = redLayerNow().frame;
        const ImageEditorDocument before = model().document.get();
        HeldDocumentWork held;
        turnAndRelease();
        ASSERT_TRUE(isLayerTurnBeingMade(model()));
        // Picked as the turn is made (a layer is turned outside either).
        c.enter();
        strokeAcross();
        EXPECT_TRUE(isLayerTurnBeingMade(model())) << "the release waited for the turn";
        EXPECT_TRUE(isWaitingForLayerTurn(model()));
        EXPECT_EQ(model().document.get().history.size(), historyEntries);
        held.letGo();

        ASSERT_TRUE(waitUntil([&] { return !isWaitingForLayerTurn(model()); }));
        ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
        settle();
        EXPECT_FALSE(isLayerTurnBeingMade(model()));
        EXPECT_EQ(model().undoStack.size(), undoSteps + 2);
        EXPECT_EQ(model().document.get().history.size(), historyEntries + 2);
        EXPECT_NE(redLayerNow().frame, frameBefore);
        // A linked mask turns with its layer, and the stroke is laid in the
        // turned one where it was drawn.
        if (model().readouts.isEditingLayerMask.get()) {
            EXPECT_TRUE(maskHidesTheMiddle());
        }
        const ImageEditorDocument strokeLanded = model().document.get();
        EXPECT_FALSE(c.samePaint(strokeLanded, before));
        // The stroke's step, then the turn's.
        model().undo();
        settle();
        EXPECT_NE(redLayerNow().frame, frameBefore) << "the turn landed first";
        EXPECT_FALSE(c.samePaint(model().document.get(), strokeLanded));
        model().undo();
        settle();
        EXPECT_EQ(redLayerNow().frame, frameBefore);
        EXPECT_TRUE(c.samePaint(model().document.get(), before));
        model().readouts.isEditingLayerMask = false;
        model().selectionSettings.isQuickMaskMode = false;
        settle();
    }
}

// Released in the foreground (as automation paints), a stroke on the mask
// or on the layer's own pixels lands the turn first and is laid where it
// was drawn, in the turned bitmap.
TEST_F(MaskStrokeBesideATurn, InTheForegroundTheTurnLandsFirst)
{
    const auto paintedTheMiddle = [&] {
        const ImageEditorLayer red = redLayerNow();
        const QPointF middle =
            (redStart.center() - red.frame.topLeft()) * (red.image.bitmap.width() / red.frame.width());
        return !isRed(red.image.bitmap.pixelColor(middle.toPoint()));
    };
    struct Case {
        const char* name;
        bool onTheMask;
    };
    for (const Case c : {Case{"the mask", true}, Case{"the layer's pixels", false}}) {
        SCOPED_TRACE(c.name);
        if (c.onTheMask)
            giveTheRedSquareAMask();
        settle();
        const std::size_t undoSteps = model().undoStack.size();
        {
            HeldDocumentWork held;
            turnAndRelease();
            ASSERT_TRUE(isLayerTurnBeingMade(model()));
            model().readouts.isEditingLayerMask = c.onTheMask;
            const ImageEditorBackgroundWork::ForegroundScope foreground(model());
            strokeAcross();
            EXPECT_FALSE(isLayerTurnBeingMade(model()));
            EXPECT_FALSE(isWaitingForLayerTurn(model()));
        }
        settle();
        EXPECT_EQ(model().undoStack.size(), undoSteps + 2);
        EXPECT_TRUE(c.onTheMask ? maskHidesTheMiddle() : paintedTheMiddle());
        model().readouts.isEditingLayerMask = false;
        model().undo();
        model().undo();
        settle();
    }
}

// An auto-erasing pencil released on the mask as the turn is made chooses
// its tone from the turned mask it lands in, as one pressed after the turn
// would: where that mask is hidden under its first point, it reveals. The
// mask hides the square's left half, and the stroke begins right of the
// middle at the top, where the turned mask hides it but the unturned one,
// spread over the turned frame as the document holds it meanwhile, shows.
TEST_F(MaskStrokeBesideATurn, AnAutoErasingPencilReadsTheTurnedMask)
{
    model().document.modify([&](ImageEditorDocument& document) {
        QImage mask(redStart.size().toSize(), workingFormat);
        mask.fill(Qt::white);
        for (int y = 0; y < mask.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(mask.scanLine(y)), mask.width() / 2, 0u);
        document.layers.edit(*document.layers.indexOf(redID)).setMask(PlatformImage(std::move(mask)));
    });
    settle();
    const QPointF from(530, 300);
    const auto maskAlphaAt = [&](QPointF canvasPoint) {
        const ImageEditorLayer red = redLayerNow();
        const QPointF pixel = (canvasPoint - red.frame.topLeft()) * (red.mask->bitmap.width() / red.frame.width());
        return qAlpha(red.mask->bitmap.pixel(pixel.toPoint()));
    };
    HeldDocumentWork held;
    turnAndRelease();
    ASSERT_TRUE(isLayerTurnBeingMade(model()));
    ASSERT_EQ(maskAlphaAt(from), 255) << "the unturned mask shows under the stroke's start";
    model().readouts.isEditingLayerMask = true;
    model().brush.pencilAutoEraseEnabled = true;
    model().brush.brushSize = 20;
    model().tool.selectedTool = ImageEditorTool::pencil;
    settle();
    const QPointF to = from + QPointF(40, 0);
    dragEvent(QEvent::MouseButtonPress, at(from.x(), from.y()));
    settle();
    for (int step = 1; step <= 4; ++step) {
        const QPointF point = from + (to - from) * (step / 4.0);
        dragEvent(QEvent::MouseMove, at(point.x(), point.y()));
        settle();
    }
    dragEvent(QEvent::MouseButtonRelease, at(to.x(), to.y()));
    ASSERT_TRUE(isWaitingForLayerTurn(model()));
    held.letGo();
    ASSERT_TRUE(waitUntil([&] { return !isWaitingForLayerTurn(model()); }));
    ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
    settle();
    EXPECT_EQ(maskAlphaAt(from + QPointF(10, 0)), 255) << "the pencil hid the mask rather than reveal it";
    model().undo();
    settle();
    EXPECT_EQ(maskAlphaAt(from + QPointF(10, 0)), 0) << "the turned mask hides under the stroke's start";
    model().readouts.isEditingLayerMask = false;
}

} // namespace
} // namespace nilt
