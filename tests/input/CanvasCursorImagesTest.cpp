#include "support/GlobalPoolTasks.h"
#include "support/HeldThreadPool.h"

#include "input/ImageEditorCanvasCursorChoice.h"
#include "ui/input/ImageEditorCanvasCursor.h"

#include <QImage>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using Choice = ImageEditorCanvasCursorChoice;
using Kind = ImageEditorCanvasCursorChoice::Kind;

// Fault: one cursor image was kept per exact brush size, without bound.
TEST(CanvasCursorImages, TheCacheHoldsOneImagePerKeyAndNeverGrowsPastItsCapacity)
{
    ImageEditorCanvasCursor::clearCache();
    const QCursor first = ImageEditorCanvasCursor::cursor(Choice::ring(Kind::pixelSmear, 20.2));
    const QCursor again = ImageEditorCanvasCursor::cursor(Choice::ring(Kind::pixelSmear, 19.6));
    EXPECT_EQ(first.pixmap().cacheKey(), again.pixmap().cacheKey()); // both 20
    EXPECT_EQ(ImageEditorCanvasCursor::cachedCursorCount(), 1u);
    // A brush dragged through every size in tenths of a point.
    for (int tenths = 30; tenths < 2400; ++tenths)
        ImageEditorCanvasCursor::cursor(Choice::ring(Kind::pencilPixels, tenths / 10.0));
    EXPECT_LE(ImageEditorCanvasCursor::cachedCursorCount(), ImageEditorCanvasCursor::cacheCapacity);
    EXPECT_TRUE(ImageEditorCanvasCursor::isCached(QStringLiteral("pencil-pixels:238")));
    // Nothing beyond the largest image: those become a crosshair.
    EXPECT_EQ(ImageEditorCanvasCursor::cursor(Choice::ring(Kind::pencilPixels, 500)).shape(), Qt::CrossCursor);
    ImageEditorCanvasCursor::clearCache();
}

TEST(CanvasCursorImages, ImagesHaveTheirSizeAndHotSpot)
{
    struct Case {
        Choice choice;
        int side;
        QPoint hotSpot;
    };
    const std::vector<Case> cases{
        {Choice::withFlag(Kind::diagonalResize, true), 34, {17, 17}},
        {Choice::withFlag(Kind::moveTool, false), 36, {18, 18}},
        {Choice::system(Kind::eyedropper), 36, {7, 29}},
        {Choice::system(Kind::pen), 36, {6, 30}},
        {Choice::ring(Kind::redCastNeutralization, 10), 36, {18, 18}},
        {Choice::ring(Kind::redCastNeutralization, 100), 118, {59, 59}},
        {Choice::brushFootprint(ImageEditorBrushCursorFootprint::make(std::nullopt, false, 40, 1, 0), 40),
         56,
         {28, 28}},
    };
    for (const Case& c : cases) {
        const ImageEditorCanvasCursor::Image image = ImageEditorCanvasCursor::drawImage(c.choice);
        EXPECT_EQ(image.pixmap.width(), c.side) << c.choice.identityKey().toStdString();
        EXPECT_EQ(image.hotSpot, c.hotSpot) << c.choice.identityKey().toStdString();
    }
}

// A cursor is drawn on the window's thread as the pointer enters the canvas
// or the brush changes size; the halo and line of a large ring, and even a
// small glyph's, held dozens of spans a call, which Qt handed its pool.
TEST(CanvasCursorImages, CursorsAreDrawnWithoutQtsGlobalPool)
{
    std::vector<Choice> choices;
    for (int kind = int(Kind::diagonalResize); kind <= int(Kind::pen); ++kind)
        choices.push_back(Choice::withFlag(Kind(kind), true));
    for (int kind = int(Kind::sampledPixelTransfer); kind <= int(Kind::redCastNeutralization); ++kind)
        for (const double diameter : {30.0, 237.0})
            choices.push_back(Choice::ring(Kind(kind), diameter, true));
    choices.push_back(
        Choice::brushFootprint(ImageEditorBrushCursorFootprint::make(std::nullopt, false, 230, 0.5, 30), 230));
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.identityKey().toStdString());
        test::HeldThreadPool held(*QThreadPool::globalInstance());
        ASSERT_TRUE(held.holdsEveryThread());
        const int before = test::globalPoolTasksFromMainThread();
        EXPECT_TRUE(held.endsHereWhileHeld([&] { (void)ImageEditorCanvasCursor::drawImage(choice); }, 5000))
            << "the cursor waited for Qt's global pool";
        EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
    }
}

TEST(CanvasCursorImages, TheRingOfASizedCursorHasTheBrushDiameter)
{
    // d = 60 in a 78-point image: the ring's light line crosses the row
    // through the centre 30 points either side of it.
    const QImage image = ImageEditorCanvasCursor::drawImage(Choice::ring(Kind::pencilPixels, 60)).pixmap.toImage();
    ASSERT_EQ(image.width(), 78);
    int brightest = 0;
    for (int x = 39 + 28; x <= 39 + 32; ++x)
        if (qAlpha(image.pixel(x, 39)) > 200)
            brightest = std::max(brightest, qGray(image.pixel(x, 39)));
    EXPECT_GT(brightest, 150);
    EXPECT_EQ(qAlpha(image.pixel(39 + 36, 39)), 0);
    EXPECT_EQ(qAlpha(image.pixel(39 + 15, 39 - 15)), 0); // inside the ring, off the glyph
}

TEST(CanvasCursorImages, TheEyedropperPointsItsTipAtTheHotSpot)
{
    const auto image = ImageEditorCanvasCursor::drawImage(Choice::system(Kind::eyedropper));
    const QImage pixels = image.pixmap.toImage();
    // The tip's drop lies at the bottom left, where the hot spot is.
    EXPECT_GT(qAlpha(pixels.pixel(image.hotSpot.x() - 2, image.hotSpot.y() + 2)), 0);
    EXPECT_EQ(qAlpha(pixels.pixel(33, 33)), 0);
}

} // namespace
} // namespace nilt
