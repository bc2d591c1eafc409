#include "support/CanvasViewHarness.h"
#include "support/GlobalPoolTasks.h"

#include "ui/canvas/ImageEditorCanvasView.h"
#include "platform/PainterRowBands.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// A document far larger than the view, half see-through so the checkerboard
// and the scaled image are both drawn over the whole canvas rect.
class CanvasPaintThreadTest : public ::testing::Test {
protected:
    CanvasPaintThreadTest()
        : fixture(QStringLiteral("large.png"), 3000, 2000, QColor(200, 40, 30, 128)),
          harness(fixture, test::CanvasViewHarness::TransformControls::hidden)
    {}

    test::ViewModelFixture fixture;
    test::CanvasViewHarness harness;
};

// Qt hands a fill of more than about a hundred rows to its global pool and
// the painting thread waits for the pieces, behind whatever else runs then;
// the canvas keeps each of its draws under that on the window's thread.
TEST_F(CanvasPaintThreadTest, TheWindowsThreadPaintsTheCanvasWithoutQtsGlobalPool)
{
    for (const double zoom : {1.0, 0.37, 1.7}) {
        const int before = test::globalPoolTasksFromMainThread();
        fixture.model().tool.zoom = zoom;
        harness.frame();
        harness.surface()->repaint();
        EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0) << zoom;
    }
}

// Drawn in bands, antialiased edges, a smooth scaled image and a thin
// border land on the pixels one draw gives them, at whole and fractional
// scales, and none of it goes to Qt's pool, where one draw goes there.
TEST(PaintInRowBands, DrawsThePixelsOfOneDrawWithoutQtsGlobalPool)
{
    QImage source(900, 700, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qPremultiply(qRgba(x % 256, y % 256, (x * y) % 256, 90 + (x + y) % 160)));
    const QRectF area(0, 0, 700, 560);
    const auto drawAll = [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.fillRect(QRectF(10.3, 5.6, 650.4, 520.7), QColor(40, 90, 200, 180));
        painter.drawImage(QRectF(20.5, 12.25, 610.3, 480.9), source);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(QRectF(3.3, 3.5, 60.2, 540.1));
    };
    struct Case {
        qreal ratio;
        bool flipped; // as a composite draws its images, upside down into their own space
    };
    for (const Case c : {Case{1.0, false}, Case{1.25, false}, Case{2.0, false}, Case{1.0, true}}) {
        const auto canvas = [&] {
            QImage image((area.size() * c.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            image.fill(Qt::darkGray);
            return image;
        };
        const auto place = [&](QPainter& painter) {
            if (!c.flipped)
                return;
            painter.translate(0, area.height());
            painter.scale(1, -1);
        };
        QImage whole = canvas();
        const int beforeWhole = test::globalPoolTasksFromMainThread();
        {
            QPainter painter(&whole);
            place(painter);
            drawAll(painter);
        }
        EXPECT_GT(test::globalPoolTasksFromMainThread() - beforeWhole, 1) << "one draw, at " << c.ratio;
        QImage banded = canvas();
        const int beforeBanded = test::globalPoolTasksFromMainThread();
        {
            QPainter painter(&banded);
            place(painter);
            paintInRowBands(painter, area, 8, [&] { drawAll(painter); });
        }
        EXPECT_EQ(test::globalPoolTasksFromMainThread() - beforeBanded, 0) << c.ratio << c.flipped;
        EXPECT_TRUE(banded == whole) << c.ratio << c.flipped;
    }
}

} // namespace
} // namespace nilt
