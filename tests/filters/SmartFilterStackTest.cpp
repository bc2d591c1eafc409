/*
 * Runs the operations on a layer's list of smart filters (opacity, blend mode, remove, duplicate,
 * move, clear) and the queries that report one value or a combined state for the selected layers.
 * An operation takes the ID of a filter on the active layer, turns it into a position, and applies
 * itself to the filter at that position on the other selected layers. Layers too short for that
 * position are skipped, so the returned count can be smaller than the selection. The filter loaded
 * for editing is shared state that removal, duplication and clearing have to keep in step with the
 * lists.
 */
#include "FilterOpsTestSupport.h"

#include "filters/ImageEditorSmartFilterStack.h"
#include "filters/ImageEditorSmartFilterValues.h"

#include <cmath>
#include <limits>

namespace nilt::test {
namespace {

using SmartFilterStack = FilterOpsTest;
using SmartFilterValues = FilterOpsTest;

// Keeps the list's order, so that one comparison checks both which filters are left and how they
// are arranged.
std::vector<QUuid> ids(const std::vector<ImageEditorSmartFilter>& list)
{
    std::vector<QUuid> result;
    for (const ImageEditorSmartFilter& filter : list)
        result.push_back(filter.id);
    return result;
}

TEST_F(SmartFilterStack, OpacityAndBlendModeChangeOnlyWhatDiffers)
{
    const QUuid a = addLayer({smartFilter()});
    const QUuid b = addLayer({smartFilter()});
    select(a, {b});
    // This ID exists only on the first layer. The filter on the second one is reached because it
    // has the same position, 0.
    const QUuid id = filters(a).front().id;
    editFilter(b, 0, [](ImageEditorSmartFilter& f) { f.opacity = 0.8; });
    editFilter(a, 0, [](ImageEditorSmartFilter& f) { f.opacity = 0.5; });

    // The active filter already has 0.5 and only the other goes from 0.8 to 0.5. The title still
    // uses the key for several layers, and the status receives the percentage, 50, and the number
    // changed, 1.
    EXPECT_EQ(setSmartFilterOpacity(model(), id, 0.5), 1);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.layerSmartFilterOpacitySelected"));
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.layerSmartFilterOpacitySelected"), 50, 1));
    // A difference of 0.0000005 lies within the tolerance, so it is no change and adds no edit.
    EXPECT_EQ(setSmartFilterOpacity(model(), id, 0.5000005), 0);
    EXPECT_EQ(status(), text("imageEditor.status.smartFilterUnchanged"));
    EXPECT_EQ(setSmartFilterOpacity(model(), id, std::nan("")), 2); // NaN means fully opaque
    EXPECT_EQ(filters(b).front().opacity, 1);

    editFilter(a, 0, [](ImageEditorSmartFilter& f) { f.blendMode = ImageEditorBlendMode::passThrough; });
    select(a);
    // A stored pass-through counts as normal here, and so does a requested one. Both calls
    // therefore compare normal with normal and change nothing.
    EXPECT_EQ(setSmartFilterBlendMode(model(), id, ImageEditorBlendMode::normal), 0);
    EXPECT_EQ(setSmartFilterBlendMode(model(), id, ImageEditorBlendMode::passThrough), 0);
    EXPECT_EQ(setSmartFilterBlendMode(model(), id, ImageEditorBlendMode::screen), 1);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.layerSmartFilterBlendMode"));
    EXPECT_EQ(filters(a).front().blendMode, ImageEditorBlendMode::screen);
}

TEST_F(SmartFilterStack, RemoveWorksByPositionAndReloadsTheNeighbour)
{
    const ImageEditorSmartFilter A = smartFilter(), B = smartFilter(ImageEditorFilter::sharpen, 0.3), C = smartFilter();
    const ImageEditorSmartFilter D = smartFilter();
    const QUuid active = addLayer({A, B, C});
    const QUuid other = addLayer({D});
    select(active, {other});

    EXPECT_EQ(removeSmartFilter(model(), B.id), 1); // the other layer has nothing at 1
    EXPECT_EQ(ids(filters(active)), (std::vector{A.id, C.id}));
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.layerSmartFilterRemove"));

    // The list is now A, C. Removing the loaded C leaves A as its neighbour, and that one becomes
    // the loaded filter.
    model().filterControls.loadedSmartFilterID = C.id;
    EXPECT_EQ(removeSmartFilter(model(), C.id), 1);
    EXPECT_EQ(model().filterControls.loadedSmartFilterID.get(), A.id);

    // A and D both sit at position 0 of their lists. The active list is empty afterwards, so there
    // is no neighbour left to load.
    EXPECT_EQ(removeSmartFilter(model(), A.id), 2); // D goes too, though never named
    EXPECT_TRUE(filters(other).empty());
    EXPECT_EQ(model().filterControls.loadedSmartFilterID.get(), std::nullopt);
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.layerSmartFilterRemovedSelected"), 2));
}

TEST_F(SmartFilterStack, DuplicateInsertsACopyRightAfterWithANewID)
{
    ImageEditorSmartFilter A = smartFilter();
    // A mask and an opacity other than the default make the comparison below notice a copy that
    // drops either of them.
    A.mask = mask(2, 2, 9);
    A.opacity = 0.4;
    const ImageEditorSmartFilter B = smartFilter();
    const QUuid active = addLayer({A, B});
    select(active);
    const auto result = duplicateSmartFilter(model(), A.id);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->activeLayerCopyID);
    EXPECT_EQ(result->layerCount, 1);
    const auto& list = filters(active);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].id, *result->activeLayerCopyID);
    ImageEditorSmartFilter copy = list[1];
    // Giving the copy the original's ID lets a single equality check cover the remaining fields.
    copy.id = A.id;
    EXPECT_EQ(copy, A);
    EXPECT_EQ(list[2].id, B.id);
    EXPECT_EQ(model().filterControls.loadedSmartFilterID.get(), result->activeLayerCopyID);
    // An ID that is on no layer yields an empty result rather than a copy of something else.
    EXPECT_FALSE(duplicateSmartFilter(model(), QUuid::createUuid()));
}

