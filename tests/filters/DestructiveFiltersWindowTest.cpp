// Filters and smart filters through a real editor window: the Filter and
// Layer menus as the mouse and the keys reach them.
#include "FilterOpsTestSupport.h"

#include "editor/work/ImageEditorBackgroundWork.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "platform/EnumNames.h"
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QProgressBar>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <memory>

namespace nilt::test {
namespace {

struct Window : test::EditorWindowFixture {
    Window() : EditorWindowFixture({.size = QSize(1400, 900)}) {}
    const ImageEditorDocument& doc() const { return model().document.get(); }
    // The row of the open menu whose id is `id`.
    QAction* row(QMenu* open, const QString& id) const
    {
        for (QAction* action : open->actions()) {
            if (action->objectName() == id)
                return action;
        }
        return nullptr;
    }
    void click(QMenu* open, const QString& id) const
    {
        QAction* action = row(open, id);
        ASSERT_NE(action, nullptr) << id.toStdString();
        ASSERT_TRUE(action->isEnabled()) << id.toStdString();
        QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(action).center());
        settle();
    }
    // A window runs filters off the main thread: they land later.
    void awaitWork() const
    {
        EXPECT_TRUE(waitUntil([this] { return !ImageEditorBackgroundWork::isRunning(model()); }, 60000));
        settle();
    }
    // The selected layer gets a hard vertical edge that a blur softens; with
    // a size, the canvas and the layer take it first.
    void paintSelectedLayer(QSize size = QSize()) const
    {
        ImageEditorDocument d = doc();
        if (!size.isEmpty())
            d.canvasSize = QSizeF(size);
        for (ImageEditorLayer& layer : d.layers.editAll()) {
            if (!d.selectedLayerIDs.contains(layer.id))
                continue;
            if (!size.isEmpty()) {
                layer.image = PlatformImage(QSizeF(size), QImage(size, workingFormat));
                layer.frame = QRectF(QPointF(0, 0), QSizeF(size));
            }
            QImage bitmap(layer.image.pixelSize(), workingFormat);
            bitmap.fill(Qt::black);
            QPainter(&bitmap).fillRect(0, 0, bitmap.width() / 2, bitmap.height(), QColor(40, 140, 220));
            layer.image = PlatformImage(layer.image.size, bitmap);
        }
        model().document = std::move(d);
    }
};

TEST(FilterWindow, AFilterFromTheMenuAppliesAsOneStepAndTheLastFilterKeyRepeatsIt)
{
    Window w;
    w.paintSelectedLayer();
    QMenu* filter = w.openMenu("imageEditor.menu.filter");
    QMenu* blur = w.openSubmenu(filter, "imageEditor.menu.filter.blur");
    ASSERT_NE(blur, nullptr);
    w.click(blur, QStringLiteral("imageEditor.filter.gaussianBlur"));
    w.closeMenus();
    EXPECT_EQ(w.model().filterControls.selectedFilter.get(), ImageEditorFilter::gaussianBlur);

    // The filter panel's apply.
    w.model().filterControls.filterGaussianBlurRadius = 6.0;
    const QImage original = w.doc().selectedLayer()->image.bitmap;
    const std::size_t undoDepth = w.model().undoStack.size();
    applySelectedFilter(w.model());
    w.awaitWork();
    EXPECT_EQ(w.model().undoStack.size(), undoDepth + 1);
    const QImage once = w.doc().selectedLayer()->image.bitmap;
    EXPECT_NE(once, original);

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.window.get(), Qt::Key_F,
                    Qt::ControlModifier);
    w.awaitWork();
    EXPECT_EQ(w.model().undoStack.size(), undoDepth + 2);
    EXPECT_NE(w.doc().selectedLayer()->image.bitmap, once);
    w.model().undo();
    w.model().undo();
    settle();
    EXPECT_EQ(w.doc().selectedLayer()->image.bitmap, original);
}

// A filter chosen from the Filter menu and applied from its panel lands on a
// worker; the Filter menu then offers Last Filter, and clicking it runs the
// same filter once more as a step of its own.
TEST(FilterWindow, LastFilterIsOfferedOnceAFilterFromTheMenuHasLandedAndRunsItAgain)
{
    Window w;
    w.paintSelectedLayer();
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(w.window->workspace().editorView()); }));
    QMenu* filter = w.openMenu("imageEditor.menu.filter");
    QAction* last = w.row(filter, QStringLiteral("imageEditor.menu.filter.lastFilter"));
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->isEnabled());
    QMenu* blur = w.openSubmenu(filter, "imageEditor.menu.filter.blur");
    ASSERT_NE(blur, nullptr);
    w.click(blur, QStringLiteral("imageEditor.filter.gaussianBlur"));
    w.closeMenus();

    QPushButton* apply = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        apply = w.window->findChild<QPushButton*>(QStringLiteral("image-editor-filter-apply"));
        return apply && apply->isVisible();
    }));
    const QImage original = w.doc().selectedLayer()->image.bitmap;
    const std::size_t undoDepth = w.model().undoStack.size();
    QTest::mouseClick(apply, Qt::LeftButton);
    w.awaitWork();
    ASSERT_EQ(w.model().undoStack.size(), undoDepth + 1);
    const QImage once = w.doc().selectedLayer()->image.bitmap;
    EXPECT_NE(once, original);

    filter = w.openMenu("imageEditor.menu.filter");
    last = w.row(filter, QStringLiteral("imageEditor.menu.filter.lastFilter"));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isEnabled());
    w.click(filter, QStringLiteral("imageEditor.menu.filter.lastFilter"));
    w.closeMenus();
    w.awaitWork();
    EXPECT_EQ(w.model().undoStack.size(), undoDepth + 2);
    EXPECT_NE(w.doc().selectedLayer()->image.bitmap, once);
    EXPECT_EQ(w.doc().history.back().title,
              L10n::format(QStringLiteral("imageEditor.history.filter"), title(ImageEditorFilter::gaussianBlur)));
}

