// The canvas's reactions to the patch tool's options and modifiers while a
// patch drag is under way.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

// Puts an editor view into the middle of a patch drag by writing the drag points straight into its
// view state, then changes a modifier or an option and reads the state back. The fixture settles
// before writing the points, so work queued by the setup has run by then.
struct PatchFixture {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(100, 80));
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());

    PatchFixture()
    {
        test::fillSelectedLayers(*viewModel);
        ImageEditorDocument document = viewModel->document.get();
        document.selection = ImageEditorSelection::fromRect(QRectF(5, 5, 20, 20));
        viewModel->document = document;
        viewModel->tool.selectedTool = ImageEditorTool::patchTool;
        view->resize(1000, 700);
        view->show();
        test::settle();
        view->updateState([](ImageEditorViewState& s) {
            s.dragStart = QPointF(10, 10);
            s.patchRawDragEnd = QPointF(30, 17);
            s.dragEnd = QPointF(30, 17);
        });
    }
};

TEST(PatchHandlers, ShiftDuringAPatchDragConstrainsItWhereItIs)
{
    PatchFixture f;
    f.view->setCanvasModifierFlags(Qt::ShiftModifier);
    ASSERT_TRUE(f.view->state().dragEnd);
    // The raw drag from (10, 10) to (30, 17) is (20, 7); Shift keeps the longer x part and returns
    // y to the start, 10.
    EXPECT_EQ(*f.view->state().dragEnd, QPointF(30, 10));
    EXPECT_TRUE(f.view->state().patchPreviewImage.has_value());
}

TEST(PatchHandlers, AChangedPatchOptionRedrawsThePreview)
{
    PatchFixture f;
    EXPECT_FALSE(f.view->state().patchPreviewImage.has_value());
    f.viewModel->selectionSettings.patchDiffusion = 4;
    // The view gets its turn on the event loop before its state is read again.
    test::settle();
    EXPECT_TRUE(f.view->state().patchPreviewImage.has_value());
}

} // namespace
} // namespace nilt
