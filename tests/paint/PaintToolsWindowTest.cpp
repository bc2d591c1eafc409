// The painting and retouch tools through a real editor window, as a user
// drives them: a drag or a click on the canvas ends in the tool's commit.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "app/ImageEditorProjectFileOperations.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "editor/project/ImageEditorProjectSaveBaseline.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "platform/LettingGo.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QPainter>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <memory>

namespace nilt {
namespace {

using test::settle;

// One editor window whose selected layer is a 400 × 300 picture at the
// canvas origin: white, a black ring, a red square.
struct WindowFixture : test::EditorWindowFixture {
    WindowFixture() : EditorWindowFixture(docked())
    {
        QImage bitmap(400, 300, workingFormat);
        bitmap.fill(Qt::white);
        {
            QPainter painter(&bitmap);
            painter.setPen(QPen(Qt::black, 4));
            painter.drawRect(QRect(40, 40, 100, 100));
            painter.fillRect(QRect(200, 40, 60, 60), QColor(220, 30, 30));
            for (int x = 200; x < 260; x += 6)
                painter.fillRect(QRect(x, 160, 3, 60), QColor(60, 90, 40));
        }
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Picture"), QSizeF(400, 300));
        layer.image = PlatformImage(QSizeF(400, 300), bitmap);
        model().document.modify([&](ImageEditorDocument& document) {
            document.layers.push_back(layer);
            document.selectedLayerID = layer.id;
            document.selectedLayerIDs = {layer.id};
        });
        model().undoStack.clear();
        settle();
        surface()->setFocus();
        settle();
    }
    const QImage& pixels() const { return model().document.get().layers.back().image.bitmap; }
    QColor pixel(int x, int y) const { return pixels().pixelColor(x, y); }
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from, modifiers);
        for (int i = 1; i <= 4; ++i)
            mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * (i / 4.0), modifiers);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to, modifiers);
    }
    void click(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at, modifiers);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at, modifiers);
    }
    void undoKey() const
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Z,
                        Qt::ControlModifier);
        settle();
    }
};

TEST(PaintToolsWindow, EachRetouchDragChangesTheLayerAsOneUndoStep)
{
    struct Case {
        const char* name;
        ImageEditorTool tool;
        QPointF from, to;
    } cases[] = {
        {"dodge", ImageEditorTool::dodge, {190, 190}, {270, 190}},
        {"burn", ImageEditorTool::burn, {190, 190}, {270, 190}},
        {"sponge", ImageEditorTool::sponge, {190, 70}, {270, 70}},
        {"blur", ImageEditorTool::blur, {190, 190}, {270, 190}},
        {"sharpen", ImageEditorTool::sharpen, {190, 190}, {270, 190}},
        {"smudge", ImageEditorTool::smudge, {190, 70}, {270, 70}},
        {"spot healing", ImageEditorTool::healingBrush, {205, 190}, {215, 190}},
    };
    WindowFixture f;
    f.model().brush.brushSize = 24;
    f.model().colors.healingBrushMode = ImageEditorHealingBrushMode::spot;
    f.model().brush.spongeMode = ImageEditorSpongeMode::desaturate;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.model().tool.selectedTool = c.tool;
        settle();
        const QImage before = f.pixels();
        const std::size_t steps = f.model().undoStack.size();
        f.drag(f.at(c.from.x(), c.from.y()), f.at(c.to.x(), c.to.y()));
        EXPECT_NE(f.pixels(), before);
        EXPECT_EQ(f.model().undoStack.size(), steps + 1);
        f.undoKey();
        EXPECT_EQ(f.pixels(), before);
    }
}

