// Mask targets, image helpers and edit plans: what a mask action would
// touch and the masks it would write.
#include "MasksFixture.h"

#include "document/project/ImageEditorProjectShapeContent.h"
#include "layers/masks/ImageEditorMaskEditPlans.h"
#include "layers/masks/ImageEditorMaskImages.h"
#include "layers/masks/ImageEditorMaskTargets.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace ImageEditorMaskEditPlans;
using test::MasksFixture;
using Indices = std::vector<qsizetype>;

ImageEditorSelection rectSelection(double x, double y, double w, double h)
{
    return ImageEditorSelection::fromRect(QRectF(x, y, w, h));
}

// A closed right-angled triangle with corners at (10, 10), (50, 10) and (10, 40). Only the plain
// points are set; a test that needs control handles adds the anchors itself.
ImageEditorShapeContent triangle()
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.isPathClosed = true;
    content.pathPoints = {QPointF(10, 10), QPointF(50, 10), QPointF(10, 40)};
    return content;
}

TEST(MaskTargets, FullLocksThroughGroupsExcludeAndPixelLocksDoNot)
{
    MasksFixture f;
    f.add("a");
    f.add("b");
    f.add("c");
    f.group("G", {"b"});
    // All three layers get a mask, so a layer missing from the targets is missing because of a
    // lock and not for want of a mask.
    const PlatformImage mask = test::coverageImage(8, 8, 255);
    for (const char* name : {"a", "b", "c"})
        f.change(name, [&](ImageEditorLayer& l) { l.setMask(mask); });
    f.change("a", [](ImageEditorLayer& l) { l.locksPixels = true; });
    // The lock sits on the group alone, and b inherits it. G itself is not selected.
    f.change("G", [](ImageEditorLayer& l) { l.isLocked = true; });
    f.select({"a", "b", "c"}, "a");

    // The pixel lock on a does not protect its mask, so a stays a target, while b drops out
    // through its locked group.
    const Indices expected{f.index("a"), f.index("c")};
    EXPECT_EQ(ImageEditorMaskTargets::layerMaskTargetIndices(f.vm), expected);
    EXPECT_EQ(ImageEditorMaskTargets::maskLinkTargetIndices(f.vm), expected);
    EXPECT_EQ(ImageEditorMaskTargets::layerMaskInvertTargetIndices(f.vm), expected);
    // The copy never targets its source; applying skips pixel locks too.
    EXPECT_EQ(ImageEditorMaskTargets::maskCopyTargetIndices(f.vm, f.id("a")), Indices{f.index("c")});
    // Applying a mask rewrites the layer's pixels, so here the pixel lock counts: a goes, b is
    // still locked through G, and c remains.
    EXPECT_EQ(maskApplyTargetIndices(f.vm, false), Indices{f.index("c")});
    EXPECT_FALSE(ImageEditorMaskTargets::includesActiveLayer(f.vm, {}));
    EXPECT_TRUE(ImageEditorMaskTargets::includesActiveLayer(f.vm, expected));
}

TEST(MaskTargets, DefaultTargetsFallBackToTheActiveLayer)
{
    MasksFixture f;
    f.add("a");
    f.add("b");
    // The selected set is emptied but an active layer remains, which is the state the fallback has
    // to handle.
    f.edit([&](ImageEditorDocument& d) {
        d.selectedLayerIDs.clear();
        d.selectedLayerID = f.id("b");
    });
    f.change("b", [](ImageEditorLayer& l) { l.vectorMask = triangle(); });
    EXPECT_EQ(ImageEditorMaskTargets::targetLayerIDs(f.vm), std::set<QUuid>{f.id("b")});
    // Link targets include a layer that has only a vector mask, while the raster mask targets
    // below do not.
    EXPECT_EQ(ImageEditorMaskTargets::maskLinkTargetIndices(f.vm), Indices{f.index("b")});
    EXPECT_TRUE(ImageEditorMaskTargets::layerMaskTargetIndices(f.vm).empty());
}

