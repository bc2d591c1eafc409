// Turning an import plan into layers and slices: fitting, placement,
// hierarchy, slices and what is counted as left out.
#include "figma/NiltFigmaNodeMaterialization.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

// Defaults give a parentless 100 × 100 item at the origin; pass std::nullopt as the frame for an
// item without one. The source type is RECTANGLE even for groups and slices, so tests that depend
// on the type must set it themselves.
NiltFigmaNodeImportItem
figmaNodeMaterializerPlanned(const QString& id, std::optional<NiltFigmaNodeTargetKind> kind,
                             std::optional<NiltFigmaPlanRect> frame = NiltFigmaPlanRect{0, 0, 100, 100},
                             std::optional<QString> parent = std::nullopt)
{
    NiltFigmaNodeImportItem item;
    item.sourceID = id;
    item.sourceName = u"Node "_qs + id;
    item.sourceType = u"RECTANGLE"_qs;
    item.targetKind = kind;
    item.frame = frame;
    item.parentSourceID = parent;
    return item;
}

// The root ID defaults to "1". A plan whose top item has another ID must pass it, or the root will
// not match an item. The fixed URL is compared later with the source link kept on a layer.
NiltFigmaNodeImportPlan planOf(std::vector<NiltFigmaNodeImportItem> items, const QString& root = u"1"_qs)
{
    NiltFigmaNodeImportPlan plan;
    plan.rootSourceID = root;
    plan.items = std::move(items);
    plan.sourceCanonicalURL = QUrl(u"https://www.figma.com/design/abc/File?node-id=1-1"_qs);
    return plan;
}

// Names come out in layer order, from the bottom of the stack to the top.
std::vector<QString> namesOf(const NiltFigmaNodeMaterializationResult& result)
{
    std::vector<QString> names;
    for (const ImageEditorLayer& layer : result.layers)
        names.push_back(layer.name);
    return names;
}

TEST(FigmaNodeMaterializer, FitsAndCentresTheDesignWithoutEnlargingIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        // The root frame is in design coordinates, while rootOrigin is the expected top left
        // corner of the root layer on the canvas.
        NiltFigmaPlanRect root;
        QSizeF canvas;
        std::optional<QPointF> point;
        double scale;
        QPointF rootOrigin;
    };
    // A design may fill nine tenths of the canvas: 900 / 2000 = 0.45, giving 900 × 450 at (50,
    // 275). The second case is not enlarged, and its own origin (10, 20) has no effect. The point
    // (-50, 2000) is first clamped to (0, 800), so the layer starts at (-50, 750). One NaN
    // coordinate discards the whole point and centres the design: 500 − 50 = 450 and 400 − 50 =
    // 350.
    const std::vector<Case> cases{
        {{0, 0, 2000, 1000}, {1000, 1000}, std::nullopt, 0.45, {50, 275}},
        {{10, 20, 100, 100}, {1000, 1000}, std::nullopt, 1, {450, 450}},
        {{0, 0, 100, 100}, {1000, 800}, QPointF(-50, 2000), 1, {-50, 750}},
        {{0, 0, 100, 100}, {1000, 800}, QPointF(nan, 10), 1, {450, 350}},
        {{0, 0, 100, 100}, {1000, 800}, QPointF(300, 200), 1, {250, 150}},
    };
    for (const Case& c : cases) {
        const auto result = NiltFigmaNodeMaterializer::materialize(
            planOf({figmaNodeMaterializerPlanned(u"1"_qs, NiltFigmaNodeTargetKind::rectangle, c.root)}), c.point,
            c.canvas);
        ASSERT_EQ(result.layers.size(), 1u);
        // The result of materialize does not carry the scale, so placement is asked separately
        // with the same plan, point and canvas.
        EXPECT_DOUBLE_EQ(
            NiltFigmaNodeMaterializer::placement(
                planOf({figmaNodeMaterializerPlanned(u"1"_qs, NiltFigmaNodeTargetKind::rectangle, c.root)}), c.point,
                c.canvas)
                .scale,
            c.scale);
        EXPECT_NEAR(result.layers[0].frame.x(), c.rootOrigin.x(), 1e-9) << c.canvas.width();
        EXPECT_NEAR(result.layers[0].frame.y(), c.rootOrigin.y(), 1e-9);
        // The width confirms that the scale reaches the layer itself and not just its position:
        // 2000 × 0.45 = 900 in the first case.
        EXPECT_NEAR(result.layers[0].frame.width(), c.root.width * c.scale, 1e-9);
    }
}

