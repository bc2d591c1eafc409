// Through a whole editor window over a canvas larger than a frame's work:
// an undo or redo that gives back a large layer's bitmap from the history's
// tiles makes it on a worker, the window answering meanwhile, and lands as
// the whole step; the next key lands it first. A jump back to an earlier
// state from the History panel does the same.
#include "canvas/LargeWriteWindowFixture.h"

#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedMemory.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "platform/L10n.h"
#include "platform/LargeImageBuffer.h"
#include "platform/OutOfMemory.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/panels/ImageEditorPanelListDrop.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QFuture>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <future>
#include <optional>
#include <vector>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class UndoOfLargeLayers : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    static constexpr std::int64_t layerBytes = std::int64_t(side) * side * 4;

    // A small square painted into the layer at `index` as a step of its
    // own: the layer's next version shares most of its tiles with this one,
    // so that giving it back makes a bitmap from tiles.
    void paintSquareInto(std::size_t index)
    {
        model().recordUndoStep();
        model().document.modify([index](ImageEditorDocument& document) {
            QImage square = document.layers[index].image.bitmap.copy();
            for (int y = 100; y < 140; ++y)
                for (int x = 100; x < 140; ++x)
                    square.setPixelColor(x, y, Qt::yellow);
            document.layers.edit(index).image.bitmap = std::move(square);
        });
        settle();
    }
    void trigger(const char* id) const
    {
        QAction* action = menuItem(id);
        ASSERT_NE(action, nullptr);
        for (QObject* holder : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                emit menu->aboutToShow();
        action->trigger();
    }
    void clickBucket(QPointF canvasPoint) const
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(canvasPoint.x(), canvasPoint.y()));
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(canvasPoint.x(), canvasPoint.y()));
    }
    // A key as typed, without the turns after it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }
    std::vector<QImage> layerPixels() const
    {
        std::vector<QImage> pixels;
        for (const ImageEditorLayer& layer : model().document.get().layers)
            pixels.push_back(layer.image.bitmap.copy());
        return pixels;
    }
    // A step beside a reading still under way waits for it to end.
    bool isIdle() const { return !ImageEditorBackgroundWork::isRunning(model()) && !isWaitingForLayerTurn(model()); }

    // The red layer painted over `rect` in `colour` in place, as a stroke
    // lands, with its step and history entry: the version it replaces keeps
    // what the two share as tiles. Once no work reads the layer any more
    // (the canvas's picture of the last change, on a loaded host): a bitmap
    // shared with it is copied by the write, and the version it replaces
    // stays whole, for a step to give back at once.
    void paintStep(const QRect& rect, QColor colour)
    {
        settleWorkers();
        QImage pixels(rect.size(), workingFormat);
        pixels.fill(colour);
        ASSERT_TRUE(commitLayerRectInPlace(model(), 1, rect, pixels, QPoint(0, 0), QStringLiteral("Paint"),
                                           QStringLiteral("imageEditor.status.retouchUnchanged")));
        settle();
    }
    // `restore` with the document's work held: "Undoing…" shows and nothing
    // of it lands (the layers still `shown`) until the bitmap is there; let
    // go, it lands as `landed`, nothing large made on the window's thread.
    void expectMadeOnAWorker(const std::function<void()>& restore, const std::vector<QImage>& shown,
                             const std::vector<QImage>& landed)
    {
        const std::int64_t madeOnMain = largeBufferBytesMadeOnMainThread();
        holdDocumentWork();
        restore();
        EXPECT_FALSE(isIdle());
        EXPECT_EQ(model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.undoRunning")));
        EXPECT_EQ(layerPixels(), shown);
        letDocumentWorkGo();
        ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
        EXPECT_EQ(layerPixels(), landed);
        EXPECT_EQ(largeBufferBytesMadeOnMainThread() - madeOnMain, 0);
    }
    // A click of the History panel's button `kind` of the entry or
    // snapshot `id`, as a user clicks it, without the turns after it.
    void clickRestore(const QUuid& id, const char* kind = "image-editor-history-restore-") const
    {
        const QString name = QString::fromLatin1(kind) + ImageEditorPanelListDrop::payload(id);
        ASSERT_TRUE(waitUntil([&] {
            auto* button = window->findChild<QToolButton*>(name);
            return button && button->isVisible() && button->isEnabled();
        }));
        QTest::mouseClick(window->findChild<QToolButton*>(name), Qt::LeftButton);
    }
};

