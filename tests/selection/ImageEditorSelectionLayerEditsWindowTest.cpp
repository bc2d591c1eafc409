// Through a whole editor window over a canvas larger than a frame's work:
// the Fill sheet's Fill, Edit > Stroke, Content-Aware Fill and Fill from
// History make their pixels on a worker, the layer untouched, no pixel of
// theirs worked on the window's thread and the status saying what runs
// meanwhile, and land as one step with the pixels the command makes at
// once; the next command lands them first rather than being refused.
#include "canvas/LargeWriteWindowFixture.h"

#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "platform/L10n.h"
#include "platform/PixelWorkCount.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "selection/ImageEditorContentAwareFillOperation.h"
#include "selection/ImageEditorHistoryFill.h"
#include "selection/ImageEditorSelectionFill.h"
#include "selection/ImageEditorSelectionStroke.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <functional>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class SelectionEditsOnALargeCanvas : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    SelectionEditsOnALargeCanvas()
    {
        model().colors.foregroundColor = RGBAColor{0, 0.6, 0.2, 1};
        model().brush.brushSize = 24;
        model().brush.opacity = 0.8;
        model().selectionSettings.feather = 3;
        model().document.modify([](ImageEditorDocument& d) {
            d.selection = ImageEditorSelection::ellipse(QRectF(side * 0.2, side * 0.25, side * 0.5, side * 0.4));
        });
        settle();
    }
    const QImage& topPixels() const { return model().document.get().layers[1].image.bitmap; }
    QString status() const { return model().workspace.statusText.get(); }
    // As a user chooses it: its menu asks again whether it runs first.
    void choose(const char* command) const
    {
        QAction* action = menuItem(command);
        ASSERT_NE(action, nullptr);
        for (QObject* holder : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                emit menu->aboutToShow();
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }
    static QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }
    static QDialog* shownFillSheet()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("image-editor-selection-fill-sheet") && widget->isVisible())
                return static_cast<QDialog*>(widget);
        return nullptr;
    }
    // The layer as the command leaves it made at once, in place, from the
    // document as it is now; the command is then undone.
    template <typename Command>
    QImage madeAtOnce(const Command& command)
    {
        const std::size_t steps = model().undoStack.size();
        ImageEditorBackgroundWork::ForegroundScope atOnce(model());
        command(model());
        const QImage made = topPixels().copy();
        EXPECT_EQ(model().undoStack.size(), steps + 1) << status().toStdString();
        model().undo();
        settle();
        return made;
    }
    // Stripes of colours across the top layer, for a fill that reads the
    // pixels about the selection to have several to read, and its top third
    // clear, for the transparency lock to keep.
    void stripeTop() const
    {
        model().document.modify([](ImageEditorDocument& d) {
            QImage pixels = d.layers[1].image.bitmap.copy();
            QPainter painter(&pixels);
            for (int i = 0; i < 12; ++i)
                painter.fillRect(QRect(i * side / 12, 0, side / 24, side), QColor::fromHsv(i * 30, 220, 160));
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(QRect(0, 0, side, side / 3), Qt::transparent);
            painter.end();
            d.layers.edit(1).image = PlatformImage(std::move(pixels));
        });
        settle();
    }
    void setLayerTransparencyLocked(bool locked) const
    {
        model().document.modify([locked](ImageEditorDocument& d) { d.layers.edit(1).locksTransparentPixels = locked; });
        settle();
    }
    void selectRect(const QRectF& rect) const
    {
        model().document.modify([&](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(rect); });
        settle();
    }
    // The menu `command` run with the document work held: nothing of its
    // pixels is worked on the window's thread, the layer is as it was and
    // the status says `running`; let go, it lands as one step titled
    // `history` with `expected`, still with no pixel worked there.
    void runsOnAWorker(const char* command, const QImage& expected, const char* running, const char* history)
    {
        const QImage before = topPixels();
        ASSERT_FALSE(expected == before);
        const std::size_t steps = model().undoStack.size();
        const std::int64_t worked = pixelsWorkedOnMainThread();
        holdDocumentWork();
        choose(command);
        settle();
        EXPECT_EQ(pixelsWorkedOnMainThread() - worked, 0);
        EXPECT_EQ(topPixels().cacheKey(), before.cacheKey());
        EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(model()));
        EXPECT_EQ(status(), text(running));
        letDocumentWorkGo();
        ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));
        EXPECT_EQ(pixelsWorkedOnMainThread() - worked, 0);
        EXPECT_TRUE(topPixels() == expected);
        EXPECT_EQ(model().document.get().history.back().title, text(history));
        model().undo();
        ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
        EXPECT_TRUE(topPixels() == before);
    }
};

