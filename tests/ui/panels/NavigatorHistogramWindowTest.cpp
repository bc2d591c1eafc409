// The navigator's histogram of a canvas too large to sample in a frame,
// through a whole editor window: the composite is sampled on a worker, and
// strokes landing before that worker has read it write the composite where
// it lies instead of copying it; what the histogram shows in the end is the
// composite the strokes left.
#include "canvas/LargeWriteWindowFixture.h"

#include "editor/panels/ImageEditorHistogramComputation.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QMouseEvent>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class NavigatorHistogramOfALargeCanvas : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    NavigatorHistogramOfALargeCanvas()
    {
        model().tool.selectedTool = ImageEditorTool::brush;
        model().brush.brushSize = 40;
        model().colors.foregroundColor = RGBAColor::white();
        settle();
        settleWorkers();
    }

    void pointer(QEvent::Type type, QPointF canvasPoint) const
    {
        dragEvent(type, at(canvasPoint.x(), canvasPoint.y()));
        settle();
    }
    void stroke(double y) const
    {
        const QPointF from(side * 0.1, y);
        const QPointF to(side * 0.4, y);
        pointer(QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 4; ++step)
            pointer(QEvent::MouseMove, from + (to - from) * (step / 4.0));
        pointer(QEvent::MouseButtonRelease, to);
    }
    void openNavigator() const
    {
        view().updateState([](ImageEditorViewState& state) { state.isNavigatorDockExpanded = true; });
        settle();
    }
};

// The navigator opened, then two strokes before its worker has run: each
// stroke's write of the composite would copy it whole (23 MB here) while the
// worker's task held a share of it.
TEST_F(NavigatorHistogramOfALargeCanvas, StrokesBeforeTheSampleIsReadCopyNoComposite)
{
    ASSERT_TRUE(model().cachedCurrentImage.has_value());
    holdWorkers();
    openNavigator();
    const std::int64_t copied = ImageEditorViewModel::compositeBytesCopiedForWriting();
    stroke(side * 0.3);
    EXPECT_EQ(ImageEditorViewModel::compositeBytesCopiedForWriting() - copied, 0) << "the first stroke";
    stroke(side * 0.6);
    EXPECT_EQ(ImageEditorViewModel::compositeBytesCopiedForWriting() - copied, 0) << "the second stroke";
    ASSERT_TRUE(model().cachedCurrentImage.has_value()) << "the strokes wrote the composite where it lay";

    letWorkersGo();
    settleWorkers();
    ASSERT_TRUE(waitUntil([&] { return model().cachedHistogramSummary.has_value(); }));
    EXPECT_EQ(*model().cachedHistogramSummary, ImageEditorHistogram::compute(model().currentImage().bitmap))
        << "the histogram counts the composite as the strokes left it";
}

} // namespace
} // namespace nilt