TEST(MaskImagesFromSelection, LayerMaskKeepsTheLayersGridAndShowsTheAreaUnderItsFrame)
{
    MasksFixture f(QSizeF(400, 300));
    // The image is 200 x 100 in a frame of the same size at (50, 20), so an image pixel maps to
    // the canvas by adding that offset.
    f.add("p", QSizeF(200, 100), QRectF(50, 20, 200, 100));
    // Selected: canvas x 50...150 of the layer's 50...250, the full height.
    const ImageEditorSelection selection = rectSelection(50, 0, 100, 300);
    const auto image = ImageEditorMaskImages::layerMaskImageFromSelection(f.vm, selection, f["p"]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitmap.size(), QSize(200, 100));
    // Pixel (10, 50) lies at canvas (60, 70), inside the selected 50 to 150. Pixel (190, 50) lies
    // at x 240, outside it.
    EXPECT_EQ(qAlpha(image->bitmap.pixel(10, 50)), 255);
    EXPECT_EQ(qAlpha(image->bitmap.pixel(190, 50)), 0);

    struct Case {
        QSize existing;
        QSize expected;
    };
    // An existing mask influences the grid only when it is finer than the image: 100 x 50 gives
    // way to the image's 200 x 100, while 300 x 150 is kept.
    for (const Case c : {Case{{100, 50}, {200, 100}}, Case{{300, 150}, {300, 150}}}) {
        f.change("p", [&](ImageEditorLayer& l) {
            l.setMask(test::coverageImage(c.existing.width(), c.existing.height(), 255));
        });
        const auto fitted = ImageEditorMaskImages::layerMaskImageFromSelection(f.vm, selection, f["p"]);
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->bitmap.size(), c.expected) << c.existing.width();
    }
}

TEST(MaskImagesFromSelection, VectorMasksSkipInvertedShortAndAlreadyMaskedCases)
{
    MasksFixture f(QSizeF(100, 100));
    // A 50 x 50 image shown in a 100 x 100 frame, so canvas coordinates halve on the way into the
    // image: (80, 20) becomes (40, 10).
    f.add("p", QSizeF(50, 50), QRectF(0, 0, 100, 100));
    f.add("q");
    // The frame has a height of 10 but no width, so there is no horizontal scale to divide by.
    f.add("flat", QSizeF(10, 10), QRectF(5, 5, 0, 10));
    f.select({"p", "q", "flat"}, "p");
    f.change("q", [](ImageEditorLayer& l) { l.vectorMask = triangle(); });
    const std::vector<QPointF> points{QPointF(20, 20), QPointF(80, 20), QPointF(80, 60)};

    // An inverted selection cannot become a path here, and two points enclose no area. Both give
    // an empty plan, not an error.
    EXPECT_TRUE(ImageEditorMaskImages::vectorMasksFromSelection(f.vm, points, true).empty());
    EXPECT_TRUE(ImageEditorMaskImages::vectorMasksFromSelection(f.vm, {points[0], points[1]}, false).empty());
    const auto plan = ImageEditorMaskImages::vectorMasksFromSelection(f.vm, points, false);
    ASSERT_EQ(plan.size(), 2u); // q already has one
    // Entries follow the layer order, so p comes first and flat second.
    EXPECT_EQ(plan[0].first, f.index("p"));
    EXPECT_EQ(plan[0].second.pathAnchors[1].point, QPointF(40, 10)); // into the image's half-size space
    EXPECT_TRUE(plan[0].second.isPathClosed);
    // Both coordinates collapse to zero, although the frame's height alone would have put y at 55.
    EXPECT_EQ(plan[1].second.pathAnchors[2].point, QPointF(0, 0)); // a frame without width
}

TEST(MaskPlans, SelectionCombinationsAreExactBytes)
{
    MasksFixture f(QSizeF(4, 4));
    f.add("p");
    f.select({"p"}, "p");
    // Columns 0 and 1 are selected. In the first row of a mask four pixels wide, byte 0 is
    // therefore inside and byte 3 outside.
    const ImageEditorSelection selection = rectSelection(0, 0, 2, 4); // left half
    struct Case {
        int mask;
        SelectionCombination combination;
        uint8_t inside;
        uint8_t outside;
    };
    // Reveal sets the selected part to 255 and keeps the rest, hide sets it to 0 and keeps the
    // rest, and intersect keeps the selected part and clears the rest. The mask value of 100 shows
    // that the outside is carried over as it was, not forced to either end.
    const Case cases[] = {
        {0, SelectionCombination::reveal, 255, 0},
        {255, SelectionCombination::hide, 0, 255},
        {255, SelectionCombination::intersect, 255, 0},
        {100, SelectionCombination::reveal, 255, 100},
    };
    for (const Case& c : cases) {
        f.change("p", [&](ImageEditorLayer& l) { l.setMask(test::coverageImage(4, 4, c.mask)); });
        const RasterMaskPlan plan = layerMasksCombinedWithSelection(f.vm, selection, c.combination);
        ASSERT_EQ(plan.size(), 1u);
        const auto bytes = test::alphaOf(plan[0].second);
        EXPECT_EQ(bytes[0], c.inside) << c.mask;
        EXPECT_EQ(bytes[3], c.outside) << c.mask;
    }
    // A masked layer is never planned a new mask, an unmasked one never a combination.
    EXPECT_TRUE(layerMasksFromSelection(f.vm, selection, false).empty());
    f.change("p", [](ImageEditorLayer& l) { l.setMask(std::nullopt); });
    EXPECT_TRUE(layerMasksCombinedWithSelection(f.vm, selection, SelectionCombination::reveal).empty());
    // The last argument asks for the selection to be hidden, so the new mask is 0 in the selected
    // columns and 255 elsewhere.
    const RasterMaskPlan hidden = layerMasksFromSelection(f.vm, selection, true);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(test::alphaOf(hidden[0].second)[0], 0);
    EXPECT_EQ(test::alphaOf(hidden[0].second)[3], 255);
    // Nothing of the canvas selected: no plan at all.
    EXPECT_TRUE(layerMasksFromSelection(f.vm, rectSelection(10, 10, 2, 2), false).empty());
}

