// The layer-mask operations as undo steps: what they write, what they
// refuse, and the keys they choose.
#include "MasksFixture.h"

#include "platform/L10n.h"
#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "layers/masks/ImageEditorMaskAvailability.h"
#include "layers/masks/ImageEditorMaskContextActions.h"
#include "canvas/ImageEditorMaskPreviews.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace LayerMaskOps = ImageEditorLayerMaskOperations;
using test::MasksFixture;
using Combination = ImageEditorMaskEditPlans::SelectionCombination;

QString layerMaskOperationsStatus(const ImageEditorViewModel& vm) { return vm.workspace.statusText.get(); }
QString layerMaskOperationsText(const char* key) { return L10n::string(QString::fromLatin1(key)); }

TEST(LayerMaskOperations, HidingTheSelectionMasksOnlyUnmaskedTargetsAsOneStep)
{
    MasksFixture f(QSizeF(4, 4));
    f.add("plain");
    f.add("masked");
    f.select({"plain", "masked"}, "plain");
    // This layer is selected too, but its existing mask takes it out of the targets, which leaves
    // one layer to change.
    f.change("masked", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(4, 4, 255)); });
    f.edit([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 2, 4)); });
    // Taken after the whole setup, so the comparison after the undo covers the mask command alone.
    const ImageEditorDocument before = f.vm.document.get();

    LayerMaskOps::addLayerMasksHidingSelection(f.vm);
    ASSERT_TRUE(f["plain"].mask);
    const auto bytes = test::alphaOf(*f["plain"].mask);
    // The bytes run row by row, and the selection covers columns 0 and 1 of 4. Index 0 is
    // therefore a hidden pixel and index 3, the last of the first row, stays revealed.
    EXPECT_EQ(bytes[0], 0); // inside the selection
    EXPECT_EQ(bytes[3], 255); // outside
    EXPECT_TRUE(f.vm.readouts.isEditingLayerMask.get());
    EXPECT_EQ(layerMaskOperationsStatus(f.vm),
              layerMaskOperationsText("imageEditor.status.layerMaskHideSelection")); // one target: the single keys
    f.vm.undo();
    EXPECT_EQ(f.vm.document.get().layers, before.layers);

    // The only selected layer already masked: nothing to plan.
    f.select({"masked"}, "masked");
    const std::size_t undoDepth = f.vm.undoStack.size();
    LayerMaskOps::addLayerMasksFromSelection(f.vm);
    // The selection commands report a plain failure when the targets are masked already, while
    // hide all has its own message for that case.
    EXPECT_EQ(layerMaskOperationsStatus(f.vm), layerMaskOperationsText("imageEditor.status.operationFailed"));
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth);
}

// Walks through three refusals, each with its own message: the target is locked, the target is
// masked already, and no layer is selected or active. The successful add in the middle provides
// the mask that the second refusal needs.
TEST(LayerMaskOperations, HideAllRefusesWhenEveryTargetIsLockedOrMasked)
{
    MasksFixture f;
    f.add("locked");
    f.change("locked", [](ImageEditorLayer& l) { l.isLocked = true; });
    f.select({"locked"}, "locked");
    LayerMaskOps::addHideAllLayerMasks(f.vm);
    EXPECT_EQ(layerMaskOperationsStatus(f.vm), layerMaskOperationsText("imageEditor.status.layerMaskTargetsLocked"));
    f.add("free");
    f.select({"free"}, "free");
    LayerMaskOps::addHideAllLayerMasks(f.vm);
    ASSERT_TRUE(f["free"].mask);
    // A mask that hides everything has alpha 0 in each of its 8 x 8 = 64 pixels.
    EXPECT_EQ(test::alphaOf(*f["free"].mask), std::vector<uint8_t>(64, 0));
    LayerMaskOps::addHideAllLayerMasks(f.vm);
    EXPECT_EQ(layerMaskOperationsStatus(f.vm), layerMaskOperationsText("imageEditor.status.layerMaskAlreadyThere"));
    // Both the selected set and the active layer must go. With an active layer left, the command
    // could still fall back to it as its target.
    f.edit([](ImageEditorDocument& d) {
        d.selectedLayerIDs.clear();
        d.selectedLayerID.reset();
    });
    LayerMaskOps::addHideAllLayerMasks(f.vm);
    EXPECT_EQ(layerMaskOperationsStatus(f.vm), layerMaskOperationsText("imageEditor.status.layerMaskNeedsLayer"));
}