TEST(FigmaNodeMaterializer, FallsBackToTheUnionOfFramesOrAUnitBox)
{
    // A root without a usable frame: the bounds are the children's union.
    auto plan =
        planOf({figmaNodeMaterializerPlanned(u"1"_qs, NiltFigmaNodeTargetKind::group, NiltFigmaPlanRect{0, 0, 0, 50}),
                figmaNodeMaterializerPlanned(u"2"_qs, NiltFigmaNodeTargetKind::rectangle,
                                             NiltFigmaPlanRect{0, 0, 1000, 100}, u"1"_qs),
                figmaNodeMaterializerPlanned(u"3"_qs, NiltFigmaNodeTargetKind::rectangle,
                                             NiltFigmaPlanRect{1000, 0, 1000, 100}, u"1"_qs)});
    // The root's zero width makes its frame unusable. The children span 0 to 2000 across and 0 to
    // 100 down, so width limits the fit: 900 / 2000 = 0.45.
    const auto placement = NiltFigmaNodeMaterializer::placement(plan, std::nullopt, QSizeF(1000, 1000));
    EXPECT_DOUBLE_EQ(placement.scale, 0.45);
    EXPECT_EQ(placement.boundsOrigin, QPointF(0, 0));

    // With no frame at all there is no union to fall back on, and a 1 × 1 box takes its place.
    auto frameless = planOf({figmaNodeMaterializerPlanned(u"1"_qs, NiltFigmaNodeTargetKind::group, std::nullopt)});
    // The scale stays 1 even on an empty canvas, where fitting to the canvas size would shrink the
    // box to nothing. Half the box is taken off the canvas centre: 5000 × 20 gives (2499.5, 9.5),
    // and 0 × 0 gives (-0.5, -0.5).
    for (QSizeF canvas : {QSizeF(1, 1), QSizeF(0, 0), QSizeF(5000, 20)}) {
        const auto unit = NiltFigmaNodeMaterializer::placement(frameless, std::nullopt, canvas);
        EXPECT_DOUBLE_EQ(unit.scale, 1);
        EXPECT_EQ(unit.offset, QPointF(canvas.width() / 2 - 0.5, canvas.height() / 2 - 0.5));
    }
}

TEST(FigmaNodeMaterializer, KeepsTheHierarchyAsGroupsWithChildrenBelowTheirGroup)
{
    auto frame = figmaNodeMaterializerPlanned(u"1"_qs, NiltFigmaNodeTargetKind::group);
    // A group with a fill needs a layer to show it, so this item produces two layers: the group
    // and a background.
    frame.solidFill = NiltFigmaPlanColor{1, 1, 1, 1};
    // A frame that does not become a group hands its children to the group above.
    auto inner = figmaNodeMaterializerPlanned(u"2"_qs, NiltFigmaNodeTargetKind::rectangle,
                                              NiltFigmaPlanRect{0, 0, 50, 50}, u"1"_qs);
    // Its parent is a plain rectangle, so the search for a group has to go on past item 2 to item
    // 1.
    auto nested = figmaNodeMaterializerPlanned(u"3"_qs, NiltFigmaNodeTargetKind::ellipse,
                                               NiltFigmaPlanRect{0, 0, 10, 10}, u"2"_qs);
    auto sibling = figmaNodeMaterializerPlanned(u"4"_qs, NiltFigmaNodeTargetKind::rectangle,
                                                NiltFigmaPlanRect{50, 50, 50, 50}, u"1"_qs);
    const auto result =
        NiltFigmaNodeMaterializer::materialize(planOf({frame, inner, nested, sibling}), std::nullopt, QSizeF(400, 400));

    // Bottom to top: the background lies under all the content, node 3 lies under its parent node
    // 2, siblings keep plan order, and the group closes the list.
    ASSERT_EQ(namesOf(result),
              (std::vector<QString>{L10n::format(u"imageEditor.layer.figmaFrameBackground"_qs, u"Node 1"_qs),
                                    u"Node 3"_qs, u"Node 2"_qs, u"Node 4"_qs, u"Node 1"_qs}));
    const QUuid groupID = result.layers.back().id;
    EXPECT_EQ(result.selectedLayerID, groupID);
    EXPECT_FALSE(result.layers.back().groupID);
    // The group itself is last and is left out of the loop. The other four layers, background
    // included, belong directly to it, as no second group was made.
    for (std::size_t i = 0; i + 1 < result.layers.size(); ++i)
        EXPECT_EQ(result.layers[i].groupID, groupID) << i;
    EXPECT_TRUE(result.layers[0].isStackLayoutBackground);
    // Layers are counted here, not plan items: four items make five layers because of the
    // background.
    EXPECT_EQ(result.importedCount, 5);
    EXPECT_EQ(result.omittedCount, 0);
    // The link is the plan's and the same for the whole import, while the source ID is the item's
    // own. Index 1 is node 3.
    EXPECT_EQ(result.layers[1].niltFigma->niltFigmaSourceURL,
              QUrl(u"https://www.figma.com/design/abc/File?node-id=1-1"_qs));
    EXPECT_EQ(result.layers[1].niltFigma->niltFigmaSourceID, u"3"_qs);
}

