// Through a whole editor window over a canvas larger than a frame's work:
// Merge Down and Flatten Image make their composites on a worker, the
// window answering meanwhile, and land as one step each.
#include "canvas/LargeWriteWindowFixture.h"

#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"

#include <QAction>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class MergesOfLargeLayers : public ::testing::Test, public test::LargeWriteWindowFixture {};

TEST_F(MergesOfLargeLayers, MergeDownAndFlattenCompositeOnAWorkerAndLandAsOneStep)
{
    // The red layer covers the blue one: either way the one layer left is red.
    for (const char* name : {"imageEditor.action.layerMergeDown", "imageEditor.action.layerFlatten"}) {
        SCOPED_TRACE(name);
        const std::size_t steps = model().undoStack.size();
        QAction* action = menuItem(name);
        ASSERT_NE(action, nullptr);
        holdDocumentWork();
        action->trigger();
        settle();
        // Nothing was composited into the document on the window's thread:
        // both layers stand while the work waits.
        EXPECT_EQ(model().document.get().layers.size(), 2u);
        EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(model()));
        EXPECT_EQ(model().workspace.statusText.get(),
                  L10n::string(QStringLiteral("imageEditor.status.layerMergeRunning")));
        letDocumentWorkGo();
        ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));
        ASSERT_EQ(model().document.get().layers.size(), 1u);
        EXPECT_EQ(model().document.get().layers[0].image.bitmap.pixelColor(side / 2, side / 2), QColor(Qt::red));
        model().undo();
        settle();
        EXPECT_EQ(model().document.get().layers.size(), 2u);
    }
}

} // namespace
} // namespace nilt
