// Move-tool hover target and outline, and the box selection overlay.
#include "OverlaysATestSupport.h"

#include "canvas/ImageEditorMoveToolOverlaysContent.h"
#include "pointer/ImageEditorMoveToolHitTesting.h"
#include "pointer/ImageEditorObjectPicking.h"
#include "pointer/NiltVisiblePixelProbe.h"
#include "ui/canvas/overlays/ImageEditorMoveToolHoverOverlay.h"
#include "ui/canvas/overlays/ImageEditorObjectBoxSelectionOverlay.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Intent = ImageEditorMoveToolHoverSelectionIntent;

class MoveToolOverlaysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two red squares over the white background: A at (100, 100), B at
        // (300, 100), and a group G holding B and C (C at (300, 300)).
        a = fixture.addSelectedLayer(test::OverlayFixture::filledLayer(QStringLiteral("A"), {100, 100, 100, 100}));
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(1000, 500));
        g = group.id;
        ImageEditorLayer layerB = test::OverlayFixture::filledLayer(QStringLiteral("B"), {300, 100, 100, 100});
        layerB.groupID = g;
        b = layerB.id;
        ImageEditorLayer layerC = test::OverlayFixture::filledLayer(QStringLiteral("C"), {300, 300, 50, 50});
        layerC.groupID = g;
        c = layerC.id;
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.layers.push_back(layerC);
            d.layers.push_back(layerB);
            d.layers.push_back(group);
            // The starter background and the empty edit layer over it cover
            // the whole canvas: keep them out of hovers and boxes.
            d.layers.edit(0).isVisible = false;
            d.layers.edit(1).isVisible = false;
        });
        fixture.select({});
        vm.tool.selectedTool = ImageEditorTool::move;
        vm.tool.isMoveToolAutoSelectEnabled = true;
        hoverAt({150, 150});
    }

    void hoverAt(QPointF imagePoint)
    {
        fixture.state.isPointerInsideCanvas = true;
        fixture.state.hoverViewPoint = fixture.viewPoint(imagePoint);
    }

    std::optional<ImageEditorMoveToolHoverOverlayContent> hover()
    {
        return ImageEditorMoveToolHoverOverlayContent::make(vm, fixture.state, fixture.viewSize);
    }

    test::OverlayFixture fixture;
    ImageEditorViewModel& vm = fixture.model();
    QUuid a, b, c, g;
};

TEST_F(MoveToolOverlaysTest, HoverTargetPicksThroughTransparencyAndUpToTheGroup)
{
    // A transparent hole in the top layer falls through to the one below.
    ImageEditorLayer top = test::OverlayFixture::filledLayer(QStringLiteral("Top"), {100, 100, 100, 100});
    top.image.bitmap.fill(Qt::transparent);
    fixture.addSelectedLayer(top);
    fixture.select({});
    auto target = moveToolHoverTarget(vm, Qt::NoModifier, {150, 150});
    ASSERT_TRUE(target);
    EXPECT_EQ(target->id, a);

    // Over B the group is picked, framed by all its visible content.
    target = moveToolHoverTarget(vm, Qt::NoModifier, {350, 150});
    ASSERT_TRUE(target);
    EXPECT_EQ(target->id, g);
    EXPECT_EQ(target->frame, QRectF(300, 100, 100, 250));
    // Command picks the layer itself; auto-select set to layers does too.
    EXPECT_EQ(moveToolHoverTarget(vm, Qt::ControlModifier, {350, 150})->id, b);
    vm.tool.moveToolAutoSelectTarget = ImageEditorMoveAutoSelectTarget::layer;
    EXPECT_EQ(moveToolHoverTarget(vm, Qt::NoModifier, {350, 150})->id, b);

    EXPECT_FALSE(moveToolHoverTarget(vm, Qt::NoModifier, {600, 400})); // empty canvas
    EXPECT_FALSE(moveToolHoverTarget(vm, Qt::NoModifier, {std::nan(""), 0}));
    vm.tool.isMoveToolAutoSelectEnabled = false;
    EXPECT_FALSE(moveToolHoverTarget(vm, Qt::NoModifier, {150, 150}));
}

