/*
 * Runs the operations that set mask density and feather, invert or disable a mask, build one from
 * the selection, clear it, and switch the canvas between editing and previewing it. A test adds
 * layers with their filters, selects an active layer and sometimes further ones, then passes the
 * ID of a filter on the active layer. The operations also reach the other selected layers, so the
 * returned number counts the filters that really changed, not the targets. Status text and history
 * title are read straight after the call they belong to, because the next operation replaces them.
 */
#include "FilterOpsTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "filters/ImageEditorSmartFilterMasks.h"
#include "filters/ImageEditorSmartFilterMaskOverlay.h"
#include "canvas/ImageEditorCanvasDisplayImage.h"

#include <cmath>

namespace nilt::test {
namespace {

using SmartFilterMaskSettings = FilterOpsTest;
using SmartFilterMaskFromSelection = FilterOpsTest;
using SmartFilterMaskModes = FilterOpsTest;

// The mask is a uniform 128, so tests can predict its value at any pixel. Only the density varies
// between callers.
ImageEditorSmartFilter masked(double density = 1)
{
    ImageEditorSmartFilter filter = smartFilter();
    filter.mask = mask(8, 8, 128);
    filter.maskDensity = density;
    return filter;
}

TEST_F(SmartFilterMaskSettings, DensityAndFeatherClampCompareAndCountMaskedLayers)
{
    const ImageEditorSmartFilter A = masked(0.3);
    // The document holds its own state of the filter from here on. The local A stays as it was
    // built and serves for its ID.
    const QUuid a = addLayer({A});
    const QUuid b = addLayer({masked(0.6)});
    select(a, {b});

    // The active layer already holds 0.3 and the other one 0.6, so only the second filter changes
    // and the count is 1.
    EXPECT_EQ(setSmartFilterMaskDensity(model(), A.id, 0.3), 1);
    // Two masked targets choose the several key even when one changed.
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.smartFilterMasksDensity"));
    // Both filters now hold 0.3. The new value is 0.0000004 away, which the comparison treats as
    // equal, so nothing is written and the status says unchanged rather than failed.
    EXPECT_EQ(setSmartFilterMaskDensity(model(), A.id, 0.3000004), 0);
    EXPECT_EQ(status(), text("imageEditor.status.smartFilterMaskUnchanged"));
    // A density below the range is clamped, not refused: -0.2 becomes 0, which differs from 0.3 on
    // both layers, hence 2.
    EXPECT_EQ(setSmartFilterMaskDensity(model(), A.id, -0.2), 2);
    EXPECT_EQ(filters(b).front().maskDensity, 0);

    // NaN has no nearest valid value to clamp to, so the feather call fails as a whole. Compare
    // the next call, where 120 is merely too large and becomes 80.
    EXPECT_EQ(setSmartFilterMaskFeather(model(), A.id, std::nan("")), 0);
    EXPECT_EQ(status(), text("imageEditor.status.operationFailed"));
    EXPECT_EQ(setSmartFilterMaskFeather(model(), A.id, 120), 2);
    EXPECT_EQ(filters(a).front().maskFeather, 80);

    // Only the active layer masked: the single key.
    editFilter(b, 0, [](ImageEditorSmartFilter& f) { f.mask.reset(); });
    // The other layer no longer has a mask and drops out of the targets. The active one goes from
    // 80 to 3, and with a single masked target the title uses the singular key.
    EXPECT_EQ(setSmartFilterMaskFeather(model(), A.id, 3), 1);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.smartFilterMaskFeather"));

    // A stored NaN density reads as 1.
    editFilter(a, 0, [](ImageEditorSmartFilter& f) { f.maskDensity = std::nan(""); });
    EXPECT_EQ(setSmartFilterMaskDensity(model(), A.id, 1), 0);
    EXPECT_EQ(setSmartFilterMaskDensity(model(), A.id, 0.9), 1);
}

TEST_F(SmartFilterMaskSettings, InvertAndEnableToggle)
{
    const ImageEditorSmartFilter A = masked();
    const QUuid a = addLayer({A});
    const QUuid b = addLayer({masked()});
    select(a, {b});
    editFilter(b, 0, [](ImageEditorSmartFilter& f) { f.isMaskInverted = true; });
    // Each filter flips its own flag instead of copying the active one: false becomes true on the
    // first layer while true becomes false on the second, so both count as changed.
    EXPECT_EQ(invertSmartFilterMask(model(), A.id), 2);
    EXPECT_TRUE(filters(a).front().isMaskInverted);
    EXPECT_FALSE(filters(b).front().isMaskInverted);

    editFilter(a, 0, [](ImageEditorSmartFilter& f) { f.isMaskEnabled = false; });
    // The active filter decides the direction. Its mask is off, so the toggle means "on" for all
    // targets, and only the active one differs from that.
    EXPECT_EQ(toggleSmartFilterMaskEnabled(model(), A.id), 1); // b is already on
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.smartFilterMaskEnable"));
    EXPECT_EQ(status(), text("imageEditor.status.smartFilterMaskEnabled"));

    // No mask on the active entry: the toggle fails, density still reaches b.
    editFilter(a, 0, [](ImageEditorSmartFilter& f) { f.mask.reset(); });
    EXPECT_EQ(toggleSmartFilterMaskEnabled(model(), A.id), 0);
    EXPECT_EQ(status(), text("imageEditor.status.operationFailed"));
    EXPECT_EQ(setSmartFilterMaskDensity(model(), A.id, 0.2), 1);

    // A backdrop filter on the active layer: all four fail.
    editFilter(a, 0, [](ImageEditorSmartFilter& f) { f.appliesToBackdrop = true; });
    // The second layer still has a mask that could take these values. The backdrop flag on the
    // active filter stops the operation before it gets there.
    EXPECT_EQ(setSmartFilterMaskDensity(model(), A.id, 0.7), 0);
    EXPECT_EQ(setSmartFilterMaskFeather(model(), A.id, 7), 0);
    EXPECT_EQ(invertSmartFilterMask(model(), A.id), 0);
    EXPECT_EQ(toggleSmartFilterMaskEnabled(model(), A.id), 0);
}

TEST_F(SmartFilterMaskFromSelection, MaskFollowsTheSelectionUnderEachFrame)
{
    const ImageEditorSmartFilter A = smartFilter();
    const QUuid a = addLayer({A});
    const QUuid far = addLayer({smartFilter()});
    // `far` lies outside the selection, half its image scaled up to its frame.
    edit([&](ImageEditorDocument& d) {
        layerIn(d, far).frame = QRectF(4, 4, 4, 4);
        layerIn(d, far).image = ViewModelFixture::image(2, 2);
        d.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 4, 8));
    });
    select(a, {far});
    EXPECT_TRUE(canSetSmartFilterMaskFromSelection(model(), A.id));
    EXPECT_EQ(setSmartFilterMaskFromSelection(model(), A.id), 2);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.smartFilterMasksFromSelection"));

