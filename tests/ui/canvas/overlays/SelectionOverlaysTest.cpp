// Selection ants and the patch drag overlay.
#include "OverlaysATestSupport.h"

#include "canvas/ImageEditorPatchDragOverlayContent.h"
#include "canvas/ImageEditorSelectionOutlineOverlayContent.h"
#include "document/ImageEditorSelection.h"
#include "ui/canvas/overlays/ImageEditorPatchDragOverlay.h"
#include "ui/canvas/overlays/ImageEditorSelectionOutlineOverlay.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

class SelectionOverlaysTest : public ::testing::Test {
protected:
    void selectRect(const QRectF& rect)
    {
        fixture.editDocument([&](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(rect); });
        ASSERT_TRUE(vm.selectionSettings.selectionEdgeGeometry.get());
    }
    std::optional<ImageEditorSelectionOutlineOverlayContent> outline(Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const ImageEditorTool tool = ImageEditorStylusToolOverride::effectiveTool(vm, fixture.state.stylusProximity);
        return ImageEditorSelectionOutlineOverlayContent::make(vm, fixture.state, tool, keys);
    }
    std::optional<ImageEditorPatchDragOverlayContent> patchDrag()
    {
        const ImageEditorTool tool = ImageEditorStylusToolOverride::effectiveTool(vm, fixture.state.stylusProximity);
        return ImageEditorPatchDragOverlayContent::make(vm, fixture.state, tool, fixture.viewSize);
    }

    test::OverlayFixture fixture;
    ImageEditorViewModel& vm = fixture.model();
};

TEST_F(SelectionOverlaysTest, CommittedSelectionWinsOverTheLassoAndHidesInQuickMask)
{
    selectRect(QRectF(10, 10, 100, 50));
    vm.tool.selectedTool = ImageEditorTool::lasso;
    fixture.state.dragPoints = {{200, 200}, {300, 200}, {250, 300}};
    auto content = outline();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->contours, vm.selectionSettings.selectionEdgeGeometry.get()->contours);

    vm.selectionSettings.isQuickMaskMode = true;
    EXPECT_FALSE(outline());
    vm.selectionSettings.isQuickMaskMode = false;

    // With the edges hidden, the committed selection shows no ants but the
    // lasso being drawn still does.
    fixture.editDocument([](ImageEditorDocument& d) { d.areSelectionEdgesVisible = false; });
    content = outline();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->contours.front().front(), QPointF(200, 200));
    fixture.editDocument([](ImageEditorDocument& d) { d.areExtrasVisible = false; });
    EXPECT_TRUE(outline());
}

TEST_F(SelectionOverlaysTest, LassoNeedsAnAreaAndTheRightTool)
{
    vm.tool.selectedTool = ImageEditorTool::lasso;
    const std::vector<std::vector<QPointF>> refused{
        {{0, 0}, {10, 10}},
        {{0, 0}, {10, 10}, {20, 20}},
        {{5, 5}, {5, 5}, {5, 5.0000001}},
    };
    for (const auto& points : refused) {
        fixture.state.dragPoints = points;
        EXPECT_FALSE(outline()) << points.size();
    }
    fixture.state.dragPoints = {{0, 0}, {10, 0}, {10, 10}};
    EXPECT_TRUE(outline());

    // The patch tool shows the lasso only while drawing its selection.
    vm.tool.selectedTool = ImageEditorTool::patchTool;
    EXPECT_FALSE(outline());
    fixture.state.isDrawingPatchSelection = true;
    EXPECT_TRUE(outline());
    // The eraser end of a stylus makes the eraser the tool: no lasso.
    fixture.state.stylusProximity = ImageEditorStylusProximity::eraser;
    EXPECT_FALSE(outline());
}

TEST_F(SelectionOverlaysTest, MovedSelectionFollowsTheDragInWholePixels)
{
    selectRect(QRectF(10, 10, 100, 50));
    fixture.state.marqueeDragIntent = ImageEditorMarqueeDragIntent::moveExistingSelection;
    fixture.state.dragStart = QPointF(20, 20);
    fixture.state.dragEnd = QPointF(30.4, 29.6);
    auto content = outline();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->displacement, QPointF(10, 10));
    EXPECT_EQ(content->contours.front().front(), QPointF(20, 20));
    fixture.state.dragEnd = QPointF(27, 27);
    EXPECT_EQ(outline(Qt::ShiftModifier)->displacement, QPointF(7, 0));
    fixture.state.marqueeDragIntent = ImageEditorMarqueeDragIntent::createSelection;
    EXPECT_EQ(outline()->displacement, QPointF(0, 0));
}

