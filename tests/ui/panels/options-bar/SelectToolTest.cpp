// Switching tools finishes what the outgoing tool left open and says what
// the new one does.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/L10n.h"
#include "selection/ImageEditorPixelSelectionMoves.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(SelectTool, SetsThePenStatusUntilAnchorsArePending)
{
    // A fresh model without pending anchors, so the first switch to the pen has no path under way.
    test::ViewModelFixture fixture{QStringLiteral("Tools"), 16, 16};
    ImageEditorViewModel& model = fixture.model();
    const QString penReady = L10n::string(QStringLiteral("imageEditor.status.penReady"));

    selectTool(model, ImageEditorTool::pen);
    EXPECT_EQ(model.tool.selectedTool.get(), ImageEditorTool::pen);
    EXPECT_EQ(model.workspace.statusText.get(), penReady);

    selectTool(model, ImageEditorTool::brush);
    // Kept as the baseline for the last check, which would prove nothing if the two texts were
    // equal.
    const QString ready = model.workspace.statusText.get();
    EXPECT_NE(ready, penReady);
    // One anchor is enough to count as a path under way. It has to be set before the switch, since
    // the status is decided inside selectTool.
    model.readouts.pendingPenPathAnchors = std::vector<ImageEditorPathAnchor>{{.point = QPointF(2, 2)}};
    selectTool(model, ImageEditorTool::pen);
    EXPECT_EQ(model.workspace.statusText.get(), ready) << "a path under way keeps the ready text";
}

TEST(SelectTool, EndsSmartFilterMaskEditingExceptForTheBrushes)
{
    test::ViewModelFixture fixture{QStringLiteral("Tools"), 16, 16};
    ImageEditorViewModel& model = fixture.model();
    const QUuid mask = QUuid::createUuid();
    // Pairs a tool with whether the mask stays open for editing after switching to it.
    for (const auto& [tool, keeps] : {std::pair{ImageEditorTool::brush, true}, std::pair{ImageEditorTool::pencil, true},
                                      std::pair{ImageEditorTool::eraser, true}, std::pair{ImageEditorTool::move, false},
                                      std::pair{ImageEditorTool::marquee, false}}) {
        // Set again in each round, because a tool that ends the editing leaves the ID empty for
        // the next one.
        model.readouts.editingSmartFilterMaskID = mask;
        selectTool(model, tool);
        EXPECT_EQ(model.readouts.editingSmartFilterMaskID.get().has_value(), keeps) << int(tool);
    }
}

TEST(SelectTool, KeepsAnOpenMoveOfSelectedPixelsAsOneStep)
{
    test::ViewModelFixture fixture{QStringLiteral("Tools"), 40, 40, Qt::transparent};
    ImageEditorViewModel& model = fixture.model();
    test::fillSelectedLayers(model, Qt::red);
    // Assigned directly rather than through selectTool, so that move is already the current tool
    // when the drag begins.
    model.tool.selectedTool = ImageEditorTool::move;
    model.document.modify([](ImageEditorDocument& document) {
        document.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 10, 10));
    });
    // Drops the steps left by the setup, so that the size checked at the end counts the move
    // alone.
    model.undoStack.clear();
    test::settlePublishedChanges();
    ASSERT_TRUE(beginPixelSelectionMove(model));
    updatePixelSelectionMove(model, Qt::NoModifier, QSizeF(20, 0));

    selectTool(model, ImageEditorTool::move);
    EXPECT_TRUE(model.pixelSelectionMoveTransaction) << "the same tool leaves the move open";
    // Leaving the move tool closes the transaction and keeps its result: one undo step, not none
    // as a cancelled move would leave.
    selectTool(model, ImageEditorTool::brush);
    EXPECT_FALSE(model.pixelSelectionMoveTransaction);
    EXPECT_EQ(model.undoStack.size(), 1u);
}

} // namespace
} // namespace nilt
