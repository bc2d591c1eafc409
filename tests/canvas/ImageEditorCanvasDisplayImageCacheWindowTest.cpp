// Through a whole editor window: adjustment layers added, shown and hidden,
// and edited over a large photo. Each composite lands from a worker and the
// canvas's paint adopts its pictures, letting go of the last ones; none of
// their buffers (a quarter-size picture of a 4000 × 3488 photo is 3.5 MB),
// nor any other heap block that large, is given back on the window's
// thread, where the unmap waited on the process's memory lock while
// workers faulted fresh pages in.
#include "canvas/SquaresWindowFixture.h"
#include "support/BlocksFreedOnThisThread.h"

#include "adjustments/ImageEditorAdjustmentLayerOperations.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "input/ImageEditorLayerRowDropPolicy.h"
#include "platform/LargeImageBuffer.h"
#include "platform/LettingGo.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/commands/NiltMenuBarAdapter.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <QtEndian>

#include <algorithm>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class AdjustmentsOverAPhoto : public ::testing::Test, public test::SquaresWindowFixture {
public:
    static constexpr QSize photoSize{4000, 3488};

    AdjustmentsOverAPhoto()
    {
        ImageEditorDocument document = model().document.get();
        document.canvasSize = QSizeF(photoSize);
        QImage pixels(photoSize, workingFormat);
        for (int y = 0; y < photoSize.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(pixels.scanLine(y));
            std::fill(row, row + photoSize.width(), qToBigEndian(quint32(0x305080ff) + quint32(y % 64) * 0x010100));
        }
        ImageEditorLayer photo = ImageEditorLayer::make(QStringLiteral("Photo"), QSizeF(photoSize));
        photo.image = PlatformImage(std::move(pixels));
        ImageEditorDocumentLayers layers;
        layers.push_back(std::move(photo));
        document.layers = std::move(layers);
        document.selectedLayerID = document.layers[0].id;
        document.selectedLayerIDs = {document.layers[0].id};
        model().document = std::move(document);
        settle();
        zoomToFitOnScreen(model());
        landed();
    }

    // Until the composite of the document as it is now shows: made on a
    // worker, then drawn by the canvas.
    void landed()
    {
        ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        {
            // The grab that has the canvas paint is the test's own.
            const test::BlocksFreedUncounted grabbed;
            (void)surface()->grab();
        }
        settle();
    }

    // From its menu, opened as a user opens it.
    void choose(const char* menuName, const char* id)
    {
        auto* menu = window->menuBar()->findChild<QMenu*>(QString::fromLatin1(menuName));
        ASSERT_NE(menu, nullptr) << menuName;
        menu->popup(window->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
        QAction* row = window->menuBarAdapter().action(QString::fromLatin1(id));
        ASSERT_NE(row, nullptr) << id;
        ASSERT_TRUE(menu->actions().contains(row)) << id;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(row).center());
        landed();
    }

    void trigger(const char* id)
    {
        QAction* action = menuItem(id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
        landed();
    }

    void clickEye(const QUuid& layer)
    {
        auto* panel = window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
        ASSERT_NE(panel, nullptr);
        QWidget* eye = window->findChild<QWidget*>(QStringLiteral("image-editor-layer-visibility-")
                                                   + ImageEditorLayerRowDropPolicy::layerIDText(layer));
        ASSERT_NE(eye, nullptr);
        panel->list()->ensureWidgetVisible(eye);
        settle();
        QTest::mouseClick(eye, Qt::LeftButton);
        landed();
    }
};

TEST_F(AdjustmentsOverAPhoto, FreeNoLargeBufferOnTheWindowsThread)
{
    for (int i = 0; i < 3; ++i)
        trigger("imageEditor.action.layerAdjustmentNew");
    const std::int64_t before = largeBufferBytesFreedOnMainThread();
    test::countBlocksFreedOnThisThread();
    const std::int64_t blocksBefore = test::largeBlocksFreedOnThisThread();

    choose("imageEditor.menu.filter", "imageEditor.menu.filter.layerAdjustmentNew");
    const QUuid added = model().document.get().layers.back().id;
    clickEye(added);
    clickEye(added);
    model().adjustmentControls.adjustmentValue = model().adjustmentControls.adjustmentValue.get() + 20;
    choose("imageEditor.menu.filter", "imageEditor.menu.filter.layerAdjustmentUpdate");
    model().undo();
    landed();
    EXPECT_EQ(largeBufferBytesFreedOnMainThread() - before, 0);
    EXPECT_EQ(test::largeBlocksFreedOnThisThread() - blocksBefore, 0);
    // What the window let go of is freed, on the letting-go thread.
    LettingGo::drain();
    EXPECT_EQ(largeBufferBytesFreedOnMainThread() - before, 0);
    EXPECT_EQ(test::largeBlocksFreedOnThisThread() - blocksBefore, 0);
}

} // namespace
} // namespace nilt
