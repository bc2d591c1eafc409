// Through a whole editor window over a canvas larger than a frame's work: a
// brush stroke begun while a worker the window started still has to read
// the document (the composite after a large write, the navigator's
// histogram of the layer, the Color Range sheet's previews, a pinned colour
// sampler's image, a scale's or a move's pictures) takes the layer back from
// that worker rather than copy its whole bitmap first, and what the worker
// was to show is made again of the document the stroke left.
#include "canvas/LargeWriteWindowFixture.h"

#include "document/ImageEditorLentDocument.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedMemory.h"
#include "editor/ImageEditorEdit.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "panels/ImageEditorColorSamplerOptions.h"
#include "panels/ImageEditorColorSampling.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class StrokeBesideWorkers : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    StrokeBesideWorkers()
    {
        view().updateState([](ImageEditorViewState& state) { state.isNavigatorDockExpanded = true; });
        model().document.modify([](ImageEditorDocument& document) { document.areTransformControlsVisible = true; });
        model().tool.isMoveToolAutoSelectEnabled = false;
        model().brush.brushSize = 12;
        settle();
        (void)model().currentImage();
        (void)surface()->grab();
    }

    // The composite, once the workers are done, is the document's render.
    void expectTheCompositeLandsAsTheDocumentRenders()
    {
        settleWorkers();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        EXPECT_EQ(model().currentImage().bitmap, renderedImage(model().document.get()).bitmap);
    }

    // The first stroke after the bitmap was set may rightly copy it: one
    // just above the row `y` a test strokes along, its work all landed.
    void strokeOnceAbove(double y)
    {
        drag(QPointF(side * 0.1, y - side * 0.05), QPointF(side * 0.3, y - side * 0.05));
        settleWorkers();
    }
    // The brush in hand and its first stroke made above `y`, as the tests
    // of a step beside a reading begin.
    void brushStrokedOnceAbove(double y)
    {
        model().tool.selectedTool = ImageEditorTool::brush;
        settleWorkers();
        strokeOnceAbove(y);
    }
    const QImage& top() const { return model().document.get().layers[1].image.bitmap; }

    // The brush over the top layer, which is given a mask that hides
    // nothing: a stroke then writes the layer or, when editing the mask, it.
    void brushOverTheTopLayerWithAWhiteMask()
    {
        model().tool.selectedTool = ImageEditorTool::brush;
        model().document.modify([](ImageEditorDocument& document) {
            QImage mask(side, side, QImage::Format_RGBA8888_Premultiplied);
            mask.fill(Qt::white);
            document.layers.edit(1).mask = PlatformImage(QSizeF(side, side), mask);
        });
    }

    void pointer(QEvent::Type type, QPointF canvasPoint) const
    {
        dragEvent(type, at(canvasPoint.x(), canvasPoint.y()));
        settle();
    }
    void drag(QPointF from, QPointF to) const
    {
        pointer(QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 4; ++step)
            pointer(QEvent::MouseMove, from + (to - from) * (step / 4.0));
        pointer(QEvent::MouseButtonRelease, to);
    }
    // The top layer's opacity stepped: the composite is made again whole.
    void largeWrite() const
    {
        ImageEditorEdit edit(model());
        ImageEditorLayer& top = edit.document().layers.edit(1);
        top.opacity = top.opacity > 0.7 ? 0.5 : 0.8;
        edit.commit(QStringLiteral("Opacity"), QStringLiteral("Opacity changed"));
        settle();
    }
    // How many whole bitmaps a brush stroke across the top layer copied
    // before painting.
    std::int64_t copiesOfAStroke(double y)
    {
        const ImageEditorTool tool = model().tool.selectedTool.get();
        model().tool.selectedTool = ImageEditorTool::brush;
        settle();
        const std::int64_t before = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
        drag(QPointF(side * 0.1, y), QPointF(side * 0.3, y));
        const std::int64_t copies = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - before;
        model().tool.selectedTool = tool;
        settle();
        return copies;
    }
};