TEST_F(UndoOfLargeLayers, UndoAndRedoMakeTheLayerOnAWorkerOnceAndLandAsTheStepWould)
{
    struct Case {
        const char* name;
        std::optional<std::size_t> paintedLayer;
        std::function<void(UndoOfLargeLayers&)> edit;
        std::size_t layersAfter;
    };
    // The bucket's undo gives back a version of the red layer painted just
    // before, made from tiles; Flatten's, after it, that very version again.
    const Case cases[] = {
        {"bucket", 1,
         [](UndoOfLargeLayers& f) {
             f.model().tool.selectedTool = ImageEditorTool::paintBucket;
             f.model().colors.foregroundColor = RGBAColor{0, 1, 0, 1};
             settle();
             f.clickBucket(QPointF(side / 2.0, side / 2.0));
             f.model().tool.selectedTool = ImageEditorTool::move;
         },
         2},
        {"flatten", std::nullopt, [](UndoOfLargeLayers& f) { f.trigger("imageEditor.action.layerFlatten"); }, 1},
    };
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.name);
        if (edit.paintedLayer)
            paintSquareInto(*edit.paintedLayer);
        const std::vector<QImage> before = layerPixels();
        const std::size_t steps = model().undoStack.size();
        edit.edit(*this);
        ASSERT_TRUE(waitUntil([&] { return isIdle() && model().undoStack.size() == steps + 1; }));
        ASSERT_EQ(model().document.get().layers.size(), edit.layersAfter);
        const std::vector<QImage> after = layerPixels();
        // The version the edit replaced is tiled only once nothing but the
        // history holds it and its compare with the edit's bitmap, a band of
        // rows a turn, is done: until then the undo hands that very bitmap
        // back at once, and there is nothing for a worker to make.
        settleWorkers();
        (void)retainedBytes();

        const std::int64_t madeAgain = retainedBitmapBytesMadeAgain();
        expectMadeOnAWorker([&] { type(Qt::Key_Z, Qt::ControlModifier); }, after, before);
        EXPECT_EQ(model().undoStack.size(), steps);
        // The layer's tiles were copied once, into the bitmap the step took.
        EXPECT_EQ(retainedBitmapBytesMadeAgain() - madeAgain, layerBytes);

        // Keys pressed faster than the steps are made: each lands the one
        // before it, in order.
        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        press(Qt::Key_Z, Qt::ControlModifier);
        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
        EXPECT_EQ(model().undoStack.size(), steps + 1);
        EXPECT_EQ(layerPixels(), after);
        // A key that lands the step under way gives its worker a moment to
        // take it up, and makes it here when a loaded machine has not run
        // the worker by then: only the undo that nothing hurries is held to
        // making nothing on this thread.
        const std::int64_t madeOnMainUnhurried = largeBufferBytesMadeOnMainThread();
        press(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
        EXPECT_EQ(model().redoStack.size(), 1u);
        EXPECT_EQ(layerPixels(), before);
        EXPECT_EQ(largeBufferBytesMadeOnMainThread() - madeOnMainUnhurried, 0);
    }
}