TEST(PaintToolsWindow, CloneStampTakesItsSourceFromAnAltClickThenPaintsIt)
{
    WindowFixture f;
    f.model().tool.selectedTool = ImageEditorTool::cloneStamp;
    f.model().brush.brushSize = 20;
    f.model().brush.hardness = 1;
    settle();
    f.click(f.at(230, 70), Qt::AltModifier);
    ASSERT_TRUE(f.model().colors.cloneSourceSlots.get()[0].sourcePoint);
    EXPECT_TRUE(f.model().undoStack.empty()) << "picking the source paints nothing";

    const QImage before = f.pixels();
    f.drag(f.at(300, 220), f.at(320, 220));
    EXPECT_EQ(f.pixel(310, 220), QColor(220, 30, 30));
    EXPECT_EQ(f.model().undoStack.size(), 1u);
    // Nothing changes beyond the brush's reach around the path.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const double dx = x + 0.5 < 300 ? 300 - (x + 0.5) : (x + 0.5 > 320 ? x + 0.5 - 320 : 0);
            const double dy = y + 0.5 - 220;
            if (std::hypot(dx, dy) > 12) {
                ASSERT_EQ(f.pixels().pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
        }
}

TEST(PaintToolsWindow, ThePaintBucketFillsAClosedShapeAndNotItsOutside)
{
    WindowFixture f;
    f.model().tool.selectedTool = ImageEditorTool::paintBucket;
    f.model().colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    settle();
    f.click(f.at(90, 90));
    EXPECT_EQ(f.pixel(90, 90), QColor(0, 0, 255));
    EXPECT_EQ(f.pixel(50, 130), QColor(0, 0, 255));
    EXPECT_EQ(f.pixel(20, 20), QColor(Qt::white));
    EXPECT_EQ(f.pixel(300, 250), QColor(Qt::white));
    EXPECT_EQ(f.model().undoStack.size(), 1u);
}

TEST(PaintToolsWindow, ARedEyeClickCorrectsTheRedUnderIt)
{
    WindowFixture f;
    f.model().tool.selectedTool = ImageEditorTool::redEye;
    f.model().brush.brushSize = 20;
    settle();
    f.click(f.at(230, 70));
    EXPECT_LT(f.pixel(230, 70).red(), 150);
    EXPECT_EQ(f.pixel(205, 45), QColor(220, 30, 30)) << "outside the disc";
    EXPECT_EQ(f.model().undoStack.size(), 1u);
}

// Ends the work of one of the window's worker pools, and any it starts. An
// answer lands on a turn after its work ends and may start more (a check
// queued behind it, or one whose copy a stroke took back), which can end
// within the same few turns, its answer still to land: so the pool is done
// once two rounds in a row find nothing running. The document a landed
// answer replaced may still be freed on the letting-go thread, sharing the
// layer's bitmap until then: that too is waited for.
void settleWorkers(QThreadPool& pool)
{
    for (int quiet = 0; quiet < 2;) {
        const bool ran = pool.activeThreadCount() > 0 || LettingGo::pending() > 0;
        pool.waitForDone();
        LettingGo::drain();
        settle();
        quiet = ran || pool.activeThreadCount() > 0 || LettingGo::pending() > 0 ? 0 : quiet + 1;
    }
}

// Ends the window's unsaved-changes checks, and any queued behind them.
void settleUnsavedChangesChecks() { settleWorkers(ImageEditorWorkerPools::unsavedChangesChecks()); }

// Keeps one of the window's worker pools busy with tasks of the test while it
// lives, so that work the window leaves there is sure to wait.
struct HeldPool {
    QThreadPool& pool;
    std::promise<void> gate;
    explicit HeldPool(QThreadPool& held) : pool(held)
    {
        const std::shared_future<void> opened = gate.get_future().share();
        for (int i = 0; i < pool.maxThreadCount(); ++i)
            pool.start([opened] { opened.wait(); });
    }
    ~HeldPool()
    {
        gate.set_value();
        pool.waitForDone();
    }
};

// With the layers panel and the canvas showing the layer, nothing but the
// document holds its bitmap: strokes after the first are laid into it
// where it lies, and undo still gives back each step's pixels.
TEST(PaintToolsWindow, BrushStrokesAreLaidIntoTheLayersOwnBitmap)
{
    WindowFixture f;
    f.model().tool.selectedTool = ImageEditorTool::brush;
    f.model().brush.brushSize = 12;
    // After each edit the window checks for unsaved changes on a copy of the
    // document, on a worker; a bitmap this small it shares meanwhile, and a
    // stroke begun then rightly paints into a copy of its own. So each stroke
    // here waits for the check (and one queued behind it) to end.
    const auto settleChecks = settleUnsavedChangesChecks;
    settleChecks();
    const QImage original = f.pixels().copy();
    f.drag(f.at(20, 250), f.at(120, 250));
    settleChecks();
    const QImage afterFirst = f.pixels().copy();
    const uchar* bits = f.pixels().constBits();
    f.drag(f.at(20, 270), f.at(120, 270));
    settleChecks();
    f.drag(f.at(300, 250), f.at(380, 280));
    settleChecks();
    EXPECT_EQ(f.pixels().constBits(), bits);
    EXPECT_NE(f.pixel(70, 270), QColor(Qt::white));
    ASSERT_EQ(f.model().undoStack.size(), 3u);
    f.undoKey();
    f.undoKey();
    EXPECT_EQ(f.pixels(), afterFirst);
    f.undoKey();
    EXPECT_EQ(f.pixels(), original);
}

// The window's unsaved-changes check holds a copy of the document while it
// runs; held behind a task of the test, it is sure to run while strokes and
// undos land. A large layer is only lent to it: every stroke is laid into the
// layer's own bitmap, and the edited mark ends as the document is, marked
// after strokes and clear again once undo brings back the saved pixels,
// where closing asks nothing.
TEST(PaintToolsWindow, StrokesWhileTheUnsavedCheckRunsAreLaidInPlaceAndTheEditedMarkStaysRight)
{
    WindowFixture f;
    f.model().tool.selectedTool = ImageEditorTool::brush;
    f.model().brush.brushSize = 12;
    f.model().document.modify([](ImageEditorDocument& document) {
        QImage large(1024, 768, workingFormat);
        large.fill(Qt::white);
        document.layers.editBack().image = PlatformImage(std::move(large));
    });
    recordSavedBaseline(f.model());
    settleUnsavedChangesChecks();
    ASSERT_FALSE(f.window->isWindowModified());
    // The baseline keeps the saved pixels, so the first stroke copies them.
    f.drag(f.at(20, 250), f.at(120, 250));
    settleUnsavedChangesChecks();
    ASSERT_TRUE(f.window->isWindowModified());

    const uchar* const bits = f.pixels().constBits();
    const std::int64_t copies = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
    {
        const HeldPool held(ImageEditorWorkerPools::unsavedChangesChecks());
        f.drag(f.at(20, 270), f.at(120, 270));
        f.drag(f.at(20, 290), f.at(120, 290));
    }
    settleUnsavedChangesChecks();
    EXPECT_EQ(ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - copies, 0);
    EXPECT_EQ(f.pixels().constBits(), bits);
    EXPECT_TRUE(f.window->isWindowModified());
    {
        const HeldPool held(ImageEditorWorkerPools::unsavedChangesChecks());
        f.drag(f.at(20, 210), f.at(120, 210));
        for (int i = 0; i < 4; ++i)
            f.undoKey();
    }
    settleUnsavedChangesChecks();
    EXPECT_EQ(ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - copies, 0);
    EXPECT_FALSE(f.window->isWindowModified()) << "back to the saved pixels";
    EXPECT_TRUE(f.window->close()) << "nothing to ask";
}

// A project of three large layers opened, through the window's own open or
// at once, then a stroke on each layer as soon as the document shows, while
// the check for unsaved changes and the baseline's digests have not run (a
// user quicker than the machine): nothing the open left behind shares a
// layer's bitmap, so no stroke copies its layer; and the edited mark still
// ends right, clear again once undo brings back what was opened.
TEST(PaintToolsWindow, StrokesRightAfterAProjectOpensCopyNoLayer)
{
    for (const bool throughTheWindow : {true, false}) {
        SCOPED_TRACE(throughTheWindow ? "opened through the window" : "opened at once");
        WindowFixture f;
        f.model().document.modify([](ImageEditorDocument& document) {
            document.canvasSize = QSizeF(1024, 768);
            document.layers.clear();
            for (int i = 0; i < 3; ++i) {
                QImage large(1024, 768, workingFormat);
                large.fill(QColor::fromHsv(40 * i, 150, 200, i == 0 ? 255 : 160));
                ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1024, 768));
                layer.image = PlatformImage(std::move(large));
                document.layers.push_back(std::move(layer));
            }
        });
        const QTemporaryDir dir;
        const QUrl file = QUrl::fromLocalFile(dir.filePath(QStringLiteral("large.niltproject")));
        bool saved = false;
        writeProject(
            f.model(), file, {}, [](const QUrl&) {}, [&](bool done) { saved = done; });
        ASSERT_TRUE(test::waitUntil([&] { return saved; }));
        settleUnsavedChangesChecks();

        std::int64_t copies = 0;
        // The selection is no undo step: it is set back by hand.
        std::optional<QUuid> openedSelection;
        std::set<QUuid> openedSelections;
        {
            const HeldPool checks(ImageEditorWorkerPools::unsavedChangesChecks());
            const HeldPool digests(ImageEditorWorkerPools::baselineDigests());
            if (throughTheWindow) {
                NiltExternalDocumentOpenCoordinator& opener = NiltExternalDocumentOpenCoordinator::shared();
                opener.open(file);
                ASSERT_TRUE(test::waitUntil([&] { return !opener.isLoading() && !opener.pendingURL(); }));
            } else {
                QFile read(file.toLocalFile());
                ASSERT_TRUE(read.open(QIODevice::ReadOnly));
                ASSERT_TRUE(openProjectFile(f.model(), read.readAll(), file));
            }
            // The window's composite of what was opened, made on a worker, is
            // a reader while it runs: one being made as a stroke lands holds
            // the layers it reads, and the stroke rightly copies (one still
            // waiting gives them back). So its workers are done first.
            settleWorkers(ImageEditorWorkerPools::fileReads());
            ASSERT_EQ(f.model().document.get().layers.size(), 3u);
            openedSelection = f.model().document.get().selectedLayerID;
            openedSelections = f.model().document.get().selectedLayerIDs;
            f.model().tool.selectedTool = ImageEditorTool::brush;
            f.model().brush.brushSize = 12;
            const std::int64_t before = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
            for (std::size_t i = 0; i < 3; ++i) {
                f.model().document.modify([i](ImageEditorDocument& document) {
                    document.selectedLayerID = document.layers[i].id;
                    document.selectedLayerIDs = {document.layers[i].id};
                });
                f.drag(f.at(20, 100 + 40 * double(i)), f.at(300, 100 + 40 * double(i)));
            }
            copies = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - before;
        }
        EXPECT_EQ(copies, 0);
        settleUnsavedChangesChecks();
        EXPECT_TRUE(f.window->isWindowModified());
        for (int i = 0; i < 3; ++i)
            f.undoKey();
        f.model().document.modify([&](ImageEditorDocument& document) {
            document.selectedLayerID = openedSelection;
            document.selectedLayerIDs = openedSelections;
        });
        settleUnsavedChangesChecks();
        EXPECT_FALSE(f.window->isWindowModified()) << "back to what was opened";
    }
}