// Memory grows with what the layers cover, not with groups times canvas:
// the groups of one import share one clear canvas and clip by a path.
TEST(FigmaNodeMaterializer, GroupsShareOneClearCanvasAndClipWithoutABitmap)
{
    std::vector<NiltFigmaNodeImportItem> items{figmaNodeMaterializerPlanned(u"1"_qs, NiltFigmaNodeTargetKind::group)};
    for (int i = 2; i <= 6; ++i) {
        // Each group names the one before it as parent, which gives a chain six deep. Only groups
        // 2 to 6 clip; the root does not.
        auto group = figmaNodeMaterializerPlanned(QString::number(i), NiltFigmaNodeTargetKind::group,
                                                  NiltFigmaPlanRect{0, 0, 50, 50}, QString::number(i - 1));
        group.clipsContent = true;
        items.push_back(group);
    }
    const auto result = NiltFigmaNodeMaterializer::materialize(planOf(items), std::nullopt, QSizeF(400, 400));
    ASSERT_EQ(result.layers.size(), 6u);
    // constBits() reads without detaching. bits() on a non-const image could copy the pixels, and
    // the pointers would then differ although the layers share their data.
    const uchar* shared = result.layers.front().image.bitmap.constBits();
    ASSERT_TRUE(shared);
    for (const ImageEditorLayer& group : result.layers) {
        SCOPED_TRACE(group.name.toStdString());
        EXPECT_TRUE(group.isGroup());
        EXPECT_EQ(group.image.bitmap.constBits(), shared);
        // Clipping has to come from the vector mask alone. A bitmap mask for each group would
        // bring back the memory cost that sharing avoids.
        EXPECT_FALSE(group.mask);
        EXPECT_EQ(bool(group.vectorMask), group.niltFigma->niltFigmaSourceID != u"1"_qs);
    }
    // The clip shows the frame and hides the rest of the canvas.
    const ImageEditorLayer& clipped = result.layers.front();
    // The innermost group, node 6, is the first layer. Its 50 × 50 frame starts at (150, 150),
    // since the 100 × 100 root is centred on a 400 × 400 canvas.
    const auto clip = clipped.vectorMask->vectorMaskImage(false, clipped.image.size);
    ASSERT_TRUE(clip);
    // Frames are in canvas coordinates and the mask image covers the canvas, so the centre (175,
    // 175) works directly as a pixel position. One frame width to the right, (225, 175) is past
    // the edge at 200.
    const QPoint inside = clipped.frame.center().toPoint();
    EXPECT_EQ(qAlpha(clip->bitmap.pixel(inside)), 255);
    EXPECT_EQ(qAlpha(clip->bitmap.pixel(inside + QPoint(int(clipped.frame.width()), 0))), 0);
}