TEST(LayerMaskOperations, InvertingTwiceRestoresAndALayerWithoutABitmapIsNeverRecorded)
{
    MasksFixture f(QSizeF(2, 2));
    f.add("a");
    f.select({"a"}, "a");
    f.change("a", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(2, 2, 40)); });
    LayerMaskOps::invertLayerMasks(f.vm);
    // Inverting takes each alpha from 255: 255 - 40 = 215, and the second time 255 - 215 = 40.
    // Full 8-bit values come back exactly, so two inversions lose nothing.
    EXPECT_EQ(test::alphaOf(*f["a"].mask), std::vector<uint8_t>(4, 215));
    LayerMaskOps::invertLayerMasks(f.vm);
    EXPECT_EQ(test::alphaOf(*f["a"].mask), std::vector<uint8_t>(4, 40));

    // A mask that is only a size cannot be inverted: no step, no report
    // of an inverted layer.
    f.change("a", [](ImageEditorLayer& l) { l.setMask(PlatformImage(QSizeF(2, 2), QImage())); });
    const std::size_t undoDepth = f.vm.undoStack.size();
    LayerMaskOps::invertLayerMasks(f.vm);
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth);
    EXPECT_EQ(layerMaskOperationsStatus(f.vm), layerMaskOperationsText("imageEditor.status.operationFailed"));
}

TEST(LayerMaskOperations, LinkToggleCountsChangedLayersAndCoversVectorMasks)
{
    MasksFixture f;
    f.add("raster");
    f.add("vector");
    f.select({"raster", "vector"}, "raster");
    f.change("raster", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(8, 8, 255)); });
    f.change("vector", [](ImageEditorLayer& l) {
        // An empty shape is enough for the layer to count as having a vector mask. It has no
        // raster mask, so the link commands must look at both kinds.
        l.vectorMask = ImageEditorShapeContent{};
        l.isMaskLinked = false;
    });
    LayerMaskOps::toggleLayerMasksLinked(f.vm); // mixed: all unlink first
    EXPECT_FALSE(f["raster"].isMaskLinked);
    // The vector layer was unlinked from the start, so only the raster layer changed and the count
    // is 1, not the 2 layers selected.
    EXPECT_EQ(layerMaskOperationsStatus(f.vm),
              L10n::format(QStringLiteral("imageEditor.status.layerMaskUnlinkedSelected"), 1));
    // The single toggle looks at this layer alone, so it links the vector mask again while the
    // raster layer stays unlinked.
    EXPECT_TRUE(LayerMaskOps::toggleLayerMaskLinked(f.vm, f.id("vector")));
    EXPECT_TRUE(f["vector"].isMaskLinked);
}

TEST(LayerMaskOperations, SingleTogglesRefuseLayersInLockedGroups)
{
    MasksFixture f;
    f.add("inner");
    f.group("G", {"inner"});
    // The mask is on the inner layer and the lock goes on its group, so a check of the layer's own
    // flag would miss it.
    f.change("inner", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(8, 8, 255)); });
    f.change("G", [](ImageEditorLayer& l) { l.isLocked = true; });
    EXPECT_FALSE(LayerMaskOps::toggleLayerMaskEnabled(f.vm, f.id("inner")));
    EXPECT_EQ(layerMaskOperationsStatus(f.vm), layerMaskOperationsText("imageEditor.status.layerMaskLocked"));
    f.change("G", [](ImageEditorLayer& l) { l.isLocked = false; });
    EXPECT_TRUE(LayerMaskOps::toggleLayerMaskEnabled(f.vm, f.id("inner")));
    EXPECT_FALSE(f["inner"].isMaskEnabled);
    EXPECT_EQ(layerMaskOperationsStatus(f.vm), layerMaskOperationsText("imageEditor.status.layerMaskDisabled"));
}

