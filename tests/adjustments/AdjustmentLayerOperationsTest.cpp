// New and updated adjustment layers from the adjustment controls.
#include "AdjustOpsSupport.h"
#include "support/DocumentWrites.h"

#include "adjustments/ImageEditorAdjustmentLayerOperations.h"
#include "platform/EnumNames.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

using test::AdjustOpsDocument;
using test::text;

// The expected layer name is put together from the localised format and the kind's own title, so
// the name checks hold in whatever language the texts are loaded.
QString adjustmentName(ImageEditorAdjustment kind)
{
    return L10n::format(QStringLiteral("imageEditor.layer.adjustmentName"), title(kind));
}

// The new layer's index is the active index plus one, or the end of the list when no layer is
// active. With layer 1 active, the new layer lands at 2 and the former layer 2 moves up to 3.
TEST(NewAdjustmentLayer, GoesDirectlyAboveTheActiveLayerOrOnTop)
{
    struct Case {
        const char* name;
        std::optional<std::size_t> active; // index of the active layer, none: no selection
        std::size_t expected;
    };
    // Layers: background 0, pixel layers 1 and 2.
    for (const Case& c :
         {Case{"no selection", std::nullopt, 3}, Case{"bottom", 0, 1}, Case{"middle", 1, 2}, Case{"top", 2, 3}}) {
        SCOPED_TRACE(c.name);
        AdjustOpsDocument d;
        d.addPixelLayer(Qt::red);
        d.addPixelLayer(Qt::blue);
        d.fixture.editDocument([&](ImageEditorDocument& doc) {
            // Both pixel layers start out selected, so finding only the new layer selected
            // afterwards shows that the selection is replaced, not extended.
            doc.selectedLayerIDs = {doc.layers[1].id, doc.layers[2].id};
            // The active layer and the selected set are separate fields. The case without a
            // selection has to empty both, and the other cases then set just the active one.
            doc.selectedLayerID.reset();
            if (c.active)
                doc.selectedLayerID = doc.layers[*c.active].id;
            else
                doc.selectedLayerIDs.clear();
        });
        // Mask editing is switched on beforehand so that the check below can see the operation
        // switch it off.
        d.model().readouts.isEditingLayerMask = true;
        const std::size_t undo = d.undoCount();

        newAdjustmentLayer(d.model());

        // The count is asserted because the next line reads an index of up to 3. A failure here
        // ends the whole test, with the remaining cases.
        ASSERT_EQ(d.document().layers.size(), 4u);
        const ImageEditorLayer& added = d.layer(c.expected);
        EXPECT_TRUE(added.isAdjustmentLayer());
        EXPECT_EQ(d.document().selectedLayerID, added.id);
        EXPECT_EQ(d.document().selectedLayerIDs, std::set<QUuid>{added.id});
        EXPECT_FALSE(d.model().readouts.isEditingLayerMask.get());
        // Inserting the layer, selecting it and leaving mask editing together cost a single undo
        // step.
        EXPECT_EQ(d.undoCount(), undo + 1);
        EXPECT_EQ(d.lastHistoryTitle(), text("imageEditor.history.layerAdjustmentNew"));
    }
}

// The top pixel layer is made a member of the group, so a new layer that copied the group of its
// neighbour would fail the check for an empty group id.
TEST(NewAdjustmentLayer, TakesKindAmountNameAndNormalisedSettingsOutsideAnyGroup)
{
    AdjustOpsDocument d;
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(4, 4));
    const QUuid groupID = group.id;
    d.addLayer(std::move(group));
    d.addPixelLayer(Qt::red);
    d.fixture.editDocument([&](ImageEditorDocument& doc) { doc.layers.editBack().groupID = groupID; });
    auto& controls = d.model().adjustmentControls;
    controls.selectedAdjustment = ImageEditorAdjustment::levels;
    controls.adjustmentValue = 7; // stored as given: only finiteness is asked
    // A gamma of 9 lies above the accepted range. The layer has to store 4, while the control
    // itself still reads 9 at the end.
    controls.levelsGamma = 9;

    // The layer and its selection land as one document write.
    EXPECT_EQ(test::documentWritesDuring(d.model(), [&] { newAdjustmentLayer(d.model()); }), 1);

    const ImageEditorLayer& added = d.document().layers.back();
    // The lines below dereference the adjustment, so the test must stop here if the new layer has
    // none.
    ASSERT_TRUE(added.adjustment());
    EXPECT_EQ(added.adjustment()->adjustment, ImageEditorAdjustment::levels);
    EXPECT_EQ(added.adjustment()->amount, 7);
    EXPECT_EQ(added.adjustmentSettings->levelsGamma, 4);
    EXPECT_EQ(added.name, adjustmentName(ImageEditorAdjustment::levels));
    EXPECT_FALSE(added.groupID.has_value());
    EXPECT_EQ(added.frame, QRectF(0, 0, 4, 4));
    EXPECT_EQ(controls.levelsGamma.get(), 9); // controls are not reset
}