    // The selection covers x from 0 to 4 over the full height, so in the first row of this 8 pixel
    // wide mask index 0 is inside and index 7 is outside.
    const ImageEditorSelectionMask& own = *filters(a).front().mask;
    ASSERT_EQ(own.width, 8);
    EXPECT_EQ(own.alpha.span()[0], 255);
    EXPECT_EQ(own.alpha.span()[7], 0);
    // The mask has the resolution of the layer's image, 2 pixels wide, and not the 4 units of its
    // frame. Each image pixel therefore stands for 2 canvas units when the selection is sampled.
    const ImageEditorSelectionMask& shrunk = *filters(far).front().mask;
    EXPECT_EQ(shrunk.width, 2);
    EXPECT_TRUE(std::ranges::all_of(shrunk.alpha.span(), [](std::uint8_t v) { return v == 0; }));

    // The same selection produces the same bytes, and equal masks do not count as a change.
    EXPECT_EQ(setSmartFilterMaskFromSelection(model(), A.id), 0);
    EXPECT_EQ(status(), text("imageEditor.status.smartFilterMaskUnchanged"));

    // One backdrop target fails the whole operation.
    editFilter(far, 0, [](ImageEditorSmartFilter& f) {
        f.appliesToBackdrop = true;
        f.mask.reset();
    });
    // A smaller selection would give the active layer a different mask. Without this step a result
    // of 0 could also mean that nothing had changed.
    edit([&](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 2, 2)); });
    const ImageEditorDocument before = doc();
    EXPECT_EQ(setSmartFilterMaskFromSelection(model(), A.id), 0);
    EXPECT_EQ(status(), text("imageEditor.status.operationFailed"));
    // The operation is all or nothing: the active layer, which could have taken the new mask, must
    // keep its old one.
    EXPECT_EQ(doc().layers, before.layers);

    edit([&](ImageEditorDocument& d) { d.selection.reset(); });
    EXPECT_FALSE(canSetSmartFilterMaskFromSelection(model(), A.id));
}

TEST_F(SmartFilterMaskFromSelection, ClearResetsEveryMaskFieldAndEndsEditing)
{
    // The mask fields get values other than their defaults so that a field left out of the reset
    // shows up. The sampling scale is not a mask field and has to survive the clear.
    ImageEditorSmartFilter A = masked(0.4);
    A.isMaskEnabled = false;
    A.isMaskInverted = true;
    A.maskFeather = 9;
    A.pixelSamplingScale = 2;
    const QUuid a = addLayer({A});
    select(a);
    model().readouts.editingSmartFilterMaskID = A.id;
    EXPECT_TRUE(hasSmartFilterMask(model(), A.id));
    EXPECT_EQ(clearSmartFilterMask(model(), A.id), 1);
    const ImageEditorSmartFilter& cleared = filters(a).front();
    EXPECT_FALSE(cleared.mask);
    EXPECT_TRUE(cleared.isMaskEnabled);
    EXPECT_EQ(cleared.maskDensity, 1);
    EXPECT_EQ(cleared.maskFeather, 0);
    EXPECT_FALSE(cleared.isMaskInverted);
    EXPECT_EQ(cleared.pixelSamplingScale, 2.0);
    EXPECT_EQ(model().readouts.editingSmartFilterMaskID.get(), std::nullopt);
    EXPECT_EQ(model().undoStack.size() > 0, true);
    // Clearing a filter that has no mask counts as unchanged, not as a failure.
    EXPECT_EQ(clearSmartFilterMask(model(), A.id), 0);
    EXPECT_EQ(status(), text("imageEditor.status.smartFilterMaskUnchanged"));
}

