// The transform box's resize handles and reference point, dragged through
// the real canvas.
#include "canvas/CanvasHandlesTestSupport.h"

#include "editor/layers/ImageEditorTransformTargets.h"
#include "platform/L10n.h"
#include "ui/canvas/overlays/ImageEditorKeptGripPictures.h"
#include "ui/canvas/overlays/ImageEditorTransformHandles.h"

#include <QGuiApplication>
#include <QPainter>
#include <QToolTip>
#include <QWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using Handle = ImageEditorLayerResizeHandle;

// Compares within 1e-9 instead of with ==, because dragged frames have passed through view
// coordinates and carry rounding. `what` names the case in a failure message, as several cases
// share one test body.
void expectRect(const QRectF& got, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(got.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(got.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(got.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(got.height(), expected.height(), 1e-9) << what;
}

// The box's frame and grips, drawn as a redraw of the canvas draws them:
// from the laid dashes and the kept pictures, or directly as they were.
void paintTransformBox(QPainter& painter, const QRectF& box, bool kept)
{
    // Half see-through ground under part of it, as over a checkerboard.
    painter.fillRect(QRectF(0, 0, 160, 240), QColor(250, 240, 20, 120));
    // The boxes lie at fractions of a pixel, so most of what is compared here is partly covered
    // edge pixels.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const GripDrawing drawing = kept ? GripDrawing::kept : GripDrawing::direct;
    // The frame goes down first in both modes, so grips and reference point cover its dashes. A
    // different order in one mode would show up as a pixel difference that has nothing to do with
    // the kept pictures.
    if (kept)
        drawTransformBoxFrame(painter, transformBoxFrameDashes(box));
    else
        drawTransformBoxFrameWithDashedPen(painter, box);
    // The fifth point stands clear of the frame, so one grip is compared with no dashes beneath it
    // and at another fraction of a pixel. For a box at x 60 and 170.5 wide it lies at x 60 + 170.5
    // + 31.7 = 262.2, still inside the 320 wide image.
    for (const QPointF point : {box.topLeft(), QPointF(box.center().x(), box.top()), box.bottomRight(),
                                QPointF(box.left(), box.center().y()), QPointF(box.right() + 31.7, box.top())})
        drawLayerResizeHandle(painter, point, drawing);
    drawTransformReferencePoint(painter, box.center(), drawing);
    drawLayerRotationHandle(painter, box, drawing);
}

// Where the painter's coordinates lie on the device: as they are, moved by
// the painter, or a widget's, rendered into a window at an offset.
enum class BoxPlacement { plain, translated, widgetInAWindow };

// Lends its paint event's painter to a callable, so the same drawing can run through a widget's
// rendering, where the painter's origin is not the image's origin.
class TransformBoxSurface : public QWidget {
public:
    // Set this before the widget is painted: calling an empty std::function throws.
    std::function<void(QPainter&)> paint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paint(painter);
    }
};

// Draws the box over a flat fill and returns the picture. Coordinates stay logical, 320 × 240,
// while the pixels grow with the ratio: at 2.0 the image is 640 × 480.
QImage drawnTransformBox(const QRectF& box, double ratio, bool kept, BoxPlacement placement = BoxPlacement::plain)
{
    QImage image((QSizeF(320, 240) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(70, 110, 150));
    // The 300 × 220 widget, put at (7, 3), ends at (307, 223) and so fits the image. The empty
    // render flags leave out the widget's own background, so the box lies on the same fill as in
    // the other placements.
    if (placement == BoxPlacement::widgetInAWindow) {
        TransformBoxSurface surface;
        surface.resize(300, 220);
        surface.paint = [&](QPainter& painter) { paintTransformBox(painter, box, kept); };
        surface.render(&image, QPoint(7, 3), QRegion(), QWidget::RenderFlags());
        return image;
    }
    QPainter painter(&image);
    // A move by a fraction of a pixel puts grips at device positions that their own coordinates do
    // not tell. A picture chosen by those coordinates alone would land wrongly here.
    if (placement == BoxPlacement::translated)
        painter.translate(13.375, 5.5);
    paintTransformBox(painter, box, kept);
    return image;
}

// The largest gap in any one channel of any pixel, 0 for equal pictures: (10, 20, 30, 255) against
// (12, 20, 29, 255) gives 2. Both images must have the same size and 32-bit pixels, since `b` is
// read within the bounds of `a`.
int mostChannelDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            most = std::max({most, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                             std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
    }
    return most;
}

// Copied from kept pictures and stroked dash by dash, the box looks as when
// each grip was drawn and the frame dashed on every redraw: the coverage is
// the same, and a grip laid over the canvas as one picture, not its fill and
// rim in turn, rounds a channel a level or two apart, which no eye sees. A
// second redraw of the same box copies every grip.
TEST(TransformBoxDrawing, KeptGripsAndLaidDashesLookAsTheDirectDraws)
{
    // Two pixel ratios by three offsets: a box on whole coordinates at its top left corner, and
    // two that start between pixels.
    for (const double ratio : {1.0, 2.0}) {
        for (const QPointF offset : {QPointF(0, 0), QPointF(0.25, 0.5), QPointF(0.6, 0.37)}) {
            SCOPED_TRACE(testing::PrintToString(std::vector{ratio, offset.x(), offset.y()}));
            const QRectF box(QPointF(60, 70) + offset, QSizeF(170.5, 120.25));
            const QImage direct = drawnTransformBox(box, ratio, false);
            const QImage kept = drawnTransformBox(box, ratio, true);
            EXPECT_LE(mostChannelDifference(direct, kept), 2);
            // Guards the tolerance above: a kept picture reused for a box half a unit further
            // right would make the drawing look unmoved, so here a difference is demanded.
            EXPECT_NE(mostChannelDifference(direct, drawnTransformBox(box.translated(0.5, 0), ratio, true)), 0)
                << "a box elsewhere is drawn elsewhere";

            // The count is read after this box has been drawn once with kept pictures. The redraw
            // must then find each grip ready and match to the last bit, so the allowance of 2 does
            // not apply.
            const std::int64_t drawn = keptGripPicturesDrawn();
            EXPECT_EQ(mostChannelDifference(kept, drawnTransformBox(box, ratio, true)), 0);
            EXPECT_EQ(keptGripPicturesDrawn(), drawn) << "the second redraw drew a grip again";

            // Direct and kept drawings are compared within one placement, never across two,
            // because the box lands on other pixels in each.
            for (const BoxPlacement placement : {BoxPlacement::translated, BoxPlacement::widgetInAWindow})
                EXPECT_LE(mostChannelDifference(drawnTransformBox(box, ratio, false, placement),
                                                drawnTransformBox(box, ratio, true, placement)),
                          2)
                    << "placed " << int(placement);
        }
    }
}

// A selected, opaque 200 × 100 pixel layer at (100, 100).
class TransformHandlesTest : public ::testing::Test {
protected:
    // Settles once the layer is in, so that each test starts from a canvas that has heard of the
    // selection.
    TransformHandlesTest()
    {
        ImageEditorLayer box = ImageEditorLayer::make(QStringLiteral("Box"), QSizeF(200, 100));
        box.frame = QRectF(100, 100, 200, 100);
        box.image = test::ViewModelFixture::image(200, 100, Qt::gray);
        boxID = f.fixture.addSelectedLayer(box);
        test::settlePublishedChanges();
    }

    ImageEditorViewModel& vm() { return f.viewModel(); }
    QRectF frame() { return f.layer(boxID).frame; }
    // Dereferenced without a check, so it may be called only while there is a reference point; the
    // layer selected in the constructor provides one.
    QPointF pivot() { return *transformReferencePoint(vm()); }
    // Settles after the change, so the next mouse event meets a canvas that already knows the new
    // state.
    void setState(const std::function<void(ImageEditorViewState&)>& change)
    {
        f.harness.editorView.updateState(change);
        test::settlePublishedChanges();
    }

    test::CanvasHandlesFixture f;
    QUuid boxID;
};

TEST_F(TransformHandlesTest, EachHandleMovesItsOwnEdgesOnScreenAsOneUndoStep)
{
    struct Case {
        const char* name;
        QPointF from;
        QPointF to;
        QRectF expected;
    };
    // The opposite edges stay put. Dragging the top left corner from (100, 100) to (50, 60) keeps
    // the bottom right at (300, 200), which gives 250 × 140. An edge handle drops the other axis:
    // "top" is dragged 30 sideways and 20 up, and only the 20 counts.
    const Case cases[] = {
        {"bottomRight", {300, 200}, {400, 250}, {100, 100, 300, 150}},
        {"topLeft", {100, 100}, {50, 60}, {50, 60, 250, 140}},
        {"top", {200, 100}, {230, 80}, {100, 80, 200, 120}},
        {"bottomLeft", {100, 200}, {80, 230}, {80, 100, 220, 130}},
        {"right", {300, 150}, {350, 170}, {100, 100, 250, 100}},
    };
    for (const Case& c : cases) {
        const ImageEditorDocument before = vm().document.get();
        const std::size_t entries = before.history.size();
        f.drag(f.viewPoint(c.from), f.viewPoint(c.to));
        expectRect(frame(), c.expected, c.name);
        EXPECT_EQ(vm().document.get().history.size(), entries + 1) << c.name;
        EXPECT_FALSE(f.state().activeResizeHandle) << c.name;
        // The undo is both a check and a reset: one step must restore the whole drag, and the next
        // case's starting point is right only on the original frame.
        vm().undo();
        expectRect(frame(), before.selectedLayer()->frame, c.name);
    }
}

TEST_F(TransformHandlesTest, ShiftHeldDuringACornerDragKeepsTheAspect)
{
    // The handles read the live modifier state, which a spontaneous key
    // press sets.
    QTest::keyPress(f.surface(), Qt::Key_Shift, Qt::ShiftModifier);
    // Without the modifier the drag would be a free one and the checks below would say nothing
    // about the aspect, so the test stops here.
    ASSERT_TRUE(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    f.drag(f.viewPoint({300, 200}), f.viewPoint({500, 220}));
    // The modifier state belongs to the application, so the key has to come up again before other
    // tests drag.
    QTest::keyRelease(f.surface(), Qt::Key_Shift);
    // A free drag by (200, 20) would give 400 × 120, a ratio of 3.33. The kept ratio is that of
    // 200 × 100, and the top left corner does not move.
    EXPECT_NEAR(frame().width() / frame().height(), 2, 1e-9);
    EXPECT_NEAR(frame().x(), 100, 1e-9);
    EXPECT_NEAR(frame().y(), 100, 1e-9);
    EXPECT_GT(frame().width(), 300);
}

TEST_F(TransformHandlesTest, ADragBegunWhilePanningWaitsForThePanToEnd)
{
    const std::size_t entries = vm().document.get().history.size();
    setState([](ImageEditorViewState& s) { s.isSpacebarPanning = true; });
    const QPointF corner = f.viewPoint({300, 200});
    f.press(corner);
    f.move(f.viewPoint({350, 220}));
    // The press landed on the corner, yet neither it nor the move has begun a resize.
    EXPECT_FALSE(f.state().activeResizeHandle);
    expectRect(frame(), {100, 100, 200, 100}, "while panning");
    setState([](ImageEditorViewState& s) { s.isSpacebarPanning = false; });
    f.move(f.viewPoint({360, 230}));
    EXPECT_EQ(f.state().activeResizeHandle, Handle::bottomRight);
    f.release(f.viewPoint({360, 230}));
    // The drag counts from the press, not from where the pan ended: (300, 200) to (360, 230) adds
    // 60 and 30, giving 260 × 130. Counted from the last move made while panning, it would add
    // only 10 and 10.
    expectRect(frame(), {100, 100, 260, 130}, "after the pan");
    EXPECT_EQ(vm().document.get().history.size(), entries + 1);

    // A drag that never began writes nothing.
    setState([](ImageEditorViewState& s) { s.isSpacebarPanning = true; });
    // The box now ends at (360, 230), so this press is on the corner handle and only the pan keeps
    // it from resizing.
    f.drag(f.viewPoint({360, 230}), f.viewPoint({380, 260}));
    EXPECT_EQ(vm().document.get().history.size(), entries + 1);
}

TEST_F(TransformHandlesTest, TheReferencePointMovesByDragAndResetsOnTheTurnAfterADoubleClick)
{
    // The centre of (100, 100, 200, 100) is (100 + 200 / 2, 100 + 100 / 2). The reset further down
    // must return to this point.
    EXPECT_EQ(pivot(), QPointF(200, 150)) << "the centre of the box at first";
    f.drag(f.viewPoint({200, 150}), f.viewPoint({150, 120}));
    EXPECT_EQ(pivot(), QPointF(150, 120));
    EXPECT_FALSE(f.state().isMovingTransformReferencePoint);

    const QPointF at = f.viewPoint({150, 120});
    f.doubleClick(at);
    EXPECT_EQ(pivot(), QPointF(150, 120)) << "the reset waits for the next turn of the event loop";
    test::settlePublishedChanges();
    EXPECT_EQ(pivot(), QPointF(200, 150));

    // With the hand tool the pivot takes no drag.
    vm().tool.selectedTool = ImageEditorTool::hand;
    f.drag(f.viewPoint({200, 150}), f.viewPoint({120, 110}));
    EXPECT_EQ(pivot(), QPointF(200, 150));
}

TEST_F(TransformHandlesTest, HandlesShowTheirHelpAsTooltips)
{
    struct Case {
        QPointF at;
        const char* key;
    };
    // A corner, an edge and the box's centre, where the reference point lies as long as it has not
    // been moved. Both resize handles share one text.
    const Case cases[] = {
        {{300, 200}, "imageEditor.action.layerResizeHandle"},
        {{200, 100}, "imageEditor.action.layerResizeHandle"},
        {{200, 150}, "imageEditor.action.layerTransformReferencePoint"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::canvasToolTip(f, f.viewPoint(c.at)), L10n::string(QString::fromLatin1(c.key))) << c.key;
    }
}

} // namespace
} // namespace nilt
