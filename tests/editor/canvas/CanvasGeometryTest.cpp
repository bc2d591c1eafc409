/*
 * Checks the mapping between canvas points and view points: canvasRect places the canvas in the
 * view, and the point and rect helpers take that rect to go from image to view and back. Expected
 * numbers are worked by hand, while the round trip lets one helper undo the other. Input such as
 * NaN, a zero zoom or an empty view has to give a defined result instead of spreading through the
 * sums.
 */
#include "editor/canvas/ImageEditorCanvasGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using namespace ImageEditorCanvasGeometry;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

void expectRect(const QRectF& got, double x, double y, double w, double h)
{
    EXPECT_NEAR(got.x(), x, 1e-9) << "x";
    EXPECT_NEAR(got.y(), y, 1e-9) << "y";
    EXPECT_NEAR(got.width(), w, 1e-9) << "width";
    EXPECT_NEAR(got.height(), h, 1e-9) << "height";
}

TEST(CanvasGeometry, CanvasRectFitsAtThreeQuartersAndPans)
{
    // The tighter side decides the fit, and 0.74 of it is used: min(1000/1000, 1000/500) * 0.74
    // gives 740 x 370, centred at (1000 - 740) / 2 = 130 and (1000 - 370) / 2 = 315.
    expectRect(canvasRect({1000, 500}, {1000, 1000}, 1, {0, 0}), 130, 315, 740, 370);
    expectRect(canvasRect({1440, 900}, {1200, 800}, 1, {0, 0}), 156, 122.5, 888, 555);
    // Zoom 2 doubles 888 x 555 about the view's centre, and the pan is added afterwards in view
    // points: (1200 - 1776) / 2 + 10 = -278.
    expectRect(canvasRect({1440, 900}, {1200, 800}, 2, {10, -20}), -278, -175, 1776, 1110);
    // Sides below 1 count as 1 for the fit, but the rect keeps the raw sides.
    expectRect(canvasRect({0.5, 0.5}, {100, 100}, 1, {0, 0}), 31.5, 31.5, 37, 37);
}

TEST(CanvasGeometry, UnusableZoomsFallToTheMinimumScale)
{
    // The floor is the final scale, 0.01 view points per canvas point, whatever the fit would
    // give: 1440 * 0.01 = 14.4.
    for (const double zoom : {0.0, -3.0, nan})
        expectRect(canvasRect({1440, 900}, {1200, 800}, zoom, {0, 0}), 592.8, 395.5, 14.4, 9);
}

TEST(CanvasGeometry, PointMappingsRoundTripAndHonourTheEdges)
{
    const QSizeF canvas(1000, 500);
    const QRectF rect = canvasRect(canvas, {1000, 1000}, 1, {0, 0});
    const QPointF corner = viewPoint({1000, 500}, rect, canvas);
    EXPECT_DOUBLE_EQ(corner.x(), rect.right());
    EXPECT_DOUBLE_EQ(corner.y(), rect.bottom());
    EXPECT_EQ(imagePoint(rect.topLeft(), rect, canvas), QPointF(0, 0));

    const QPointF there = imagePoint(viewPoint({123.5, 77}, rect, canvas), rect, canvas);
    EXPECT_NEAR(there.x(), 123.5, 1e-9);
    EXPECT_NEAR(there.y(), 77, 1e-9);

    // Half-open: the left and top edges are inside, the right and bottom not.
    EXPECT_FALSE(imagePointInside({rect.right(), 400}, rect, canvas));
    EXPECT_FALSE(imagePointInside({500, rect.bottom()}, rect, canvas));
    const std::optional<QPointF> topLeft = imagePointInside({rect.left(), rect.top()}, rect, canvas);
    ASSERT_TRUE(topLeft);
    EXPECT_EQ(*topLeft, QPointF(0, 0));

    EXPECT_EQ(clampedImagePoint({-5000, -5000}, rect, canvas), QPointF(0, 0));
    EXPECT_EQ(clampedImagePoint({5000, 5000}, rect, canvas), QPointF(1000, 500));
    EXPECT_EQ(clampedImagePoint({nan, nan}, rect, canvas), QPointF(0, 0));
    EXPECT_EQ(clampedPoint({-1, 600}, canvas), QPointF(0, 500));
    EXPECT_EQ(clampedPoint({3, 4}, {nan, nan}), QPointF(0, 0));
}

TEST(CanvasGeometry, ViewRectIsNormalisedForFlippedInput)
{
    const QSizeF canvas(100, 100);
    const QRectF rect(0, 0, 200, 200);
    // Width -20 from x 30 spans 10 to 30, which at two view points per image point is 20 to 60.
    expectRect(viewRect(QRectF(30, 40, -20, -10), rect, canvas), 20, 60, 40, 20);
}

TEST(CanvasGeometry, ViewportCentreFallsBackToTheCanvasCentreAndClamps)
{
    const QSizeF canvas(1440, 900);
    const QPointF centred = viewportCenterImagePoint(canvas, {1200, 800}, 1, {0, 0});
    EXPECT_NEAR(centred.x(), 720, 1e-9);
    EXPECT_NEAR(centred.y(), 450, 1e-9);

    EXPECT_EQ(viewportCenterImagePoint(canvas, {1200, 800}, 0, {0, 0}), QPointF(720, 450));
    EXPECT_EQ(viewportCenterImagePoint(canvas, {1200, 800}, inf, {0, 0}), QPointF(720, 450));
    EXPECT_EQ(viewportCenterImagePoint(canvas, {0, 800}, 1, {0, 0}), QPointF(720, 450));
    // Each axis is settled apart: the NaN width gives 0 while the height still gives 450.
    EXPECT_EQ(viewportCenterImagePoint({nan, 900}, {1200, 800}, 1, {0, 0}), QPointF(0, 450));
    // Panned far right: the view centre lies left of the canvas.
    EXPECT_EQ(viewportCenterImagePoint(canvas, {1200, 800}, 1, {5000, 0}).x(), 0);
}

} // namespace
} // namespace nilt