TEST_F(SmartFilterStack, MoveKeepsInsideEachListAndNeverOverflows)
{
    const ImageEditorSmartFilter A = smartFilter(), B = smartFilter(), C = smartFilter();
    const QUuid active = addLayer({A, B, C});
    const QUuid other = addLayer({smartFilter()});
    select(active, {other});

    EXPECT_FALSE(canMoveSmartFilter(model(), A.id, -1));
    EXPECT_EQ(moveSmartFilter(model(), A.id, -1), 0);
    // Moving by 0 is reported as a failure, not as unchanged.
    EXPECT_EQ(moveSmartFilter(model(), A.id, 0), 0);
    EXPECT_EQ(status(), text("imageEditor.status.operationFailed"));
    // Offsets at the ends of the integer range must not wrap into the list.
    for (qint64 offset : {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        // C is at index 2, so adding the largest qint64 would overflow. The range check has to
        // avoid that sum.
        EXPECT_FALSE(canMoveSmartFilter(model(), C.id, offset));
        EXPECT_EQ(moveSmartFilter(model(), C.id, offset), 0);
    }

    EXPECT_TRUE(canMoveSmartFilter(model(), A.id, 2));
    // A goes from index 0 to 2, the last place in a list of three. In the other layer's list of
    // one, index 2 does not exist, so that layer is left alone.
    EXPECT_EQ(moveSmartFilter(model(), A.id, 2), 1); // the other layer's list is too short
    EXPECT_EQ(ids(filters(active)), (std::vector{B.id, C.id, A.id}));
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.layerSmartFilterMove"));
    model().undo();
    EXPECT_EQ(ids(filters(active)), (std::vector{A.id, B.id, C.id}));
}

TEST_F(SmartFilterStack, ClearEmptiesEveryTargetAndForgetsTheLoadedFilter)
{
    const ImageEditorSmartFilter kept = smartFilter();
    const QUuid unselected = addLayer({kept});
    const QUuid a = addLayer({smartFilter()});
    const QUuid b = addLayer({smartFilter(), smartFilter()});
    select(a, {b});
    // The loaded filter sits on a layer outside the selection, so clearing the selected layers
    // must leave it loaded.
    model().filterControls.loadedSmartFilterID = kept.id;
    // The count is of layers, not filters: three filters go, but the result is 2.
    EXPECT_EQ(clearSmartFilters(model()), 2);
    EXPECT_TRUE(filters(a).empty() && filters(b).empty());
    EXPECT_EQ(filters(unselected).size(), 1u);
    EXPECT_EQ(model().filterControls.loadedSmartFilterID.get(), kept.id);
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.layerSmartFilterClearedSelected"), 2));
    EXPECT_EQ(clearSmartFilters(model()), 0);
    EXPECT_EQ(status(), text("imageEditor.status.smartFiltersNone"));
}

TEST_F(SmartFilterValues, StatesAgreeMixOrAreUnavailable)
{
    ImageEditorSmartFilter A = smartFilter();
    A.mask = mask(2, 2, 1);
    A.opacity = 0.5;
    A.maskDensity = 0.5;
    // B starts as a copy of A, mask included, so the two differ only where the next lines say so.
    ImageEditorSmartFilter B = A;
    B.id = QUuid::createUuid();
    B.opacity = 0.5000005;
    B.maskDensity = 0.5000005;
    const QUuid a = addLayer({A});
    const QUuid b = addLayer({B});
    select(a, {b});

    // The opacities are 0.0000005 apart and still agree, and the state reports the active layer's
    // 0.5. The same gap in density, checked next, counts as mixed.
    EXPECT_EQ(smartFilterOpacityState(model(), A.id), ImageEditorSmartFilterValueState<double>::value(0.5));
    EXPECT_TRUE(smartFilterMaskDensityState(model(), A.id).isMixed()); // mask values compare exactly
    EXPECT_EQ(smartFilterMaskInvertedState(model(), A.id), ImageEditorSmartFilterValueState<bool>::value(false));
    EXPECT_EQ(smartFilterBlendModeState(model(), A.id),
              ImageEditorSmartFilterValueState<ImageEditorBlendMode>::value(ImageEditorBlendMode::normal));

    editFilter(b, 0, [](ImageEditorSmartFilter& f) {
        f.mask.reset();
        f.opacity = 1.3;
    });
    // Both filters still store the same feather. The state is mixed because only one of them has a
    // mask.
    EXPECT_TRUE(smartFilterMaskFeatherState(model(), A.id).isMixed());
    EXPECT_TRUE(smartFilterOpacityState(model(), A.id).isMixed());
    EXPECT_EQ(smartFilterOpacity(model(), A.id), 0.5);

    editFilter(a, 0, [](ImageEditorSmartFilter& f) { f.appliesToBackdrop = true; });
    // The backdrop flag rules out the mask values only. Opacity can still be set on such a filter,
    // so its state stays available.
    EXPECT_TRUE(smartFilterMaskDensityState(model(), A.id).isUnavailable());
    EXPECT_FALSE(smartFilterOpacityState(model(), A.id).isUnavailable());

    // A locked layer makes the states unavailable, since they describe what could be edited now.
    edit([&](ImageEditorDocument& d) { layerIn(d, a).isLocked = true; });
    EXPECT_TRUE(smartFilterOpacityState(model(), A.id).isUnavailable());
    EXPECT_TRUE(smartFilterBlendModeState(model(), A.id).isUnavailable());
    EXPECT_EQ(smartFilterOpacity(model(), A.id), 0.5); // single values ignore locks
    EXPECT_EQ(smartFilterMaskDensity(model(), A.id), 0.5);

    const QUuid stranger = QUuid::createUuid();
    EXPECT_TRUE(smartFilterOpacityState(model(), stranger).isUnavailable());
    EXPECT_EQ(smartFilterOpacity(model(), stranger), std::nullopt);
    EXPECT_EQ(smartFilterBlendMode(model(), stranger), std::nullopt);

    model().filterControls.loadedSmartFilterID = B.id;
    // The loaded ID matches, but the filter is on the second selected layer and not on the active
    // one. Both conditions must hold.
    EXPECT_FALSE(isSmartFilterLoaded(model(), B.id)); // not on the selected layer
    model().filterControls.loadedSmartFilterID = A.id;
    EXPECT_TRUE(isSmartFilterLoaded(model(), A.id));
}

} // namespace
} // namespace nilt::test