TEST_F(StrokeBesideWorkers, AStrokeCopiesNoLayerAWorkerWasToRead)
{
    struct Case {
        const char* name;
        std::function<void(StrokeBesideWorkers&)> begin;
        std::function<void(StrokeBesideWorkers&)> end;
    };
    const auto nothing = [](StrokeBesideWorkers&) {};
    const Case cases[] = {
        {"the composite of a large write", [](StrokeBesideWorkers& t) { t.largeWrite(); }, nothing},
        {"the navigator's histogram of the layer",
         [](StrokeBesideWorkers& t) {
             t.model().readouts.selectedHistogramSource = ImageEditorHistogramSource::selectedLayer;
             t.largeWrite();
         },
         [](StrokeBesideWorkers& t) {
             t.model().readouts.selectedHistogramSource = ImageEditorHistogramSource::composite;
         }},
        {"the Color Range sheet",
         [](StrokeBesideWorkers& t) {
             t.largeWrite();
             t.menuItem("imageEditor.action.selectColorRange")->trigger();
             settle();
         },
         [](StrokeBesideWorkers& t) { t.model().selectionSettings.isColorRangeSheetPresented = false; }},
        {"a sampler pinned in a document composited only whole",
         [](StrokeBesideWorkers& t) {
             // The bottom layer's shadow: the samplers read an image of the
             // layers their source takes, made on a worker.
             t.model().document.modify(
                 [](ImageEditorDocument& document) { document.layers.edit(0).style.edit().shadowEnabled = true; });
             ASSERT_TRUE(addColorSampler(t.model(), QPointF(side * 0.6, side * 0.6)));
             setColorSamplerSource(t.model(), ImageEditorColorSamplerSource::currentAndBelow);
             t.largeWrite();
         },
         [](StrokeBesideWorkers& t) {
             setColorSamplerSource(t.model(), ImageEditorColorSamplerSource::composite);
             t.model().colors.colorSamplerPoints = {};
             t.model().document.modify(
                 [](ImageEditorDocument& document) { document.layers.edit(0).style.edit().shadowEnabled = false; });
         }},
        {"a scale", [](StrokeBesideWorkers& t) { t.drag(QPointF(side, side), QPointF(side * 0.9, side * 0.9)); },
         [](StrokeBesideWorkers& t) {
             t.model().undo();
             settle();
         }},
        {"a move",
         [](StrokeBesideWorkers& t) { t.drag(QPointF(side * 0.5, side * 0.5), QPointF(side * 0.55, side * 0.5)); },
         [](StrokeBesideWorkers& t) {
             t.model().undo();
             settle();
         }},
    };
    settleWorkers();
    // The first stroke after the document was set may rightly copy: it is
    // not measured.
    (void)copiesOfAStroke(side * 0.05);
    settleWorkers();
    ASSERT_EQ(copiesOfAStroke(side * 0.07), 0) << "nothing but the document holds the layer";
    double y = side * 0.1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settleWorkers();
        holdWorkers();
        c.begin(*this);
        EXPECT_EQ(copiesOfAStroke(y += side * 0.03), 0);
        letWorkersGo();
        expectTheCompositeLandsAsTheDocumentRenders();
        c.end(*this);
    }
}