TEST_F(MoveToolOverlaysTest, AnEditedLayerIsNeverAnsweredFromStalePixels)
{
    ASSERT_TRUE(moveToolHoverTarget(vm, Qt::NoModifier, {150, 150}));
    fixture.editDocument([&](ImageEditorDocument& d) {
        for (ImageEditorLayer& layer : d.layers.editAll())
            if (layer.id == a)
                layer.image = test::OverlayFixture::image(100, 100, Qt::transparent);
    });
    EXPECT_FALSE(moveToolHoverTarget(vm, Qt::NoModifier, {150, 150}));
}

TEST_F(MoveToolOverlaysTest, HoverOutlineShowsOnlyWhenThePolicyAllows)
{
    EXPECT_TRUE(hover());
    vm.tool.isMoveToolAutoSelectEnabled = false;
    EXPECT_FALSE(hover());
    // The components tab outlines whatever the tool and the auto-select switch.
    vm.workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    vm.tool.selectedTool = ImageEditorTool::brush;
    EXPECT_TRUE(hover());
    // Option hides it; so does a gesture in progress.
    fixture.state.canvasModifierFlags = Qt::AltModifier;
    EXPECT_FALSE(hover());
    fixture.state.canvasModifierFlags = Qt::NoModifier;
    fixture.state.isSpacebarPanning = true;
    EXPECT_FALSE(hover());
    fixture.state.isSpacebarPanning = false;
    fixture.state.isPointerInsideCanvas = false;
    EXPECT_FALSE(hover());
}

TEST_F(MoveToolOverlaysTest, SelectedObjectsAreOutlinedOnlyWhenAShiftClickWouldRemoveThem)
{
    fixture.select({a});
    EXPECT_FALSE(hover());
    fixture.state.canvasModifierFlags = Qt::ShiftModifier;
    EXPECT_FALSE(hover()); // the only selected layer cannot be removed
    fixture.select({a, g});
    auto content = hover();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->intent, Intent::remove);
    EXPECT_TRUE(content->isRed);
    EXPECT_FALSE(content->isBlocked);

    // The group, not selected, would be added.
    hoverAt({350, 150});
    fixture.select({a});
    content = hover();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->intent, Intent::add);
    EXPECT_FALSE(content->isRed);
}

TEST_F(MoveToolOverlaysTest, BlockedObjectsAreRedAndDashed)
{
    fixture.editDocument([&](ImageEditorDocument& d) {
        for (ImageEditorLayer& layer : d.layers.editAll())
            if (layer.id == c)
                layer.locksPosition = true; // one locked member blocks its whole group
    });
    hoverAt({350, 150});
    const auto content = hover();
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->isBlocked);
    EXPECT_TRUE(content->isRed);

    test::OverlayPainting painting(fixture);
    ImageEditorMoveToolHoverOverlay overlay;
    const QImage image = painting.paint(overlay);
    // Along the dashed top edge some points are painted and some are gaps.
    const int y = int(std::floor(content->outlineRect.top()));
    int painted = 0;
    int gaps = 0;
    for (int x = int(content->outlineRect.left()) + 2; x < int(content->outlineRect.right()) - 2; ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.alpha() == 0) {
            ++gaps;
            continue;
        }
        ++painted;
        EXPECT_GT(pixel.red(), pixel.blue()) << x;
    }
    EXPECT_GT(painted, 0);
    EXPECT_GT(gaps, 0);
}

TEST_F(MoveToolOverlaysTest, OutlineAndTagGeometry)
{
    // A zero-height object still gets a 1-point outline.
    fixture.editDocument([&](ImageEditorDocument& d) {
        for (ImageEditorLayer& layer : d.layers.editAll())
            if (layer.id == a)
                layer.frame = QRectF(100, 100, 100, 0.15);
    });
    hoverAt({150, 100.05});
    const auto content = hover();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->outlineRect.height(), 1);

    using Content = ImageEditorMoveToolHoverOverlayContent;
    // At the very top of the view the tag sits 10 points down.
    EXPECT_EQ(Content::tagCenterFor(QRectF(400, -50, 100, 100), {1000, 1000}), QPointF(450, 10));
    // Kept 74 points from the sides; centred in narrow views.
    EXPECT_EQ(Content::tagCenterFor(QRectF(-40, 200, 50, 50), {1000, 1000}).x(), 74);
    EXPECT_EQ(Content::tagCenterFor(QRectF(10, 200, 50, 50), {120, 1000}).x(), 60);
    EXPECT_EQ(Content::tagCenterFor(QRectF(10, 200, 50, 50), {1000, 12}).y(), 10); // lower bound wins
}