// While long work runs off the main thread the window answers: the event
// loop turns, the busy bar shows, a menu opens, and an edit aimed at the
// window or a menu command is refused. The work is held until the test has
// seen all that, so nothing here depends on how fast it runs; events are
// counted, never timed.
TEST(FilterWindow, WhileLongWorkRunsTheWindowAnswersAndRefusesEdits)
{
    Window w;
    w.paintSelectedLayer();
    const QImage original = w.doc().selectedLayer()->image.bitmap;
    const QSizeF canvasSize = w.doc().canvasSize;
    auto gate = std::make_shared<QSemaphore>();
    // Lets the worker go however the test ends.
    const std::shared_ptr<void> release(nullptr, [gate](void*) { gate->release(); });
    const QString running = QStringLiteral("Working…");
    ASSERT_TRUE(ImageEditorBackgroundWork::start(w.model(), running, [gate] {
        gate->acquire();
        return ImageEditorBackgroundWork::Finish{};
    }));
    int turnsWhileRunning = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { turnsWhileRunning += ImageEditorBackgroundWork::isRunning(w.model()); });
    ticker.start(0);
    settle();
    auto* busy = w.window->findChild<QProgressBar*>(QStringLiteral("image-editor-status-busy"));
    ASSERT_NE(busy, nullptr);
    EXPECT_TRUE(busy->isVisible());
    EXPECT_EQ(w.model().workspace.statusText.get(), running);

    const QString refused = L10n::format(QStringLiteral("imageEditor.status.workBusy"), running);
    QMenu* image = w.openMenu("imageEditor.menu.image");
    EXPECT_TRUE(image->isVisible());
    // A command that would change the document is refused, not queued.
    w.click(image, QStringLiteral("imageEditor.action.rotateClockwise"));
    EXPECT_EQ(w.model().workspace.statusText.get(), refused);
    w.closeMenus();
    QWidget* canvas = w.window->findChild<QWidget*>(QStringLiteral("image-editor-canvas"));
    ASSERT_NE(canvas, nullptr);
    w.model().workspace.statusText = QString();
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(w.model().workspace.statusText.get(), refused);
    EXPECT_EQ(w.doc().canvasSize, canvasSize);
    EXPECT_EQ(w.doc().selectedLayer()->image.bitmap, original);
    EXPECT_GT(turnsWhileRunning, 1);

    gate->release();
    w.awaitWork();
    EXPECT_FALSE(busy->isVisible());
}

// A large blur in a window returns before it is done and lands later as
// one undo step, the status line saying what ran.
TEST(FilterWindow, ALargeBlurLandsAsOneStepAfterItReturns)
{
    Window w;
    w.paintSelectedLayer(QSize(4000, 3000));
    w.model().filterControls.selectedFilter = ImageEditorFilter::gaussianBlur;
    w.model().filterControls.filterGaussianBlurRadius = 50.0;
    settle();
    const QImage original = w.doc().selectedLayer()->image.bitmap;
    const std::size_t undoDepth = w.model().undoStack.size();

    applySelectedFilter(w.model());
    ASSERT_TRUE(ImageEditorBackgroundWork::isRunning(w.model())) << "the result lands through the event loop";
    EXPECT_EQ(w.model().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.filterRunning"), title(ImageEditorFilter::gaussianBlur)));
    EXPECT_EQ(w.model().undoStack.size(), undoDepth);
    if (const QByteArray folder = qgetenv("NILT_SCREENSHOT_DIR"); !folder.isEmpty()) {
        settlePublishedChanges();
        w.window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/filter-running.png"));
    }
    w.awaitWork();
    EXPECT_EQ(w.model().undoStack.size(), undoDepth + 1);
    EXPECT_NE(w.doc().selectedLayer()->image.bitmap, original);
}

TEST(FilterWindow, SmartFiltersAreAddedAndClearedFromTheLayerMenu)
{
    Window w;
    w.paintSelectedLayer();
    w.model().filterControls.filterGaussianBlurRadius = 4.0;
    QMenu* layer = w.openMenu("imageEditor.menu.layer");
    w.click(layer, QStringLiteral("imageEditor.action.layerSmartFilterAdd"));
    w.closeMenus();
    ASSERT_EQ(w.doc().selectedLayer()->smartFilters.size(), 1u);
    EXPECT_EQ(w.model().filterControls.loadedSmartFilterID.get(), w.doc().selectedLayer()->smartFilters[0].id);

    // The layers panel marks the layer; kept as a picture for review.
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(w.window->workspace().editorView()); }));
    settle();
    if (const QByteArray folder = qgetenv("NILT_SCREENSHOT_DIR"); !folder.isEmpty())
        w.window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/smart-filter-layer.png"));

    layer = w.openMenu("imageEditor.menu.layer");
    w.click(layer, QStringLiteral("imageEditor.action.layerSmartFilterClear"));
    w.closeMenus();
    EXPECT_TRUE(w.doc().selectedLayer()->smartFilters.empty());
    EXPECT_EQ(w.model().filterControls.loadedSmartFilterID.get(), std::nullopt);
}

} // namespace
} // namespace nilt::test
