#include "LeftoversWindow.h"

#include <QPaintEvent>
#include <QRegion>

namespace nilt {
namespace {

// Collects the regions the canvas surface repaints.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* surface) { surface->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST(CanvasRepaintWindow, HoveringWithABrushRepaintsOnlyTheRingsOldAndNewPlace)
{
    test::LeftoversWindow f;
    f.model().tool.selectedTool = ImageEditorTool::brush;
    f.model().brush.brushSize = 10;
    test::settle();
    const QPointF first = f.at(100, 100);
    const QPointF second = f.at(110, 104);
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, first);
    PaintRecorder recorder(f.surface());
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, second);
    test::settle();
    EXPECT_TRUE(recorder.painted.isEmpty()) << "a small brush's outline is the pointer itself";

    // A brush too large for a pointer image draws its ring on the canvas.
    const double scale = f.at(1, 0).x() - f.at(0, 0).x();
    f.model().brush.brushSize = 300 / scale;
    test::settle();
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, first);
    recorder.painted = {};
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, second);
    test::settle();
    const QRect bounds = recorder.painted.boundingRect();
    ASSERT_FALSE(bounds.isEmpty()) << "the ring moved";
    EXPECT_TRUE(bounds.contains(QRectF(first - QPointF(150, 150), QSizeF(300, 300)).toAlignedRect()));
    EXPECT_TRUE(bounds.contains(QRectF(second - QPointF(150, 150), QSizeF(300, 300)).toAlignedRect()));
    EXPECT_FALSE(bounds.contains(f.surface()->rect()));

    // Any other tool still repaints the whole canvas on a move.
    f.model().tool.selectedTool = ImageEditorTool::move;
    test::settle();
    recorder.painted = {};
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, first);
    test::settle();
    EXPECT_EQ(recorder.painted.boundingRect(), f.surface()->rect());
}

} // namespace
} // namespace nilt