TEST(LayerMaskOperations, RevealingOnACoarserMaskRefinesItAndScalesTheFeather)
{
    MasksFixture f(QSizeF(200, 200));
    f.add("p", QSizeF(200, 200));
    f.select({"p"}, "p");
    // One mask sample covers 2 x 2 layer pixels here, and alpha 0 hides the whole layer, so the
    // reveal below has something to change.
    f.change("p", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(100, 100, 0)); });
    f.edit([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 100, 100)); });
    LayerMaskOps::changeLayerMasksBySelection(f.vm, Combination::reveal);
    ASSERT_TRUE(f["p"].mask);
    EXPECT_EQ(f["p"].mask->bitmap.size(), QSize(200, 200));
    // The mask went from 100 to 200 samples a side, so the stored factor is 200 / 100 = 2. The
    // feather needs it because the same number of samples now spans half the distance on the
    // layer.
    EXPECT_EQ(f["p"].maskFeatherSamplingScale, 2.0);
    // Revealing it again changes nothing: no step.
    const std::size_t undoDepth = f.vm.undoStack.size();
    // The selected quarter is revealed already, so the result equals the current mask. The command
    // compares before it records and reports that the mask is unchanged.
    LayerMaskOps::changeLayerMasksBySelection(f.vm, Combination::reveal);
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth);
    EXPECT_EQ(layerMaskOperationsStatus(f.vm),
              layerMaskOperationsText("imageEditor.status.layerMaskSelectionUnchanged"));
}

TEST(LayerMaskOperations, CopyToSelectedTakesTheSourceSettingsAndReportsUnchanged)
{
    MasksFixture f;
    f.add("src");
    f.add("dst");
    f.select({"src", "dst"}, "src");
    // The density differs from the default of 1, so finding 0.5 on the destination shows that the
    // settings travel with the bitmap.
    f.change("src", [](ImageEditorLayer& l) {
        l.setMask(test::coverageImage(8, 8, 100));
        l.maskDensity = 0.5;
    });
    LayerMaskOps::copyLayerMaskToSelectedLayers(f.vm);
    ASSERT_TRUE(f["dst"].mask);
    EXPECT_EQ(f["dst"].maskDensity, 0.5);
    // Copying leaves the editor on the layer's content, while the commands that add a mask switch
    // to editing it.
    EXPECT_FALSE(f.vm.readouts.isEditingLayerMask.get());
    const std::size_t undoDepth = f.vm.undoStack.size();
    // The destination now equals the source in mask and settings, so a second copy has nothing to
    // write and leaves no undo step.
    LayerMaskOps::copyLayerMaskToSelectedLayers(f.vm);
    EXPECT_EQ(layerMaskOperationsStatus(f.vm), layerMaskOperationsText("imageEditor.status.layerMaskCopyUnchanged"));
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth);
}

TEST(LayerMaskOperations, LoadingTargetMasksUnitesThoseThatRevealSomething)
{
    MasksFixture f(QSizeF(4, 1));
    // Each layer is one pixel in a canvas row of four, placed by the first letter of its name:
    // left at x = 0, right at x = 3 and none at x = 1.
    for (const char* name : {"left", "right", "none"})
        f.add(name, QSizeF(1, 1), QRectF(name[0] == 'l' ? 0 : name[0] == 'r' ? 3 : 1, 0, 1, 1));
    f.select({"left", "right", "none"}, "left");
    f.change("left", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(1, 1, 255)); });
    f.change("right", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(1, 1, 255)); });
    f.change("none", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(1, 1, 0)); });
    EXPECT_TRUE(ImageEditorMaskAvailability::canLoadSelectedLayerMasksAsSelection(f.vm));
    ASSERT_TRUE(ImageEditorMaskAvailability::loadSelectedLayerMasksAsSelection(f.vm));
    const std::optional<ImageEditorSelection>& selection = f.vm.document.get().selection;
    ASSERT_TRUE(selection && selection->rasterMask);
    // The masks at x = 0 and x = 3 are joined. The layer at x = 1 has a mask that hides
    // everything, so it adds no coverage and is left out of the count of 2 below.
    EXPECT_EQ(selection->rasterMask->alpha.toVector(), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(layerMaskOperationsStatus(f.vm),
              L10n::format(QStringLiteral("imageEditor.status.layerMaskSelectionSelected"), 2));

    // Subtracting with no selection is refused by the selection itself.
    f.edit([](ImageEditorDocument& d) { d.selection.reset(); });
    // There is nothing to subtract from once the selection is cleared, so the load returns false
    // and records nothing.
    f.vm.selectionSettings.selectionMode = ImageEditorSelectionMode::subtract;
    const std::size_t undoDepth = f.vm.undoStack.size();
    EXPECT_FALSE(ImageEditorMaskAvailability::loadSelectedLayerMasksAsSelection(f.vm));
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth);
}

