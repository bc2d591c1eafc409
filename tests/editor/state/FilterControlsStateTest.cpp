/*
 * Checks how the filter controls turn a strength, plain controls and the canvas size into the
 * parameters a filter shows, and how an optional override takes the place of such a derived value.
 * Writing a derived property clamps the number into its override; a real change of filter clears
 * the overrides again. The tests cover the initial values, the order and number of writes on a
 * change of filter, the clamps on both paths, and a bitwise comparison with formulas written out
 * by hand. Tables of member pointers drive most checks, and their sizes are compared with the
 * control table, so a parameter added there without a row here fails.
 */
#include "editor/state/ImageEditorFilterControlsState.h"

#include "WriteLog.h"
#include "editor/state/ImageEditorFilterControlTable.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace nilt {
namespace {

using FilterState = ImageEditorFilterControlsState;
using Override = FilterState::Override;
using Effective = ComputedProperty<double> FilterState::*;
using Filter = ImageEditorFilter;

// Stands in below for a strength, a control, a canvas side and a written value, to show that NaN
// ends at a limit instead of spreading.
constexpr double filterControlsStateNan = std::numeric_limits<double>::quiet_NaN();

ImageEditorDocument canvas(double width, double height)
{
    // Only the size is set; the rest of the document keeps its defaults, since the derived values
    // tested here depend on the canvas through its size.
    ImageEditorDocument document;
    document.canvasSize = QSizeF(width, height);
    return document;
}

// The controls under test with the document they read and a log of their writes. Member order
// matters: the owner must exist before the document, state and log that are built on it, and it is
// destroyed after them. The state is given the document itself, so assigning a new canvas to it
// later changes the derived values.
struct FilterControlsStateControls {
    ObservableObject owner;
    Published<ImageEditorDocument> document{&owner, groupIndex(ImageEditorStateGroup::document), canvas(1440, 900)};
    FilterState state{&owner, document};
    WriteLog log{owner};
};

// The overrides in the order a change of filter writes them: the table's.
const std::vector<std::pair<Override FilterState::*, std::string>>& overridesInClearingOrder()
{
    // Built once and returned by reference. The order is part of what is tested, so a change to
    // the order of the table must be made here too. The names label the log entries and failure
    // messages.
    static const std::vector<std::pair<Override FilterState::*, std::string>> list = {
        {&FilterState::filterGaussianBlurRadius, "gaussianBlurRadius"},
        {&FilterState::filterSharpenAmountPercent, "sharpenAmountPercent"},
        {&FilterState::filterHighPassGainPercent, "highPassGainPercent"},
        {&FilterState::filterAddNoiseAmountPercent, "addNoiseAmountPercent"},
        {&FilterState::filterVignetteAmountPercent, "vignetteAmountPercent"},
        {&FilterState::filterUnsharpAmountPercent, "unsharpAmountPercent"},
        {&FilterState::filterUnsharpRadiusPixels, "unsharpRadiusPixels"},
        {&FilterState::filterUnsharpThresholdLevels, "unsharpThresholdLevels"},
        {&FilterState::filterLiquifyPushXPixels, "liquifyPushXPixels"},
        {&FilterState::filterLiquifyPushYPixels, "liquifyPushYPixels"},
        {&FilterState::filterLiquifyTwirlAngleDegrees, "liquifyTwirlAngleDegrees"},
        {&FilterState::filterLiquifyBulgeAmountPercent, "liquifyBulgeAmountPercent"},
        {&FilterState::filterOffsetXPixels, "offsetXPixels"},
        {&FilterState::filterOffsetYPixels, "offsetYPixels"},
        {&FilterState::filterWaveAmplitudePercent, "waveAmplitudePercent"},
        {&FilterState::filterRippleAmountPercent, "rippleAmountPercent"},
        {&FilterState::filterPinchAmountPercent, "pinchAmountPercent"},
        {&FilterState::filterSpherizeAmountPercent, "spherizeAmountPercent"},
        {&FilterState::filterLensDistortionAmountPercent, "lensDistortionAmountPercent"},
    };
    return list;
}

void setEveryOverride(FilterState& s, double value)
{
    // Assigns the overrides directly, not through the derived properties, so the value is stored
    // with no clamp: 40 stays 40 for each of them.
    for (const auto& [override, name] : overridesInClearingOrder())
        s.*override = value;
}

// The overrides the panels show through a derived value, with their fields'
// keys, in the table's order.
std::vector<std::pair<Effective, std::string>> shownOverrides()
{
    std::vector<std::pair<Effective, std::string>> found;
    // Asks the control table itself instead of repeating a list, which lets the size checks below
    // notice a new entry. A null shown pointer means the override has no derived property, as with
    // the high pass gain, so 19 overrides give 18 entries here.
    forEachFilterSettingControl([&](auto, const ImageEditorFilterSettingField& field, const auto& control) {
        if (control.shown)
            found.emplace_back(control.shown, std::string(field.key.data(), field.key.size()));
    });
    return found;
}

// Finds the key by comparing member pointers, for use in failure messages only; a property absent
// from the table gives a question mark instead of failing.
std::string shownOverrideName(Effective property)
{
    for (const auto& [shown, name] : shownOverrides())
        if (shown == property)
            return name;
    return "?";
}

TEST(FilterControlsState, NewControlsHoldTheInitialValues)
{
    FilterControlsStateControls c;
    const FilterState& s = c.state;
    EXPECT_EQ(s.selectedFilter(), Filter::gaussianBlur);
    EXPECT_EQ(s.filterPanelPresentationRequest(), 0);
    EXPECT_FALSE(s.lastAppliedFilter().has_value());
    EXPECT_FALSE(s.loadedSmartFilterID().has_value());
    EXPECT_TRUE(s.filterAddNoiseMonochromatic());
    EXPECT_EQ(s.filterAddNoiseDistribution(), ImageEditorAddNoiseDistribution::uniform);
    EXPECT_TRUE(s.filterOilPaintLightingEnabled());
    EXPECT_EQ(s.filterOffsetUndefinedAreaMode(), ImageEditorOffsetUndefinedAreaMode::wrapAround);
    // With no override present, the derived properties of new controls start out following the
    // strength.
    for (const auto& [override, name] : overridesInClearingOrder())
        EXPECT_FALSE((s.*override).get().has_value()) << name;

    const std::vector<std::pair<Published<double> FilterState::*, double>> numbers = {
        {&FilterState::filterIntensity, 0.5},
        {&FilterState::filterHighPassRadius, 6},
        {&FilterState::filterMorphologyRadius, 3},
        {&FilterState::filterPixelateCellSize, 18},
        {&FilterState::filterMotionBlurAngleDegrees, 0},
        {&FilterState::filterMotionBlurDistance, 14},
        {&FilterState::filterEmbossAngleDegrees, 135},
        {&FilterState::filterEmbossHeight, 3},
        {&FilterState::filterVignetteMidpoint, 0.28},
        {&FilterState::filterOilPaintRadius, 4},
        {&FilterState::filterOilPaintTonalLevels, 13},
        {&FilterState::filterOilPaintStylization, 10},
        {&FilterState::filterOilPaintCleanliness, 0},
        {&FilterState::filterOilPaintBristleDetail, 0},
        {&FilterState::filterOilPaintShine, 0},
        {&FilterState::filterOilPaintLightingAngleDegrees, 135},
        {&FilterState::filterUnsharpRadius, 1},
        {&FilterState::filterUnsharpThreshold, 0},
        {&FilterState::filterLiquifyPushX, 0.25},
        {&FilterState::filterLiquifyPushY, 0},
        {&FilterState::filterLiquifyTwirlAngle, 0.5},
        {&FilterState::filterLiquifyBulgeAmount, 0.5},
        {&FilterState::filterOffsetX, 0.25},
        {&FilterState::filterOffsetY, 0},
        {&FilterState::filterWaveAmplitude, 0.5},
        {&FilterState::filterWaveFrequency, 0.25},
        {&FilterState::filterRippleAmount, 0.5},
        {&FilterState::filterRippleFrequency, 0.25},
        {&FilterState::filterPinchAmount, 0.5},
        {&FilterState::filterSpherizeAmount, 0.5},
        {&FilterState::filterLensDistortion, 0.35},
    };
    // These are plain stored values, so they are compared exactly and not within a tolerance.
    for (const auto& [control, expected] : numbers)
        EXPECT_EQ((s.*control).get(), expected);
    // 58 controls: 31 numbers, 19 overrides and 8 others.
    EXPECT_EQ(numbers.size() + overridesInClearingOrder().size() + 8, 58u);
}

TEST(FilterControlsState, ARealChangeOfFilterWritesTheStrengthForFindEdgesThenEveryOverrideInOrder)
{
    // Three targets cover the three outcomes: Find Edges also sets the strength, High Pass gives
    // one override a value instead of clearing it, and Sharpen does neither.
    for (const Filter target : {Filter::findEdges, Filter::highPass, Filter::sharpen}) {
        SCOPED_TRACE(toString(target).toStdString());
        FilterControlsStateControls c;
        FilterState& s = c.state;
        // Without a value to begin with, a cleared override could not be told from one that was
        // never touched.
        setEveryOverride(s, 40);
        // The filter, the strength and the overrides are watched, so the log shows their relative
        // order and not just their final values.
        c.log.watch(s.selectedFilter, "selectedFilter");
        c.log.watch(s.filterIntensity, "filterIntensity");
        for (const auto& [override, name] : overridesInClearingOrder())
            c.log.watch(s.*override, name);
        // Drops the entries made by the setup, so that what follows belongs to the change of
        // filter alone.
        c.log.clear();

        s.selectedFilter = target;

        // The filter's own write comes first, as the others are made in response to it. Find Edges
        // gives 1 + 1 + 19 = 21 entries, the other two targets 20.
        std::vector<std::string> expected{"selectedFilter"};
        if (target == Filter::findEdges)
            expected.push_back("filterIntensity");
        for (const auto& [override, name] : overridesInClearingOrder())
            expected.push_back(name);
        EXPECT_EQ(c.log.writes, expected);
        // The owner's total must equal the number of logged writes; a write to some control that
        // is not watched would make it larger.
        EXPECT_EQ(c.log.announcements, int(expected.size()));

        // Here 0.5 is the initial strength, left alone by the filters other than Find Edges.
        EXPECT_EQ(s.filterIntensity(), target == Filter::findEdges ? 1.0 : 0.5);
        for (const auto& [override, name] : overridesInClearingOrder()) {
            const std::optional<double> value = (s.*override).get();
            // High Pass replaces the old 40 with 100 in the gain's own turn. The log above holds
            // that name once, so the gain is not cleared first and then set in a second write.
            if (override == &FilterState::filterHighPassGainPercent && target == Filter::highPass)
                EXPECT_EQ(value, 100.0);
            else
                EXPECT_FALSE(value.has_value()) << name;
        }
    }
}

// New controls already stand on Gaussian blur, so assigning it again is a write without a change.
// The observer must compare the old and new filter; clearing on every write would lose the
// overrides.
TEST(FilterControlsState, WritingTheSameFilterChangesNothingElse)
{
    FilterControlsStateControls c;
    FilterState& s = c.state;
    setEveryOverride(s, 40);
    // Neither the initial 0.5 nor the 1 that Find Edges sets, so a reset of either kind would
    // show.
    s.filterIntensity = 0.7;
    c.log.clear();
    s.selectedFilter = Filter::gaussianBlur;
    // The assignment itself still announces once, even with an equal value; a second announcement
    // would mean that something else was written.
    EXPECT_EQ(c.log.announcements, 1);
    for (const auto& [override, name] : overridesInClearingOrder())
        EXPECT_EQ((s.*override).get(), 40.0) << name;
    EXPECT_EQ(s.filterIntensity(), 0.7);
}

TEST(FilterControlsState, OverridesDoNotComeBackAndPlainValuesAndStrengthStay)
{
    FilterControlsStateControls c;
    FilterState& s = c.state;
    // Gaussian blur is the current filter, so this override belongs to the filter that is left and
    // then selected again below.
    s.filterGaussianBlurRadius = 40;
    s.filterOffsetX = 0.6;
    s.filterHighPassRadius = 12;
    s.lastAppliedFilter = ImageEditorFilterApplication{};
    const QUuid smartFilter = QUuid::createUuid();
    s.loadedSmartFilterID = smartFilter;
    s.filterPanelPresentationRequest = 3;

    // Going away and back makes two real changes. The first clears the radius, and the second does
    // not restore it.
    s.selectedFilter = Filter::sharpen;
    s.selectedFilter = Filter::gaussianBlur;
    EXPECT_FALSE(s.filterGaussianBlurRadius().has_value());
    // Plain controls are not part of the clearing, nor are the last applied filter, the loaded
    // smart filter and the panel request, so all keep what was set above.
    EXPECT_EQ(s.filterOffsetX(), 0.6);
    EXPECT_EQ(s.filterHighPassRadius(), 12);
    EXPECT_TRUE(s.lastAppliedFilter().has_value());
    EXPECT_EQ(s.loadedSmartFilterID(), smartFilter);
    EXPECT_EQ(s.filterPanelPresentationRequest(), 3);

    // Find Edges raises the strength; leaving it keeps 1, and the old
    // strength is not remembered.
    s.selectedFilter = Filter::findEdges;
    s.selectedFilter = Filter::pinch;
    // The strength was 0.5 before Find Edges; a restored value would read 0.5 here instead of 1.
    EXPECT_EQ(s.filterIntensity(), 1.0);
}

// One modify call counts as one change, however many assignments its callback makes. The observer
// compares the filter from before the call with the one left at its end.
TEST(FilterControlsState, InPlaceChangeOfTheFilterRunsTheObserverOnceWithThePreviousValue)
{
    FilterControlsStateControls c;
    FilterState& s = c.state;
    s.filterSharpenAmountPercent = 80;
    c.log.watch(s.filterSharpenAmountPercent, "sharpen");
    c.log.clear();
    s.selectedFilter.modify([](Filter& filter) {
        filter = Filter::highPass;
        filter = Filter::findEdges;
    });
    // The final value, Find Edges, decides the strength.
    EXPECT_EQ(s.filterIntensity(), 1.0);
    // High Pass was set only in passing; had the observer run for it, the gain could have been
    // given its 100.
    EXPECT_FALSE(s.filterHighPassGainPercent().has_value());
    // One entry for the watched override means that the clearing ran once and not once per
    // assignment.
    EXPECT_EQ(c.log.writes, std::vector<std::string>{"sharpen"});

    // A change that ends where it started is no real change.
    s.filterSharpenAmountPercent = 80;
    // The filter is Find Edges before and after this call, so the Wave in between must not clear
    // the 80 just stored.
    s.selectedFilter.modify([](Filter& filter) {
        filter = Filter::wave;
        filter = Filter::findEdges;
    });
    // Had the clearing run, the override would be empty and this would read the missing value
    // instead of 80.
    EXPECT_EQ(s.filterSharpenAmountPercent(), 80.0);
}

// One row of the table of initial derived values: a label for failure messages, the property to
// read, and the value expected.
struct Derived {
    const char* name;
    Effective property;
    double expected;
};

// Traces the usual path with no override present: strength, plain control and canvas go in, a
// clamped number comes out. At strength 0.5 the blur radius is 0.5 * 18 = 9, the twirl 0.5 * 0.5 *
// 270 = 67.5, and the horizontal offset 0.25 * 1440 * 0.5 * 0.5 = 90.
TEST(FilterControlsState, DerivedValuesFollowTheStrengthControlsAndCanvas)
{
    // The initial controls at strength 0.5 on a 1440 × 900 canvas.
    const std::vector<Derived> initial = {
        {"gaussian blur radius", &FilterState::effectiveFilterGaussianBlurRadius, 9},
        {"sharpen", &FilterState::effectiveFilterSharpenAmountPercent, 75},
        {"add noise", &FilterState::effectiveFilterAddNoiseAmountPercent, 50},
        {"vignette", &FilterState::effectiveFilterVignetteAmountPercent, -42.5},
        {"lens distortion", &FilterState::effectiveFilterLensDistortionAmountPercent, 17.5},
        {"pinch", &FilterState::effectiveFilterPinchAmountPercent, 25},
        {"spherize", &FilterState::effectiveFilterSpherizeAmountPercent, 25},
        {"liquify bulge", &FilterState::effectiveFilterLiquifyBulgeAmountPercent, 25},
        {"ripple", &FilterState::effectiveFilterRippleAmountPercent, 25},
        {"wave", &FilterState::effectiveFilterWaveAmplitudePercent, 25},
        {"twirl", &FilterState::effectiveFilterLiquifyTwirlAngleDegrees, 67.5},
        {"offset x", &FilterState::effectiveFilterOffsetXPixels, 90},
        {"offset y", &FilterState::effectiveFilterOffsetYPixels, 0},
        {"liquify push x", &FilterState::effectiveFilterLiquifyPushXPixels, 21.2625},
        {"liquify push y", &FilterState::effectiveFilterLiquifyPushYPixels, 0},
        {"unsharp amount", &FilterState::effectiveFilterUnsharpAmountPercent, 150},
        {"unsharp radius", &FilterState::effectiveFilterUnsharpRadiusPixels, 1},
        {"unsharp threshold", &FilterState::effectiveFilterUnsharpThresholdLevels, 0},
    };
    // Ties the table to the control table: a newly shown parameter without a row here stops the
    // test.
    ASSERT_EQ(initial.size(), shownOverrides().size());
    FilterControlsStateControls c;
    FilterState& s = c.state;
    // The scale turns the push controls into pixels: 85.05 * 0.25 gives the 21.2625 expected above
    // for the horizontal push.
    EXPECT_DOUBLE_EQ(s.filterLiquifyPushPixelScale(), 85.05);
    for (const Derived& row : initial)
        EXPECT_DOUBLE_EQ((s.*row.property).get(), row.expected) << row.name;

    // Other strengths, controls and canvases, and the clamps of the derived values.
    struct Case {
        // Shown through the trace scope, so a failure names the row it came from.
        const char* what;
        double strength;
        QSizeF canvas;
        // Runs after the canvas and strength are set, and changes one more control where a row
        // needs it.
        std::function<void(FilterState&)> setUp;
        Effective property;
        double expected;
    };
    // For the rows that depend on strength and canvas alone.
    const auto none = [](FilterState&) {};
    // Some rows pass a limit: the unsharp amount at -1 is -180 + 60 = -120 and becomes 1, the
    // twirl at 10 is 0.5 * 10 * 270 = 1350 and becomes 999, and the offset on the wide canvas is
    // 0.25 * 100000 * 0.5 = 12500 and becomes 9999. The small, empty and NaN canvases share one
    // lowest push scale, 0.84 at strength 1. The unsharp radius and threshold have no clamp when
    // derived, so a threshold of 2 gives 2 * 255 = 510.
    const std::vector<Case> cases = {
        {"blur at 0", 0, {1440, 900}, none, &FilterState::effectiveFilterGaussianBlurRadius, 0},
        {"noise at 0", 0, {1440, 900}, none, &FilterState::effectiveFilterAddNoiseAmountPercent, 0.1},
        {"unsharp amount at 0", 0, {1440, 900}, none, &FilterState::effectiveFilterUnsharpAmountPercent, 60},
        {"blur at 100", 100, {1440, 900}, none, &FilterState::effectiveFilterGaussianBlurRadius, 1000},
        {"sharpen at 100", 100, {1440, 900}, none, &FilterState::effectiveFilterSharpenAmountPercent, 200},
        {"noise at 100", 100, {1440, 900}, none, &FilterState::effectiveFilterAddNoiseAmountPercent, 400},
        {"vignette at 100", 100, {1440, 900}, none, &FilterState::effectiveFilterVignetteAmountPercent, -100},
        {"unsharp amount at 100", 100, {1440, 900}, none, &FilterState::effectiveFilterUnsharpAmountPercent, 500},
        {"unsharp amount at -1", -1, {1440, 900}, none, &FilterState::effectiveFilterUnsharpAmountPercent, 1},
        {"blur at NaN",
         filterControlsStateNan,
         {1440, 900},
         none,
         &FilterState::effectiveFilterGaussianBlurRadius,
         1000},
        {"pinch at -3", -3, {1440, 900}, none, &FilterState::effectiveFilterPinchAmountPercent, -100},
        {"twirl at 10", 10, {1440, 900}, none, &FilterState::effectiveFilterLiquifyTwirlAngleDegrees, 999},
        {"offset y of 0.5",
         1,
         {1440, 900},
         [](FilterState& s) { s.filterOffsetY = 0.5; },
         &FilterState::effectiveFilterOffsetYPixels,
         225},
        {"offset x on a huge canvas", 1, {100000, 10}, none, &FilterState::effectiveFilterOffsetXPixels, 9999},
        {"push on a small canvas",
         1,
         {4, 3},
         [](FilterState& s) { s.filterLiquifyPushX = 1; },
         &FilterState::effectiveFilterLiquifyPushXPixels,
         0.84},
        {"push on a canvas without size",
         1,
         {0, 0},
         [](FilterState& s) { s.filterLiquifyPushY = -1; },
         &FilterState::effectiveFilterLiquifyPushYPixels,
         -0.84},
        {"push on a NaN canvas",
         1,
         {filterControlsStateNan, filterControlsStateNan},
         [](FilterState& s) { s.filterLiquifyPushX = 1; },
         &FilterState::effectiveFilterLiquifyPushXPixels,
         0.84},
        {"unsharp radius unclamped",
         0.5,
         {1440, 900},
         [](FilterState& s) { s.filterUnsharpRadius = 900; },
         &FilterState::effectiveFilterUnsharpRadiusPixels,
         900},
        {"unsharp threshold unclamped",
         0.5,
         {1440, 900},
         [](FilterState& s) { s.filterUnsharpThreshold = 2; },
         &FilterState::effectiveFilterUnsharpThresholdLevels,
         510},
        {"lens follows its control",
         0.5,
         {1440, 900},
         [](FilterState& s) { s.filterLensDistortion = -1; },
         &FilterState::effectiveFilterLensDistortionAmountPercent,
         -50},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Fresh controls for each row, so a control changed by one setUp cannot reach the next.
        FilterControlsStateControls k;
        k.document = canvas(test.canvas.width(), test.canvas.height());
        k.state.filterIntensity = test.strength;
        test.setUp(k.state);
        EXPECT_DOUBLE_EQ((k.state.*test.property).get(), test.expected);
    }
}

// Every parameter with its override and the range a write is clamped to.
struct WriteRange {
    Effective property;
    Override FilterState::*override;
    // These limits hold for writes and can differ from those of the derived value: the blur radius
    // derives down to 0 but is written no lower than 0.1, and the unsharp radius can derive to 900
    // but is written no higher than 250.
    double minimum;
    double maximum;
};

// Follows one parameter at a time through its life: derived, written through the property,
// overridden from outside, and derived again after a change of filter.
TEST(FilterControlsState, WritesClampIntoTheOverrideAndReadsReturnItAsStored)
{
    const std::vector<WriteRange> ranges = {
        {&FilterState::effectiveFilterGaussianBlurRadius, &FilterState::filterGaussianBlurRadius, 0.1, 1000},
        {&FilterState::effectiveFilterSharpenAmountPercent, &FilterState::filterSharpenAmountPercent, 0, 200},
        {&FilterState::effectiveFilterAddNoiseAmountPercent, &FilterState::filterAddNoiseAmountPercent, 0.1, 400},
        {&FilterState::effectiveFilterVignetteAmountPercent, &FilterState::filterVignetteAmountPercent, -100, 100},
        {&FilterState::effectiveFilterLensDistortionAmountPercent, &FilterState::filterLensDistortionAmountPercent,
         -100, 100},
        {&FilterState::effectiveFilterPinchAmountPercent, &FilterState::filterPinchAmountPercent, -100, 100},
        {&FilterState::effectiveFilterSpherizeAmountPercent, &FilterState::filterSpherizeAmountPercent, -100, 100},
        {&FilterState::effectiveFilterLiquifyBulgeAmountPercent, &FilterState::filterLiquifyBulgeAmountPercent, -100,
         100},
        {&FilterState::effectiveFilterRippleAmountPercent, &FilterState::filterRippleAmountPercent, -100, 100},
        {&FilterState::effectiveFilterWaveAmplitudePercent, &FilterState::filterWaveAmplitudePercent, -100, 100},
        {&FilterState::effectiveFilterLiquifyTwirlAngleDegrees, &FilterState::filterLiquifyTwirlAngleDegrees, -999,
         999},
        {&FilterState::effectiveFilterOffsetXPixels, &FilterState::filterOffsetXPixels, -9999, 9999},
        {&FilterState::effectiveFilterOffsetYPixels, &FilterState::filterOffsetYPixels, -9999, 9999},
        {&FilterState::effectiveFilterLiquifyPushXPixels, &FilterState::filterLiquifyPushXPixels, -9999, 9999},
        {&FilterState::effectiveFilterLiquifyPushYPixels, &FilterState::filterLiquifyPushYPixels, -9999, 9999},
        {&FilterState::effectiveFilterUnsharpAmountPercent, &FilterState::filterUnsharpAmountPercent, 1, 500},
        {&FilterState::effectiveFilterUnsharpRadiusPixels, &FilterState::filterUnsharpRadiusPixels, 0.1, 250},
        {&FilterState::effectiveFilterUnsharpThresholdLevels, &FilterState::filterUnsharpThresholdLevels, 0, 255},
    };
    ASSERT_EQ(ranges.size(), shownOverrides().size());
    for (const WriteRange& range : ranges) {
        SCOPED_TRACE(shownOverrideName(range.property));
        FilterControlsStateControls c;
        FilterState& s = c.state;
        // References into the same state: writes go through the property and are then checked in
        // the override behind it.
        ComputedProperty<double>& property = s.*range.property;
        Override& override = s.*range.override;
        // Strength 0.9 and a 10 by 10 canvas differ from the initial values. Both are set again at
        // the end, so that the derived value saved here can be compared.
        s.filterIntensity = 0.9;
        c.document = canvas(10, 10);
        const double derived = property();
        c.log.watch(override, "override");
        c.log.clear();

        // A write of the value just read still stores it, as present.
        property = property.get();
        // Equal to the derived value or not, the number is now fixed by the user's write; skipping
        // the store as redundant would let it keep following the strength.
        EXPECT_TRUE(override().has_value());
        EXPECT_EQ(c.log.writes, std::vector<std::string>{"override"});
        EXPECT_EQ(c.log.announcements, 1);

        // Doubling the distance and adding 1 passes the limit even where it is 0: a maximum of
        // 1000 is tried with 2001, a minimum of 0 with -1. NaN is stored as the maximum. The
        // midpoint lies inside the range and must be stored as it is.
        const std::vector<std::pair<double, double>> writes = {
            {range.maximum + 1 + std::abs(range.maximum), range.maximum},
            {range.minimum - 1 - std::abs(range.minimum), range.minimum},
            {filterControlsStateNan, range.maximum},
            {(range.minimum + range.maximum) / 2, (range.minimum + range.maximum) / 2},
        };
        for (const auto& [written, stored] : writes) {
            property = written;
            EXPECT_EQ(override(), stored) << "wrote " << written;
            // Reading back adds no second rounding or clamp; the property returns the override.
            EXPECT_EQ(property(), stored);
        }
        // The in-place form must clamp as well. The last write left the midpoint, and adding twice
        // the width of the range passes the maximum: for -100 to 100, 0 + 400 is stored as 100.
        property.modify([&](double& value) { value += 2 * (range.maximum - range.minimum); });
        EXPECT_EQ(override(), range.maximum);

        // Stored by other means (a loaded smart filter, automation): read as
        // stored, even outside the range, and no longer following anything.
        override = range.maximum * 3;
        // A new strength and a new canvas would both move a derived value; with the override
        // present neither has an effect.
        s.filterIntensity = 0.2;
        c.document = canvas(3000, 2000);
        EXPECT_EQ(property(), range.maximum * 3);

        // A change of filter hands the parameter back to the derived value.
        s.filterIntensity = 0.9;
        c.document = canvas(10, 10);
        // Median differs from the initial filter, so this is a real change, and it neither alters
        // the strength nor fills an override, which would upset the comparison with the saved
        // value.
        s.selectedFilter = Filter::median;
        EXPECT_FALSE(override().has_value());
        EXPECT_EQ(property(), derived);
    }
}

// The derived values as the controls state computed them by hand before the
// filter table's stand-ins gave them, with each formula's order of products.
double filterControlsHandClamp(double value, double lower, double upper)
{
    // Negated on purpose of the NaN case: every comparison with NaN is false, so NaN takes the
    // upper limit. Written as value > upper, it would pass through unchanged.
    if (!(value <= upper))
        value = upper;
    // Must follow the upper test, when NaN has already been replaced. A negative zero is not below
    // 0 and keeps its sign, which the bitwise comparison can see.
    if (value < lower)
        value = lower;
    return value;
}

// Pairs a property with its formula. The canvas size is passed in separately, so the formula does
// not depend on how the state reads its document.
struct HandWrittenDerivation {
    Effective property;
    std::function<double(const FilterState&, QSizeF)> value;
};

std::vector<HandWrittenDerivation> handWrittenDerivations()
{
    using S = FilterState;
    // Local copies, captured by value in the lambdas below, so the returned functions stay valid
    // after this function ends.
    const auto clamp = filterControlsHandClamp;
    // Takes the state as an argument, so the strength is read when a formula runs and not when the
    // list is built.
    const auto I = [](const S& s) { return s.filterIntensity.get(); };
    // The products are evaluated from left to right, and regrouping them can change the last bit
    // or overflow at another point. Keep the order of factors when editing a formula.
    return {
        {&S::effectiveFilterGaussianBlurRadius, [=](const S& s, QSizeF) { return clamp(I(s) * 18, 0, 1000); }},
        {&S::effectiveFilterSharpenAmountPercent, [=](const S& s, QSizeF) { return clamp(I(s) * 150, 0, 200); }},
        {&S::effectiveFilterAddNoiseAmountPercent, [=](const S& s, QSizeF) { return clamp(I(s) * 100, 0.1, 400); }},
        {&S::effectiveFilterVignetteAmountPercent, [=](const S& s, QSizeF) { return clamp(I(s) * -85, -100, 100); }},
        {&S::effectiveFilterLensDistortionAmountPercent,
         [=](const S& s, QSizeF) { return clamp(s.filterLensDistortion.get() * I(s) * 100, -100, 100); }},
        {&S::effectiveFilterPinchAmountPercent,
         [=](const S& s, QSizeF) { return clamp(s.filterPinchAmount.get() * I(s) * 100, -100, 100); }},
        {&S::effectiveFilterSpherizeAmountPercent,
         [=](const S& s, QSizeF) { return clamp(s.filterSpherizeAmount.get() * I(s) * 100, -100, 100); }},
        {&S::effectiveFilterLiquifyBulgeAmountPercent,
         [=](const S& s, QSizeF) { return clamp(s.filterLiquifyBulgeAmount.get() * I(s) * 100, -100, 100); }},
        {&S::effectiveFilterRippleAmountPercent,
         [=](const S& s, QSizeF) { return clamp(s.filterRippleAmount.get() * I(s) * 100, -100, 100); }},
        {&S::effectiveFilterWaveAmplitudePercent,
         [=](const S& s, QSizeF) { return clamp(s.filterWaveAmplitude.get() * I(s) * 100, -100, 100); }},
        {&S::effectiveFilterLiquifyTwirlAngleDegrees,
         [=](const S& s, QSizeF) { return clamp(s.filterLiquifyTwirlAngle.get() * I(s) * 270, -999, 999); }},
        {&S::effectiveFilterOffsetXPixels,
         [=](const S& s, QSizeF c) { return clamp(s.filterOffsetX.get() * c.width() * 0.5 * I(s), -9999, 9999); }},
        {&S::effectiveFilterOffsetYPixels,
         [=](const S& s, QSizeF c) { return clamp(s.filterOffsetY.get() * c.height() * 0.5 * I(s), -9999, 9999); }},
        {&S::effectiveFilterLiquifyPushXPixels,
         [=](const S& s, QSizeF) {
             // Uses the state's own pixel scale, so this row checks the product and the clamp; the
             // scale itself is pinned by number in the tests above.
             return clamp(s.filterLiquifyPushPixelScale() * s.filterLiquifyPushX.get(), -9999, 9999);
         }},
        {&S::effectiveFilterLiquifyPushYPixels,
         [=](const S& s, QSizeF) {
             return clamp(s.filterLiquifyPushPixelScale() * s.filterLiquifyPushY.get(), -9999, 9999);
         }},
        {&S::effectiveFilterUnsharpAmountPercent, [=](const S& s, QSizeF) { return clamp(I(s) * 180 + 60, 1, 500); }},
        {&S::effectiveFilterUnsharpRadiusPixels, [](const S& s, QSizeF) { return s.filterUnsharpRadius.get(); }},
        {&S::effectiveFilterUnsharpThresholdLevels,
         [](const S& s, QSizeF) { return s.filterUnsharpThreshold.get() * 255; }},
    };
}

bool sameDoubleBits(double a, double b)
{
    // Comparing the bits tells 0.0 from -0.0, which == does not. Two NaNs count as equal whatever
    // their bits, since their payload carries no meaning here.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

// Sweeps 7 canvases, 10 strengths and 8 control values, 560 combinations, and compares the 18
// derived values in each.
TEST(FilterControlsState, DerivedValuesAreTheHandWrittenFormulasBitForBit)
{
    const std::vector<HandWrittenDerivation> derivations = handWrittenDerivations();
    ASSERT_EQ(derivations.size(), shownOverrides().size());
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = 1e-310; // subnormal: a product in another order rounds differently
    const std::vector<double> strengths = {0.5, 0, -0.0, 1, 0.37, 3, -1, tiny, filterControlsStateNan, inf};
    // The last canvas makes products overflow, which exposes their order: at strength 0 with
    // control 5 the horizontal offset reaches infinity before it is multiplied by 0, gives NaN and
    // clamps to 9999. Multiplying by the strength first would give 0.
    const std::vector<QSizeF> canvases = {
        {1440, 900}, {0, 0}, {filterControlsStateNan, 7}, {100000, 10}, {333.3, 777.7}, {4, 3}, {1e308, 1e308}};
    const std::vector<double> controls = {0.25, -0.3, 0.123456789, -0.0, 5, tiny, 1e300, filterControlsStateNan};
    // The plain controls that the formulas read besides the strength; their index here decides the
    // factor each one gets in the loop below.
    const std::vector<Published<double> FilterState::*> normalised = {
        &FilterState::filterLensDistortion,     &FilterState::filterPinchAmount,  &FilterState::filterSpherizeAmount,
        &FilterState::filterLiquifyBulgeAmount, &FilterState::filterRippleAmount, &FilterState::filterWaveAmplitude,
        &FilterState::filterLiquifyTwirlAngle,  &FilterState::filterOffsetX,      &FilterState::filterOffsetY,
        &FilterState::filterLiquifyPushX,       &FilterState::filterLiquifyPushY, &FilterState::filterUnsharpRadius,
        &FilterState::filterUnsharpThreshold};
    // One set of controls serves the whole sweep. It is enough to rewrite the inputs, because no
    // override is written here and the properties stay derived.
    FilterControlsStateControls c;
    FilterState& s = c.state;
    for (const QSizeF canvasSize : canvases) {
        c.document = canvas(canvasSize.width(), canvasSize.height());
        for (const double strength : strengths) {
            s.filterIntensity = strength;
            // With 0.25, the first control in the list gets 0.25, the second 0.265625 and the last
            // 0.4375.
            for (const double control : controls) {
                // Each control its own value, so one read in place of another shows.
                for (std::size_t k = 0; k < normalised.size(); ++k)
                    s.*normalised[k] = control * (1 + double(k) / 16);
                for (const HandWrittenDerivation& derivation : derivations) {
                    // Computed from the state just set, so both sides work from identical inputs
                    // and differ only in how they calculate.
                    const double expected = derivation.value(s, canvasSize);
                    const double got = (s.*derivation.property).get();
                    EXPECT_TRUE(sameDoubleBits(got, expected))
                        << shownOverrideName(derivation.property) << " at strength " << strength << ", control "
                        << control << ", canvas " << canvasSize.width() << " x " << canvasSize.height() << ": expected "
                        << expected << ", got " << got;
                }
            }
        }
    }
}

} // namespace
} // namespace nilt