TEST(FigmaNodeMaterializer, RunningOutOfMemoryMakesNothing)
{
    // A canvas no bitmap can be made for stands for memory running out.
    const auto result = NiltFigmaNodeMaterializer::materialize(
        planOf({figmaNodeMaterializerPlanned(u"1"_qs, NiltFigmaNodeTargetKind::group),
                figmaNodeMaterializerPlanned(u"2"_qs, NiltFigmaNodeTargetKind::rectangle,
                                             NiltFigmaPlanRect{0, 0, 10, 10}, u"1"_qs)}),
        std::nullopt, QSizeF(90000, 90000));
    // The outcome is all or nothing. The rectangle is only 10 × 10, yet it is dropped with the
    // group, and both items count as left out.
    EXPECT_TRUE(result.outOfMemory);
    EXPECT_TRUE(result.layers.empty());
    EXPECT_EQ(result.omittedCount, 2);
}

TEST(FigmaNodeMaterializer, SwallowsBooleanOperandsAndSurvivesParentCycles)
{
    auto boolean = figmaNodeMaterializerPlanned(u"1"_qs, NiltFigmaNodeTargetKind::rectangle);
    // The source type decides this case, not the target kind, which is a rectangle like that of
    // its operands.
    boolean.sourceType = u"BOOLEAN_OPERATION"_qs;
    auto operand = figmaNodeMaterializerPlanned(u"2"_qs, NiltFigmaNodeTargetKind::rectangle,
                                                NiltFigmaPlanRect{0, 0, 10, 10}, u"1"_qs);
    // This is an operand's child, so looking at the direct parent alone would miss it. The
    // operation has to be found further up the chain.
    auto deeper = figmaNodeMaterializerPlanned(u"3"_qs, NiltFigmaNodeTargetKind::rectangle,
                                               NiltFigmaPlanRect{0, 0, 5, 5}, u"2"_qs);
    auto result =
        NiltFigmaNodeMaterializer::materialize(planOf({boolean, operand, deeper}), std::nullopt, QSizeF(400, 400));
    EXPECT_EQ(namesOf(result), std::vector<QString>{u"Node 1"_qs});
    // Operands are already part of the operation's own shape, so leaving them out is no loss and
    // is not counted.
    EXPECT_EQ(result.omittedCount, 0);

    // Two items naming each other as parents: neither joins a group.
    auto c = figmaNodeMaterializerPlanned(u"c"_qs, NiltFigmaNodeTargetKind::rectangle, NiltFigmaPlanRect{0, 0, 10, 10},
                                          u"d"_qs);
    auto d = figmaNodeMaterializerPlanned(u"d"_qs, NiltFigmaNodeTargetKind::rectangle, NiltFigmaPlanRect{0, 0, 10, 10},
                                          u"c"_qs);
    // The walk up through the parents must end although c and d lead to each other for ever. Both
    // still become layers, with d below the root c.
    result = NiltFigmaNodeMaterializer::materialize(planOf({c, d}, u"c"_qs), std::nullopt, QSizeF(400, 400));
    ASSERT_EQ(namesOf(result), (std::vector<QString>{u"Node d"_qs, u"Node c"_qs}));
    EXPECT_FALSE(result.layers[0].groupID);
    EXPECT_FALSE(result.layers[1].groupID);
}

