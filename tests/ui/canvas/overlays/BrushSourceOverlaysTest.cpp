// Clone and healing source overlays, and the airbrush dwell previews.
#include "OverlaysATestSupport.h"

#include "canvas/ImageEditorAirbrushPreviewsContent.h"
#include "canvas/ImageEditorSampledBrushOverlaysContent.h"
#include "ui/canvas/overlays/ImageEditorAirbrushPreviewOverlays.h"
#include "ui/canvas/overlays/ImageEditorCloneStampSourceOverlay.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

class BrushSourceOverlaysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A layer split in half: left red, right blue. Clone from the left
        // half at (250, 250).
        ImageEditorLayer layer = test::OverlayFixture::filledLayer(QStringLiteral("L"), {0, 0, 1000, 500}, Qt::red);
        QPainter painter(&layer.image.bitmap);
        painter.fillRect(500, 0, 500, 500, Qt::blue);
        painter.end();
        fixture.addSelectedLayer(layer);
        vm.tool.selectedTool = ImageEditorTool::cloneStamp;
        setSlot([](ImageEditorCloneSourceSlotState& slot) { slot.sourcePoint = QPointF(250, 250); });
        hoverAt({750, 250});
    }
    void setSlot(const std::function<void(ImageEditorCloneSourceSlotState&)>& change)
    {
        auto slotStates = vm.colors.cloneSourceSlots.get();
        change(slotStates[0]);
        vm.colors.cloneSourceSlots = slotStates;
    }
    void hoverAt(QPointF imagePoint)
    {
        fixture.state.isPointerInsideCanvas = true;
        fixture.state.hoverViewPoint = fixture.viewPoint(imagePoint);
    }
    ImageEditorTool tool() { return ImageEditorStylusToolOverride::effectiveTool(vm, fixture.state.stylusProximity); }
    std::optional<ImageEditorCloneStampSourceOverlayContent> cloneOverlay()
    {
        return ImageEditorCloneStampSourceOverlayContent::make(vm, fixture.state, tool(), fixture.viewSize);
    }
    std::optional<ImageEditorSampledBrushSourceIndicatorContent> indicator()
    {
        return ImageEditorSampledBrushSourceIndicatorContent::make(vm, fixture.state, tool(), fixture.viewSize);
    }

    test::OverlayFixture fixture;
    ImageEditorViewModel& vm = fixture.model();
};

TEST_F(BrushSourceOverlaysTest, CloneGhostShowsTheSourceUnderThePointer)
{
    test::OverlayPainting painting(fixture);
    ImageEditorCloneStampSourceOverlay overlay;
    vm.colors.cloneStampOverlayOpacityPercent = 100;
    const QImage image = painting.paint(overlay);
    // Over the blue half the pointer shows the red source.
    const QColor ghost = image.pixelColor(fixture.viewPoint({750, 250}).toPoint());
    EXPECT_GT(ghost.red(), 200);
    EXPECT_LT(ghost.blue(), 50);

    // Option picks a new source: the ghost goes, the source marks stay.
    fixture.state.canvasModifierFlags = Qt::AltModifier;
    EXPECT_FALSE(cloneOverlay());
    EXPECT_TRUE(indicator());
    fixture.state.canvasModifierFlags = Qt::NoModifier;

    // Auto-hide hides it during a stroke only.
    vm.colors.cloneStampOverlayAutoHidesWhilePainting = true;
    EXPECT_TRUE(cloneOverlay());
    fixture.state.dragPoints = {{700, 250}, {750, 250}};
    EXPECT_FALSE(cloneOverlay());
}

TEST_F(BrushSourceOverlaysTest, NothingWithoutASourceOrOnLockedOrNonPixelLayers)
{
    setSlot([](ImageEditorCloneSourceSlotState& slot) { slot.sourcePoint.reset(); });
    EXPECT_FALSE(cloneOverlay());
    EXPECT_FALSE(indicator());
    setSlot([](ImageEditorCloneSourceSlotState& slot) { slot.sourcePoint = QPointF(250, 250); });
    fixture.editDocument([](ImageEditorDocument& d) { d.layers.editBack().locksPixels = true; });
    EXPECT_FALSE(cloneOverlay());
    EXPECT_TRUE(indicator());
    hoverAt({2000, 250}); // off the canvas
    fixture.editDocument([](ImageEditorDocument& d) { d.layers.editBack().locksPixels = false; });
    EXPECT_FALSE(cloneOverlay());
}

TEST_F(BrushSourceOverlaysTest, BrushClipAndPlacement)
{
    vm.colors.cloneStampOverlayClipsToBrush = true;
    vm.brush.brushSize = 40;
    auto content = cloneOverlay();
    ASSERT_TRUE(content);
    ASSERT_TRUE(content->brushClipRect);
    test::expectRectNear(*content->brushClipRect, QRectF(fixture.viewPoint({730, 230}), fixture.viewPoint({770, 270})),
                         1e-9);
    // The source point lands on the pointer.
    test::expectPointNear(content->preview.geometry.overlayPoint({250, 250}), {750, 250});
    test::expectPointNear(content->referencePoint, fixture.viewPoint({750, 250}));

    // Mirrored and scaled source slots act around the pointer.
    setSlot([](ImageEditorCloneSourceSlotState& slot) {
        slot.flipsHorizontally = true;
        slot.horizontalScalePercent = 200;
    });
    content = cloneOverlay();
    ASSERT_TRUE(content);
    test::expectPointNear(content->preview.geometry.overlayPoint({260, 250}), {730, 250});
    const QPointF mapped = content->transform().map(fixture.viewPoint({760, 250}));
    test::expectPointNear(mapped, fixture.viewPoint({730, 250}), 1e-9);
}