// The layer starts as levels with the name "Mine" and amount 0.2, and the controls ask for curves
// at 0.6. Kind, name and amount therefore all have to change, and a name given by hand is replaced
// by the standard one.
TEST(AdjustmentLayerUpdate, RewritesOnlyUnlockedAdjustmentLayersWithKindNameAndSettings)
{
    AdjustOpsDocument d;
    d.addPixelLayer(Qt::red);
    ImageEditorLayer levels =
        ImageEditorLayer::adjustmentLayer(QStringLiteral("Mine"), ImageEditorAdjustment::levels, {}, QSizeF(4, 4), 0.2);
    d.addLayer(std::move(levels));
    // The pixel layer's image is kept from before the update, to show that layer 1 is passed over
    // while layer 2 is rewritten.
    const PlatformImage pixels = d.layer(1).image;
    auto& controls = d.model().adjustmentControls;
    controls.selectedAdjustment = ImageEditorAdjustment::curves;
    controls.adjustmentValue = 0.6;
    controls.curvesMidtones = 0.5;
    // Counted after the setup, so the differences below come from the updates alone.
    const std::size_t undo = d.undoCount();

    updateAdjustmentLayer(d.model());

    const ImageEditorLayer& updated = d.layer(2);
    EXPECT_EQ(updated.adjustment()->adjustment, ImageEditorAdjustment::curves);
    EXPECT_EQ(updated.adjustment()->amount, 0.6);
    EXPECT_EQ(updated.adjustmentSettings->curvesMidtones, 0.5);
    EXPECT_EQ(updated.name, adjustmentName(ImageEditorAdjustment::curves));
    EXPECT_EQ(d.layer(1).image, pixels);
    EXPECT_EQ(d.undoCount(), undo + 1);
    EXPECT_EQ(d.lastHistoryTitle(), text("imageEditor.history.layerAdjustmentUpdate"));
    // Updating one layer ends with the plain ready text. The status with a count belongs to
    // updates of several layers.
    EXPECT_EQ(d.status(), d.readyText());

    // Nothing differs now: still rewritten, with an entry of its own.
    updateAdjustmentLayer(d.model());
    // The first update brought the count to undo + 1. Skipping an update that changes nothing
    // would leave it there instead of at undo + 2.
    EXPECT_EQ(d.undoCount(), undo + 2);
}

// Nothing here selects the layers explicitly, so the expected count of 2 relies on addLayer
// leaving both selected. Their kinds differ, yet both are rewritten in one document write under
// one history title.
TEST(AdjustmentLayerUpdate, SeveralLayersAreCountedInTheStatus)
{
    AdjustOpsDocument d;
    d.addLayer(
        ImageEditorLayer::adjustmentLayer(QStringLiteral("A"), ImageEditorAdjustment::levels, {}, QSizeF(4, 4), 0));
    d.addLayer(
        ImageEditorLayer::adjustmentLayer(QStringLiteral("B"), ImageEditorAdjustment::exposure, {}, QSizeF(4, 4), 0));
    EXPECT_EQ(test::documentWritesDuring(d.model(), [&] { updateAdjustmentLayer(d.model()); }), 1);
    EXPECT_EQ(d.lastHistoryTitle(), text("imageEditor.history.layerAdjustmentUpdateSelected"));
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("imageEditor.status.layerAdjustmentUpdatedSelected"), 2));
}

// Each block builds its own document, copies it after the setup and compares the whole of it
// afterwards, so a change to any compared field shows up, not just one to the adjustment.
TEST(AdjustmentLayerOperations, RefusalsLeaveTheDocumentAlone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    {
        SCOPED_TRACE("update: locked through its group");
        AdjustOpsDocument d;
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(4, 4));
        // Only the group carries the lock; the layer's own flag is left alone. The refusal can
        // therefore only come from following the layer's group id to the group.
        group.isLocked = true;
        const QUuid groupID = group.id;
        d.addLayer(std::move(group), false);
        ImageEditorLayer layer =
            ImageEditorLayer::adjustmentLayer(QStringLiteral("A"), ImageEditorAdjustment::levels, {}, QSizeF(4, 4), 0);
        layer.groupID = groupID;
        d.addLayer(std::move(layer));
        const ImageEditorDocument before = d.document();
        updateAdjustmentLayer(d.model());
        EXPECT_EQ(d.status(), text("imageEditor.status.adjustmentLayerLocked"));
        EXPECT_EQ(d.document(), before);
    }
    // Both operations run on the same setup. The adjustment layer in it gives the update a target,
    // so that the amount is what stops it.
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew ? "new: amount not finite" : "update: amount not finite");
        AdjustOpsDocument d;
        d.addLayer(
            ImageEditorLayer::adjustmentLayer(QStringLiteral("A"), ImageEditorAdjustment::levels, {}, QSizeF(4, 4), 0));
        // The value is written straight to the control, past the check in setAdjustmentValue, so
        // each operation has to test the amount itself.
        d.model().adjustmentControls.adjustmentValue = nan;
        const ImageEditorDocument before = d.document();
        // The undo stack belongs to the view model, not the document, so comparing documents would
        // miss a stray undo step.
        const std::size_t undo = d.undoCount();
        isNew ? newAdjustmentLayer(d.model()) : updateAdjustmentLayer(d.model());
        EXPECT_EQ(d.status(), text("imageEditor.status.valueNotFinite"));
        EXPECT_EQ(d.document(), before);
        EXPECT_EQ(d.undoCount(), undo);
    }
}

} // namespace
} // namespace nilt
