// The rings of the sampled brushes: sizes, scales, pressure and the
// connector between them.
#include "paint/ImageEditorSampledBrushOverlayGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using Geometry = ImageEditorSampledBrushOverlayGeometry;

// Source, destination and fallback points stay fixed and the last flag is false, so both optional
// sizes have a value and only diameter, scales and pressure vary.
Geometry rings(double diameter, double horizontalScale, double verticalScale,
               std::optional<double> pressure = std::nullopt, bool pressureControlsSize = false)
{
    return Geometry::make(QPointF(5, 5), QPointF(50, 5), QPointF(1, 1), diameter, horizontalScale, verticalScale, 0,
                          pressure, 0.5, pressureControlsSize, false);
}

TEST(SampledBrushOverlayGeometry, TheSourceRingShrinksWithTheScaleAndPressureSizesBoth)
{
    // The source ring is the diameter divided by the scale along its axis: 20 at scales 2 and 0.5
    // gives 10 wide and 40 high, while the destination stays 20. A scale of 0.001 counts as 0.01,
    // hence 20 / 0.01 = 2000.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        Geometry geometry;
        double diameter;
        double sourceHeight;
        double destinationDiameter;
    } cases[] = {
        {"scales 2 and 0.5", rings(20, 2, 0.5), 10, 40, 20},
        {"a scale below 0.01 counts as 0.01", rings(20, 0.001, 1), 2000, 20, 20},
        {"a scale that is not finite counts as 1", rings(20, inf, std::nan("")), 20, 20, 20},
        {"no pressure sizing: at least 1", rings(0.2, 1, 1, 0.0, false), 1, 1, 1},
        {"pressure 0 on a 10-unit brush: 0.5 raised to 1", rings(10, 1, 1, 0.0, true), 1, 1, 1},
        {"full pressure keeps the size", rings(10, 1, 1, 1.0, true), 10, 10, 10},
        {"pressure without its switch", rings(10, 1, 1, 0.0, false), 10, 10, 10},
        {"a diameter that is not a number", rings(std::nan(""), 1, 1), 1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.geometry.diameter, c.diameter) << c.what;
        // A missing size turns into -1, which no case expects, so it fails the comparison instead
        // of reading an empty optional.
        EXPECT_DOUBLE_EQ(c.geometry.sourceHeight.value_or(-1), c.sourceHeight) << c.what;
        EXPECT_DOUBLE_EQ(c.geometry.destinationDiameter.value_or(-1), c.destinationDiameter) << c.what;
    }
}

TEST(SampledBrushOverlayGeometry, WithoutAStrokeOrWhenOnlyTheSourceIsAskedForTheFallbackRingStandsAlone)
{
    // The fallback point (1, 1) differs from both stroke points, so the checks show which one the
    // ring was placed at.
    const Geometry stroke =
        Geometry::make(QPointF(5, 5), QPointF(50, 5), QPointF(1, 1), 10, 1, 1, 30, std::nullopt, 0.5, true, false);
    EXPECT_EQ(stroke.sourcePoint, QPointF(5, 5));
    EXPECT_EQ(stroke.destinationPoint, QPointF(50, 5));
    EXPECT_EQ(stroke.sourceRotationDegrees, 30);

    // Three ways to lose the pair of rings: the last flag set, no source point, no destination
    // point. Any one of them is enough.
    for (const Geometry& alone :
         {Geometry::make(QPointF(5, 5), QPointF(50, 5), QPointF(1, 1), 10, 1, 1, 0, std::nullopt, 0.5, true, true),
          Geometry::make(std::nullopt, QPointF(50, 5), QPointF(1, 1), 10, 1, 1, 0, std::nullopt, 0.5, true, false),
          Geometry::make(QPointF(5, 5), std::nullopt, QPointF(1, 1), 10, 1, 1, 0, std::nullopt, 0.5, true, false)}) {
        EXPECT_EQ(alone.sourcePoint, QPointF(1, 1));
        EXPECT_EQ(alone.destinationPoint, std::nullopt);
        EXPECT_FALSE(alone.connector());
    }
    // A rotation that is not a number is stored as 0, so it can't reach the drawing.
    const Geometry unturned = Geometry::make(QPointF(5, 5), QPointF(50, 5), QPointF(1, 1), 10, 1, 1, std::nan(""),
                                             std::nullopt, 0.5, true, false);
    EXPECT_EQ(unturned.sourceRotationDegrees, 0);
}

TEST(SampledBrushOverlayGeometry, TheConnectorRunsBetweenTheRingEdgesOnlyWhenTheyAreApart)
{
    // The centres are 50 apart and both radii are 10. The direction is (0.6, 0.8), so the line
    // starts at (6, 8) and ends at (30 - 6, 40 - 8) = (24, 32).
    const Geometry apart =
        Geometry::make(QPointF(0, 0), QPointF(30, 40), QPointF(0, 0), 20, 1, 1, 0, std::nullopt, 0.5, false, false);
    const auto connector = apart.connector();
    ASSERT_TRUE(connector);
    EXPECT_NEAR(connector->start.x(), 6, 1e-9);
    EXPECT_NEAR(connector->start.y(), 8, 1e-9);
    EXPECT_NEAR(connector->end.x(), 24, 1e-9);
    EXPECT_NEAR(connector->end.y(), 32, 1e-9);

    // Here the centres are 20 apart, exactly the sum of the two radii. That boundary already
    // counts as touching and leaves no line to draw.
    const Geometry touching =
        Geometry::make(QPointF(0, 0), QPointF(12, 16), QPointF(0, 0), 20, 1, 1, 0, std::nullopt, 0.5, false, false);
    EXPECT_FALSE(touching.connector());
}

} // namespace
} // namespace nilt