TEST(MaskPlans, CombinationKeepsTheMasksGridRefinedToCoverTheLayer)
{
    MasksFixture f(QSizeF(200, 50));
    f.add("p", QSizeF(200, 50));
    f.select({"p"}, "p");
    // The mask has half the layer's columns but twice its rows. One factor serves both axes, so
    // the rows double along with the columns even though they already suffice.
    f.change("p", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(100, 100, 255)); });
    const RasterMaskPlan plan =
        layerMasksCombinedWithSelection(f.vm, rectSelection(0, 0, 10, 10), SelectionCombination::intersect);
    ASSERT_EQ(plan.size(), 1u);
    // The 100 x 100 grid doubled reaches the layer's 200 columns.
    EXPECT_EQ(plan[0].second.bitmap.size(), QSize(200, 200));
}

TEST(MaskPlans, RasterCopyLeavesOutMatchingTargetsAndFailsAsAWhole)
{
    MasksFixture f;
    f.add("src");
    f.add("same");
    // The image is 4 x 2 in a square frame, so the copied mask has to be resampled to the target's
    // own grid.
    f.add("other", QSizeF(4, 2), QRectF(0, 0, 8, 8));
    f.select({"src", "same", "other"}, "src");
    const PlatformImage mask = test::coverageImage(8, 8, 200);
    f.change("src", [&](ImageEditorLayer& l) { l.setMask(mask); });
    f.change("same", [&](ImageEditorLayer& l) { l.setMask(mask); });

    const auto plan = layerMaskCopyPlan(f.vm, f.id("src"));
    // There are three outcomes to tell apart: no plan at all, a plan whose entries are absent
    // because the copy failed, and a plan with an empty list because nothing needs writing.
    ASSERT_TRUE(plan && plan->entries);
    EXPECT_EQ(plan->sourceIndex, f.index("src"));
    // The mask on same already equals the source, so writing it again would change nothing and it
    // is left out.
    ASSERT_EQ(plan->entries->size(), 1u);
    EXPECT_EQ(plan->entries->front().first, f.index("other"));
    EXPECT_EQ(plan->entries->front().second.bitmap.size(), QSize(4, 2));

    // A target without pixels offers no grid to fit the mask to. The entries are then absent
    // altogether, so no partial copy can be carried out.
    f.change("other", [](ImageEditorLayer& l) { l.image = PlatformImage(QSizeF(0, 0), QImage()); });
    const auto failed = layerMaskCopyPlan(f.vm, f.id("src"));
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->entries);
    // An explicit empty target set still finds the source and yields an empty list, whereas an id
    // that belongs to no layer yields no plan.
    EXPECT_FALSE(layerMaskCopyPlan(f.vm, f.id("same"), std::set<QUuid>{})->entries->size());
    EXPECT_FALSE(layerMaskCopyPlan(f.vm, QUuid::createUuid()));
}

