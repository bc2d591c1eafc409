// Through a whole editor window over a canvas larger than a frame's work:
// Layer > Add Mask makes the white mask on a worker, the window answering
// meanwhile, and lands as one step with the mask in hand.
#include "canvas/LargeWriteWindowFixture.h"

#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"

#include <QAction>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class MasksOfLargeLayers : public ::testing::Test, public test::LargeWriteWindowFixture {};

TEST_F(MasksOfLargeLayers, AddMaskMakesTheMaskOnAWorkerAndLandsAsOneStep)
{
    const std::size_t steps = model().undoStack.size();
    QAction* add = menuItem("imageEditor.action.layerMaskAdd");
    ASSERT_NE(add, nullptr);
    holdDocumentWork();
    add->trigger();
    settle();
    EXPECT_FALSE(model().document.get().layers[1].mask.has_value());
    EXPECT_EQ(model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.layerMaskAdding")));
    letDocumentWorkGo();
    ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));
    const ImageEditorLayer& layer = model().document.get().layers[1];
    ASSERT_TRUE(layer.mask.has_value());
    EXPECT_EQ(layer.mask->bitmap.size(), QSize(side, side));
    EXPECT_EQ(layer.mask->bitmap.pixelColor(side / 2, side / 2), QColor(Qt::white));
    EXPECT_TRUE(model().readouts.isEditingLayerMask.get());
    model().undo();
    settle();
    EXPECT_FALSE(model().document.get().layers[1].mask.has_value());
}

} // namespace
} // namespace nilt
