// The small pure services the overlays stand on: pressure curve, selection
// drag offset, patch transfer guide, airbrush build-up, source connector,
// box-selection rules and hover intent.
#include "OverlaysATestSupport.h"

#include "paint/ImageEditorAirbrushPreview.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "paint/ImageEditorSampledBrushOverlayGeometry.h"
#include "pointer/ImageEditorMoveToolHoverTarget.h"
#include "pointer/ImageEditorObjectBoxSelectionPolicy.h"
#include "selection/ImageEditorPatchTransferGuide.h"
#include "selection/ImageEditorSelectionDragConstraints.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

// Stands for a lost reading. It compares false with everything, itself included, so a plain range
// check can let it through; the cases below pin what each service does with it.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(OverlayServices, PressureCurveAndFloor)
{
    using namespace ImageEditorBrushStrokeKernel;
    // The expected values fit 0.05 + 0.95 × pressure^e, with e being 2, 1 and 0.5 at sensitivity
    // 0, 0.5 and 1. Pressure 0.5 at sensitivity 0 gives 0.05 + 0.95 × 0.25 = 0.2875. Pressure
    // outside 0 to 1 is clamped, a lost pressure counts as full, and a lost sensitivity gives the
    // same value as 1.
    const struct {
        double pressure, sensitivity, expected;
    } cases[] = {
        {0, 0.5, 0.05},
        {1, 0.3, 1},
        {0.5, 0.5, 0.525},
        {0.5, 0, 0.2875},
        {0.5, 1, 0.7217514421272202},
        {nan, 0.5, 1},
        {2, 0.5, 1},
        {-1, 0.5, 0.05},
        {0.5, nan, 0.7217514421272202},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(pressureFactor(c.pressure, c.sensitivity), c.expected, 1e-12) << c.pressure << " " << c.sensitivity;
    // The floor only lifts: 0.2 rises to 0.5, while 0.7 is already above it and stays.
    EXPECT_EQ(flooredPressureFactor(0.2, 0.5), 0.5);
    EXPECT_EQ(flooredPressureFactor(0.7, 0.5), 0.7);
    EXPECT_EQ(flooredPressureFactor(0.2, nan), 1); // a lost floor reading never shrinks the brush
    // A floor below zero has no effect, so the factor passes through unchanged.
    EXPECT_EQ(flooredPressureFactor(0.2, -3), 0.2);
}

TEST(OverlayServices, SelectionDragOffsetRoundsToPixelsAndKeepsTheDominantAxisWithShift)
{
    using ImageEditorMarqueeMoveConstraint::constrainedDelta;
    const QSizeF canvas(100, 100);
    // Each axis is rounded on its own: 10.4 goes to 10, and the half in -3.5 goes to -4, not -3.
    EXPECT_EQ(constrainedDelta(Qt::NoModifier, {0, 0}, {10.4, -3.5}, canvas), QSizeF(10, -4));
    // Equal distances stay horizontal; a larger vertical move stays vertical.
    EXPECT_EQ(constrainedDelta(Qt::ShiftModifier, {0, 0}, {7, 7}, canvas), QSizeF(7, 0));
    // The axes are compared by distance, not by sign: 9 beats 7, so the horizontal part is
    // dropped.
    EXPECT_EQ(constrainedDelta(Qt::ShiftModifier, {0, 0}, {-7, 9}, canvas), QSizeF(0, 9));
    // A fractional canvas moves in steps of its own pixels: 11 of them over
    // 10.5 units.
    const QSizeF step = constrainedDelta(Qt::NoModifier, {0, 0}, {1.6, 0}, QSizeF(10.5, 10));
    // One step is 10.5 / 11, about 0.955 units. A move of 1.6 is 1.68 steps, which rounds to 2 and
    // gives about 1.909, not a whole number of units.
    EXPECT_NEAR(step.width(), 2 * 10.5 / 11, 1e-12);
}

TEST(OverlayServices, PatchTransferGuideSwapsRolesByMode)
{
    // A closed triangle, its first point repeated at the end. The drag from (5, 5) to (105, 5)
    // moves it by (100, 0).
    const std::vector<std::vector<QPointF>> edges{{{0, 0}, {10, 0}, {10, 10}, {0, 0}}};
    const QRectF bounds(0, 0, 10, 10);
    const auto source =
        ImageEditorPatchTransferGuide::make(edges, ImageEditorPatchMode::source, bounds, {5, 5}, {105, 5});
    ASSERT_TRUE(source);
    // In source mode the selection stays as the target, and the outline moved by the drag marks
    // where pixels are taken from, so its first point goes from (0, 0) to (100, 0).
    EXPECT_EQ(source->sourceEdges.front().front(), QPointF(100, 0));
    EXPECT_EQ(source->targetEdges, edges);
    EXPECT_EQ(source->sourceAnchor, QPointF(105, 5));
    EXPECT_EQ(source->targetAnchor, QPointF(5, 5));

    const auto destination =
        ImageEditorPatchTransferGuide::make(edges, ImageEditorPatchMode::destination, bounds, {5, 5}, {105, 5});
    ASSERT_TRUE(destination);
    // Compared with the first guide rather than with literals, which states the rule itself: the
    // same drag in the other mode exchanges the two outlines.
    EXPECT_EQ(destination->sourceEdges, source->targetEdges);
    EXPECT_EQ(destination->targetEdges, source->sourceEdges);
    EXPECT_EQ(destination->sourceAnchor, source->targetAnchor);

    // A point or bounds that aren't finite give no guide at all, rather than outlines with
    // unusable coordinates.
    EXPECT_FALSE(ImageEditorPatchTransferGuide::make(edges, ImageEditorPatchMode::source, bounds, {nan, 0}, {1, 1}));
    EXPECT_FALSE(
        ImageEditorPatchTransferGuide::make(edges, ImageEditorPatchMode::source, QRectF(0, 0, inf, 1), {}, {1, 1}));
}

double paintFill(const ImageEditorPaintAirbrushPreview& preview, double elapsed)
{
    return ImageEditorPaintAirbrushPreview::fillOpacity(preview.opacity, preview.flow, elapsed);
}

// Only the exposure and the elapsed time go into the sum; isBurn is not passed on.
double toneFill(const ImageEditorToneAirbrushPreview& preview, double elapsed)
{
    return ImageEditorToneAirbrushPreview::fillOpacity(preview.exposure, elapsed);
}

TEST(OverlayServices, AirbrushBuildUpFollowsThePulses)
{
    ImageEditorPaintAirbrushPreview paint;
    paint.opacity = 1;
    paint.flow = 1;
    // The fill starts at 0.035 and can gain up to 0.285, which makes the cap of 0.32. A lost or
    // negative time counts as no pulse yet.
    EXPECT_DOUBLE_EQ(paintFill(paint, 0.1), 0.035); // before the first pulse
    EXPECT_DOUBLE_EQ(paintFill(paint, nan), 0.035);
    EXPECT_DOUBLE_EQ(paintFill(paint, -5), 0.035);
    EXPECT_DOUBLE_EQ(paintFill(paint, 0.12), 0.32); // one pulse at full flow reaches the cap
    paint.flow = 0.1;
    // Pulses come every 0.12, so 1.21 holds ten; the extra 0.01 keeps the count off the rounding
    // boundary. Each pulse covers a tenth of what is left: 1 - 0.9^10 is about 0.651, and 0.035 +
    // 0.285 × 0.651 is about 0.221.
    EXPECT_NEAR(paintFill(paint, 1.21), 0.035 + 0.285 * (1 - std::pow(0.9, 10)), 1e-12);
    EXPECT_NEAR(paintFill(paint, 1.21), 0.221, 5e-4);
    // At most 80 pulses count, however long the rest.
    EXPECT_EQ(paintFill(paint, 9.61), paintFill(paint, 1000));
    paint.opacity = 0.2; // the opacity caps the coverage
    // After 80 pulses at flow 0.1 the coverage would be almost 1, so the opacity of 0.2 is what
    // limits it, for a fill of 0.092.
    EXPECT_NEAR(paintFill(paint, 1000), 0.035 + 0.285 * 0.2, 1e-12);

    ImageEditorToneAirbrushPreview burn;
    burn.isBurn = true;
    burn.exposure = 1;
    EXPECT_NEAR(toneFill(burn, 2.89), 0.238, 5e-4); // 24 pulses
    // The tone fill has a lower ceiling than the paint fill, 0.24 against 0.32, and a long rest
    // must not pass it.
    EXPECT_LE(toneFill(burn, 1000), 0.24);
    EXPECT_DOUBLE_EQ(toneFill(burn, 0.05), 0.035);

    paint.roundness = 0.05;
    // A very flat brush is held at a roundness of 0.1, so its preview never narrows to a line.
    EXPECT_EQ(paint.clampedRoundness(), 0.1);
}

TEST(OverlayServices, SourceConnectorRunsBetweenTheRingsOnly)
{
    ImageEditorSampledBrushOverlayGeometry geometry;
    geometry.sourcePoint = {0, 0};
    geometry.diameter = 10;
    EXPECT_FALSE(geometry.connector()); // between strokes
    // With both points in one place there is no direction to draw in, so this must give nothing
    // rather than divide by a zero distance.
    geometry.destinationPoint = QPointF(0, 0);
    EXPECT_FALSE(geometry.connector());
    geometry.destinationPoint = QPointF(9, 0); // rings of radius 5 overlap
    EXPECT_FALSE(geometry.connector());

    geometry.destinationPoint = QPointF(30, 0);
    geometry.sourceHeight = 40; // a tall source ellipse: reaches 5 sideways
    geometry.destinationDiameter = 8;
    // Each end stops at its own ring. The source reaches 5 sideways, so the line starts at x 5;
    // the destination's radius is 4, so it ends at 30 - 4 = 26.
    auto connector = geometry.connector();
    ASSERT_TRUE(connector);
    test::expectPointNear(connector->start, {5, 0});
    test::expectPointNear(connector->end, {26, 0});

    // The reach depends on the direction: straight down, the source ellipse extends half its
    // height of 40, so the line starts at y 20.
    geometry.destinationPoint = QPointF(0, 60); // along its tall axis it reaches 20
    connector = geometry.connector();
    ASSERT_TRUE(connector);
    test::expectPointNear(connector->start, {0, 20});
}

TEST(OverlayServices, BoxSelectionRules)
{
    using namespace ImageEditorObjectBoxSelectionPolicy;
    EXPECT_FALSE(hasReachedDragThreshold({2, 0}));
    EXPECT_TRUE(hasReachedDragThreshold({3, 0}));
    // The distance is measured along the diagonal. Neither part reaches 3 alone, but √(3.24 +
    // 5.76) does, and the limit itself counts as reached.
    EXPECT_TRUE(hasReachedDragThreshold({-1.8, 2.4})); // exactly 3

    EXPECT_FALSE(selectionRect({4, 4}, {4, 4}));
    EXPECT_FALSE(selectionRect({nan, 0}, {4, 4}));
    EXPECT_EQ(selectionRect({10, 5}, {2, 5}), QRectF(2, 5, 8, 0)); // one side 0 is still a rect
    // Dragging up and to the left still gives a rect with positive sides, its corner at the
    // smaller x and y.
    EXPECT_EQ(selectionRect({10, 8}, {2, 1}), QRectF(2, 1, 8, 7));

    // Shift and Alt alone choose the mode, and together they make a fourth one. Control and Meta
    // leave it at replace, which frees Control to choose the scope below.
    const struct {
        Qt::KeyboardModifiers keys;
        ImageEditorObjectBoxSelectionMode mode;
    } modes[] = {
        {Qt::NoModifier, ImageEditorObjectBoxSelectionMode::replace},
        {Qt::ShiftModifier, ImageEditorObjectBoxSelectionMode::add},
        {Qt::AltModifier, ImageEditorObjectBoxSelectionMode::subtract},
        {Qt::ShiftModifier | Qt::AltModifier, ImageEditorObjectBoxSelectionMode::intersect},
        {Qt::ControlModifier | Qt::MetaModifier, ImageEditorObjectBoxSelectionMode::replace},
    };
    for (const auto& c : modes)
        EXPECT_EQ(mode(c.keys), c.mode) << int(c.keys);
    EXPECT_EQ(scope(NiltLeftSidebarTab::tools, Qt::ControlModifier), ImageEditorObjectBoxSelectionScope::deepLayers);
    // Control reaches deep layers on the tools tab only; on another tab the configured scope stays
    // in force.
    EXPECT_EQ(scope(NiltLeftSidebarTab::components, Qt::ControlModifier),
              ImageEditorObjectBoxSelectionScope::configured);

    const QRectF box(0, 0, 10, 10);
    EXPECT_TRUE(includes(QRectF(8, 8, 5, 5), box, ImageEditorObjectBoxSelectionInclusion::touching));
    // Touching needs a shared area: this rect begins at x 10, just where the box ends, so they
    // have only an edge in common.
    EXPECT_FALSE(includes(QRectF(10, 0, 5, 5), box, ImageEditorObjectBoxSelectionInclusion::touching)); // edge only
    EXPECT_FALSE(includes(QRectF(8, 8, 5, 5), box, ImageEditorObjectBoxSelectionInclusion::contained));
    // Contained includes the border, so a rect equal to the box is inside it.
    EXPECT_TRUE(includes(QRectF(0, 0, 10, 10), box, ImageEditorObjectBoxSelectionInclusion::contained));
}

TEST(OverlayServices, HoverIntentNeedsShiftAloneOnTheToolsTab)
{
    using ImageEditorMoveToolHoverSelectionIntentRules::resolve;
    using Intent = ImageEditorMoveToolHoverSelectionIntent;
    const auto tools = NiltLeftSidebarTab::tools;
    // The third argument tells whether the hovered target is already selected, the fourth how many
    // are selected. Without Shift neither matters.
    EXPECT_EQ(resolve(tools, Qt::NoModifier, false, 1), Intent::none);
    EXPECT_EQ(resolve(tools, Qt::ShiftModifier, false, 1), Intent::add);
    // Control beside Shift doesn't cancel the intent, whereas Alt does. Removal also needs a
    // second selected target, so hovering can't empty the selection.
    EXPECT_EQ(resolve(tools, Qt::ShiftModifier | Qt::ControlModifier, true, 2), Intent::remove);
    EXPECT_EQ(resolve(tools, Qt::ShiftModifier, true, 1), Intent::none); // the only selected one stays
    EXPECT_EQ(resolve(tools, Qt::ShiftModifier | Qt::AltModifier, false, 1), Intent::none);
    EXPECT_EQ(resolve(NiltLeftSidebarTab::components, Qt::ShiftModifier, false, 1), Intent::none);
}

} // namespace
} // namespace nilt