TEST(MaskPlans, VectorCopyScalesEveryCoordinateToTheTarget)
{
    MasksFixture f(QSizeF(400, 400));
    // From 100 x 50 to 200 x 200 the factors are 2 across and 4 down. The point (50, 10) becomes
    // (100, 40) and the control (20, 5) becomes (40, 20).
    f.add("src", QSizeF(100, 50));
    f.add("big", QSizeF(200, 200));
    f.select({"src", "big"}, "src");
    ImageEditorShapeContent content = triangle();
    // The anchors repeat the plain points, and the first adds an outgoing control, so the test
    // covers points and handles together.
    content.pathAnchors = {ImageEditorPathAnchor{.point = QPointF(10, 10), .outControl = QPointF(20, 5)},
                           ImageEditorPathAnchor{.point = QPointF(50, 10)},
                           ImageEditorPathAnchor{.point = QPointF(10, 40)}};
    f.change("src", [&](ImageEditorLayer& l) { l.vectorMask = content; });
    const auto plan = vectorMaskCopyPlan(f.vm, f.id("src"));
    ASSERT_TRUE(plan && plan->entries && plan->entries->size() == 1);
    const ImageEditorShapeContent& copied = plan->entries->front().second;
    EXPECT_EQ(copied.pathPoints[1], QPointF(100, 40));
    EXPECT_EQ(copied.pathAnchors[0].outControl, QPointF(40, 20));
    // Copying the result back onto itself changes nothing.
    f.change("big", [&](ImageEditorLayer& l) { l.vectorMask = copied; });
    // The source still scales to exactly what big now holds, so the target counts as matching and
    // the list is empty.
    EXPECT_TRUE(vectorMaskCopyPlan(f.vm, f.id("src"))->entries->empty());
}

TEST(MaskPlans, ApplyTargetsOfVectorMasks)
{
    MasksFixture f;
    f.add("drawable");
    f.add("disabled");
    f.add("open");
    f.group("G", {});
    f.select({"drawable", "disabled", "open", "G"}, "drawable");
    ImageEditorShapeContent open = triangle();
    open.isPathClosed = false;
    for (const char* name : {"drawable", "G"})
        f.change(name, [](ImageEditorLayer& l) { l.vectorMask = triangle(); });
    f.change("disabled", [&](ImageEditorLayer& l) {
        l.vectorMask = open;
        l.isVectorMaskEnabled = false;
    });
    f.change("open", [&](ImageEditorLayer& l) { l.vectorMask = open; });
    // An enabled mask needs a closed path, which leaves out open. A disabled mask is accepted even
    // with an open path. The group is left out although its triangle is closed.
    EXPECT_EQ(maskApplyTargetIndices(f.vm, true), (Indices{f.index("drawable"), f.index("disabled")}));
    // Merely having a vector mask is enough for this broader list, so the group and the open path
    // are back in.
    EXPECT_EQ(vectorMaskTargetIndices(f.vm).size(), 4u);
}

TEST(MaskPlans, SelectionFromAMaskKeepsPartialValuesAndRefusesAnEmptyMask)
{
    MasksFixture f(QSizeF(8, 8));
    // The layer covers only the lower right quarter of the canvas, so the mask has to be placed at
    // its frame and not at the origin.
    f.add("p", QSizeF(4, 4), QRectF(4, 4, 4, 4));
    const auto selection = selectionFromLayerMask(f.vm, test::coverageImage(4, 4, 90), f["p"]);
    ASSERT_TRUE(selection && selection->rasterMask);
    EXPECT_EQ(selection->rasterMask->alpha[0], 0);
    // The selection's bytes run row by row over the 8 x 8 canvas, so this index is 63, the last
    // pixel. The value stays at 90 and is not rounded to fully selected.
    EXPECT_EQ(selection->rasterMask->alpha[7 * 8 + 7], 90);
    // The bounds follow the masked area, not the whole canvas.
    EXPECT_EQ(selection->polygonBounds(), QRectF(4, 4, 4, 4));
    EXPECT_FALSE(selectionFromLayerMask(f.vm, test::coverageImage(4, 4, 0), f["p"]));
}

TEST(MaskPlans, RasterizingNeedsAnEnabledClosedPathAndAnEnabledRasterMask)
{
    MasksFixture f(QSizeF(64, 64));
    f.add("p");
    f.change("p", [](ImageEditorLayer& l) { l.vectorMask = triangle(); });
    const std::set<QUuid> ids{f.id("p")};
    const RasterMaskPlan plan = vectorMaskRasterizePlan(f.vm, ids);
    ASSERT_EQ(plan.size(), 1u);
    // Pixel (15, 15) lies near the right-angled corner, well inside the triangle, while (60, 60)
    // is far beyond its slanted side.
    EXPECT_EQ(qAlpha(plan[0].second.bitmap.pixel(15, 15)), 255);
    EXPECT_EQ(qAlpha(plan[0].second.bitmap.pixel(60, 60)), 0);
    // The path is still closed and enabled, so the disabled raster mask alone is what empties the
    // plan.
    f.change("p", [](ImageEditorLayer& l) {
        l.setMask(test::coverageImage(64, 64, 255));
        l.isMaskEnabled = false;
    });
    EXPECT_TRUE(vectorMaskRasterizePlan(f.vm, ids).empty());
}

} // namespace
} // namespace nilt