TEST_F(SmartFilterMaskModes, ThumbnailClicksSwitchBetweenEditingAndPreview)
{
    const ImageEditorSmartFilter A = masked();
    const ImageEditorSmartFilter plain = smartFilter();
    const QUuid a = addLayer({A, plain});
    select(a);
    // Start from a tool other than the brush, otherwise the switch to the brush on entering mask
    // editing would go unnoticed.
    model().tool.selectedTool = ImageEditorTool::move;

    handleSmartFilterMaskThumbnailClick(model(), A.id, Qt::NoModifier);
    EXPECT_TRUE(isEditingSmartFilterMask(model(), A.id));
    EXPECT_EQ(model().tool.selectedTool.get(), ImageEditorTool::brush);
    EXPECT_EQ(status(), text("imageEditor.status.editingSmartFilterMask"));
    EXPECT_TRUE(smartFilterMaskOverlayImage(model()).has_value());

    // Editing and previewing exclude each other, so entering the preview must also end the editing
    // begun by the click before.
    handleSmartFilterMaskThumbnailClick(model(), A.id, Qt::AltModifier);
    EXPECT_TRUE(isPreviewingSmartFilterMask(model(), A.id));
    EXPECT_FALSE(isEditingSmartFilterMask(model(), A.id));
    // The canvas shows the mask alone: opaque gray of the stored value.
    const QImage shown = canvasDisplayImage(model()).bitmap;
    EXPECT_EQ(QColor(shown.pixel(3, 3)), QColor(128, 128, 128));

    // Shift wins over Alt when both are held: the click switches the mask off and leaves the
    // preview running instead of toggling it.
    handleSmartFilterMaskThumbnailClick(model(), A.id, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_FALSE(filters(a).front().isMaskEnabled);
    EXPECT_TRUE(isPreviewingSmartFilterMask(model(), A.id));

    // A plain click during a preview goes to editing rather than back to the layer, and it takes a
    // second plain click to leave the mask. The mask being switched off at this point does not
    // prevent editing.
    handleSmartFilterMaskThumbnailClick(model(), A.id, Qt::NoModifier);
    EXPECT_FALSE(isPreviewingSmartFilterMask(model(), A.id));
    EXPECT_TRUE(isEditingSmartFilterMask(model(), A.id));
    handleSmartFilterMaskThumbnailClick(model(), A.id, Qt::NoModifier);
    EXPECT_FALSE(isEditingSmartFilterMask(model(), A.id));
    EXPECT_EQ(status(), text("imageEditor.status.editingLayer"));

    // No mask: both modes fail and leave the canvas alone.
    EXPECT_FALSE(toggleSmartFilterMaskPreview(model(), plain.id));
    toggleSmartFilterMaskEditing(model(), plain.id);
    EXPECT_EQ(status(), text("imageEditor.status.operationFailed"));
    EXPECT_EQ(model().readouts.editingSmartFilterMaskID.get(), std::nullopt);

    // Undoing the mask's creation ends its preview through the observer.
    ASSERT_TRUE(toggleSmartFilterMaskPreview(model(), A.id));
    model().recordUndoStep();
    // The mask is taken away by a plain document edit, with no call to any mask operation, so the
    // preview can end only by reacting to the document change.
    editFilter(a, 0, [](ImageEditorSmartFilter& f) { f.mask.reset(); });
    EXPECT_EQ(model().readouts.previewedSmartFilterMaskID.get(), std::nullopt);
    // Ending a preview never fails, even for a filter that is gone.
    model().readouts.previewedSmartFilterMaskID = A.id;
    EXPECT_TRUE(toggleSmartFilterMaskPreview(model(), A.id));
}

TEST_F(SmartFilterMaskModes, EditingRefusesLockedLayersAndBackdropFilters)
{
    ImageEditorSmartFilter backdrop = masked();
    backdrop.appliesToBackdrop = true;
    const ImageEditorSmartFilter A = masked();
    const QUuid a = addLayer({A, backdrop});
    select(a);
    // This filter does have a mask, so the refusal comes from the backdrop flag alone.
    toggleSmartFilterMaskEditing(model(), backdrop.id);
    EXPECT_EQ(status(), text("imageEditor.status.operationFailed"));
    model().readouts.previewedSmartFilterMaskID = std::nullopt;
    // A pixel lock on the layer is enough to refuse painting into the mask, and it reports a
    // status of its own instead of the general failure.
    edit([&](ImageEditorDocument& d) { layerIn(d, a).locksPixels = true; });
    toggleSmartFilterMaskEditing(model(), A.id);
    EXPECT_EQ(model().readouts.editingSmartFilterMaskID.get(), std::nullopt);
    EXPECT_EQ(status(), text("imageEditor.status.smartFilterLayerLocked"));
}

} // namespace
} // namespace nilt::test
