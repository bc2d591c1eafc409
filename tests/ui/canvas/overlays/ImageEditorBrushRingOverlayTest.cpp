// The ring of a brush too large for a cursor image: drawn on the window's
// thread with every thread of Qt's global pool held, its picture made once
// per size and reused as the pointer moves, its pixels those of the two
// strokes drawn straight over the canvas.
#include "OverlaysATestSupport.h"

#include "support/GlobalPoolTasks.h"
#include "support/HeldThreadPool.h"

#include "input/ImageEditorCanvasCursorDecision.h"
#include "ui/canvas/overlays/ImageEditorBrushRingOverlay.h"

#include <QPainterPath>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace nilt {
namespace {

class BrushRingOverlayTest : public ::testing::Test {
protected:
    BrushRingOverlayTest()
    {
        vm.tool.selectedTool = ImageEditorTool::brush;
        vm.brush.brushSize = 600;
        hoverAt({500, 400});
    }
    void hoverAt(QPointF imagePoint)
    {
        fixture.state.isPointerInsideCanvas = true;
        fixture.state.hoverViewPoint = fixture.viewPoint(imagePoint);
    }
    ImageEditorCanvasOverlayContext context() { return painting.context(); }
    ImageEditorCanvasCursorRing ring() const
    {
        return *canvasCursorChoice(vm, fixture.state, fixture.state.hoverViewPoint, fixture.viewSize, Qt::NoModifier)
                    .canvasRing;
    }

    // The overlay over a grey view at `ratio`, painted with the pool held:
    // whether it ended without waiting for the pool, and the tasks it gave.
    QImage paintHeld(ImageEditorBrushRingOverlay& overlay, qreal ratio, int& tasks)
    {
        QImage image = background(ratio);
        test::HeldThreadPool held(*QThreadPool::globalInstance());
        EXPECT_TRUE(held.holdsEveryThread());
        const int before = test::globalPoolTasksFromMainThread();
        EXPECT_TRUE(held.endsHereWhileHeld(
            [&] {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                const ImageEditorCanvasOverlayContext ctx = context();
                overlay.paint(painter, ctx);
            },
            5000))
            << "the ring waited for Qt's global pool";
        tasks = test::globalPoolTasksFromMainThread() - before;
        return image;
    }
    QImage background(qreal ratio) const
    {
        QImage image((fixture.viewSize * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(90, 120, 150));
        return image;
    }
    // The ring's two strokes drawn straight, as Qt draws them in one call each.
    QImage straight(qreal ratio, const ImageEditorCanvasCursorRing& ring) const
    {
        QImage image = background(ratio);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(*fixture.state.hoverViewPoint);
        painter.rotate(-ring.rotationDegrees);
        QPainterPath oval;
        oval.addEllipse(QPointF(0, 0), ring.majorDiameter / 2, ring.minorDiameter / 2);
        painter.strokePath(oval, QPen(QColor::fromRgbF(0, 0, 0, 0.88f), 3.5));
        painter.strokePath(oval, QPen(QColor::fromRgbF(1, 1, 1, 0.96f), 1.75));
        return image;
    }

    test::OverlayFixture fixture;
    ImageEditorViewModel& vm = fixture.model();
    test::OverlayPainting painting{fixture};
};

// The largest difference of any channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

TEST_F(BrushRingOverlayTest, TheRingIsDrawnWithoutQtsGlobalPoolToThePixelsOfItsStrokes)
{
    struct Case {
        const char* name;
        double roundness;
        double angle;
    };
    const Case cases[] = {{"round", 100, 0}, {"flattened and turned", 40, 30}};
    for (const Case& c : cases) {
        vm.brush.brushTipRoundness = c.roundness;
        vm.brush.brushTipAngleDegrees = c.angle;
        for (const qreal ratio : {1.0, 1.25, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ratio));
            ImageEditorBrushRingOverlay overlay;
            ASSERT_TRUE(overlay.isPresent(context()));
            int tasks = -1;
            const QImage drawn = paintHeld(overlay, ratio, tasks);
            EXPECT_EQ(tasks, 0);
            // The line laid over the halo before both go over the canvas:
            // a level apart at most where their antialiased edges meet.
            EXPECT_LE(largestDifference(drawn, straight(ratio, ring())), 1);
            EXPECT_NE(drawn, background(ratio));
        }
    }
}

TEST_F(BrushRingOverlayTest, ThePictureIsMadeOncePerSizeAndReusedAsThePointerMoves)
{
    ImageEditorBrushRingOverlay overlay;
    int tasks = -1;
    (void)paintHeld(overlay, 1.0, tasks);
    EXPECT_EQ(overlay.picturesMade(), 1);
    for (const QPointF at : {QPointF(300, 200), QPointF(620, 510), QPointF(700, 300)}) {
        hoverAt(at);
        const QImage drawn = paintHeld(overlay, 1.0, tasks);
        EXPECT_EQ(tasks, 0);
        EXPECT_LE(largestDifference(drawn, straight(1.0, ring())), 1);
    }
    EXPECT_EQ(overlay.picturesMade(), 1);
    vm.brush.brushSize = 650;
    (void)paintHeld(overlay, 1.0, tasks);
    EXPECT_EQ(overlay.picturesMade(), 2);
}

} // namespace
} // namespace nilt
