/*
 * Checks the four corner radii as a value and the outline that roundedRectanglePath() builds from
 * them, without a window. The radii are tested for fitting to a box, scaling, access by corner and
 * their JSON form. The outlines are built from contents made by corners() and judged by their path
 * elements: curve elements mean circular corners, while smoothed and square corners consist of
 * straight lines. The tests share no changing state, so their order does not matter.
 */
#include "document/ImageEditorShapeContent.h"
#include "document/vector/ImageEditorRoundedRectanglePath.h"

#include "platform/L10n.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// When the four radii are given they replace the single radius: a radius of 8 with four unusable
// corner values is expected to give a plain rectangle.
ImageEditorShapeContent corners(double radius, std::optional<ImageEditorRectangleCornerRadii> radii = {},
                                double smoothing = 0)
{
    ImageEditorShapeContent content;
    content.cornerRadius = radius;
    content.cornerRadii = radii;
    content.cornerSmoothing = smoothing;
    return content;
}

// QPainterPath stores a cubic curve as one CurveTo element followed by data elements, so finding a
// single CurveTo is enough.
bool hasCurves(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isCurveTo())
            return true;
    }
    return false;
}

// Goes through the stored elements, which include the control points of curves as well as points
// on the outline. The tolerance applies to each axis separately.
bool hasPoint(const QPainterPath& path, QPointF point, double tolerance = 1e-9)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF p = path.elementAt(i);
        if (std::abs(p.x() - point.x()) <= tolerance && std::abs(p.y() - point.y()) <= tolerance)
            return true;
    }
    return false;
}

TEST(CornerRadii, FittingScalingAndQueries)
{
    struct Case {
        ImageEditorRectangleCornerRadii radii;
        double width, height;
        ImageEditorRectangleCornerRadii expected;
    };
    // Each radius is limited to half the shorter side: in a 20 by 40 box that is 10, so 30 becomes
    // 10 and the fives stay. Negative, infinite and NaN radii become 0, and a box with a zero,
    // negative or NaN side leaves no radius at all.
    const Case cases[] = {
        {{30, 5, 5, 5}, 20, 40, {10, 5, 5, 5}}, {{-1, inf, nan, 3}, 100, 100, {0, 0, 0, 3}},
        {{4, 4, 4, 4}, 0, 10, {0, 0, 0, 0}},    {{4, 4, 4, 4}, -10, 10, {0, 0, 0, 0}},
        {{4, 4, 4, 4}, nan, 10, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.radii.clamped(c.width, c.height), c.expected) << c.width << " x " << c.height;

    // Scaling also turns negative and NaN radii into 0. 1e300 times 10 is still a finite double,
    // so it is kept.
    EXPECT_EQ((ImageEditorRectangleCornerRadii{1, -2, nan, 1e300}.scaled(10)),
              (ImageEditorRectangleCornerRadii{10, 0, 0, 1e301}));
    // uniform() copies its value as it is, even a negative one; clamped() and scaled() are where
    // such values become 0.
    EXPECT_EQ(ImageEditorRectangleCornerRadii::uniform(-3), (ImageEditorRectangleCornerRadii{-3, -3, -3, -3}));
    EXPECT_FALSE((ImageEditorRectangleCornerRadii{0, nan, -1, 0}.hasRoundedCorner()));
    EXPECT_TRUE((ImageEditorRectangleCornerRadii{0, 0, 0.5, 0}.hasRoundedCorner()));

    ImageEditorRectangleCornerRadii radii;
    for (const auto corner : allCases<ImageEditorRectangleCorner>()) {
        // Writes 1 to 4 in the order of the enum, so the comparison below also shows that this
        // order matches that of the fields.
        radii.setRadius(double(int(corner) + 1), corner);
        EXPECT_NE(title(corner), titleKey(corner));
    }
    EXPECT_EQ(radii, (ImageEditorRectangleCornerRadii{1, 2, 3, 4}));
    EXPECT_EQ(radii.radius(ImageEditorRectangleCorner::bottomRight), 3);
}

TEST(CornerRadii, StoredFormNeedsAllFourNumbers)
{
    const ImageEditorRectangleCornerRadii radii{1.5, -2, 1e6, 0};
    EXPECT_EQ(fromJson<ImageEditorRectangleCornerRadii>(toJson(radii)), radii); // kept as stored
    // One text lacks a corner and the other has a string where a number belongs. Neither may be
    // read with a default filled in.
    for (const char* bad : {R"({"topLeft":1,"topRight":2,"bottomRight":3})",
                            R"({"topLeft":1,"topRight":2,"bottomRight":3,"bottomLeft":"4"})"}) {
        EXPECT_FALSE(fromJson<ImageEditorRectangleCornerRadii>(QJsonDocument::fromJson(bad).object())) << bad;
    }
}

TEST(RoundedRectangle, CircularCornersFollowTheTable)
{
    const QRectF rect(0, 0, 100, 40);
    const QPainterPath path = roundedRectanglePath(corners(10), rect);
    ASSERT_TRUE(hasCurves(path));
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(10, 0)); // starts at the left end of the top edge
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(90, 0)); // and runs right
    // The fraction of the radius at which a cubic's control points sit to approximate a quarter
    // circle. With radius 10 the top right controls are at about (95.52, 0) and (100, 4.48).
    const double k = 0.5522847498;
    // The top-right corner's controls.
    EXPECT_TRUE(hasPoint(path, QPointF(90 + k * 10, 0)));
    EXPECT_TRUE(hasPoint(path, QPointF(100, 10 - k * 10)));
    EXPECT_TRUE(hasPoint(path, QPointF(100, 10)));
    EXPECT_EQ(path.boundingRect(), rect);

    // Radii larger than half the shorter side shrink to it.
    const QPainterPath capsule = roundedRectanglePath(corners(50), rect);
    // Half the height of 40 is 20, so 50 becomes 20 and the two right-hand corners meet at (100,
    // 20).
    EXPECT_TRUE(hasPoint(capsule, QPointF(100, 20)));
    EXPECT_TRUE(hasPoint(capsule, QPointF(20, 0)));

    // Mixed radii: two rounded, two square corners.
    const QPainterPath mixed = roundedRectanglePath(corners(0, ImageEditorRectangleCornerRadii{5, 0, 12, 0}), rect);
    EXPECT_TRUE(mixed.contains(QPointF(99.5, 0.5))); // square top right
    EXPECT_FALSE(mixed.contains(QPointF(99.5, 39.5))); // rounded bottom right
    EXPECT_FALSE(mixed.contains(QPointF(0.5, 0.5))); // rounded top left
}