TEST_F(SelectionOverlaysTest, InvertedPolygonShowsAntsAlongTheCanvasBorderToo)
{
    fixture.editDocument([](ImageEditorDocument& d) {
        auto selection = ImageEditorSelection::fromPolygon({{100, 100}, {200, 100}, {150, 200}});
        selection->isInverted = true;
        d.selection = selection;
    });
    const auto content = outline();
    ASSERT_TRUE(content);
    ASSERT_EQ(content->contours.size(), 2u);
}

TEST_F(SelectionOverlaysTest, AntsPhaseRunsWithTheClock)
{
    using ImageEditorMarchingAnts::phase;
    EXPECT_NEAR(phase(0.36), 4.5, 1e-9); // the blue dashes are then at 9
    EXPECT_NEAR(phase(0.72 * 1000 + 0.18), 2.25, 1e-6);
    EXPECT_NEAR(phase(-0.18), 6.75, 1e-9);
    EXPECT_EQ(phase(std::nan("")), 0);
    EXPECT_EQ(phase(INFINITY), 0);

    // The dashes move with the phase: the same outline at two phases.
    selectRect(QRectF(100, 100, 400, 200));
    test::OverlayPainting painting(fixture);
    ImageEditorSelectionOutlineOverlay overlay;
    EXPECT_EQ(overlay.animationInterval(painting.context()), 0.05);
    const QImage early = painting.paint(overlay, 0);
    const QImage later = painting.paint(overlay, 0.36);
    EXPECT_NE(early, later);
    const QPoint corner = fixture.viewPoint({100, 100}).toPoint();
    bool painted = false;
    for (int x = corner.x(); x < corner.x() + 20; ++x)
        painted = painted || qAlpha(early.pixel(x, corner.y())) > 0;
    EXPECT_TRUE(painted);
}

TEST(SelectionAntsPath, DropsSubPointDetailAndWhatLiesOffScreen)
{
    using ImageEditorMarchingAnts::viewPolylines;
    // A staircase of 1000 one-pixel steps, shown at 0.1 points per pixel.
    std::vector<QPointF> stairs;
    for (int i = 0; i < 1000; ++i) {
        stairs.push_back(QPointF(i, i));
        stairs.push_back(QPointF(i + 1, i));
    }
    const QRectF canvasRect(0, 0, 100, 100);
    const QSizeF canvasSize(1000, 1000);
    auto polylines = viewPolylines({stairs}, canvasRect, canvasSize, QRectF(0, 0, 200, 200));
    ASSERT_EQ(polylines.size(), 1u);
    // Steps of a tenth of a point are a straight run on screen.
    EXPECT_LE(polylines.front().size(), 3u);
    EXPECT_EQ(polylines.front().front(), QPointF(0, 0));
    EXPECT_EQ(polylines.front().back(), QPointF(100, 99.9)); // the ends are always kept
    // Shown at 10 points per pixel, every step stays.
    polylines = viewPolylines({std::vector<QPointF>(stairs.begin(), stairs.begin() + 20)}, QRectF(0, 0, 10000, 10000),
                              canvasSize, QRectF(0, 0, 10000, 10000));
    EXPECT_EQ(polylines.front().size(), 20u);

    // Zoomed in, a square whose left side runs off the view: that side is
    // left out and the outline resumes after it.
    const std::vector<QPointF> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    polylines = viewPolylines({square}, QRectF(-500, 0, 1000, 1000), QSizeF(10, 10), QRectF(-10, -10, 1020, 1020));
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines.front(), (std::vector<QPointF>{{-500, 0}, {500, 0}, {500, 1000}, {-500, 1000}}));
    polylines = viewPolylines({square}, QRectF(-2000, 0, 1000, 1000), QSizeF(10, 10), QRectF(0, 0, 100, 100));
    EXPECT_TRUE(polylines.empty());
}

TEST(SelectionAntsPath, DashesFollowThePatternAroundCorners)
{
    using ImageEditorMarchingAnts::dashes;
    const std::vector<std::vector<QPointF>> corner{{{0, 0}, {7, 0}, {7, 20}}};
    // Phase 0: a dash 0...5, a gap, a dash from 9 along the path (2 past the
    // corner) to 14, and one from 18 to 23.
    auto result = dashes(corner, 0);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0], (std::vector<QPointF>{{0, 0}, {5, 0}}));
    EXPECT_EQ(result[1], (std::vector<QPointF>{{7, 2}, {7, 7}}));
    // A dash across the corner keeps the corner point.
    result = dashes(corner, 4);
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result[0], (std::vector<QPointF>{{0, 0}, {1, 0}}));
    EXPECT_EQ(result[1], (std::vector<QPointF>{{5, 0}, {7, 0}, {7, 3}}));
    // Half a pattern later the two strokes alternate: phase 4.5 starts in a gap.
    result = dashes(corner, 4.5);
    EXPECT_EQ(result[0], (std::vector<QPointF>{{0, 0}, {0.5, 0}}));
    EXPECT_EQ(dashes(corner, 9 + 4.5), result);
    EXPECT_TRUE(dashes({}, 0).empty());
}