TEST_F(BrushSourceOverlaysTest, IndicatorFootprintTickAndConnector)
{
    vm.brush.brushSize = 20;
    setSlot([](ImageEditorCloneSourceSlotState& slot) {
        slot.horizontalScalePercent = 50;
        slot.rotationDegrees = 90;
    });
    auto content = indicator();
    ASSERT_TRUE(content);
    // Half the scale reads twice the width: 40 px at 0.74 points each.
    EXPECT_NEAR(content->footprintSize.width(), 40 * 0.74, 1e-9);
    EXPECT_NEAR(content->footprintSize.height(), 20 * 0.74, 1e-9);
    EXPECT_FALSE(content->connector); // between strokes
    EXPECT_EQ(content->tickLength, 7.4);
    EXPECT_EQ(content->tickLift, 3.7);

    // Rotated 90° on the y-down canvas (as the painter turns it), the tick
    // points right of the crosshair.
    QTransform turn;
    turn.translate(content->center.x(), content->center.y());
    turn.rotate(content->rotationDegrees);
    turn.translate(-content->center.x(), -content->center.y());
    test::expectPointNear(turn.map(content->unrotatedTickRect().center()), content->center + QPointF(3.7, 0), 1e-9);

    // During a stroke the source moves with the brush and a connector joins them.
    fixture.state.dragPoints = {{700, 250}, {760, 260}};
    content = indicator();
    ASSERT_TRUE(content);
    test::expectPointNear(content->center, fixture.viewPoint({310, 260}));
    ASSERT_TRUE(content->connector);
    // Brush so near the source that the rings overlap: no connector.
    setSlot([](ImageEditorCloneSourceSlotState& slot) { slot.sourcePoint = QPointF(695, 250); });
    EXPECT_FALSE(indicator()->connector);
}

TEST_F(BrushSourceOverlaysTest, HealingIndicatorOnlyInSourceMode)
{
    vm.tool.selectedTool = ImageEditorTool::healingBrush;
    EXPECT_FALSE(indicator()); // no healing source yet
    vm.colors.healingSourcePoint = QPointF(100, 100);
    EXPECT_TRUE(indicator());
    EXPECT_FALSE(cloneOverlay()); // the ghost is the clone stamp's alone
    vm.colors.healingBrushMode = ImageEditorHealingBrushMode::spot;
    EXPECT_FALSE(indicator());
}

TEST_F(BrushSourceOverlaysTest, AirbrushPreviewsNeedTheirOptionToolAndDwell)
{
    const auto paint = [&] { return paintAirbrushPreview(vm, fixture.state, tool(), fixture.viewSize); };
    const auto tone = [&] { return toneAirbrushPreview(vm, fixture.state, tool(), fixture.viewSize); };
    vm.tool.selectedTool = ImageEditorTool::brush;
    fixture.state.paintAirbrushStroke.currentPoint = QPointF(500, 250);
    fixture.state.paintAirbrushStroke.currentDwellBeganAt = 100.0;
    EXPECT_FALSE(paint()); // airbrush off, however long the dwell
    vm.brush.paintAirbrushEnabled = true;
    vm.brush.brushTipRoundness = 5;
    vm.brush.brushTipAngleDegrees = 30;
    auto preview = paint();
    ASSERT_TRUE(preview);
    test::expectPointNear(preview->point, fixture.viewPoint({500, 250}));
    EXPECT_EQ(preview->clampedRoundness(), 0.1);
    EXPECT_EQ(preview->angleDegrees, 30);

    // Pressure shrinks the disc down to the minimum diameter; never below 4 points.
    vm.brush.brushSize = 100;
    vm.brush.brushMinimumDiameter = 50;
    fixture.state.paintAirbrushStroke.currentPressure = 0;
    EXPECT_NEAR(paint()->diameter, 100 * 0.5 * 0.74, 1e-9);
    vm.brush.brushSize = 1;
    EXPECT_EQ(paint()->diameter, 4);

    // The eraser end makes the eraser the tool.
    fixture.state.stylusProximity = ImageEditorStylusProximity::eraser;
    EXPECT_FALSE(paint());
    fixture.state.stylusProximity = ImageEditorStylusProximity::none;

    vm.tool.selectedTool = ImageEditorTool::burn;
    vm.brush.toneBrushAirbrushEnabled = true;
    EXPECT_FALSE(tone()); // its own stroke has not begun
    fixture.state.toneAirbrushStroke = fixture.state.paintAirbrushStroke;
    ASSERT_TRUE(tone());
    EXPECT_TRUE(tone()->isBurn);
    vm.tool.selectedTool = ImageEditorTool::dodge;
    EXPECT_FALSE(tone()->isBurn);
}

TEST_F(BrushSourceOverlaysTest, ToneDiscDarkensWithTheDwell)
{
    ImageEditorToneAirbrushPreview preview;
    preview.isBurn = true;
    preview.point = {50, 50};
    preview.dwellBeganAt = 10;
    preview.diameter = 40;
    const auto alphaAt = [&](double time) {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawToneAirbrushPreview(painter, preview, time);
        painter.end();
        return qAlpha(image.pixel(50, 50));
    };
    EXPECT_NEAR(alphaAt(10.05), 0.035 * 255, 1.5);
    EXPECT_NEAR(alphaAt(12.89), 0.238 * 255, 1.5);
}

} // namespace
} // namespace nilt