// A reading of the document slow to stop once asked (a composite's band on
// a worker starved by a loaded host, here held a tenth of a second, longer
// than a writer waits): a stroke on the layer or on its mask asks for the
// bitmap it will write at its press, so that by the release nothing shares
// it and the write lands in the bitmap's own bytes, with no copy.
TEST_F(StrokeBesideWorkers, AStrokeGetsItsBitmapBackFromASlowReadingByItsRelease)
{
    brushOverTheTopLayerWithAWhiteMask();
    settleWorkers();
    for (const bool onMask : {false, true}) {
        SCOPED_TRACE(onMask ? "the mask" : "the layer");
        model().readouts.isEditingLayerMask = onMask;
        settle();
        const auto written = [&] {
            const ImageEditorLayer& top = model().document.get().layers[1];
            return onMask ? top.mask->bitmap.constBits() : top.image.bitmap.constBits();
        };
        const double y = side * (onMask ? 0.6 : 0.5);
        strokeOnceAbove(y);
        const uchar* const bytes = written();
        const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(model().document.get());
        std::atomic<bool> reading = false;
        std::atomic<bool> ended = false;
        std::thread reader([&] {
            {
                const std::optional<ImageEditorLentDocument::Reading> read = lent->read();
                reading = true;
                while (!lent->wasReclaimed())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            ended = true;
        });
        ASSERT_TRUE(waitUntil([&] { return reading.load(); }));
        pointer(QEvent::MouseButtonPress, QPointF(side * 0.1, y));
        // As a hand draws for a moment: the reading has stopped by the end.
        EXPECT_TRUE(waitUntil([&] { return ended.load(); })) << "the press did not ask the reading to stop";
        pointer(QEvent::MouseMove, QPointF(side * 0.2, y));
        pointer(QEvent::MouseButtonRelease, QPointF(side * 0.3, y));
        reader.join();
        EXPECT_EQ(written(), bytes) << "the write copied the bitmap";
        const ImageEditorLayer& top = model().document.get().layers[1];
        EXPECT_NE((onMask ? top.mask->bitmap : top.image.bitmap).pixel(int(side * 0.2), int(y)),
                  onMask ? qRgb(255, 255, 255) : QColor(Qt::red).rgba())
            << "the stroke did not paint";
        expectTheCompositeLandsAsTheDocumentRenders();
    }
    model().readouts.isEditingLayerMask = false;
}

// A reading that hears its stop only after the stroke is released (a
// worker a loaded host runs a tick in ten, here held until told): the
// stroke on the layer or on its mask waits for the reading to end, its
// preview shown, and then lands in the bitmap's own bytes, copying none.
TEST_F(StrokeBesideWorkers, AStrokeReleasedBeforeAReadingStopsLandsWhenItEndsWithoutACopy)
{
    brushOverTheTopLayerWithAWhiteMask();
    settleWorkers();
    for (const bool onMask : {false, true}) {
        SCOPED_TRACE(onMask ? "the mask" : "the layer");
        model().readouts.isEditingLayerMask = onMask;
        settle();
        const auto written = [&]() -> const QImage& {
            const ImageEditorLayer& top = model().document.get().layers[1];
            return onMask ? top.mask->bitmap : top.image.bitmap;
        };
        const double y = side * (onMask ? 0.6 : 0.5);
        strokeOnceAbove(y);
        const uchar* const bytes = written().constBits();
        const QRgb before = written().pixel(int(side * 0.2), int(y));
        const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(model().document.get());
        std::atomic<bool> reading = false;
        std::atomic<bool> stop = false;
        std::thread reader([&] {
            const std::optional<ImageEditorLentDocument::Reading> read = lent->read();
            reading = true;
            while (!stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        ASSERT_TRUE(waitUntil([&] { return reading.load(); }));
        const std::int64_t copies = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
        drag(QPointF(side * 0.1, y), QPointF(side * 0.3, y));
        EXPECT_TRUE(isWaitingForLayerTurn(model())) << "the stroke did not wait for the reading";
        EXPECT_EQ(written().pixel(int(side * 0.2), int(y)), before);
        stop = true;
        reader.join();
        EXPECT_TRUE(waitUntil([&] { return !isWaitingForLayerTurn(model()); }));
        EXPECT_EQ(ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting(), copies);
        EXPECT_EQ(written().constBits(), bytes) << "the write copied the bitmap";
        EXPECT_NE(written().pixel(int(side * 0.2), int(y)), before) << "the stroke did not paint";
        expectTheCompositeLandsAsTheDocumentRenders();
    }
    model().readouts.isEditingLayerMask = false;
}

// An undo made on a worker (the bucket's, the top layer given back whole)
// asks a reading of the document's large layers to stop as it begins, as a
// stroke's press does, rather than only as it lands: a worker on a busy host
// hears it tens of milliseconds late, and a step landing first would find
// its bitmaps still read.
TEST_F(StrokeBesideWorkers, AnUndoOnAWorkerAsksAReadingToStopAsItBegins)
{
    settleWorkers();
    // A version of the layer that only the history's tiles will hold once
    // the fill replaces it, so that giving it back makes a bitmap.
    model().recordUndoStep();
    model().document.modify([](ImageEditorDocument& document) {
        QImage touched = document.layers[1].image.bitmap.copy();
        touched.setPixelColor(5, 5, Qt::yellow);
        document.layers.edit(1).image.bitmap = std::move(touched);
    });
    settle();
    const QPoint probe(int(side * 0.2), int(side * 0.5));
    const QRgb before = model().document.get().layers[1].image.bitmap.pixel(probe);
    // The bucket over the whole layer: its undo gives every tile back.
    model().tool.selectedTool = ImageEditorTool::paintBucket;
    model().colors.foregroundColor = RGBAColor{0, 1, 0, 1};
    settle();
    pointer(QEvent::MouseButtonPress, QPointF(side / 2.0, side / 2.0));
    pointer(QEvent::MouseButtonRelease, QPointF(side / 2.0, side / 2.0));
    ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
    model().tool.selectedTool = ImageEditorTool::move;
    const QRgb after = model().document.get().layers[1].image.bitmap.pixel(probe);
    ASSERT_NE(after, before);
    {
        // The version replaced is tiled once nothing else holds it: until
        // then the step gives that very bitmap back, with nothing to make.
        settleWorkers();
        (void)retainedBytes();
        const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(model().document.get());
        std::atomic<bool> reading = false;
        std::atomic<bool> done = false;
        std::thread reader([&] {
            const std::optional<ImageEditorLentDocument::Reading> read = lent->read();
            reading = true;
            while (!lent->wasReclaimed() && !done.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        ASSERT_TRUE(waitUntil([&] { return reading.load(); }));
        holdDocumentWork();
        model().undo();
        EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(model())) << "the step was not made on a worker";
        EXPECT_TRUE(lent->wasReclaimed()) << "the step did not ask the reading to stop as it began";
        done = true;
        reader.join();
        letDocumentWorkGo();
        ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
        settle();
        EXPECT_EQ(model().document.get().layers[1].image.bitmap.pixel(probe), before);
    }
}

// A reading of the whole document lent to a worker a loaded host runs a tick
// in ten, held here until the test lets it go: asked to stop, it keeps
// reading until then.
class HeldReading {
public:
    explicit HeldReading(const ImageEditorDocument& document) : lent_(ImageEditorLentDocument::lend(document))
    {
        reader_ = std::thread([this] {
            const std::optional<ImageEditorLentDocument::Reading> read = lent_->read();
            reading_ = true;
            while (!ended_.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        EXPECT_TRUE(waitUntil([&] { return reading_.load(); }));
    }
    ~HeldReading() { end(); }
    HeldReading(const HeldReading&) = delete;
    HeldReading& operator=(const HeldReading&) = delete;
    void end()
    {
        ended_ = true;
        if (reader_.joinable())
            reader_.join();
    }
    [[nodiscard]] bool wasAskedToStop() const { return lent_->wasReclaimed(); }

private:
    std::shared_ptr<ImageEditorLentDocument> lent_;
    std::atomic<bool> reading_ = false;
    std::atomic<bool> ended_ = false;
    std::thread reader_;
};

// An undo and a redo of a stroke, from the Edit menu and by its keys, while
// a reading of the layer hears its stop late: neither waits for the reading
// on the window's thread nor makes the layer again from the history. The
// step waits in the queue strokes wait in, the document as it was, and
// lands in the layer's own bytes at the turn after the reading ends, the
// document, its history, the menus' state and the composite then all
// showing it.
TEST_F(StrokeBesideWorkers, AnUndoAndARedoBesideASlowReadingNeitherWaitNorCopy)
{
    const double y = side * 0.5;
    const QPoint probe(int(side * 0.2), int(y));
    brushStrokedOnceAbove(y);
    const QRgb unpainted = top().pixel(probe);
    drag(QPointF(side * 0.1, y), QPointF(side * 0.3, y));
    settleWorkers();
    const QRgb painted = top().pixel(probe);
    ASSERT_NE(painted, unpainted);
    const std::size_t entries = model().document.get().history.size();
    QAction* const undo = menuItem("imageEditor.action.undo");
    ASSERT_TRUE(undo);
    for (const bool undoing : {true, false}) {
        SCOPED_TRACE(undoing ? "undo" : "redo");
        settleWorkers();
        const uchar* const bytes = top().constBits();
        const std::int64_t waits = ImageEditorLentDocument::writerWaits();
        const std::int64_t madeAgain = retainedBitmapBytesMadeAgain();
        HeldReading reading(model().document.get());
        if (undoing)
            undo->trigger();
        else
            type(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ImageEditorLentDocument::writerWaits(), waits) << "the step waited for the reading";
        EXPECT_TRUE(reading.wasAskedToStop());
        EXPECT_TRUE(isWaitingForLayerTurn(model())) << "the step landed beside the reading";
        EXPECT_EQ(top().pixel(probe), undoing ? painted : unpainted);
        settle();
        EXPECT_TRUE(isWaitingForLayerTurn(model())) << "the step landed before the reading ended";
        reading.end();
        ASSERT_TRUE(waitUntil([&] { return !isWaitingForLayerTurn(model()); }));
        EXPECT_EQ(ImageEditorLentDocument::writerWaits(), waits);
        EXPECT_EQ(retainedBitmapBytesMadeAgain(), madeAgain) << "the layer was made again from the history";
        EXPECT_EQ(top().constBits(), bytes) << "the layer was made again";
        EXPECT_EQ(top().pixel(probe), undoing ? unpainted : painted);
        EXPECT_EQ(model().document.get().history.size(), undoing ? entries - 1 : entries);
        EXPECT_EQ(model().redoStack.size(), undoing ? 1U : 0U);
        EXPECT_EQ(model().canRedo(), undoing);
        EXPECT_EQ(model().documentLevel.selectedHistoryEntryID.get(), model().document.get().history.back().id);
        expectTheCompositeLandsAsTheDocumentRenders();
    }
    // Asked by a caller that reads the document right after, the step
    // lands now all the same.
    settleWorkers();
    {
        HeldReading reading(model().document.get());
        model().undo();
        EXPECT_FALSE(isWaitingForLayerTurn(model()));
        EXPECT_EQ(top().pixel(probe), unpainted);
    }
    expectTheCompositeLandsAsTheDocumentRenders();
}

// An undo from the Edit menu while a stroke released beside a slow reading
// still waits for it follows the stroke in its queue rather than land it
// beside the reading: once the reading ends, the stroke lands and the undo
// takes it back, neither copying the layer. An undo that writes no large
// layer (an opacity's) lands at once beside such a reading.
TEST_F(StrokeBesideWorkers, AnUndoFollowsAStrokeWaitingForAReadingAndOneWritingNoLayerLandsAtOnce)
{
    const double y = side * 0.6;
    const QPoint probe(int(side * 0.2), int(y));
    brushStrokedOnceAbove(y);
    const QRgb unpainted = top().pixel(probe);
    const uchar* const bytes = top().constBits();
    const std::size_t entries = model().document.get().history.size();
    {
        const std::int64_t copies = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
        const std::int64_t madeAgain = retainedBitmapBytesMadeAgain();
        HeldReading reading(model().document.get());
        drag(QPointF(side * 0.1, y), QPointF(side * 0.3, y));
        ASSERT_TRUE(isWaitingForLayerTurn(model())) << "the stroke did not wait for the reading";
        menuItem("imageEditor.action.undo")->trigger();
        settle();
        EXPECT_TRUE(isWaitingForLayerTurn(model()));
        EXPECT_EQ(model().document.get().history.size(), entries) << "the undo landed before the stroke";
        reading.end();
        ASSERT_TRUE(waitUntil([&] { return !isWaitingForLayerTurn(model()); }));
        EXPECT_EQ(ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting(), copies);
        EXPECT_EQ(retainedBitmapBytesMadeAgain(), madeAgain);
        EXPECT_EQ(top().constBits(), bytes) << "the layer was made again";
        EXPECT_EQ(top().pixel(probe), unpainted) << "the undo did not take the stroke back";
        EXPECT_EQ(model().document.get().history.size(), entries);
        EXPECT_EQ(model().redoStack.size(), 1U);
    }
    settleWorkers();
    largeWrite();
    settleWorkers();
    const double opacity = model().document.get().layers[1].opacity;
    {
        HeldReading reading(model().document.get());
        menuItem("imageEditor.action.undo")->trigger();
        EXPECT_FALSE(isWaitingForLayerTurn(model()));
        EXPECT_NE(model().document.get().layers[1].opacity, opacity);
        EXPECT_EQ(top().constBits(), bytes);
    }
    expectTheCompositeLandsAsTheDocumentRenders();
}

// An edit asked while a step waits for a slow reading (Select All, from its
// menu) lands the step first, without waiting for the reading on the
// window's thread: the layer is made again then, the reading holding it.
TEST_F(StrokeBesideWorkers, AnEditLandsAStepWaitingForAReadingFirstWithoutWaitingForIt)
{
    const double y = side * 0.4;
    const QPoint probe(int(side * 0.2), int(y));
    brushStrokedOnceAbove(y);
    const QRgb unpainted = top().pixel(probe);
    drag(QPointF(side * 0.1, y), QPointF(side * 0.3, y));
    settleWorkers();
    ASSERT_NE(top().pixel(probe), unpainted);
    const std::size_t steps = model().undoStack.size();
    const std::int64_t waits = ImageEditorLentDocument::writerWaits();
    {
        HeldReading reading(model().document.get());
        menuItem("imageEditor.action.undo")->trigger();
        ASSERT_TRUE(isWaitingForLayerTurn(model()));
        menuItem("imageEditor.action.selectAll")->trigger();
        EXPECT_FALSE(isWaitingForLayerTurn(model()));
        EXPECT_EQ(ImageEditorLentDocument::writerWaits(), waits) << "the step waited for the reading";
        EXPECT_EQ(top().pixel(probe), unpainted);
        // The undo, then Select All's own step.
        EXPECT_EQ(model().undoStack.size(), steps);
        EXPECT_EQ(model().redoStack.size(), 0U);
    }
    expectTheCompositeLandsAsTheDocumentRenders();
}

// Work given up for a hold (a stroke's press) before its worker read the
// document is asked again only once the hold ends: the navigator's
// histogram of the selected layer, a pinned colour sampler's image. Lent
// again at once, the layer would be read beside the write the hold is for.
TEST_F(StrokeBesideWorkers, WorkGivenUpForAHoldIsAskedAgainOnceItEnds)
{
    struct Case {
        const char* name;
        std::function<void(StrokeBesideWorkers&)> begin;
        std::function<bool(StrokeBesideWorkers&)> made;
        std::function<void(StrokeBesideWorkers&)> forget;
        std::function<void(StrokeBesideWorkers&)> end;
    };
    const Case cases[] = {
        {"the navigator's histogram of the layer",
         [](StrokeBesideWorkers& t) {
             t.model().readouts.selectedHistogramSource = ImageEditorHistogramSource::selectedLayer;
         },
         [](StrokeBesideWorkers& t) { return t.model().cachedSelectedLayerHistogramSummary.has_value(); },
         [](StrokeBesideWorkers& t) { t.model().cachedSelectedLayerHistogramSummary.reset(); },
         [](StrokeBesideWorkers& t) {
             t.model().readouts.selectedHistogramSource = ImageEditorHistogramSource::composite;
         }},
        {"a sampler pinned in a document composited only whole",
         [](StrokeBesideWorkers& t) {
             t.model().document.modify(
                 [](ImageEditorDocument& document) { document.layers.edit(0).style.edit().shadowEnabled = true; });
             ASSERT_TRUE(addColorSampler(t.model(), QPointF(side * 0.6, side * 0.6)));
             setColorSamplerSource(t.model(), ImageEditorColorSamplerSource::currentAndBelow);
         },
         [](StrokeBesideWorkers& t) { return t.model().cachedLayerColorSamplerImage.has_value(); },
         [](StrokeBesideWorkers& t) { t.model().cachedLayerColorSamplerImage.reset(); },
         [](StrokeBesideWorkers& t) {
             setColorSamplerSource(t.model(), ImageEditorColorSamplerSource::composite);
             t.model().colors.colorSamplerPoints = {};
             t.model().document.modify(
                 [](ImageEditorDocument& document) { document.layers.edit(0).style.edit().shadowEnabled = false; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.begin(*this);
        settleWorkers();
        holdWorkers();
        largeWrite();
        c.forget(*this);
        std::optional<ImageEditorLentDocument::Hold> hold;
        hold.emplace(ImageEditorLentDocument::keysOf(model().document.get().layers[1].image.bitmap));
        letWorkersGo();
        settleWorkers();
        EXPECT_FALSE(c.made(*this)) << "asked again while the hold lives";
        hold.reset();
        EXPECT_TRUE(waitUntil([&] {
            settleWorkers();
            return c.made(*this);
        }));
        c.end(*this);
        settleWorkers();
    }
}

// A stroke pressed and never released (the canvas hidden under it) lets go
// of the bitmap it held from the press, so work given up for it is made again
// without waiting for another press.
TEST_F(StrokeBesideWorkers, AStrokeLeftUnreleasedLetsGoOfWhatItHeld)
{
    model().tool.selectedTool = ImageEditorTool::brush;
    settleWorkers();
    pointer(QEvent::MouseButtonPress, QPointF(side * 0.1, side * 0.5));
    ASSERT_TRUE(ImageEditorLentDocument::isHeld());
    surface()->hide();
    settle();
    EXPECT_FALSE(ImageEditorLentDocument::isHeld());
    surface()->show();
    settle();
    EXPECT_FALSE(ImageEditorLentDocument::isHeld());
}

// A scale, a turn or a move, and a stroke right after its release on the
// layer it left drawn resampled, turned or moved: the drag's picture stands
// for the composite while it runs and after it (a turn's as the stroke lands
// after it), for the stroke's document too; once the drag's composite
// landed, the stroke's write stands in it made again where it landed. Either
// way the stroke shows at once, its preview kept until the canvas has it.
// Neither the canvas nor the navigator's histogram and pointer readout composites the whole
// canvas here, and what lands in the end, made on a worker, is the document
// as the stroke left it.
TEST_F(StrokeBesideWorkers, AStrokeAfterAReleasedTransformCompositesNothingHere)
{
    struct Case {
        const char* name;
        std::function<void(StrokeBesideWorkers&)> gesture;
        // The gesture's composite lands before the stroke.
        bool landsFirst = false;
    };
    const auto viewDrag = [](StrokeBesideWorkers& t, QPointF from, QPointF to) {
        const auto send = [&](QEvent::Type type, QPointF point) {
            t.dragEvent(type, point);
            settle();
            (void)t.surface()->grab();
        };
        send(QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + (to - from) * (step / 4.0));
        send(QEvent::MouseButtonRelease, to);
    };
    const Case cases[] = {
        {"scale", [&](StrokeBesideWorkers& t) { viewDrag(t, t.at(side, side), t.at(side * 0.9, side * 0.9)); }},
        {"scale, its composite landed",
         [&](StrokeBesideWorkers& t) { viewDrag(t, t.at(side, side), t.at(side * 0.9, side * 0.9)); }, true},
        {"turn",
         [&](StrokeBesideWorkers& t) {
             const QRectF whole(0, 0, side, side);
             viewDrag(t, t.knobTurnedAbout(whole, 0), t.knobTurnedAbout(whole, 0.2));
         }},
        {"move",
         [&](StrokeBesideWorkers& t) { viewDrag(t, t.at(side * 0.4, side * 0.4), t.at(side * 0.45, side * 0.4)); }},
    };
    double y = side * 0.1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settleWorkers();
        const QRectF frame = model().document.get().layers[1].frame;
        holdWorkers();
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        c.gesture(*this);
        ASSERT_NE(model().document.get().layers[1].frame, frame) << "the gesture changed nothing";
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites) << "over the gesture";
        if (c.landsFirst) {
            letWorkersGo();
            settleWorkers();
            ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
            holdWorkers();
        }
        const std::int64_t beforeStroke = wholeCanvasCompositesMadeHere();
        (void)copiesOfAStroke(y += side * 0.05);
        const QImage shown = surface()->grab().toImage();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), beforeStroke) << "over the stroke";
        EXPECT_FALSE(isRed(shownAt(shown, QPointF(side * 0.2, y)))) << "the stroke shows at once";
        letWorkersGo();
        expectTheCompositeLandsAsTheDocumentRenders();
        // The histogram, which waited, reads the composite that landed.
        EXPECT_TRUE(waitUntil([&] { return model().cachedHistogramSummary.has_value(); }));
        // The stroke, then the gesture.
        model().undo();
        model().undo();
        settleWorkers();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    }
}

// A stroke that lands while the composite of a large write is being made
// stops it (or, on a machine too busy for the composite to stop in a
// moment, copies its layer): either way the composite that lands in the
// end is the document's as the stroke left it, never the one stopped.
TEST_F(StrokeBesideWorkers, ACompositeStoppedByAStrokeIsMadeAgainOfWhatTheStrokeLeft)
{
    model().tool.selectedTool = ImageEditorTool::brush;
    settleWorkers();
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF canvasPoint) {
        const QPointF point = at(canvasPoint.x(), canvasPoint.y());
        QMouseEvent event(type, point, surface()->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface(), &event);
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        {
            ImageEditorEdit edit(model());
            ImageEditorLayer& top = edit.document().layers.edit(1);
            top.opacity = top.opacity > 0.7 ? 0.5 : 0.8;
            edit.commit(QStringLiteral("Opacity"), QStringLiteral("Opacity changed"));
        }
        QApplication::processEvents();
        // Its worker has begun; the stroke's events come without a turn
        // between, as from a quick hand on a loaded machine.
        QThread::msleep(3);
        const double y = side * (0.2 + 0.1 * round);
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(side * 0.1, y));
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(side * 0.25, y));
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(side * 0.4, y));
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(side * 0.4, y));
        expectTheCompositeLandsAsTheDocumentRenders();
    }
}

} // namespace
} // namespace nilt
