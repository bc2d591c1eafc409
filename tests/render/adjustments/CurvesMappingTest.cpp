/*
 * Checks the tone curve from its anchors through evaluation to editing. curvePoints merges three
 * tone values and the custom points into one sorted list, which output then interpolates. The
 * editing calls return lists of custom points, with inputs held apart from neighbours and anchors
 * and outputs held within 0 to 1.
 */
#include "render/adjustments/ImageEditorCurvesMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

namespace Curves = ImageEditorCurvesMapping;
using Points = std::vector<ImageEditorCurveControlPoint>;

TEST(CurvesMapping, AnchorsFollowTheirToneValues)
{
    using A = ImageEditorCurvesAnchor;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // The midtones anchor moves 0.35 either way around 0.5, so -1 gives 0.15. The outer anchors
    // move 0.25 around 0.25 and 0.75.
    EXPECT_DOUBLE_EQ(Curves::anchorOutput(A::midtones, 0, -1, 0), 0.15);
    EXPECT_DOUBLE_EQ(Curves::anchorOutput(A::midtones, 0, 1, 0), 0.85);
    EXPECT_EQ(Curves::anchorOutput(A::shadows, -1, 0, 0), 0);
    EXPECT_EQ(Curves::anchorOutput(A::highlights, 0, 0, 1), 1);
    // NaN counts as the lowest tone value, -1: 0.75 - 0.25 = 0.5.
    EXPECT_EQ(Curves::anchorOutput(A::highlights, 0, 0, nan), 0.5);
    EXPECT_EQ(Curves::anchorValue(A::shadows, 0.5), 1);
    EXPECT_NEAR(Curves::anchorValue(A::highlights, 0.7), -0.2, 1e-12);
    EXPECT_EQ(Curves::anchorValue(A::midtones, nan), -1);
}

TEST(CurvesMapping, FlatCurveIsTheIdentity)
{
    const auto points = Curves::curvePoints({}, 0, 0, 0);
    ASSERT_EQ(points.size(), 5u);
    for (int i = 0; i <= 100; ++i)
        EXPECT_NEAR(Curves::output(points, i / 100.0), i / 100.0, 1e-12) << i;
    EXPECT_EQ(Curves::output(points, -0.5), 0);
    EXPECT_EQ(Curves::output(points, 2), 1);
}

TEST(CurvesMapping, MonotoneInterpolationHasNoOvershoot)
{
    const auto midtones = Curves::curvePoints({}, 0, 1, 0);
    EXPECT_EQ(midtones, (std::vector<ImageEditorCurvePoint>{{0, 0}, {0.25, 0.25}, {0.5, 0.85}, {0.75, 0.75}, {1, 1}}));
    EXPECT_DOUBLE_EQ(Curves::output(midtones, 0.5), 0.85);
    // The dip after the peak stays between its two points: no overshoot.
    for (int i = 0; i <= 150; ++i)
        EXPECT_LE(Curves::output(midtones, i / 200.0), 0.85 + 1e-12) << i;
    EXPECT_LT(Curves::output(midtones, 0.6), 0.85);
    EXPECT_GT(Curves::output(midtones, 0.6), 0.75);

    // Shadows at -1 put the first anchor at (0.25, 0), level with the start, so the stretch
    // between them must be flat; a curve bending early towards the next anchor would leave 0.
    const auto crushed = Curves::curvePoints({}, -1, 0, 0);
    for (int i = 0; i <= 25; ++i)
        EXPECT_NEAR(Curves::output(crushed, i / 100.0), 0, 1e-12) << i;
}

TEST(CurvesMapping, CustomPointsJoinTheCurveSorted)
{
    const Points custom{{QUuid::createUuid(), 0.9, 0.95}, {QUuid::createUuid(), 0.1, 0.3}};
    const auto points = Curves::curvePoints(custom, 0, 0, 0);
    ASSERT_EQ(points.size(), 7u);
    EXPECT_EQ(points[1], (ImageEditorCurvePoint{0.1, 0.3}));
    EXPECT_EQ(points[5], (ImageEditorCurvePoint{0.9, 0.95}));
    EXPECT_DOUBLE_EQ(Curves::output(points, 0.1), 0.3);
}