TEST_F(SelectionOverlaysTest, PatchDragShowsGuideAndReadout)
{
    selectRect(QRectF(100, 100, 100, 100));
    vm.tool.selectedTool = ImageEditorTool::patchTool;
    fixture.state.dragStart = QPointF(150, 150);
    fixture.state.dragEnd = QPointF(162, 146);
    auto content = patchDrag();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->readoutText, QString::fromUtf8("ΔX 12  ΔY -4  ·  D 12.6"));
    EXPECT_NEAR(content->readoutSize.width(), 23 * 6.2 + 16, 1e-9);
    // Source mode: the moved outline is the source, the arrow points back.
    EXPECT_EQ(content->guide.sourceAnchor, QPointF(162, 146));
    EXPECT_EQ(content->guide.targetAnchor, QPointF(150, 150));

    fixture.state.patchDragConstraintAxis = ImageEditorObjectDragAxis::horizontal;
    fixture.state.dragEnd = QPointF(175.25, 150);
    EXPECT_EQ(patchDrag()->readoutText, QString::fromUtf8("⇧↔  ΔX 25.3  ΔY 0"));

    // Below the moved selection, or above it when it sits at the bottom.
    fixture.state.dragEnd = QPointF(150, 150);
    const QRectF viewRect = mapRectThroughCanvasRect(vm, QRectF(100, 100, 100, 100), fixture.viewSize);
    EXPECT_EQ(patchDrag()->readoutCenter.y(), viewRect.bottom() + 8 + 12);
    fixture.state.dragEnd = QPointF(150, 900); // the moved selection reaches the view's bottom edge
    const QRectF movedRect = mapRectThroughCanvasRect(vm, QRectF(100, 850, 100, 100), fixture.viewSize);
    ASSERT_GT(movedRect.bottom() + 20, fixture.viewSize.height() - 18);
    EXPECT_EQ(patchDrag()->readoutCenter.y(), movedRect.top() - 8 - 12);

    fixture.state.isDrawingPatchSelection = true;
    EXPECT_FALSE(patchDrag());
}

TEST_F(SelectionOverlaysTest, PatchArrowHeadScalesWithLength)
{
    EXPECT_FALSE(ImageEditorPatchTransferArrow::make({0, 0}, {7.9, 0}));
    const auto shortArrow = ImageEditorPatchTransferArrow::make({0, 0}, {30, 0});
    ASSERT_TRUE(shortArrow);
    test::expectPointNear(shortArrow->leftBarb, {30 - 6.6, 0.62 * 6.6});
    test::expectPointNear(shortArrow->rightBarb, {30 - 6.6, -0.62 * 6.6});
    const auto longArrow = ImageEditorPatchTransferArrow::make({0, 0}, {0, 200});
    ASSERT_TRUE(longArrow);
    test::expectPointNear(longArrow->leftBarb, {-6.2, 190});
    const auto minimum = ImageEditorPatchTransferArrow::make({0, 0}, {10, 0});
    test::expectPointNear(minimum->leftBarb, {4, 0.62 * 6});
}

TEST_F(SelectionOverlaysTest, PatchGuideColoursFollowTheMode)
{
    selectRect(QRectF(100, 100, 100, 100));
    vm.tool.selectedTool = ImageEditorTool::patchTool;
    fixture.state.dragStart = QPointF(150, 150);
    fixture.state.dragEnd = QPointF(350, 150);
    test::OverlayPainting painting(fixture);
    ImageEditorPatchDragOverlay overlay;
    const auto blueAt = [&](const QImage& image, QPointF imagePoint) {
        const QColor pixel = image.pixelColor(fixture.viewPoint(imagePoint).toPoint());
        return pixel.alpha() > 0 && pixel.blue() > pixel.red() + 40;
    };
    // Source mode: the solid blue outline is the moved one (left edge of it
    // at x = 300).
    QImage image = painting.paint(overlay);
    EXPECT_TRUE(blueAt(image, {300, 130}));
    EXPECT_FALSE(blueAt(image, {100, 130}));
    vm.selectionSettings.patchMode = ImageEditorPatchMode::destination;
    image = painting.paint(overlay);
    EXPECT_TRUE(blueAt(image, {100, 130}));
}

} // namespace
} // namespace nilt
