// Through a whole editor window over a canvas larger than a frame's work:
// Select > Modify > Feather changes the selection on a worker, the window
// answering meanwhile, and lands as one step with what it makes at once.
#include "canvas/LargeWriteWindowFixture.h"

#include "document/selection/ImageEditorSelectionReshaping.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"

#include <QAction>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class ModifiedLargeSelections : public ::testing::Test, public test::LargeWriteWindowFixture {};

TEST_F(ModifiedLargeSelections, FeatherRunsOnAWorkerAndLandsAsOneStepWithTheFeatheredSelection)
{
    const ImageEditorSelection ellipse =
        *ImageEditorSelection::ellipse(QRectF(side * 0.2, side * 0.25, side * 0.5, side * 0.4));
    model().document.modify([&](ImageEditorDocument& d) { d.selection = ellipse; });
    model().selectionSettings.selectionModifyAmount = 40;
    settle();
    const std::size_t steps = model().undoStack.size();
    QAction* feather = menuItem("imageEditor.action.featherSelection");
    ASSERT_NE(feather, nullptr);

    holdDocumentWork();
    feather->trigger();
    settle();
    EXPECT_EQ(model().document.get().selection, ellipse);
    EXPECT_EQ(model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.selectionModifyRunning")));
    letDocumentWorkGo();
    ASSERT_TRUE(waitUntil([&] { return model().undoStack.size() == steps + 1; }));
    EXPECT_EQ(model().document.get().selection, feathered(ellipse, 40, QSizeF(side, side)));
    EXPECT_EQ(model().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.selectionFeathered"), qint64(40)));
    model().undo();
    settle();
    EXPECT_EQ(model().document.get().selection, ellipse);
}

} // namespace
} // namespace nilt