TEST(CurvesMapping, PointsSharingAnInputNeverMakeNaN)
{
    // Lists that bypass normalisation: a custom point on an anchor, and three
    // points on one input, used to give 0/0 tangents (NaN, i.e. white pixels).
    const std::vector<std::vector<ImageEditorCurvePoint>> lists{
        {{0, 0}, {0.25, 0.25}, {0.25, 0.4}, {0.5, 0.5}, {0.75, 0.75}, {1, 1}},
        {{0, 0}, {0.5, 0.2}, {0.5, 0.5}, {0.5, 0.8}, {1, 1}},
        {{0, 0}, {0, 0.5}, {1, 1}, {1, 1}},
        {{0.5, 0.2}, {0.5, 0.5}, {0.5, 0.8}, {1, 1}},
    };
    for (std::size_t l = 0; l < lists.size(); ++l) {
        // The last list begins at 0.5, so its first 50 samples lie before any point.
        for (int i = 0; i <= 100; ++i) {
            const double y = Curves::output(lists[l], i / 100.0);
            EXPECT_TRUE(std::isfinite(y)) << "list " << l << " at " << i;
            EXPECT_GE(y, -1e-9);
            EXPECT_LE(y, 1 + 1e-9);
        }
    }
    // Through the public path a point on an anchor is dropped, not merged in twice.
    EXPECT_EQ(Curves::curvePoints({{QUuid::createUuid(), 0.25, 0.9}}, 0, 0, 0).size(), 5u);
}

TEST(CurvesMapping, AddingPoints)
{
    // 0.26 is only 0.01 from the anchor at 0.25 and is refused, while 0.3 below has room.
    EXPECT_FALSE(Curves::addingPoint({}, 0.26, 0.5));
    const auto added = Curves::addingPoint({}, 0.3, 1.4);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->size(), 1u);
    EXPECT_EQ((*added)[0].input, 0.3);
    EXPECT_EQ((*added)[0].output, 1);
    EXPECT_FALSE(Curves::addingPoint({}, std::numeric_limits<double>::quiet_NaN(), 0.5));

    Points full;
    // The steps at 0.26 and 0.5 are skipped because they fall on or beside an anchor. The
    // sixteenth point lands at 0.70, so 0.96 has room and only the full list can refuse it.
    for (int k = 0; full.size() < 16; ++k) {
        const double input = 0.02 + 0.04 * k;
        if (k != 6 && k != 12 && k != 18)
            full.push_back({QUuid::createUuid(), input, 0.5});
    }
    EXPECT_FALSE(Curves::addingPoint(full, 0.96, 0.5));
}

TEST(CurvesMapping, MovingPointsStopsAtNeighboursAndAnchors)
{
    const QUuid id = QUuid::createUuid();
    struct Case {
        double from;
        double to;
        double landed;
    };
    // A point stays 0.02 clear of the inner anchors it lies between: 0.35 stops at 0.48 or 0.27.
    // Near the ends the limits are 0.04 and 0.96, applied even to a move that goes nowhere.
    const Case cases[] = {
        {0.35, 0.9, 0.48}, {0.35, 0.1, 0.27}, {0.1, 0, 0.04}, {0.02, 0.02, 0.04}, {0.9, 1, 0.96},
    };
    for (const Case& c : cases) {
        const Points moved = Curves::movingPoint({{id, c.from, 0.5}}, id, c.to, 2);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_DOUBLE_EQ(moved[0].input, c.landed) << c.from << " -> " << c.to;
        EXPECT_EQ(moved[0].output, 1);
        EXPECT_EQ(moved[0].id, id);
    }
    const QUuid other = QUuid::createUuid();
    const Points two{{id, 0.35, 0.5}, {other, 0.4, 0.5}};
    // The neighbour at 0.4 stops the move 0.02 short, so the point cannot pass it.
    EXPECT_DOUBLE_EQ(Curves::movingPoint(two, id, 0.45, 0.5)[0].input, 0.38);
    EXPECT_EQ(Curves::movingPoint(two, QUuid::createUuid(), 0.3, 0.5), two);
}

TEST(CurvesMapping, RemovingPoints)
{
    const QUuid id = QUuid::createUuid();
    const Points one{{id, 0.35, 0.5}};
    EXPECT_TRUE(Curves::removingPoint(one, id).empty());
    EXPECT_EQ(Curves::removingPoint(one, QUuid::createUuid()), one);
    // An unknown id removes nothing, yet the list is still normalised: 0.99 is pulled to 0.98.
    EXPECT_EQ(Curves::removingPoint({{id, 0.99, 0.5}}, QUuid::createUuid())[0].input, 0.98);
}

} // namespace
} // namespace nilt