TEST(MaskContextActions, TestsAskTheContextLayersAndPerformSelectsTheClickedLayer)
{
    MasksFixture f;
    f.add("a");
    f.add("b");
    f.add("c");
    f.select({"a", "b"}, "a");
    f.change("c", [](ImageEditorLayer& l) {
        l.setMask(test::coverageImage(8, 8, 255));
        l.isLocked = true;
    });
    using A = ImageEditorLayerMaskContextAction;
    // c alone is the context when it is clicked outside the selection.
    EXPECT_TRUE(canPerformLayerMaskContextAction(f.vm, f.id("c"), A::edit));
    // The lock on c stops actions that would write its mask. Editing was allowed just above
    // because it only changes the editor's mode.
    EXPECT_FALSE(canPerformLayerMaskContextAction(f.vm, f.id("c"), A::invert));
    EXPECT_FALSE(canPerformLayerMaskContextAction(f.vm, f.id("c"), A::hideAll));
    // b belongs to the selection, so the clicked row stands for both a and b. Neither is locked or
    // masked, and the action then masks the two together.
    EXPECT_TRUE(canPerformLayerMaskContextAction(f.vm, f.id("b"), A::hideAll));
    ASSERT_TRUE(performLayerMaskContextAction(f.vm, f.id("b"), A::hideAll));
    EXPECT_TRUE(f["a"].mask && f["b"].mask);
    EXPECT_EQ(layerMaskOperationsStatus(f.vm),
              L10n::format(QStringLiteral("imageEditor.status.layerMaskHideAllSelected"), 2));
    // With no selection the load by intersect is off, by replace on.
    f.change("c", [](ImageEditorLayer& l) { l.isLocked = false; });
    // Intersecting needs an existing selection and none has been made, while replacing can start
    // from nothing. The lock on c is lifted first so that the mode alone decides.
    f.vm.selectionSettings.selectionMode = ImageEditorSelectionMode::intersect;
    EXPECT_FALSE(canPerformLayerMaskContextAction(f.vm, f.id("c"), A::loadSelection));
    f.vm.selectionSettings.selectionMode = ImageEditorSelectionMode::replace;
    EXPECT_TRUE(canPerformLayerMaskContextAction(f.vm, f.id("c"), A::loadSelection));
    ASSERT_TRUE(performLayerMaskContextAction(f.vm, f.id("c"), A::loadSelection));
    EXPECT_TRUE(f.vm.document.get().selection);
    // c was outside the selection, so performing the action also made it the active layer.
    EXPECT_EQ(f.vm.document.get().selectedLayerID, f.id("c"));
}

TEST(MaskPreviews, SoloShowsTheMaskInTheFrameAndTogglesBack)
{
    MasksFixture f(QSizeF(4, 2));
    f.add("half", QSizeF(2, 2), QRectF(0, 0, 2, 2));
    f.change("half", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(2, 2, 255)); });
    ASSERT_TRUE(ImageEditorMaskPreviews::toggleLayerMaskSoloPreview(f.vm, f.id("half")));
    // Showing a mask alone also switches to editing it.
    EXPECT_TRUE(f.vm.readouts.isEditingLayerMask.get());
    const auto solo = ImageEditorMaskPreviews::channelDisplayImage(f.vm);
    ASSERT_TRUE(solo);
    // The layer fills only the left 2 x 2 half of the 4 x 2 canvas. Its fully opaque mask shows
    // white at (0, 0), and (3, 1) is black because no mask reaches there.
    EXPECT_EQ(solo->bitmap.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(solo->bitmap.pixel(3, 1), qRgb(0, 0, 0)); // outside the frame
    // Rubylith for the same layer switches modes; the display is the composite.
    ASSERT_TRUE(ImageEditorMaskPreviews::toggleLayerMaskRubylith(f.vm, f.id("half")));
    EXPECT_EQ(f.vm.readouts.previewedLayerMaskMode.get(), ImageEditorLayerMaskPreviewMode::rubylith);
    // Only the solo mode supplies an image of its own. An empty result here tells the caller to
    // keep the normal picture.
    EXPECT_FALSE(ImageEditorMaskPreviews::channelDisplayImage(f.vm));
    ASSERT_TRUE(ImageEditorMaskPreviews::toggleLayerMaskRubylith(f.vm, f.id("half")));
    EXPECT_FALSE(f.vm.readouts.previewedLayerMaskMode.get());
    f.add("bare");
    // A layer without a mask has nothing to preview, so the toggle is refused.
    EXPECT_FALSE(ImageEditorMaskPreviews::toggleLayerMaskSoloPreview(f.vm, f.id("bare")));
}

} // namespace
} // namespace nilt