TEST_F(SelectionEditsOnALargeCanvas, TheFillSheetFillsOnAWorkerAndLandsAsOneStep)
{
    const QImage expected = madeAtOnce([](ImageEditorViewModel& m) {
        fillSelectionWithColor(m, RGBAColor{0, 0.6, 0.2, 1}, ImageEditorBlendMode::normal, false, 1);
    });
    const QImage before = topPixels();
    ASSERT_FALSE(expected == before);
    const std::size_t steps = model().undoStack.size();
    choose("imageEditor.action.fillDialog");
    ASSERT_TRUE(waitUntil([] { return shownFillSheet() != nullptr; }));
    auto* fill = shownFillSheet()->findChild<QPushButton*>(QStringLiteral("image-editor-fill-apply"));
    ASSERT_NE(fill, nullptr);

    holdDocumentWork();
    QTest::mouseClick(fill, Qt::LeftButton);
    settle();
    // Not a pixel was written on the window's thread while the work waits.
    EXPECT_EQ(topPixels().cacheKey(), before.cacheKey());
    EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(model()));
    EXPECT_EQ(status(), text("imageEditor.status.selectionFillRunning"));
    letDocumentWorkGo();
    ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));
    EXPECT_TRUE(topPixels() == expected);
    EXPECT_EQ(model().document.get().history.back().title, text("imageEditor.history.selectionFill"));
    EXPECT_EQ(status(), text("imageEditor.status.selectionFilled"));

    model().undo();
    ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
    EXPECT_TRUE(topPixels() == before);
}

// The fills that leave the box for the whole layer (the transparency lock,
// a pattern, a layer scaled on the canvas) give on a worker
// the pixels they give at once.
TEST_F(SelectionEditsOnALargeCanvas, EveryWayOfFillingGivesOnAWorkerThePixelsItGivesAtOnce)
{
    const auto colour = [](ImageEditorBlendMode mode, bool keepsTransparency) {
        return [mode, keepsTransparency](ImageEditorViewModel& m) {
            fillSelectionWithColor(m, RGBAColor{0.9, 0.3, 0.1, 0.8}, mode, keepsTransparency, 0.7);
        };
    };
    const auto pattern = [](ImageEditorViewModel& m) {
        fillSelectionWithPattern(m, ImageEditorPatternFillContent{}, ImageEditorBlendMode::multiply, false, true, 0.8);
    };
    struct Case {
        const char* name;
        std::function<void(ImageEditorViewModel&)> fill;
        bool scaledLayer = false;
    };
    const Case cases[] = {
        {"dissolve", colour(ImageEditorBlendMode::dissolve, false)},
        {"transparency kept", colour(ImageEditorBlendMode::screen, true)},
        {"pattern", pattern},
        {"a layer scaled on the canvas", colour(ImageEditorBlendMode::normal, false), true},
    };
    // Half clear, so that the lock has pixels to keep.
    model().document.modify([](ImageEditorDocument& d) {
        QImage pixels = d.layers[1].image.bitmap.copy();
        QPainter(&pixels).fillRect(QRect(0, 0, side, side / 2), Qt::transparent);
        d.layers.edit(1).image = PlatformImage(std::move(pixels));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scaledLayer)
            model().document.modify([](ImageEditorDocument& d) {
                d.layers.edit(1).frame = QRectF(side * 0.1, side * 0.1, side * 0.8, side * 0.8);
            });
        settle();
        const QImage expected = madeAtOnce(c.fill);
        const std::size_t steps = model().undoStack.size();
        c.fill(model());
        EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(model()));
        ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));
        EXPECT_TRUE(topPixels() == expected);
    }
}

TEST_F(SelectionEditsOnALargeCanvas, StrokeRunsOnAWorkerAndTheNextCommandLandsItFirst)
{
    const QImage expected = madeAtOnce([](ImageEditorViewModel& m) { strokeSelection(m); });
    const QImage before = topPixels();
    ASSERT_FALSE(expected == before);
    const std::size_t steps = model().undoStack.size();

    holdDocumentWork();
    choose("imageEditor.action.strokeSelection");
    settle();
    EXPECT_EQ(topPixels().cacheKey(), before.cacheKey());
    EXPECT_EQ(status(), text("imageEditor.status.selectionStrokeRunning"));
    // The pool is still held: Deselect lands the stroke on its own thread
    // first, then takes its own step.
    choose("imageEditor.action.clearSelection");
    settle();
    EXPECT_FALSE(ImageEditorBackgroundWork::isRunning(model()));
    ASSERT_EQ(model().undoStack.size(), steps + 2);
    EXPECT_FALSE(model().document.get().selection.has_value());
    EXPECT_TRUE(topPixels() == expected);
    const auto& history = model().document.get().history;
    EXPECT_EQ(history[history.size() - 2].title, text("imageEditor.history.selectionStroke"));
    letDocumentWorkGo();
}