TEST_F(MoveToolOverlaysTest, BoxSelectionTargetsByScopeInclusionAndMode)
{
    const QRectF box(90, 90, 260, 50); // touches A and B (not C)
    const auto ids = [](const std::vector<ImageEditorObjectBoxSelectionTarget>& targets) {
        std::vector<QUuid> result;
        for (const auto& target : targets)
            result.push_back(target.id);
        return result;
    };
    const auto touching = objectBoxSelectionTargets(vm, ImageEditorObjectBoxSelectionScope::configured,
                                                    ImageEditorObjectBoxSelectionInclusion::touching, box);
    EXPECT_EQ(ids(touching), (std::vector<QUuid>{a, g}));
    EXPECT_EQ(touching.back().frame, QRectF(300, 100, 100, 250)); // the whole group's content
    // Contained needs the whole group inside the box.
    EXPECT_EQ(
        ids(objectBoxSelectionTargets(vm, ImageEditorObjectBoxSelectionScope::configured,
                                      ImageEditorObjectBoxSelectionInclusion::contained, QRectF(90, 90, 320, 120))),
        std::vector<QUuid>{a});
    EXPECT_EQ(ids(objectBoxSelectionTargets(vm, ImageEditorObjectBoxSelectionScope::deepLayers,
                                            ImageEditorObjectBoxSelectionInclusion::touching, box)),
              (std::vector<QUuid>{a, b}));

    fixture.select({a});
    const auto preview = [&](ImageEditorObjectBoxSelectionMode mode) {
        return ids(objectBoxSelectionPreviewTargets(vm, mode, ImageEditorObjectBoxSelectionScope::configured,
                                                    ImageEditorObjectBoxSelectionInclusion::touching, box));
    };
    EXPECT_EQ(preview(ImageEditorObjectBoxSelectionMode::replace), (std::vector<QUuid>{a, g}));
    EXPECT_EQ(preview(ImageEditorObjectBoxSelectionMode::add), std::vector<QUuid>{g});
    EXPECT_EQ(preview(ImageEditorObjectBoxSelectionMode::subtract), std::vector<QUuid>{a});
    EXPECT_EQ(preview(ImageEditorObjectBoxSelectionMode::intersect), std::vector<QUuid>{a});
    EXPECT_TRUE(objectBoxSelectionTargets(vm, ImageEditorObjectBoxSelectionScope::configured,
                                          ImageEditorObjectBoxSelectionInclusion::touching, QRectF(90, 90, 260, 0))
                    .empty());
}

TEST_F(MoveToolOverlaysTest, BoxOverlayAppearsAfterThreePointsInAccentWithModeColouredTargets)
{
    fixture.select({a});
    ImageEditorObjectSelectionBoxDrag drag;
    drag.startCanvasPoint = {90, 90};
    drag.endCanvasPoint = {350, 140};
    drag.viewTranslation = {2, 0};
    drag.mode = ImageEditorObjectBoxSelectionMode::subtract;
    fixture.state.objectSelectionBoxDrag = drag;
    EXPECT_FALSE(ImageEditorObjectBoxSelectionOverlayContent::make(vm, fixture.state, fixture.viewSize));

    fixture.state.objectSelectionBoxDrag->viewTranslation = {3, 0};
    const auto content = ImageEditorObjectBoxSelectionOverlayContent::make(vm, fixture.state, fixture.viewSize);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->targetColor, ImageEditorObjectBoxSelectionOverlayContent::TargetColor::red);
    ASSERT_EQ(content->targetRects.size(), 1u);
    test::expectRectNear(content->targetRects.front(),
                         QRectF(fixture.viewPoint({100, 100}), fixture.viewPoint({200, 200})));

    test::OverlayPainting painting(fixture);
    ImageEditorObjectBoxSelectionOverlay overlay;
    const QImage image = painting.paint(overlay);
    // The box's faint accent fill, and A's outline in red.
    const QColor fill = image.pixelColor(fixture.viewPoint({300, 95}).toPoint());
    EXPECT_GT(fill.blue(), fill.red());
    const QPoint edge = fixture.viewPoint({150, 100}).toPoint();
    EXPECT_GT(image.pixelColor(edge).red(), image.pixelColor(edge).blue());
}

} // namespace
} // namespace nilt
