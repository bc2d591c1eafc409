/*
 * Checks the state groups of the editor by writing their published values and reading back what
 * changed. Each test builds an owner first and hands its address to a state object, so the owner
 * outlives the state. Where the number of announcements matters, the Owner helper tallies them by
 * group; the other tests use a bare ObservableObject and look at values or count callbacks.
 * Besides starting values, the tests cover what a write sets off: cleared offsets, handler runs
 * and announcements made even when the value stays the same. The last two tests call static
 * functions for zoom and fonts and need no owner.
 */
#include "editor/state/ImageEditorBrushSettingsState.h"
#include "editor/state/ImageEditorColorState.h"
#include "editor/state/ImageEditorSelectionSettingsState.h"
#include "editor/state/ImageEditorTextToolState.h"
#include "editor/state/ImageEditorToolState.h"
#include "editor/state/ImageEditorWorkspaceState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Counts the announcements of each group.
struct Owner {
    ObservableObject object;
    // Keyed by group index. Reading a group that never announced gives 0, since operator[] inserts
    // a zero count.
    std::map<int, int> announcements;
    Owner()
    {
        // The lambda holds this, so an Owner has to stay at the address where it was built for as
        // long as its object can announce.
        QObject::connect(&object, &ObservableObject::objectWillChange, [this](int group) { ++announcements[group]; });
    }
};

constexpr int colorsGroup = groupIndex(ImageEditorStateGroup::colors);