// The stroke's undo and redo write the layer in place and composite again
// the ring's own pixels, not every tile the ring crosses (each of 64 × 64,
// the ring 24 wide), giving the pixels, the depth and the titles back.
TEST_F(SelectionEditsOnALargeCanvas, StrokesUndoAndRedoCompositeAgainTheRingNotTheTilesItCrosses)
{
    const QImage before = topPixels().copy();
    const std::size_t steps = model().undoStack.size();
    const std::size_t entries = model().document.get().history.size();
    ASSERT_GT(entries, 0u);
    const QString titleBefore = model().document.get().history.back().title;
    choose("imageEditor.action.strokeSelection");
    ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));
    settle();
    const QImage stroked = topPixels().copy();
    qint64 ringPixels = 0;
    for (int y = 0; y < side; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(stroked.constScanLine(y));
        for (int x = 0; x < side; ++x)
            ringPixels += a[x] != b[x] ? 1 : 0;
    }
    ASSERT_GT(ringPixels, 0);
    struct Step {
        const char* name;
        const char* key;
        const QImage& gives;
        std::size_t depth;
        std::size_t entries;
        QString title;
    };
    const Step stepsTaken[] = {
        {"undo", "imageEditor.action.undo", before, steps, entries, titleBefore},
        {"redo", "imageEditor.action.redo", stroked, steps + 1, entries + 1,
         text("imageEditor.history.selectionStroke")},
    };
    for (const Step& step : stepsTaken) {
        SCOPED_TRACE(step.name);
        (void)model().currentImage();
        // The work still reading the layer as it was (the canvas's picture,
        // the unsaved changes check, a document let go) ends first: shared
        // with it, the history's copy stays whole and the step gives it
        // back whole, leaving the composite to be made again.
        settleWorkers();
        const std::int64_t composited = inPlaceRegionPixelsMade();
        choose(step.key);
        // Beside a reading still under way the step lands once it ends.
        ASSERT_TRUE(waitUntil(
            [&] { return !ImageEditorBackgroundWork::isRunning(model()) && !isWaitingForLayerTurn(model()); }));
        const std::int64_t recomposited = inPlaceRegionPixelsMade() - composited;
        EXPECT_GT(recomposited, 0);
        // To the pixel, the runs of tiles written come to under twice the
        // ring (its feathered edge and the curve's corners); written
        // whole, to nearly three times.
        EXPECT_LT(double(recomposited), 2.4 * double(ringPixels));
        EXPECT_TRUE(topPixels() == step.gives);
        EXPECT_EQ(model().undoStack.size(), step.depth);
        EXPECT_EQ(model().document.get().history.size(), step.entries);
        EXPECT_EQ(model().document.get().history.back().title, step.title);
    }
}

// A small square written into the layer in place as it lands, a quarter of
// the canvas handed over whole, the transparency lock, and a layer scaled
// on the canvas (the whole layer the way).
TEST_F(SelectionEditsOnALargeCanvas, ContentAwareFillRunsOnAWorkerAndGivesThePixelsItGivesAtOnce)
{
    struct Case {
        const char* name;
        QRectF selection;
        bool keepsTransparency = false;
        bool scaledLayer = false;
    };
    const Case cases[] = {
        {"a square of 300", QRectF(side * 0.3, side * 0.3, 300, 300)},
        {"a quarter", QRectF(side * 0.25, side * 0.25, side / 2.0, side / 2.0)},
        {"transparency kept", QRectF(side * 0.25, side * 0.25, side / 2.0, side / 2.0), true},
        {"a layer scaled on the canvas", QRectF(side * 0.3, side * 0.3, 500, 400), false, true},
    };
    stripeTop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scaledLayer)
            model().document.modify([](ImageEditorDocument& d) {
                d.layers.edit(1).frame = QRectF(side * 0.1, side * 0.1, side * 0.8, side * 0.8);
            });
        selectRect(c.selection);
        setLayerTransparencyLocked(c.keepsTransparency);
        const QImage expected = madeAtOnce([](ImageEditorViewModel& m) { contentAwareFillSelectionWithDefaults(m); });
        runsOnAWorker("imageEditor.action.contentAwareFillSelection", expected,
                      "imageEditor.status.selectionFillRunning", "imageEditor.history.selectionContentAwareFill");
        setLayerTransparencyLocked(false);
    }
}

// The stripes put back into a plain fill of the selection, from the history
// entry before it: in the box the selection reaches, and over a layer
// scaled on the canvas, made whole from the history.
TEST_F(SelectionEditsOnALargeCanvas, FillFromHistoryRunsOnAWorkerAndGivesThePixelsItGivesAtOnce)
{
    struct Case {
        const char* name;
        bool scaledLayer = false;
    };
    const Case cases[] = {{"a quarter"}, {"a layer scaled on the canvas", true}};
    stripeTop();
    selectRect(QRectF(side * 0.25, side * 0.25, side / 2.0, side / 2.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scaledLayer)
            model().document.modify([](ImageEditorDocument& d) {
                d.layers.edit(1).frame = QRectF(side * 0.1, side * 0.1, side * 0.8, side * 0.8);
            });
        model().appendHistoryEntry(QStringLiteral("Striped"));
        setHistoryFillSourceEntry(model(), model().document.get().history.back().id);
        {
            ImageEditorBackgroundWork::ForegroundScope atOnce(model());
            fillSelectionWithColor(model(), RGBAColor{0, 0.6, 0.2, 1}, ImageEditorBlendMode::normal, false, 1);
        }
        settle();
        const QImage expected = madeAtOnce([](ImageEditorViewModel& m) { fillSelectionFromHistory(m); });
        runsOnAWorker("imageEditor.action.fillSelectionHistory", expected, "imageEditor.status.selectionFillRunning",
                      "imageEditor.history.selectionHistoryFill");
    }
}

} // namespace
} // namespace nilt
