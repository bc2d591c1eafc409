// Where the curves graph draws and what its clicks, drags and steps do,
// without a window.
#include "adjustments/ImageEditorCurvesGraphGeometry.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Geometry = ImageEditorCurvesGraphGeometry;
using Anchor = ImageEditorCurvesAnchor;

const QRectF plot300 = Geometry::plotRect(QSizeF(300, Geometry::graphHeight));

// A point on the flat curve at `input`, `offset` points below it.
QPointF curvesGraphGeometryOnCurve(const QRectF& plot, double input, double offset = 0)
{
    return Geometry::position(plot, input, input) + QPointF(0, offset);
}

TEST(CurvesGraphGeometry, LayoutOfA300PointGraph)
{
    EXPECT_EQ(plot300, QRectF(10, 8, 280, 106));
    EXPECT_EQ(Geometry::anchorPosition(plot300, Anchor::midtones, {}), QPointF(150, 61));
    // Tiny graphs keep a plot of at least one point each way.
    EXPECT_EQ(Geometry::plotRect(QSizeF(5, 5)).size(), QSizeF(1, 1));

    const auto line = Geometry::curvePolyline(plot300, {});
    ASSERT_EQ(line.size(), 97u);
    EXPECT_EQ(line.front(), QPointF(10, 114));
    EXPECT_EQ(line.back(), QPointF(290, 8));

    ImageEditorHistogramSummary summary;
    EXPECT_TRUE(Geometry::histogramBars(plot300, summary, ImageEditorHistogramChannel::rgb).empty());
    summary.bins = {{.index = 0, .red = 1, .green = 0.5}, {.index = 3, .red = 0.2, .blue = 0.5}};
    const auto bars = Geometry::histogramBars(plot300, summary, ImageEditorHistogramChannel::blue);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].height(), 0);
    EXPECT_EQ(bars[1], QRectF(10 + 3 * 140, 114 - 53, 139.5, 53));
}

TEST(CurvesGraphGeometry, ClicksAddPointsOnTheCurveOnly)
{
    const ImageEditorCurvesGraphCurve flat;
    const struct {
        const char* name;
        QPointF start;
        QPointF translation;
        bool adds;
    } cases[] = {
        {"on the curve", curvesGraphGeometryOnCurve(plot300, 0.4), {}, true},
        {"10 below the curve", curvesGraphGeometryOnCurve(plot300, 0.4, 10), {}, true},
        {"20 below the curve", curvesGraphGeometryOnCurve(plot300, 0.4, 20), {}, false},
        {"moved 4 right, 1 down", curvesGraphGeometryOnCurve(plot300, 0.4), {4, 1}, true},
        {"moved 3 right, 3 down", curvesGraphGeometryOnCurve(plot300, 0.4), {3, 3}, false},
        {"within 14 of the midtones anchor", QPointF(150 + 13, 61 - 13 * 106.0 / 280), {}, false},
        {"outside the plot", QPointF(5, 114), {}, false},
    };
    for (const auto& c : cases) {
        const auto points = Geometry::clickedPoints(plot300, flat, c.start, c.translation);
        EXPECT_EQ(points.has_value(), c.adds) << c.name;
        if (points && c.adds) {
            ASSERT_EQ(points->size(), 1u) << c.name;
            // The curve's own output at the click's input, not the click's height.
            const double input = (c.start.x() - 10) / 280;
            EXPECT_NEAR(points->front().input, input, 1e-12) << c.name;
            EXPECT_NEAR(points->front().output, input, 1e-12) << c.name;
        }
    }
    // In a wide plot, a click on the curve 0.01 from an anchor but far from
    // its handle is refused by the mapping.
    const QRectF wide = Geometry::plotRect(QSizeF(1600, Geometry::graphHeight));
    EXPECT_FALSE(Geometry::clickedPoints(wide, flat, Geometry::position(wide, 0.26, 0.26), {}));
}

TEST(CurvesGraphGeometry, PressesFindTheTopmostHandle)
{
    ImageEditorCurvesGraphCurve curve;
    const QUuid id = QUuid::createUuid();
    curve.points = {{id, 0.55, 0.55}};
    // The custom point at 0.55 overlaps the midtones anchor's hit area.
    const QPointF between = (Geometry::position(plot300, 0.55, 0.55) + QPointF(150, 61)) / 2;
    EXPECT_EQ(Geometry::targetAt(plot300, curve, between), ImageEditorCurvesGraphTarget(id));
    EXPECT_EQ(Geometry::targetAt(plot300, curve, QPointF(150 - 10, 61)),
              ImageEditorCurvesGraphTarget(Anchor::midtones));
    EXPECT_EQ(Geometry::targetAt(plot300, curve, QPointF(30, 30)), ImageEditorCurvesGraphTarget());
}

TEST(CurvesGraphGeometry, DragsMoveAnchorsVerticallyAndPointsWithinTheirNeighbours)
{
    // Up by the full plot height: output 1, tone value clamped to 1.
    EXPECT_EQ(Geometry::draggedAnchorValue(plot300, Anchor::midtones, 0, -106), 1);
    // Down by half: output 0, tone value -1.
    EXPECT_EQ(Geometry::draggedAnchorValue(plot300, Anchor::midtones, 0, 53), -1);
    EXPECT_DOUBLE_EQ(Geometry::draggedAnchorValue(plot300, Anchor::shadows, 0, -26.5), 1);
    EXPECT_NEAR(Geometry::draggedAnchorValue(plot300, Anchor::highlights, 0.2, 0), 0.2, 1e-12);

    const QUuid id = QUuid::createUuid();
    const std::vector<ImageEditorCurveControlPoint> points{{id, 0.35, 0.4}};
    // Far right stops short of the midtones anchor; left short of shadows.
    auto moved = Geometry::draggedPoints(plot300, points, id, {0.35, 0.4}, {280, 0});
    EXPECT_DOUBLE_EQ(moved.front().input, 0.48);
    moved = Geometry::draggedPoints(plot300, points, id, {0.35, 0.4}, {-280, -106});
    EXPECT_DOUBLE_EQ(moved.front().input, 0.27);
    EXPECT_EQ(moved.front().output, 1);
    EXPECT_EQ(moved.front().id, id);
}

TEST(CurvesGraphGeometry, AccessibilityStepsAndValues)
{
    EXPECT_EQ(Geometry::anchorPercent(Anchor::shadows, {}), 25);
    EXPECT_EQ(Geometry::anchorPercent(Anchor::midtones, {.midtones = 1, .points = {}}), 85);
    EXPECT_EQ(Geometry::steppedAnchorValue(1, 1), 1);
    EXPECT_DOUBLE_EQ(Geometry::steppedAnchorValue(0.2, -1), 0.15);

    const QUuid top = QUuid::createUuid();
    const QUuid low = QUuid::createUuid();
    const std::vector<ImageEditorCurveControlPoint> points{{low, 0.02, 0.3}, {top, 0.9, 0.98}};
    auto stepped = Geometry::steppedPointOutput(points, top, 1);
    EXPECT_EQ(stepped.back().output, 1);
    // A point at 0.02 with nothing below stops at 0.04 on its first move.
    stepped = Geometry::steppedPointOutput(points, low, 1);
    EXPECT_DOUBLE_EQ(stepped.front().input, 0.04);
    EXPECT_DOUBLE_EQ(stepped.front().output, 0.35);
}

} // namespace
} // namespace nilt
