/*
 * Runs the smart filter operations straight on a view model, with no widgets: add, load, update,
 * discard and toggle. The panel values in filterControls are the input for adding and updating;
 * the operation copies them into the filter lists of the selected layers and reports back through
 * a count of changed layers, the status text and the history title. The loaded filter id ties the
 * panel to one stored entry, so the tests of pending changes load first and then change a panel
 * value. The three suite names are aliases of one fixture.
 */
#include "FilterOpsTestSupport.h"

#include "filters/ImageEditorFilterSelection.h"
#include "filters/ImageEditorSmartFilterEditing.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"

#include <cmath>
#include <limits>

namespace nilt::test {
namespace {

using SmartFilterAdd = FilterOpsTest;
using SmartFilterUpdate = FilterOpsTest;
using SmartFilterToggle = FilterOpsTest;

TEST_F(SmartFilterAdd, SkipsLayersThatCannotTakeAFilterAndCountsOnlyThoseThatDo)
{
    const QUuid a = addLayer();
    const QUuid b = addLayer();
    const QUuid locked = addLayer();
    edit([&](ImageEditorDocument& d) { layerIn(d, locked).locksPixels = true; });
    const QUuid group = addLayer();
    edit([&](ImageEditorDocument& d) { layerIn(d, group).kind = ImageEditorLayerKind::Group{}; });

    // The group is the whole selection, so no layer can take the filter: the count is 0 and no
    // undo step may appear.
    select(group);
    const std::size_t undoDepth = model().undoStack.size();
    EXPECT_EQ(addSmartFilter(model()), 0);
    EXPECT_EQ(status(), text("imageEditor.status.smartFilterNotCarried"));
    EXPECT_EQ(model().undoStack.size(), undoDepth);

    select(a, {group});
    model().filterControls.filterIntensity = 1.4;
    // Out of range input is treated in two ways. Strength 1.4 is stored as given and reads as 1
    // through clampedIntensity(), while opacity 1.7 is stored as 1. The pass through mode becomes
    // normal.
    EXPECT_EQ(addSmartFilter(model(), ImageEditorBlendMode::passThrough, 1.7), 1);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.layerSmartFilterAdd"));
    // A copy: the next edit publishes a new document and frees this one.
    const ImageEditorSmartFilter added = filters(a).back();
    EXPECT_EQ(added.intensity, 1.4);
    EXPECT_EQ(added.clampedIntensity(), 1);
    EXPECT_EQ(added.opacity, 1);
    EXPECT_EQ(added.blendMode, ImageEditorBlendMode::normal);
    EXPECT_EQ(model().filterControls.loadedSmartFilterID.get(), added.id);

    // The active layer is locked: the others get the filter, the loaded id stays.
    select(locked, {a, b});
    // The locked layer is skipped, leaving a and b: the count is 2 and the title for several
    // layers is used. Loading follows the active layer, which got nothing, so the loaded id from
    // the first add remains.
    EXPECT_EQ(addSmartFilter(model()), 2);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.layerSmartFilterAddSelected"));
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.layerSmartFilterAddedSelected"), 2));
    EXPECT_TRUE(filters(locked).empty());
    EXPECT_EQ(filters(a).size(), 2u);
    EXPECT_NE(filters(a).back().id, filters(b).back().id);
    EXPECT_EQ(model().filterControls.loadedSmartFilterID.get(), added.id);

    // Both layers were written in one step, so a single undo takes the second filter from a and
    // the only one from b.
    model().undo();
    EXPECT_EQ(filters(a).size(), 1u);
    EXPECT_TRUE(filters(b).empty());
}

// A NaN or infinite strength would be saved as a number the project
// encoder refuses, so every operation that stores one turns it away.
TEST_F(SmartFilterAdd, NonFiniteStrengthIsRefusedNeverStored)
{
    const QUuid a = addLayer({smartFilter()});
    select(a);
    const ImageEditorDocument before = doc();
    // The three operations must refuse before touching a layer. The layer list is compared as a
    // whole with a copy taken before the loop, so a partial write would show as well.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        model().filterControls.filterIntensity = bad;
        EXPECT_EQ(addSmartFilter(model()), 0);
        EXPECT_EQ(updateLastSmartFilters(model()), 0);
        EXPECT_EQ(updateSmartFilter(model(), filters(a).front().id), 0);
        EXPECT_EQ(status(), text("imageEditor.status.valueNotFinite"));
        EXPECT_EQ(doc().layers, before.layers);
    }
}

TEST_F(SmartFilterAdd, StaysEditableAfterSavingAndReopeningTheProject)
{
    const QUuid a = addLayer();
    select(a);
    selectFilter(model(), ImageEditorFilter::gaussianBlur);
    model().filterControls.filterGaussianBlurRadius = 12.5;
    model().filterControls.filterIntensity = 0.75;
    ASSERT_EQ(addSmartFilter(model(), ImageEditorBlendMode::multiply, 0.6), 1);
    // The mask is set directly on the stored filter, so the comparison after reopening covers a
    // masked filter along with its settings, blend mode and opacity.
    editFilter(a, 0, [](ImageEditorSmartFilter& f) { f.mask = mask(8, 8, 200); });

    const auto project = makeProjectDocument(doc(), {}, std::nullopt, {}, {}, {}, {}, false);
    ASSERT_TRUE(project.has_value());
    const auto bytes = project->encodedData();
    ASSERT_TRUE(bytes.has_value());
    const auto decoded = ImageEditorProjectDocument::decoded(*bytes);
    ASSERT_TRUE(decoded.has_value()) << decoded.error().toStdString();
    const auto reopened = documentFromProject(*decoded);
    ASSERT_TRUE(reopened.has_value());

    // The layer is found by id, which must therefore survive the round trip. The equality check
    // below asks the same of the whole filter.
    const auto it = std::ranges::find(reopened->layers, a, &ImageEditorLayer::id);
    ASSERT_NE(it, reopened->layers.end());
    ASSERT_EQ(it->smartFilters.size(), 1u);
    EXPECT_EQ(it->smartFilters.front(), filters(a).front());

    // Reopened, it loads into the panel and takes an update.
    auto other = makeViewModel(QSizeF(8, 8));
    other->document = *reopened;
    const QUuid id = it->smartFilters.front().id;
    ASSERT_TRUE(loadSmartFilterSettings(*other, id));
    EXPECT_EQ(other->filterControls.filterGaussianBlurRadius.get(), 12.5);
    other->filterControls.filterGaussianBlurRadius = 3.0;
    EXPECT_EQ(updateSmartFilter(*other, id), 1);
    EXPECT_EQ(other->document.get().selectedLayer()->smartFilters.front().settings.gaussianBlurRadius, 3.0);
}

TEST_F(SmartFilterUpdate, WritesOnlyTheLayersThatDifferAtThePosition)
{
    const QUuid a = addLayer({smartFilter()});
    const QUuid b = addLayer({smartFilter()});
    select(a, {b});
    const QUuid id = filters(a).front().id;
    ASSERT_TRUE(loadSmartFilterSettings(model(), id));
    EXPECT_EQ(status(),
              L10n::format(QStringLiteral("imageEditor.status.filterReady"), title(ImageEditorFilter::gaussianBlur)));

    // Within 0.000001 of the stored strength is no change.
    model().filterControls.filterIntensity = 0.5000005;
    EXPECT_FALSE(smartFilterHasPendingChanges(model(), id));
    EXPECT_EQ(updateSmartFilter(model(), id), 0);
    EXPECT_EQ(status(), text("imageEditor.status.smartFilterUnchanged"));

    model().filterControls.filterIntensity = 0.8;
    EXPECT_TRUE(smartFilterHasPendingChanges(model(), id));
    EXPECT_TRUE(canUpdateSmartFilter(model(), id));
    // The id belongs to a's filter. The entry in b is reached by position, index 0 there as well,
    // so both go from 0.5 to 0.8 and the count is 2.
    EXPECT_EQ(updateSmartFilter(model(), id), 2);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.layerSmartFilterUpdateSelected"));
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.layerSmartFilterUpdatedSelected"), 2));
    EXPECT_EQ(filters(b).front().intensity, 0.8);
    EXPECT_EQ(model().filterControls.loadedSmartFilterID.get(), id);

    // b already matches: only a changes, under the single key.
    model().filterControls.filterIntensity = 0.3;
    // Setting b to the panel's value first leaves a as the one layer that differs, 0.8 against
    // 0.3.
    editFilter(b, 0, [](ImageEditorSmartFilter& f) { f.intensity = 0.3; });
    EXPECT_EQ(updateLoadedSmartFilter(model()), 1);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.layerSmartFilterUpdate"));
}

TEST_F(SmartFilterUpdate, SwitchesOnAndDropsTheBackdropFlagForAnotherFilter)
{
    ImageEditorSmartFilter blur = smartFilter();
    blur.isEnabled = false;
    blur.appliesToBackdrop = true;
    const QUuid a = addLayer({blur});
    select(a);
    ASSERT_TRUE(loadSmartFilterSettings(model(), blur.id));
    EXPECT_EQ(updateLoadedSmartFilter(model()), 0); // unchanged: stays off
    EXPECT_FALSE(filters(a).front().isEnabled);

    model().filterControls.selectedFilter = ImageEditorFilter::motionBlur;
    // A change of kind is a real update: it switches the filter on and clears the backdrop flag.
    // Going back to the blur does not bring the flag back, since the stored value is gone.
    EXPECT_EQ(updateLoadedSmartFilter(model()), 1);
    EXPECT_TRUE(filters(a).front().isEnabled);
    EXPECT_FALSE(filters(a).front().appliesToBackdrop);
    model().filterControls.selectedFilter = ImageEditorFilter::gaussianBlur;
    EXPECT_EQ(updateLoadedSmartFilter(model()), 1);
    EXPECT_FALSE(filters(a).front().appliesToBackdrop);
}

TEST_F(SmartFilterUpdate, LockedActiveLayerAndTheFallBackToLastFilters)
{
    const QUuid locked = addLayer({smartFilter()});
    const QUuid b = addLayer({smartFilter(), smartFilter()});
    edit([&](ImageEditorDocument& d) { layerIn(d, locked).locksPixels = true; });
    select(locked, {b});
    const QUuid id = filters(locked).front().id;
    ASSERT_TRUE(loadSmartFilterSettings(model(), id)); // loading looks at no lock
    model().filterControls.filterIntensity = 0.9;
    // The two calls differ when the active layer is locked. Updating the loaded filter stops there
    // with a status, while updating by id passes over the locked layer and writes the entry at the
    // same position in b.
    EXPECT_EQ(updateLoadedSmartFilter(model()), 0);
    EXPECT_EQ(status(), text("imageEditor.status.smartFilterLayerLocked"));
    EXPECT_EQ(updateSmartFilter(model(), id), 1);
    EXPECT_EQ(filters(b).front().intensity, 0.9);
    EXPECT_EQ(filters(locked).front().intensity, 0.5);

    // Nothing loaded: the last entry of each smart-filtered layer.
    select(b);
    model().filterControls.loadedSmartFilterID = std::nullopt;
    model().filterControls.filterIntensity = 0.2;
    // With no loaded id the update goes to b's last entry, which then becomes the loaded one.
    EXPECT_EQ(updateLoadedSmartFilter(model()), 1);
    EXPECT_EQ(filters(b).back().intensity, 0.2);
    EXPECT_EQ(model().filterControls.loadedSmartFilterID.get(), filters(b).back().id);
}

TEST_F(SmartFilterUpdate, DiscardReloadsTheStoredValuesOnlyWhenSomethingIsPending)
{
    const QUuid a = addLayer({smartFilter(ImageEditorFilter::findEdges, 0.4)});
    select(a);
    // Starting from another filter makes the load change the selected kind, so the observer runs
    // and the check below proves that the stored 0.4 wins over its value.
    model().filterControls.selectedFilter = ImageEditorFilter::gaussianBlur;
    const QUuid id = filters(a).front().id;
    ASSERT_TRUE(loadSmartFilterSettings(model(), id));
    // The observer's 1.0 for find edges gives way to the stored strength.
    EXPECT_EQ(model().filterControls.filterIntensity.get(), 0.4);

    // A marker text: a discard with nothing pending must return false and leave the status alone.
    model().workspace.statusText = QStringLiteral("untouched");
    EXPECT_FALSE(discardLoadedSmartFilterChanges(model()));
    EXPECT_EQ(status(), QStringLiteral("untouched"));

    model().filterControls.filterIntensity = 0.9;
    EXPECT_TRUE(discardLoadedSmartFilterChanges(model()));
    EXPECT_EQ(model().filterControls.filterIntensity.get(), 0.4);
    EXPECT_EQ(status(), text("imageEditor.status.smartFilterChangesDiscarded"));
}

TEST_F(SmartFilterToggle, TheActiveLayerDecidesTheDirection)
{
    const QUuid a = addLayer({smartFilter()});
    const QUuid b = addLayer({smartFilter()});
    const QUuid shortList = addLayer();
    select(a, {b, shortList});
    const QUuid id = filters(a).front().id;

    // The active entry is on, so the target state is off. The layer shortList has no entry at
    // index 0 and is skipped, so two layers change.
    EXPECT_EQ(toggleSmartFilter(model(), id), 2);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.layerSmartFilterDisableSelected"));
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.layerSmartFilterDisabledSelected"), 2));

    // Active off, other on: switching on changes only the active entry.
    editFilter(b, 0, [](ImageEditorSmartFilter& f) { f.isEnabled = true; });
    EXPECT_EQ(toggleSmartFilter(model(), id), 1);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.layerSmartFilterToggle"));
    EXPECT_TRUE(filters(a).front().isEnabled);

    // A locked active layer with every other target already switched: fails.
    edit([&](ImageEditorDocument& d) { layerIn(d, a).locksPixels = true; });
    editFilter(b, 0, [](ImageEditorSmartFilter& f) { f.isEnabled = false; });
    // The active entry is on, so the target is off again; a is locked and b is already off, which
    // leaves nothing to write. The status names the lock as the reason.
    EXPECT_EQ(toggleSmartFilter(model(), id), 0);
    EXPECT_EQ(status(), text("imageEditor.status.smartFilterLayerLocked"));
    EXPECT_EQ(toggleSmartFilter(model(), QUuid::createUuid()), 0);
}

} // namespace
} // namespace nilt::test
