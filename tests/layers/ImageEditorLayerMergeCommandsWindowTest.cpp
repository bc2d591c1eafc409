// Through a whole editor window over a canvas larger than a frame's work:
// the merges and stamps make their composites on a worker, the window
// answering meanwhile, and land as one step each.
#include "canvas/LargeWriteWindowFixture.h"

#include "document/ImageEditorRetainedMemory.h"
#include "editor/ImageEditorEdit.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"

#include <QAction>
#include <QMenu>
#include <QThread>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class MergesOfLargeLayers : public ::testing::Test, public test::LargeWriteWindowFixture {};

TEST_F(MergesOfLargeLayers, MergesAndStampsCompositeOnAWorkerAndLandAsOneStep)
{
    // The red layer covers the blue one: whatever is merged or stamped, the
    // layer made is red.
    struct Case {
        const char* action;
        bool selectsBoth;
        std::size_t layersAfter;
    };
    const Case cases[] = {
        {"imageEditor.action.layerMergeDown", false, 1},    {"imageEditor.action.layerFlatten", false, 1},
        {"imageEditor.action.layerMergeVisible", false, 1}, {"imageEditor.action.layerMergeSelected", true, 1},
        {"imageEditor.action.layerStampVisible", false, 3}, {"imageEditor.action.layerStampSelected", true, 3},
    };
    for (const Case& merge : cases) {
        SCOPED_TRACE(merge.action);
        if (merge.selectsBoth) {
            model().document.modify([](ImageEditorDocument& document) {
                document.selectedLayerIDs = {document.layers[0].id, document.layers[1].id};
            });
            settle();
        }
        const std::size_t steps = model().undoStack.size();
        QAction* action = menuItem(merge.action);
        ASSERT_NE(action, nullptr);
        // As a user opens the menu: its items ask again whether they run.
        for (QObject* holder : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                emit menu->aboutToShow();
        ASSERT_TRUE(action->isEnabled());
        holdDocumentWork();
        action->trigger();
        settle();
        // Nothing was composited into the document on the window's thread:
        // both layers stand alone while the work waits.
        EXPECT_EQ(model().document.get().layers.size(), 2u);
        EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(model()));
        EXPECT_EQ(model().workspace.statusText.get(),
                  L10n::string(QStringLiteral("imageEditor.status.layerMergeRunning")));
        letDocumentWorkGo();
        ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));
        const ImageEditorDocument& document = model().document.get();
        ASSERT_EQ(document.layers.size(), merge.layersAfter);
        const ImageEditorLayer& made = document.layers[*document.layers.indexOf(*document.selectedLayerID)];
        EXPECT_EQ(made.image.bitmap.pixelColor(side / 2, side / 2), QColor(Qt::red));
        model().undo();
        settle();
        EXPECT_EQ(model().document.get().layers.size(), 2u);
        model().document.modify([](ImageEditorDocument& document) {
            document.selectedLayerID = document.layers[1].id;
            document.selectedLayerIDs = {document.layers[1].id};
        });
        settle();
    }
}

// Merge Down over a layer whose last two versions the history came to hold
// alone together: one made anew without a note (as a new mask is), and the
// one a wide stroke made from it, which it moves onto a band a turn. No
// turn of the merge compares the first with the version before it (the
// whole layer, in the landing's turn), and each step gives back its pixels.
TEST_F(MergesOfLargeLayers, MergeDownComparesNoLayerInATurnWhileAVersionMovesInBands)
{
    // The layer as the history first holds it stays held here, whole.
    const QImage first = model().document.get().layers[1].image.bitmap;
    {
        ImageEditorEdit edit(model());
        edit.document().layers.edit(0).opacity = 0.9;
        edit.commit(QStringLiteral("Opacity"));
    }
    model().document.modify([](ImageEditorDocument& document) {
        document.layers.edit(1).image.bitmap = document.layers[1].image.bitmap.copy();
    });
    QImage remade = model().document.get().layers[1].image.bitmap;
    model().tool.selectedTool = ImageEditorTool::brush;
    model().brush.brushSize = 600;
    model().colors.foregroundColor = RGBAColor{0, 1, 0, 1};
    settle();
    std::int64_t comparedAtMost = 0;
    std::int64_t compared = retainedComparedTiles();
    // Each turn of the event loop alone, counting the tiles it compared,
    // until `hasLanded` and a hundred turns more.
    const auto turnsUntil = [&](const auto& hasLanded) {
        for (int i = 0; i < 20000 && !hasLanded(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const std::int64_t now = retainedComparedTiles();
            comparedAtMost = std::max(comparedAtMost, now - std::exchange(compared, now));
            QThread::msleep(1);
        }
        for (int i = 0; i < 100; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const std::int64_t now = retainedComparedTiles();
            comparedAtMost = std::max(comparedAtMost, now - std::exchange(compared, now));
        }
        return hasLanded();
    };
    const auto landedAs = [&](std::size_t steps) {
        return
            [&, steps] { return model().undoStack.size() == steps && !ImageEditorBackgroundWork::isRunning(model()); };
    };
    std::size_t steps = model().undoStack.size();
    const QPointF from = at(side * 0.1, side * 0.5);
    const QPointF to = at(side * 0.9, side * 0.5);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    for (int i = 1; i <= 8; ++i)
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * (i / 8.0));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    ASSERT_TRUE(turnsUntil(landedAs(steps + 1)));
    const QImage stroked = model().document.get().layers[1].image.bitmap.copy();
    ASSERT_NE(stroked.pixelColor(side / 2, side / 2), QColor(Qt::red));
    ASSERT_EQ(stroked.pixelColor(side / 2, 10), QColor(Qt::red));

    // Only the history holds the layer made anew from now on, and nothing
    // settles what it holds before the merge lands.
    remade = QImage();
    comparedAtMost = 0;
    steps = model().undoStack.size();
    QAction* mergeDown = menuItem("imageEditor.action.layerMergeDown");
    ASSERT_NE(mergeDown, nullptr);
    mergeDown->trigger();
    ASSERT_TRUE(turnsUntil(landedAs(steps + 1)));
    ASSERT_EQ(model().document.get().layers.size(), 1u);
    const std::int64_t layerTiles = std::int64_t((side * 4 + 255) / 256) * ((side + 63) / 64);
    EXPECT_LT(comparedAtMost, layerTiles / 8);

    model().undo();
    ASSERT_TRUE(turnsUntil(landedAs(steps)));
    ASSERT_EQ(model().document.get().layers.size(), 2u);
    EXPECT_EQ(model().document.get().layers[1].image.bitmap, stroked);
    model().undo();
    ASSERT_TRUE(turnsUntil(landedAs(steps - 1)));
    EXPECT_EQ(model().document.get().layers[1].image.bitmap, first);
}

} // namespace
} // namespace nilt