TEST_F(UndoOfLargeLayers, AnUndoAndRedoOfMoreThanAFewMegabytesInPlaceAreMadeOnAWorker)
{
    // Two fifths of the red layer painted (9 MB): written in place, the
    // step would copy what those tiles held into fresh memory here.
    paintStep(QRect(0, 0, side, side * 2 / 5), Qt::yellow);
    const std::vector<QImage> painted = layerPixels();
    const std::size_t steps = model().undoStack.size();
    const std::size_t entries = model().document.get().history.size();
    const QString title = model().document.get().history.back().title;
    (void)retainedBytes();
    model().undo();
    ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
    const std::vector<QImage> before = layerPixels();
    model().redo();
    ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
    ASSERT_EQ(layerPixels(), painted);
    (void)retainedBytes();

    expectMadeOnAWorker([&] { type(Qt::Key_Z, Qt::ControlModifier); }, painted, before);
    EXPECT_EQ(model().undoStack.size(), steps - 1);
    EXPECT_EQ(model().document.get().history.size(), entries - 1);
    // The redo hands back the painted bitmap the history still holds whole,
    // or makes it on a worker: nothing large is made here either way.
    settleWorkers();
    (void)retainedBytes();
    const std::int64_t madeOnMain = largeBufferBytesMadeOnMainThread();
    type(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
    EXPECT_EQ(layerPixels(), painted);
    EXPECT_EQ(largeBufferBytesMadeOnMainThread() - madeOnMain, 0);
    EXPECT_EQ(model().undoStack.size(), steps);
    ASSERT_EQ(model().document.get().history.size(), entries);
    EXPECT_EQ(model().document.get().history.back().title, title);
}

TEST_F(UndoOfLargeLayers, AJumpBackFromTheHistoryPanelMakesTheLayerOnAWorkerAndLandsAsTheRevertWould)
{
    window->workspace().editorView()->updateState(
        [](ImageEditorViewState& state) { state.isHistoryDockExpanded = true; });
    // A version of the red layer that shares its tiles with the one before,
    // so that jumping back to it makes a bitmap from tiles.
    paintStep(QRect(100, 100, 40, 40), Qt::blue);
    const QUuid red = model().document.get().history.back().id;
    const std::size_t entriesAtRed = model().document.get().history.size();
    const std::vector<QImage> atRed = layerPixels();
    // Most of the layer painted over, then a square: the jump back differs
    // from the live layer over more than a frame's bytes.
    paintStep(QRect(0, 0, side, side * 3 / 4), Qt::yellow);
    paintStep(QRect(200, 2000, 100, 100), Qt::black);
    const std::vector<QImage> painted = layerPixels();
    const std::size_t steps = model().undoStack.size();
    const std::size_t entries = model().document.get().history.size();
    // As the turns after the steps leave the history: the versions they
    // replaced kept in tiles.
    (void)retainedBytes();

    expectMadeOnAWorker([&] { clickRestore(red); }, painted, atRed);
    EXPECT_EQ(model().undoStack.size(), steps + 1);
    // The history as it was at the entry, with the revert after it.
    ASSERT_EQ(model().document.get().history.size(), entriesAtRed + 1);
    EXPECT_EQ(model().document.get().history.back().title, L10n::string(QStringLiteral("imageEditor.history.revert")));

    // The revert undone, then a jump, an undo and a jump again faster than
    // they are made: each lands the one before it, in order.
    type(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
    EXPECT_EQ(layerPixels(), painted);
    clickRestore(red);
    press(Qt::Key_Z, Qt::ControlModifier);
    clickRestore(red);
    ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
    settle();
    EXPECT_EQ(layerPixels(), atRed);
    EXPECT_EQ(model().undoStack.size(), steps + 1);
    EXPECT_TRUE(model().redoStack.empty());
    EXPECT_EQ(model().document.get().history.size(), entriesAtRed + 1);
    // As with keys: the hurried jumps above may have made their layer here.
    const std::int64_t madeOnMainUnhurried = largeBufferBytesMadeOnMainThread();
    type(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
    EXPECT_EQ(layerPixels(), painted);
    EXPECT_EQ(model().document.get().history.size(), entries);
    EXPECT_EQ(largeBufferBytesMadeOnMainThread() - madeOnMainUnhurried, 0);
}

TEST_F(UndoOfLargeLayers, ASnapshotsRestoreAndATruncationMakeTheLayerOnAWorkerToo)
{
    window->workspace().editorView()->updateState(
        [](ImageEditorViewState& state) { state.isHistoryDockExpanded = true; });
    paintStep(QRect(100, 100, 40, 40), Qt::blue);
    const std::vector<QImage> atBlue = layerPixels();
    model().createHistorySnapshot();
    const QUuid snapshot = model().documentLevel.namedHistorySnapshots.get().back().id;
    paintStep(QRect(0, 0, side, side * 3 / 4), Qt::yellow);
    const QUuid yellow = model().document.get().history.back().id;
    const std::vector<QImage> painted = layerPixels();
    (void)retainedBytes();
    struct Case {
        const char* name;
        std::function<void(UndoOfLargeLayers&)> restore;
    };
    const Case cases[] = {
        {"snapshot", [&](UndoOfLargeLayers& f) { f.clickRestore(snapshot, "image-editor-history-snapshot-restore-"); }},
        {"truncation", [&](UndoOfLargeLayers& f) { f.model().truncateHistory(yellow); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectMadeOnAWorker([&] { c.restore(*this); }, painted, atBlue);
        model().undo();
        ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
        ASSERT_EQ(layerPixels(), painted);
        (void)retainedBytes();
    }
}

// A stroke on the red layer lands while work on a pool still reads the
// document as it was (the canvas's picture or the unsaved changes check of
// the last change, late on a loaded host): it copies the layer, and the
// version it replaced cannot move onto the stroked bitmap yet. Once that
// work ends, with the user idle and no edit or undo to follow, the version
// moves: the history keeps the stroke's tiles, not a second whole layer.
TEST_F(UndoOfLargeLayers, AStrokeBesideAReadingOfTheLayerLeavesNoWholeCopyOnceTheReadingEnds)
{
    constexpr std::int64_t tileBytes = 256 * 64;
    const QRect box(300, 200, 1200, 1000);
    // 19 columns of 256 bytes by 16 rows of 64 lines, at the least.
    constexpr std::int64_t boxTiles = 19 * 16;
    settleWorkers();
    const std::int64_t heldBefore = retainedBytes();
    const std::int64_t tilesBefore = retainedTileBytes();
    std::promise<void> readingEnds;
    QFuture<void> reading =
        OutOfMemory::run(ImageEditorWorkerPools::unsavedChangesChecks(),
                         [held = model().document.get(), ends = readingEnds.get_future().share()] { ends.wait(); });
    QImage pixels(box.size(), workingFormat);
    pixels.fill(Qt::green);
    EXPECT_TRUE(commitLayerRectInPlace(model(), 1, box, pixels, QPoint(0, 0), QStringLiteral("Paint"),
                                       QStringLiteral("imageEditor.status.retouchUnchanged")));
    settle();
    const auto moved = [&] { return retainedTileBytes() - tilesBefore >= boxTiles * tileBytes; };
    EXPECT_FALSE(moved()) << "moved while read";

    readingEnds.set_value();
    reading.waitForFinished();
    EXPECT_TRUE(waitUntil(moved));
    // The stroke's tiles, and whatever else the window's work tiled
    // meanwhile on a loaded host, but no second layer.
    EXPECT_LT(retainedBytes() - heldBefore, layerBytes / 2);
    EXPECT_EQ(model().document.get().layers[1].image.bitmap.pixelColor(box.center()), QColor(Qt::green));
}

} // namespace
} // namespace nilt
