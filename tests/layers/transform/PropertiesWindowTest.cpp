// The property sliders and the move tool through a whole editor window, as
// a user drives them.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/L10n.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/controls/ImageEditorLayerPropertySlider.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// An editor window is opened on a document with one red layer, and mouse and key events are sent
// to its real slider and canvas widgets. The tests then read the other end of the path: the layer
// in the document, the undo stack, the history and the slider's own value. Checks usually follow a
// settle(), so that the window has caught up with the events. The last test needs no window and
// calls the slider's rounding function directly.
class PropertiesWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    // The id is kept rather than a pointer, because edits and undo change the document. layer()
    // looks it up afresh for each check.
    QUuid layerID;

    PropertiesWindow()
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Red"), QSizeF(100, 50));
        layer.image = test::ViewModelFixture::image(100, 50, Qt::red);
        layer.frame = QRectF(50, 40, 100, 50);
        layerID = addLayer(layer);
        // Opened last, so the window comes up with the layer already in the document.
        open();
    }

    const ImageEditorLayer& layer() const
    {
        if (const ImageEditorLayer* found = findLayer(layerID))
            return *found;
        // A reference has to be returned, so a missing layer cannot be reported with an ASSERT,
        // which needs a void function. The exception fails the test instead.
        throw std::runtime_error("no layer");
    }
    static void send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                     QPointF point)
    {
        // By Qt's convention the first button is the one that caused the event and the second set
        // is what is held afterwards. So a press passes left and left, a drag none and left, a
        // release left and none.
        QMouseEvent event(type, point, widget->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
};

TEST_F(PropertiesWindow, DraggingTheOpacitySliderPreviewsLiveAndIsOneUndoStep)
{
    auto* slider = find<ImageEditorLayerPropertyNativeSlider>("image-editor-layer-property-opacity-slider");
    ASSERT_TRUE(slider && slider->isVisible());
    const QImage before = viewModel->currentImage().bitmap;
    const std::size_t steps = viewModel->undoStack.size();
    const std::size_t entries = historySize();
    const double y = slider->height() / 2.0;
    // The knob's travel is inset by 6 at both ends, so 0 lies at x 6 and 1 at width - 6. On a
    // slider 212 wide, 0.7 would be at 6 + 0.7 * 200 = 146.
    const auto xOf = [&](double value) { return 6 + value * (slider->width() - 12); };

    // The press lands where the knob already is, at opacity 1, so the changes come from the moves.
    send(slider, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {xOf(1), y});
    send(slider, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {xOf(0.7), y});
    settle();
    EXPECT_DOUBLE_EQ(layer().opacity, 0.7) << "the document follows the knob";
    EXPECT_NE(viewModel->currentImage().bitmap, before) << "the canvas shows the change during the drag";
    send(slider, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {xOf(0.4), y});
    send(slider, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {xOf(0.4), y});
    settle();

    EXPECT_NEAR(layer().opacity, 0.4, 1e-9);
    // Two moves with a live preview in between still make one step, and a single undo goes from
    // 0.4 straight to 1, not to 0.7.
    EXPECT_EQ(viewModel->undoStack.size(), steps + 1);
    ASSERT_EQ(historySize(), entries + 1);
    EXPECT_EQ(viewModel->document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.layerOpacity")));
    viewModel->undo();
    settle();
    EXPECT_EQ(layer().opacity, 1);
    EXPECT_DOUBLE_EQ(slider->value(), 1) << "the knob settles on the document's value";
}

TEST_F(PropertiesWindow, ASliderWithNothingToEditDoesNotMove)
{
    auto* slider = find<ImageEditorLayerPropertyNativeSlider>("image-editor-layer-property-maskFeather-slider");
    ASSERT_TRUE(slider);
    EXPECT_FALSE(slider->isEnabled()) << "no selected layer has a mask";
    // Qt drops mouse events for a disabled widget, so without this the press would not reach the
    // slider's own handling.
    slider->setEnabled(true); // as if the mask went away between refreshes
    const std::size_t steps = viewModel->undoStack.size();
    // The far right end stands for the maximum. A slider that accepted the press would show a
    // value clearly different from 0.
    send(slider, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {slider->width() - 6.0, 10});
    send(slider, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {slider->width() - 6.0, 10});
    EXPECT_EQ(slider->value(), 0);
    // No drag may stay open after the refused press, or later moves would be taken as part of it.
    EXPECT_FALSE(slider->isTracking());
    EXPECT_EQ(viewModel->undoStack.size(), steps);
}

TEST_F(PropertiesWindow, ArrowKeysStepTheSliderOneGestureEach)
{
    ImageEditorDocument document = viewModel->document.get();
    document.layers.editBack().setMask(test::ViewModelFixture::image(100, 50));
    // Only 0.4 below the maximum of 80, so the first Right key ends on 80 and the second has
    // nowhere to go.
    document.layers.editBack().maskFeather = 79.6;
    viewModel->document = std::move(document);
    settle();
    auto* slider = find<ImageEditorLayerPropertyNativeSlider>("image-editor-layer-property-maskFeather-slider");
    ASSERT_TRUE(slider && slider->isEnabled());
    // Counted after the document was replaced, so that only the keys can add entries.
    const std::size_t entries = historySize();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    settle();
    EXPECT_EQ(layer().maskFeather, 80);
    EXPECT_EQ(historySize(), entries + 1);
    QTest::keyClick(slider, Qt::Key_Right);
    settle();
    EXPECT_EQ(historySize(), entries + 1) << "already at the maximum: no entry";

    slider->setStep(0);
    // With a step of 0 there is no grid to snap to. The table in the last test expects no value at
    // all for it.
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(layer().maskFeather, 80) << "a step of 0 changes nothing";
}

TEST_F(PropertiesWindow, TheMoveToolDragsALayerAsOneUndoStep)
{
    ImageEditorCanvasView& canvas = *view->rootLayout()->canvasView();
    QWidget* surface = canvas.surface();
    // Turns a canvas point into a point on the widget, using the rectangle the canvas is shown in
    // now, so the drag does not depend on zoom or window size.
    const auto at = [&](QPointF p) {
        return ImageEditorCanvasGeometry::viewPoint(p, canvas.displayedCanvasRect(),
                                                    viewModel->document.get().canvasSize);
    };
    viewModel->tool.selectedTool = ImageEditorTool::move;
    settle();
    const std::size_t steps = viewModel->undoStack.size();
    // Away from the box's handles and its pivot in the middle.
    send(surface, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at({70, 55}));
    send(surface, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at({80, 55}));
    send(surface, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at({100, 65}));
    send(surface, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at({100, 65}));
    settle();
    // From (70, 55) to (100, 65) is an offset of (30, 10), so the frame goes from (50, 40) to (80,
    // 50). Moves are measured from the press: adding both offsets, 10 and 30, would give x 90. The
    // tolerance allows for the trip through view coordinates.
    EXPECT_NEAR(layer().frame.x(), 80, 0.5);
    EXPECT_NEAR(layer().frame.y(), 50, 0.5);
    EXPECT_EQ(viewModel->undoStack.size(), steps + 1);
    EXPECT_EQ(viewModel->document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.layerTranslate")));
    viewModel->undo();
    EXPECT_EQ(layer().frame, QRectF(50, 40, 100, 50));
}

TEST(PropertySlider, ValuesSnapToTheGridAnchoredAtTheMinimum)
{
    struct Case {
        double value, minimum, maximum, step;
        std::optional<double> expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The result is minimum + round((value - minimum) / step) * step, kept within the range. 0.52
    // / 0.05 is 10.4, so 10 steps give 0.5. For 3.4 from 1 by 2, 1.2 steps round to 1 and give 3,
    // where a grid anchored at 0 would give 4. 80.6 rounds to 81 and is cut to 80.
    const Case cases[] = {
        {0.52, 0, 1, 0.05, 0.5},
        {0.08, 0, 1, 0.05, 0.1},
        {80.6, 0, 80, 1, 80},
        {3.4, 1, 10, 2, 3},
        {-5, 0, 1, 0.05, 0},
        {0.5, 0, 1, 0, std::nullopt},
        {0.5, 0, 1, nan, std::nullopt},
        {nan, 0, 1, 0.05, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> got =
            ImageEditorLayerPropertyNativeSlider::snappedValue(c.value, c.minimum, c.maximum, c.step);
        // Stops here on a mismatch, so that both optionals are known to hold a value when they are
        // read below.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.value;
        if (got) {
            // Multiples of 0.05 have no exact binary form, so equality would be too strict.
            EXPECT_NEAR(*got, *c.expected, 1e-12) << c.value;
        }
    }
}

} // namespace
} // namespace nilt
