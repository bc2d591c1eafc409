// Selections through a whole editor window, as a user makes them: a marquee
// drag on the canvas draws marching ants, Q switches quick mask mode, and
// the Deselect and Inverse keys reach the selection.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorSelectionOutlineOverlayContent.h"
#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/L10n.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// GoogleTest builds a new fixture object for each test, so every test starts with its own window
// and no selection or tool carries over. The helpers take canvas coordinates, turn them into
// surface positions through at(), and end in settle(), so expectations can follow them directly.
class SelectionWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    SelectionWindow() { open(Properties::asTheyStart); }

    // Asks the view model again on each call, so an expectation after a gesture sees the document
    // as it stands then.
    const ImageEditorDocument& document() const { return viewModel->document.get(); }
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {})
    {
        // Follows Qt's convention for mouse events: the first button is the one that changed, the
        // second the set still held. Moves therefore name no changed button but keep the left one
        // held, and the release holds none. The halfway move gives the drag more than one step.
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(from), modifiers);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at((from + to) / 2), modifiers);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at(to), modifiers);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(to), modifiers);
        settle();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to whichever widget has the focus, as they would from a keyboard, and to the
        // view itself when the window has no focus widget.
        QWidget* target = view->window()->focusWidget() ? view->window()->focusWidget() : view.get();
        QTest::keyClick(target, key, modifiers);
        settle();
    }
    QImage shot() const
    {
        surface()->repaint();
        settle();
        return surface()->grab().toImage();
    }
};

TEST_F(SelectionWindow, AMarqueeDragMakesASelectionWhoseAntsShowAndCombineWithShift)
{
    viewModel->tool.selectedTool = ImageEditorTool::marquee;
    settle();
    // Taken before any selection exists, as the baseline for the pixel comparisons below.
    const QImage before = shot();
    drag({100, 80}, {220, 160});
    ASSERT_TRUE(document().selection);
    // The corners (100, 80) and (220, 160) give a width of 120 and a height of 80.
    EXPECT_EQ(boundsInCanvas(*document().selection, document().canvasSize), QRectF(100, 80, 120, 80));
    EXPECT_EQ(viewModel->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.selectionCreated")));

    const std::optional<ImageEditorSelectionOutlineOverlayContent> ants =
        ImageEditorSelectionOutlineOverlayContent::make(*viewModel, view->state(), ImageEditorTool::marquee,
                                                        Qt::NoModifier);
    ASSERT_TRUE(ants);
    ASSERT_EQ(ants->contours.size(), 1u);
    // The ants are drawn: the surface along the top edge of the selection
    // changes, and far from it it does not.
    const QImage after = shot();
    const double ratio = after.devicePixelRatio();
    // A grabbed image is addressed in device pixels, while at() gives logical ones, hence the
    // ratio. The point (160, 80) lies on the top edge, between the corners at x 100 and 220.
    const QPoint edge = (at({160, 80}) * ratio).toPoint();
    bool edgeChanged = false;
    // One differing pixel is enough. The patch of 12 by 3 pixels allows for rounding across the
    // edge and for ants that match the picture at some places along it.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = 0; dx < 12; ++dx)
            edgeChanged |= before.pixel(edge + QPoint(dx, dy)) != after.pixel(edge + QPoint(dx, dy));
    EXPECT_TRUE(edgeChanged);
    const QPoint far = (at({350, 250}) * ratio).toPoint();
    EXPECT_EQ(before.pixel(far), after.pixel(far));

    // Shift adds a second rectangle; the result is one raster selection.
    drag({300, 200}, {340, 240}, Qt::ShiftModifier);
    // The raster mask is tested only once a selection is known to exist. The two points below lie
    // one in each rectangle, so replacing the first by the second would fail.
    ASSERT_TRUE(document().selection && document().selection->rasterMask);
    EXPECT_TRUE(document().selection->contains({150, 100}, document().canvasSize));
    EXPECT_TRUE(document().selection->contains({320, 220}, document().canvasSize));
}

// While a marquee drag moves the selection, the ants are drawn where the
// release puts it, Shift keeping the dominant axis.
TEST_F(SelectionWindow, AMovedSelectionIsPreviewedWhereTheReleaseLeavesIt)
{
    viewModel->tool.selectedTool = ImageEditorTool::marquee;
    settle();
    drag({100, 80}, {220, 160});
    ASSERT_TRUE(document().selection);
    const QRectF before = *boundsInCanvas(*document().selection, document().canvasSize);

    // The press lands inside the selection, so the drag moves it. It carries no Shift, which is
    // held only from the first move on; in the test above, a drag with Shift from its press adds a
    // rectangle. The events are sent singly because drag() would release before the preview can be
    // read.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at({150, 120}));
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at({170, 125}), Qt::ShiftModifier);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at({187, 129}), Qt::ShiftModifier);
    settle();
    const std::optional<ImageEditorSelectionOutlineOverlayContent> preview =
        ImageEditorSelectionOutlineOverlayContent::make(*viewModel, view->state(), ImageEditorTool::marquee,
                                                        Qt::ShiftModifier);
    ASSERT_TRUE(preview);
    // The pointer travels 37 across and 9 down, so Shift keeps x and zeroes y. The distance is
    // only bounded here, as the final check uses the previewed displacement itself.
    EXPECT_GT(preview->displacement.x(), 30);
    EXPECT_EQ(preview->displacement.y(), 0);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at({187, 129}), Qt::ShiftModifier);
    settle();
    ASSERT_TRUE(document().selection);
    EXPECT_EQ(*boundsInCanvas(*document().selection, document().canvasSize), before.translated(preview->displacement));
}

TEST_F(SelectionWindow, QTogglesQuickMaskAndTheSelectKeysInvertAndDeselect)
{
    key(Qt::Key_Q);
    EXPECT_TRUE(viewModel->selectionSettings.isQuickMaskMode.get());
    // Nothing was selected before, yet entering the mode yields a selection; leaving it without
    // painting takes that selection away again.
    EXPECT_TRUE(document().selection) << "the whole canvas is edited";
    key(Qt::Key_Q);
    EXPECT_FALSE(viewModel->selectionSettings.isQuickMaskMode.get());
    EXPECT_FALSE(document().selection);

    viewModel->tool.selectedTool = ImageEditorTool::marquee;
    settle();
    drag({50, 50}, {150, 150});
    ASSERT_TRUE(document().selection);
    key(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(document().selection->isInverted);
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(document().selection);
    // Deselecting clears the document's selection but leaves one with the view model to be
    // reselected.
    EXPECT_TRUE(viewModel->colors.reselectableSelection.get());
}

} // namespace
} // namespace nilt
