// Through a whole editor window over a canvas larger than a frame's work:
// the merges and stamps make their composites on a worker, the window
// answering meanwhile, and land as one step each.
#include "canvas/LargeWriteWindowFixture.h"

#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"

#include <QAction>
#include <QMenu>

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

} // namespace
} // namespace nilt