TEST(RoundedRectangle, NoRoundedCornerGivesThePlainRectangle)
{
    const QRectF rect(5, 6, 30, 20);
    for (const auto& content :
         {corners(0), corners(-4), corners(nan), corners(8, ImageEditorRectangleCornerRadii{inf, nan, -1, 0})}) {
        const QPainterPath path = roundedRectanglePath(content, rect);
        EXPECT_FALSE(hasCurves(path));
        EXPECT_EQ(path.boundingRect(), rect);
        // A move and four lines, the last of them back to the start.
        EXPECT_EQ(path.elementCount(), 5);
    }
    // A rectangle without width limits each radius to 0, so even a radius of 10 gives no curve.
    EXPECT_FALSE(hasCurves(roundedRectanglePath(corners(10), QRectF(0, 0, 0, 40))));
}

TEST(RoundedRectangle, SmoothingSwitchesToSuperellipseSegments)
{
    const QRectF rect(0, 0, 100, 100);
    // Smoothing of up to 0.001, or below zero, still counts as none and keeps the circular curves;
    // 0.0011 is already enough to switch.
    EXPECT_TRUE(hasCurves(roundedRectanglePath(corners(20, {}, 0.001), rect)));
    EXPECT_TRUE(hasCurves(roundedRectanglePath(corners(20, {}, -1), rect)));
    const QPainterPath smoothed = roundedRectanglePath(corners(20, {}, 0.0011), rect);
    EXPECT_FALSE(hasCurves(smoothed));
    // At least 100 elements: 24 for each of the four corners and 4 more.
    EXPECT_GE(smoothed.elementCount(), 4 * 24 + 4);

    // At smoothing 1 (and beyond) the middle of a corner lies r · 0.5^0.25
    // from the corner's centre along each axis, outside the circular arc.
    for (const double smoothing : {1.0, 7.0}) {
        const QPainterPath path = roundedRectanglePath(corners(20, {}, smoothing), rect);
        // About 16.82, so the top right point is near (96.82, 3.18). A circular arc would pass
        // through about (94.14, 5.86), further from the corner.
        const double d = 20 * std::pow(0.5, 0.25);
        EXPECT_TRUE(hasPoint(path, QPointF(80 + d, 20 - d), 1e-9)); // top right
        EXPECT_TRUE(hasPoint(path, QPointF(20 - d, 20 - d), 1e-9)); // top left
    }
    // Square corners of a smoothed outline are points on the corner itself.
    const QPainterPath partly =
        roundedRectanglePath(corners(0, ImageEditorRectangleCornerRadii{10, 0, 0, 0}, 0.5), rect);
    EXPECT_TRUE(hasPoint(partly, QPointF(100, 0)));
    // The top left corner, with its radius of 10, is still cut off at half smoothing, while the
    // other three stay square.
    EXPECT_FALSE(partly.contains(QPointF(0.5, 0.5)));
}

} // namespace
} // namespace nilt