TEST(FigmaNodeMaterializer, TurnsSlicesAndExportSettingsIntoSlicesAndCountsWhatIsLeftOut)
{
    ImageEditorSliceExportPreset preset;
    auto root = figmaNodeMaterializerPlanned(u"1"_qs, NiltFigmaNodeTargetKind::slice);
    auto frameless = figmaNodeMaterializerPlanned(u"2"_qs, NiltFigmaNodeTargetKind::slice, std::nullopt, u"1"_qs);
    // This item yields both a layer and a slice, because export settings add a slice to whatever
    // its kind produces.
    auto exported = figmaNodeMaterializerPlanned(u"3"_qs, NiltFigmaNodeTargetKind::rectangle,
                                                 NiltFigmaPlanRect{0, 0, 40, 20}, u"1"_qs);
    exported.exportPresets = {preset};
    auto exportedFrameless =
        figmaNodeMaterializerPlanned(u"4"_qs, NiltFigmaNodeTargetKind::rectangle, std::nullopt, u"1"_qs);
    exportedFrameless.exportPresets = {preset};
    const auto result = NiltFigmaNodeMaterializer::materialize(planOf({root, frameless, exported, exportedFrameless}),
                                                               std::nullopt, QSizeF(400, 400));
    // Slices follow the layer order, with children before their parent, so node 3 comes before the
    // root. Its frame starts at 150 because the 100 × 100 root is centred on 400 × 400.
    ASSERT_EQ(result.slices.size(), 2u);
    EXPECT_EQ(result.slices[0].name, u"Node 3"_qs);
    EXPECT_EQ(result.slices[0].frame, QRectF(150, 150, 40, 20));
    EXPECT_EQ(result.slices[1].name, u"Node 1"_qs);
    EXPECT_EQ(namesOf(result), std::vector<QString>{u"Node 3"_qs});
    // The root made no layer: the topmost layer is selected.
    EXPECT_EQ(result.selectedLayerID, result.layers.back().id);
    // The frameless slice once, the frameless exported rectangle twice.
    EXPECT_EQ(result.omittedCount, 3);
    // Two slices and one layer were made. Together with the three left out, that makes six results
    // from four items, so these counts need not add up to the plan's size.
    EXPECT_EQ(result.importedCount, 3);

    // The root is called "root" because the slices take the numbers from 0 up as IDs, and a
    // repeated ID would invalidate the whole plan.
    std::vector<NiltFigmaNodeImportItem> many{figmaNodeMaterializerPlanned(u"root"_qs, NiltFigmaNodeTargetKind::group)};
    for (int i = 0; i < ImageEditorSlice::maximumCount + 1; ++i)
        many.push_back(figmaNodeMaterializerPlanned(QString::number(i), NiltFigmaNodeTargetKind::slice,
                                                    NiltFigmaPlanRect{0, 0, 10, 10}, u"root"_qs));
    const auto limited =
        NiltFigmaNodeMaterializer::materialize(planOf(many, u"root"_qs), std::nullopt, QSizeF(400, 400));
    // One slice more than the limit is offered. The surplus one is dropped and counted, and the
    // rest of the import goes on.
    EXPECT_EQ(limited.slices.size(), std::size_t(ImageEditorSlice::maximumCount));
    EXPECT_EQ(limited.omittedCount, 1);
}

TEST(FigmaNodeMaterializer, AnInvalidPlanMakesNothingAndCountsEveryItem)
{
    // An empty plan also makes nothing, but with no items there is nothing to count.
    EXPECT_EQ(NiltFigmaNodeMaterializer::materialize(planOf({}), std::nullopt, QSizeF(10, 10)).omittedCount, 0);
    // A repeated ID and a blank one each invalidate the plan. The good item beside them is refused
    // as well, hence 2 left out both times.
    for (const auto& ids : {std::vector<QString>{u"1"_qs, u"1"_qs}, std::vector<QString>{u"1"_qs, u" \n"_qs}}) {
        std::vector<NiltFigmaNodeImportItem> items;
        for (const QString& id : ids)
            items.push_back(figmaNodeMaterializerPlanned(id, NiltFigmaNodeTargetKind::rectangle));
        const auto result = NiltFigmaNodeMaterializer::materialize(planOf(items), std::nullopt, QSizeF(100, 100));
        EXPECT_TRUE(result.layers.empty());
        EXPECT_EQ(result.importedCount, 0);
        EXPECT_EQ(result.omittedCount, 2);
    }
    // Ids differing only by white space are distinct.
    auto spaced = planOf({figmaNodeMaterializerPlanned(u"1"_qs, NiltFigmaNodeTargetKind::rectangle),
                          figmaNodeMaterializerPlanned(u" 1"_qs, NiltFigmaNodeTargetKind::rectangle)});
    // IDs are compared exactly, without trimming. The second item is neither the root nor a child
    // of it, and it still becomes a layer.
    EXPECT_EQ(NiltFigmaNodeMaterializer::materialize(spaced, std::nullopt, QSizeF(100, 100)).layers.size(), 2u);
}

} // namespace
} // namespace nilt