TEST(PaintToolsWindow, TheEraserClearsAlongItsPath)
{
    WindowFixture f;
    f.model().tool.selectedTool = ImageEditorTool::eraser;
    f.model().brush.brushSize = 10;
    settle();
    f.drag(f.at(20, 250), f.at(120, 250));
    EXPECT_EQ(f.pixel(70, 250).alpha(), 0);
    EXPECT_EQ(f.pixel(70, 280).alpha(), 255);
    EXPECT_EQ(f.model().undoStack.size(), 1u);
}

TEST(PaintToolsWindow, BlackBrushedOnANewMaskHidesTheLayerThereOnly)
{
    WindowFixture f;
    auto* add = f.window->findChild<EditorButtonSurface*>(QStringLiteral("imageEditor.action.layerMaskAdd"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    settle();
    ASSERT_TRUE(f.model().document.get().layers.back().mask);
    ASSERT_TRUE(f.model().readouts.isEditingLayerMask.get());
    const std::size_t steps = f.model().undoStack.size();

    f.model().tool.selectedTool = ImageEditorTool::brush;
    f.model().brush.brushSize = 12;
    f.model().brush.hardness = 1;
    f.model().colors.foregroundColor = RGBAColor{0, 0, 0, 1};
    settle();
    f.surface()->setFocus();
    f.drag(f.at(20, 250), f.at(120, 250));

    const ImageEditorLayer& layer = f.model().document.get().layers.back();
    ASSERT_TRUE(layer.mask);
    const QImage mask = toWorkingFormat(layer.mask->bitmap);
    EXPECT_LT(qGray(mask.pixel(70, 250)), 20);
    EXPECT_GT(qGray(mask.pixel(70, 280)), 235);
    // The picture itself is untouched: under the stroke the composite no
    // longer shows its white, beside the stroke it still does.
    EXPECT_EQ(f.pixel(70, 250), QColor(Qt::white));
    const QImage composite = toWorkingFormat(f.model().currentImage().bitmap);
    EXPECT_EQ(QColor::fromRgba(composite.pixel(70, 280)), QColor(Qt::white));
    EXPECT_NE(QColor::fromRgba(composite.pixel(70, 250)), QColor(Qt::white));
    EXPECT_EQ(f.model().undoStack.size(), steps + 1);
}

} // namespace
} // namespace nilt