TEST(StateGroups, ANewWindowStartsFromTheDocumentedValues)
{
    ObservableObject owner;
    const ImageEditorToolState tool(&owner);
    EXPECT_EQ(tool.selectedTool.get(), ImageEditorTool::move);
    EXPECT_TRUE(tool.isMoveToolAutoSelectEnabled.get());
    EXPECT_EQ(tool.moveToolAutoSelectTarget.get(), ImageEditorMoveAutoSelectTarget::group);
    EXPECT_EQ(tool.moveToolBoxSelectionInclusion.get(), ImageEditorObjectBoxSelectionInclusion::touching);
    EXPECT_EQ(tool.moveToolAlignmentTarget.get(), ImageEditorMoveAlignmentTarget::selectedLayers);
    EXPECT_EQ(tool.marqueeShape.get(), ImageEditorMarqueeShape::rectangle);
    EXPECT_EQ(tool.zoom.get(), 1.0);
    // QSizeF() would be (-1, -1): the viewport and offset start at zero.
    EXPECT_EQ(tool.canvasViewportSize.get(), QSizeF(0, 0));
    EXPECT_EQ(tool.canvasOffset.get(), QSizeF(0, 0));
    EXPECT_FALSE(tool.magnifyBaseZoom || tool.magnifyBaseOffset);

    const ImageEditorSelectionSettingsState selection(&owner);
    EXPECT_EQ(selection.patchMode.get(), ImageEditorPatchMode::source);
    EXPECT_EQ(selection.patchSampleSource.get(), ImageEditorCloneSampleSource::currentLayer);
    EXPECT_EQ(selection.patchDiffusion.get(), 1);
    EXPECT_EQ(selection.tolerance.get(), 0.22);
    EXPECT_EQ(selection.selectionModifyAmount.get(), 4);
    // The two patterns differ only in opacity.
    ImageEditorPatternFillContent patchPattern = selection.patchPatternContent;
    EXPECT_EQ(patchPattern.opacity, 1);
    EXPECT_EQ(selection.selectionFillPatternContent.get().opacity, 0.55);
    // With the opacity levelled to 0.55, one comparison of the whole values covers the remaining
    // fields as well.
    patchPattern.opacity = 0.55;
    EXPECT_EQ(patchPattern, selection.selectionFillPatternContent.get());
    // The include list starts with exactly one entry, equal to the colour range's own colour, and
    // not empty.
    EXPECT_EQ(selection.colorRangeIncludeColors.get(), std::vector<RGBAColor>{selection.colorRangeColor.get()});
    EXPECT_EQ(selection.selectionFillCustomColor.get(), RGBAColor::black());
    EXPECT_EQ(selection.quickMaskOverlayTarget.get(), ImageEditorQuickMaskOverlayTarget::maskedAreas);
    EXPECT_EQ(selection.quickMaskOverlayColor.get(), (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(selection.quickMaskOverlayOpacity.get(), 0.5);

    const ImageEditorColorState colors(&owner);
    EXPECT_EQ(colors.foregroundColor.get(), RGBAColor::black());
    EXPECT_EQ(colors.backgroundColor.get(), RGBAColor::white());
    // Five slots make 0 to 4 the valid indexes; the out-of-range test further down relies on 5
    // being the first one outside.
    EXPECT_EQ(colors.cloneSourceSlots.get(), std::vector<ImageEditorCloneSourceSlotState>(5));
    EXPECT_EQ(colors.activeCloneSourceSlotIndex.get(), 0);
    EXPECT_EQ(colors.cloneStampOverlayOpacityPercent.get(), 50);
    EXPECT_EQ(colors.healingBrushMode.get(), ImageEditorHealingBrushMode::source);
    EXPECT_FALSE(colors.cloneSourcePoint().has_value());
    EXPECT_FALSE(colors.cloneSourceHasTransform());

    const ImageEditorWorkspaceState workspace(&owner);
    EXPECT_TRUE(workspace.statusText.get().isEmpty());
    EXPECT_TRUE(workspace.isLayersPanelVisible.get() && workspace.isStatusBarVisible.get());
    EXPECT_FALSE(workspace.isHotspotsPanelVisible.get() || workspace.isSlicesPanelVisible.get());
    EXPECT_EQ(workspace.selectedLeftSidebarTab.get(), NiltLeftSidebarTab::tools);
    EXPECT_EQ(workspace.niltComponentTheme.get(), NiltComponentTheme::native);

    const ImageEditorTextToolState text(&owner);
    EXPECT_EQ(text.textSize.get(), 32);
    EXPECT_EQ(text.selectedFontFamilyName.get(), ImageEditorTextContent::defaultFontFamilyName());
    EXPECT_EQ(text.selectedTextVerticalAlignment.get(), ImageEditorTextVerticalAlignment::top);
}

TEST(StateGroups, PatchSampleAllLayersIsAnOrdinaryWriteOfTheSampleSource)
{
    Owner owner;
    ImageEditorSelectionSettingsState selection(&owner.object);
    selection.patchSampleSource = ImageEditorCloneSampleSource::currentAndBelow;
    // The flag is true for allVisible alone among the three sources tried here; currentAndBelow
    // reads as false.
    EXPECT_FALSE(selection.patchSampleAllLayers());
    // The flag already reads false, yet setting it false still writes: currentAndBelow is replaced
    // by currentLayer, so the finer choice is lost.
    selection.setPatchSampleAllLayers(false);
    EXPECT_EQ(selection.patchSampleSource.get(), ImageEditorCloneSampleSource::currentLayer);
    // The lambda gets the flag as a plain bool, here false; the flipped value is then written back
    // through the source.
    selection.modifyPatchSampleAllLayers([](bool& all) { all = !all; });
    EXPECT_EQ(selection.patchSampleSource.get(), ImageEditorCloneSampleSource::allVisible);
    EXPECT_TRUE(selection.patchSampleAllLayers());
    // One announcement for each of the three writes: the direct assignment, the setter and the
    // modify.
    EXPECT_EQ(owner.announcements[groupIndex(ImageEditorStateGroup::selectionSettings)], 3);
}

TEST(StateGroups, TurningCloneAlignmentForgetsEveryAlignedOffsetOneSlotAtATime)
{
    Owner owner;
    ImageEditorColorState colors(&owner.object);
    // Fills each slot, so that a clearing that skipped one would show up in the loop below.
    colors.cloneSourceSlots.modify([](auto& list) {
        for (ImageEditorCloneSourceSlotState& slot : list) {
            slot.sourcePoint = QPointF(3, 4);
            slot.alignedCanvasOffset = QSizeF(5, 6);
        }
    });
    // Drops what the setup announced, so the counts below start from zero.
    owner.announcements.clear();

    colors.isCloneStampAligned = true; // unchanged: the write announces, nothing is cleared
    EXPECT_EQ(owner.announcements[colorsGroup], 1);
    EXPECT_TRUE(colors.cloneSourceSlots.get()[4].alignedCanvasOffset.has_value());

    colors.isCloneStampAligned = false;
    // One from the unchanged write above, one for the flag itself and five for the slots, each
    // cleared in a write of its own: 7 in all. Clearing the whole list in a single write would
    // give 3.
    EXPECT_EQ(owner.announcements[colorsGroup], 1 + 1 + 5);
    for (const ImageEditorCloneSourceSlotState& slot : colors.cloneSourceSlots.get()) {
        EXPECT_FALSE(slot.alignedCanvasOffset.has_value());
        // Only the aligned offset goes; the source point the user picked has to survive the
        // change.
        EXPECT_EQ(slot.sourcePoint, QPointF(3, 4));
    }
    EXPECT_EQ(colors.activeCloneSourceSlotIndex.get(), 0);
}

TEST(StateGroups, HealingModeAndAlignmentChangesForgetTheHealingOffset)
{
    ObservableObject owner;
    ImageEditorColorState colors(&owner);
    int resets = 0;
    // The colour state clears the healing offset through this callback, so the count stands for
    // the number of clearings.
    colors.setHealingBrushAlignedCanvasOffsetReset([&] { ++resets; });

    // Set beforehand so that the mode change has something to switch off.
    colors.isSettingHealingSource = true;
    colors.healingBrushMode = ImageEditorHealingBrushMode::source; // same value
    EXPECT_TRUE(colors.isSettingHealingSource.get());
    EXPECT_EQ(resets, 0);
    colors.healingBrushMode = ImageEditorHealingBrushMode::spot;
    EXPECT_FALSE(colors.isSettingHealingSource.get());
    EXPECT_EQ(resets, 1);

    colors.isSettingHealingSource = true;
    colors.isHealingBrushAligned = true; // same value
    EXPECT_EQ(resets, 1);
    colors.isHealingBrushAligned = false;
    EXPECT_EQ(resets, 2);
    // Unlike a mode change, an alignment change resets the offset but leaves source picking on.
    EXPECT_TRUE(colors.isSettingHealingSource.get());
}

TEST(StateGroups, ActiveSlotPropertiesReadTheSlotAtTheIndex)
{
    ObservableObject owner;
    ImageEditorColorState colors(&owner);
    colors.cloneSourceSlots.modify([](auto& list) {
        list[2].sourcePoint = QPointF(7, 8);
        list[2].rotationDegrees = 0.5;
        list[2].scalesLinked = false;
    });
    // The index is still 0 here, so the values just written to slot 2 must not show.
    EXPECT_FALSE(colors.cloneSourcePoint());
    colors.activeCloneSourceSlotIndex = 2;
    EXPECT_EQ(colors.cloneSourcePoint(), QPointF(7, 8));
    EXPECT_EQ(colors.cloneSourceRotationDegrees(), 0.5);
    EXPECT_FALSE(colors.cloneSourceScalesLinked());
    // The rotation of 0.5 accounts for this; unlinked scales alone leave the transform an
    // identity, as the next test shows.
    EXPECT_TRUE(colors.cloneSourceHasTransform());
    // The nearest indexes on either side of 0 to 4. Reading there falls back to no source point
    // and a scale of 100 percent.
    for (const qint64 outside : {qint64(-1), qint64(5)}) {
        colors.activeCloneSourceSlotIndex = outside;
        EXPECT_FALSE(colors.cloneSourcePoint()) << outside;
        EXPECT_EQ(colors.cloneSourceHorizontalScalePercent(), 100) << outside;
    }
}

TEST(StateGroups, OnlyFlipsScalesAndRotationMakeASlotTransform)
{
    // Starts from a default slot and applies one change, so each row shows the effect of that
    // change alone.
    const auto slot = [](auto change) {
        ImageEditorCloneSourceSlotState state;
        change(state);
        return state;
    };
    // The NaN row counts as a transform because NaN compares unequal to every number, so it can't
    // pass for the neutral scale.
    const struct {
        const char* name;
        ImageEditorCloneSourceSlotState state;
        bool identity;
    } cases[] = {
        {"default", {}, true},
        {"scales unlinked", slot([](auto& s) { s.scalesLinked = false; }), true},
        {"source and offset", slot([](auto& s) {
             s.sourcePoint = QPointF(1, 1);
             s.alignedCanvasOffset = QSizeF(2, 2);
         }),
         true},
        {"rotation 0.5", slot([](auto& s) { s.rotationDegrees = 0.5; }), false},
        {"flip", slot([](auto& s) { s.flipsVertically = true; }), false},
        {"scale 99", slot([](auto& s) { s.horizontalScalePercent = 99; }), false},
        {"NaN scale", slot([](auto& s) { s.verticalScalePercent = std::nan(""); }), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.state.hasIdentityTransform(), c.identity) << c.name;
}

TEST(StateGroups, TheBrushHandlerRunsForEveryWriteOfTheFourSettingsOnly)
{
    ObservableObject owner;
    ImageEditorBrushSettingsState brush(&owner);
    int runs = 0;
    brush.setBrushDynamicsChangeHandler([&] { ++runs; });
    // Writing back the value already held still runs the handler: it follows writes, not changes.
    brush.brushSize = brush.brushSize.get();
    brush.hardness = 0.5;
    // A modify counts as one write, the same as an assignment.
    brush.brushFlow.modify([](double& flow) { flow -= 1; });
    brush.brushSpacing = 30;
    EXPECT_EQ(runs, 4);
    // These three belong to the same state but not to the four settings, so the count stays at 4.
    brush.brushSizeJitter = 10;
    brush.opacity = 0.5;
    brush.paintBlendMode = ImageEditorBlendMode::multiply;
    EXPECT_EQ(runs, 4);
}

TEST(StateGroups, ZoomSliderIsLogarithmicOverTheZoomRange)
{
    const struct {
        double zoom;
        double position;
    } cases[] = {{0.08, 0}, {8, 1}, {0.01, 0}, {0.8, 0.5}, {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(ImageEditorToolState::zoomSliderPosition(c.zoom), c.position, 1e-12) << c.zoom;
    // The way back: 0.08 times 100 to the power 0.5 is 0.8, compared with a tolerance because of
    // rounding.
    EXPECT_NEAR(ImageEditorToolState::zoomForSliderPosition(0.5), 0.8, 1e-12);
    // Positions outside 0 to 1 give the exact ends of the range, so these compare without a
    // tolerance.
    EXPECT_EQ(ImageEditorToolState::zoomForSliderPosition(-3), 0.08);
    EXPECT_EQ(ImageEditorToolState::zoomForSliderPosition(7), 8.0);
    EXPECT_EQ(ImageEditorToolState::zoomForSliderPosition(std::nan("")), 0.08);
}

TEST(StateGroups, FontFamiliesSortWithoutCaseAndLeadWithTheDefaultWhenMissing)
{
    // The missing default goes in front although it would sort between b and Zeta. A and a are
    // equal without case and come out in the order they went in.
    EXPECT_EQ(ImageEditorTextToolState::orderedFontFamilyNames({u"b"_s, u"Zeta"_s, u"A"_s, u"a"_s}, u"System"_s),
              (std::vector<QString>{u"System"_s, u"A"_s, u"a"_s, u"b"_s, u"Zeta"_s}));
    // A default that is already listed keeps its sorted place and is neither moved to the front
    // nor added twice.
    EXPECT_EQ(ImageEditorTextToolState::orderedFontFamilyNames({u"b"_s, u"System"_s}, u"System"_s),
              (std::vector<QString>{u"b"_s, u"System"_s}));
    // The exact text decides membership.
    EXPECT_EQ(ImageEditorTextToolState::orderedFontFamilyNames({u"system"_s}, u"System"_s),
              (std::vector<QString>{u"System"_s, u"system"_s}));
    // Even an empty list yields the default, so a font menu has at least one entry.
    EXPECT_EQ(ImageEditorTextToolState::orderedFontFamilyNames({}, u"System"_s), std::vector<QString>{u"System"_s});

    const QString defaultFamily = ImageEditorTextContent::defaultFontFamilyName();
    EXPECT_EQ(ImageEditorTextToolState::fontFamilyDisplayName(defaultFamily), u"System"_s);
    const QString other = u"Not The Default Family"_s;
    EXPECT_EQ(ImageEditorTextToolState::fontFamilyDisplayName(other), other);
    const std::vector<QString> available = ImageEditorTextToolState::availableFontFamilyNames();
    // Holds whichever fonts the machine running the test has installed, since a missing default is
    // added.
    EXPECT_NE(std::ranges::find(available, defaultFamily), available.end());
}

} // namespace
} // namespace nilt
